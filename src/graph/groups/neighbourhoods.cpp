/*
 * Sorts the nodes of a graph into classes whose neighbourhoods, up to a given depth, are alike.
 * `classify_nodes` gathers each neighbourhood breadth first and looks up its signature, which
 * leaves few classes to compare. Where shapes matter, an isomorphism test against a class's first
 * member then decides; otherwise an equal signature is enough.
 */
#include "graph/groups/neighbourhoods.h"

#include <map>

#include "graph/groups/isomorphism.h"

namespace zub::graphs {
namespace {

class Neighbourhoods {
 public:
  Neighbourhoods(const Graph& graph, int depth) : graph_(graph), depth_(depth), seen_(graph.size()) {}

  /// The neighbourhood of `start`.
  Neighbourhood g_cni_n(Node start) {
    Nodes nodes{start};
    seen_[start] = true;
    Index next = 0;
    for (int level = 0; level < depth_ && next < std::ssize(nodes); ++level) {
      for (const Index end = std::ssize(nodes); next < end; ++next) {
        for (const Arc& arc : graph_.arcs(nodes[next])) {
          if (!std::exchange(seen_[arc.to], true)) nodes.push_back(arc.to);
        }
      }
    }
    // Clears just the nodes reached, so the flags are ready for the next call without a pass over
    // the whole graph.
    for (const Node node : nodes) seen_[node] = false;
    Graph edges = induced(graph_, nodes);
    return {std::move(nodes), std::move(edges)};
  }

 private:
  const Graph& graph_;
  int depth_;
  Flags seen_;
};

/// Numbers that are equal for neighbourhoods which are alike: the size, the edges and the sorted degrees.
Array<Index> signature(const Neighbourhood& neighbourhood, Likeness likeness) {
  const Graph& graph = neighbourhood.graph;
  if (likeness == Likeness::size) return {graph.size()};
  if (likeness == Likeness::size_and_edges) return {graph.size(), neighbourhood.edges()};
  Array<Index> degrees;
  for (Node node = 0; node < graph.size(); ++node) degrees.push_back(graph.degree(node));
  // The start is node 0, and its degree stays in front if it must match another start. Degrees 2,
  // 3, 1 become 2, 1, 3 then, and 1, 2, 3 otherwise.
  std::sort(degrees.begin() + (likeness == Likeness::shape_around_start), degrees.end());
  return degrees;
}

}  // namespace

Array<NodeClass> classify_nodes(const Graph& graph, int depth, Likeness likeness,
                                const std::function<void(const Neighbourhood&)>& visit) {
  const bool compares_shapes = likeness == Likeness::shape_around_start || likeness == Likeness::shape;
  const Roots roots = likeness == Likeness::shape ? Roots::free : Roots::matched;
  Neighbourhoods neighbourhoods(graph, depth);
  Array<NodeClass> classes;
  std::map<Array<Index>, Array<Index>> classes_by_signature;
  for (Node node = 0; node < graph.size(); ++node) {
    const Neighbourhood own = neighbourhoods.g_cni_n(node);
    visit(own);
    Array<Index>& candidates = classes_by_signature[signature(own, likeness)];
    // Being isomorphic is transitive, so one member can speak for its class. Its neighbourhood is
    // gathered anew, not stored.
    const auto match = std::ranges::find_if(candidates, [&](Index candidate) {
      return !compares_shapes ||
             isomorphic(own.graph, neighbourhoods.g_cni_n(classes[candidate].members.front()).graph, roots);
    });
    if (match != candidates.end()) {
      classes[*match].members.push_back(node);
    } else {
      // The size before the class is appended is the index it will have.
      candidates.push_back(std::ssize(classes));
      classes.push_back({own.graph.size(), own.edges(), {node}});
    }
  }
  return classes;
}

}  // namespace zub::graphs
