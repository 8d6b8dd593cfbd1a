#pragma once

// The commands on graphs. They live in handlers/, where they read their options and write their records; the
// other folders hold the algorithms, which know only the `Graph` of core/.

#include "command/command.h"

namespace zub::graphs {

// Definition and listings.
Status gdd(Command& command);    ///< defines, shows or removes the graph
Status mdefg(Command& command);  ///< its values as a matrix
Status gcd(Command& command);    ///< writes a complete or a random graph
Status gni(Command& command);    ///< degrees
Status gdln(Command& command);   ///< forward or backward links
Status gdp(Command& command);    ///< edges or cells

// Paths and flows.
Status gtcl(Command& command);   ///< transitive closure, or the distances of all pairs
Status gsort(Command& command);  ///< topological order
Status gdcyc(Command& command);  ///< directed cycles
Status gsp(Command& command);    ///< shortest paths
Status gep(Command& command);    ///< all simple paths
Status gflow(Command& command);  ///< maximal flows
Status gfc(Command& command);    ///< maximal flows without single nodes

// Connectivity.
Status gcon(Command& command);   ///< components
Status gdcon(Command& command);  ///< reachable nodes
Status gst(Command& command);    ///< a depth-first spanning forest
Status gmst(Command& command);   ///< minimum or maximum spanning trees
Status gcut(Command& command);   ///< cut nodes
Status gnst(Command& command);   ///< all spanning trees
Status gcyc(Command& command);   ///< undirected cycles

// Ownership.
Status gio(Command& command);   ///< integrated ownership
Status gfcf(Command& command);  ///< what nodes control
Status gbcf(Command& command);  ///< who controls nodes

// Trees.
Status ptree(Command& command);   ///< writes the graph as a rooted tree
Status pltree(Command& command);  ///< draws it

// Groups of nodes.
Status giset(Command& command);   ///< a large independent set
Status gcni(Command& command);    ///< classes of like neighbourhoods
Status gcset(Command& command);   ///< compact sets
Status gcliq(Command& command);   ///< cliques
Status ggcliq(Command& command);  ///< generalized cliques, clans and clubs

// Combinatorics.
Status com(Command& command);   ///< tuples, subsets and permutations
Status gap(Command& command);   ///< linear assignment
Status gqap(Command& command);  ///< quadratic assignment
Status gloc(Command& command);  ///< an example of locating facilities on a line

// Clustering.
Status hcls(Command& command);  ///< agglomerative
Status nncl(Command& command);  ///< by near neighbours
Status hcld(Command& command);  ///< divisive
Status becl(Command& command);  ///< by bond energy

// Coordinates for the nodes.
Status gev(Command& command);   ///< eigenvectors
Status gpro(Command& command);  ///< a configuration in the plane

}  // namespace zub::graphs
