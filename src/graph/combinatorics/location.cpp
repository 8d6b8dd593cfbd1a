/*
 * Each gap between neighbouring points gets its own flow network, and a facility's place is the
 * number of gaps for which the cut leaves it on the source side.
 */
#include "graph/combinatorics/location.h"

#include "graph/paths/flow.h"

namespace zub::graphs {

Array<int> g_locate(const Matrix& between, const Matrix& to_points) {
  const auto facilities = static_cast<Node>(to_points.rows());
  const Node source = facilities;  // the points beyond the gap
  const Node sink = facilities + 1;
  Array<int> places(facilities);
  for (Index gap = 1; gap < to_points.cols(); ++gap) {
    Array<Edge> edges;
    for (Node facility = 0; facility < facilities; ++facility) {
      for (Node other = 0; other < facility; ++other)
        edges.push_back({other, facility, between(other, facility)});
      for (Index point = 0; point < to_points.cols(); ++point) {
        // With three points, gap 1 ties point 0 to the sink and points 1 and 2 to the source. A
        // facility on the source side for both gaps ends at point 2.
        edges.push_back({facility, point < gap ? sink : source, to_points(facility, point)});
      }
    }
    FlowNetwork network(Graph(facilities + 2, edges, Direction::undirected));
    network.maximal_flow(source, sink);
    for (Node facility = 0; facility < facilities; ++facility)
      places[facility] += network.on_source_side(facility);
  }
  return places;
}

}  // namespace zub::graphs
