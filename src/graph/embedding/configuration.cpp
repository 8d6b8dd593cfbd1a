/*
 * Finds plane positions for the nodes by minimising the misfit between distances and edge values.
 * `gpro_sval` builds a start by placing nodes at the right distance from a neighbour where it can.
 * `gpro_min` flattens such positions into parameters, lets the minimiser call `Stress` for values
 * and progress, and turns the result back into points. Node 0 is left out of the parameters, which
 * stops the configuration from drifting.
 */
#include "graph/embedding/configuration.h"

#include <cmath>

#include "graph/core/search.h"
#include "numeric/minimise/minimise.h"
#include "numeric/random.h"

namespace zub::graphs {
namespace {

/// A point of the line y = x at `distance` from `from`, or a random one if there is none.
Point on_diagonal(Point from, double distance) {
  // Solves the quadratic for a point (p, p) and takes the larger root. From (3, 0) at distance 3
  // the discriminant is 9, so p = (3 + 3) / 2 = 3; at distance 1 it is -7, as the line is too far
  // away.
  const double sum = from.x + from.y;
  const double discriminant = sum * sum + 2 * (distance * distance - from.x * from.x - from.y * from.y);
  const double place = discriminant >= 0 ? (sum + std::sqrt(discriminant)) / 2 : random1();
  return {place, place};
}

/// The parameters are the coordinates of the nodes from 1 on.
Point position_of(std::span<const double> parameters, Index node) {
  return node == 0 ? Point{} : Point{parameters[2 * node - 2], parameters[2 * node - 1]};
}

/// The stress of a configuration.
double gpro_fun(std::span<const Edge> edges, std::span<const double> parameters) {
  double misfit = 0;
  double squares = 0;
  for (const Edge& edge : edges) {
    const auto [dx, dy] = position_of(parameters, edge.from) - position_of(parameters, edge.to);
    const double square = dx * dx + dy * dy;
    const double error = std::sqrt(square) - edge.value;
    misfit += error * error;
    squares += square;
  }
  // One edge of value 4 drawn at length 3 gives sqrt(1 / 9), about 0.33. If all points coincide,
  // the misfit stays undivided to avoid a division by zero.
  return std::sqrt(squares == 0 ? misfit : misfit / squares);
}

class Stress final : public Objective, public MinimiserObserver {
 public:
  Stress(std::span<const Edge> edges, const std::function<void(const ConfigurationProgress&)>& on_iteration)
      : edges_(edges), on_iteration_(on_iteration) {}

  std::optional<Evaluation> at(std::span<const double> parameters, EvaluationLevel) override {
    ++evaluations_;
    const double stress = gpro_fun(edges_, parameters);
    if (!std::isfinite(stress)) return std::nullopt;
    return Evaluation{.value = stress};
  }

  void iteration(const IterationLine& line) override {
    on_iteration_({line.iteration, line.value, line.measure, evaluations_});
  }

  Index evaluations() const { return evaluations_; }

 private:
  std::span<const Edge> edges_;
  // Held by reference, like the edges, so both must outlive this object.
  const std::function<void(const ConfigurationProgress&)>& on_iteration_;
  Index evaluations_ = 0;
};

}  // namespace

std::optional<Positions> gpro_sval(const Graph& graph) {
  if (find_components(graph).size() > 1) return std::nullopt;
  // Dereferencing is sound only because a connected graph of several nodes gives node 0 a
  // neighbour besides itself.
  const Arc first = *std::ranges::find_if(graph.arcs(0), [](const Arc& arc) { return arc.to != 0; });
  Positions positions(graph.size());
  positions[first.to] = {first.value, 0};
  Nodes placed{0, first.to};
  Flags is_placed(graph.size());
  for (const Node node : placed) is_placed[node] = true;

  const auto place_neighbours = [&](Node node, Node lowest) {
    for (const auto [to, value] : graph.arcs(node)) {
      // The index test must come first, as the exchange marks the node as placed even while
      // testing it.
      if (to < lowest || std::exchange(is_placed[to], true)) continue;
      positions[to] = on_diagonal(positions[node], value);
      placed.push_back(to);
    }
  };
  // Going upwards, a node is placed from its neighbour of lowest index.
  for (Node node = 0; node < graph.size(); ++node) place_neighbours(node, node + 1);

  // What is left has no neighbour of lower index.
  std::ranges::sort(placed);
  // `placed` grows inside the loop, hence the index instead of iterators. New nodes are visited in
  // turn, so a connected graph is covered completely.
  for (Index next = 0; next < std::ssize(placed); ++next) place_neighbours(placed[next], 0);
  return positions;
}

std::optional<Configuration> gpro_min(std::span<const Edge> edges, const Positions& start,
                                      const MinimiserSettings& settings,
                                      const std::function<void(const ConfigurationProgress&)>& on_iteration) {
  Array<double> parameters;
  for (const Point point : std::span(start).subspan(1))
    parameters.insert(parameters.end(), {point.x, point.y});
  Stress stress(edges, on_iteration);
  // `stress` serves as both objective and observer, so the progress reports can include its
  // evaluation count.
  const auto minimum = ffmin1({stress, settings, stress}, std::move(parameters));
  if (!minimum) return std::nullopt;

  Configuration result{.MDSFN = minimum->FMin, .MDSIter = minimum->Iter, .MDSFCalls = stress.evaluations()};
  for (Index node = 0; node < std::ssize(start); ++node)
    result.positions.push_back(position_of(minimum->Par, node));
  return result;
}

}  // namespace zub::graphs
