#pragma once

// How the graph commands begin: the echo, the title, the parameters and the checks of the graph.

#include <optional>
#include <string_view>

#include "command/command.h"
#include "graph/core/search.h"
#include "graph/definition/graph_data.h"
#include "graph/handlers/progress.h"
#include "graph/handlers/records.h"

namespace zub::graphs {

enum class Valuation { unvalued, valued };

/// What a command requires of the graph.
struct Needs {
  bool edge_list = false;
  std::optional<Direction> direction;
  std::optional<Valuation> valuation;
};

inline constexpr Needs any_graph{};
inline constexpr Needs any_edge_list{.edge_list = true};
inline constexpr Needs undirected_graph{.direction = Direction::undirected};
inline constexpr Needs undirected_edge_list{.edge_list = true, .direction = Direction::undirected};
inline constexpr Needs directed_edge_list{.edge_list = true, .direction = Direction::directed};
inline constexpr Needs distance_graph{.direction = Direction::undirected, .valuation = Valuation::valued};

/// What a command uses when gn= names no graph.
enum class DefaultGraph { first, all };

/// As a graph number: all of them.
inline constexpr int all_graphs = 0;

/// The number of the graph to use when gn= is `k`, after printing it; or a message why there is none.
std::optional<int> gdd_check(int k, DefaultGraph otherwise = DefaultGraph::first);

/// The same for two graphs, which are by default the first two.
std::optional<std::pair<int, int>> gdd_check2(int first, int second);

/// Fails with a message unless the current graph meets the needs.
Status gdd_tcheck(const Needs& needs);

/// Echoes a command that writes to the file on its right-hand side, prints its title and reads its
/// parameters.
const ParameterStore* read_command(Command& command, std::string_view title);

/// A command that is ready to work on a graph.
struct Task {
  const ParameterStore& pm;
  const GraphData& data;
  int gn;       ///< the number of the graph
  Records out;  ///< the file on the right-hand side

  Graph graph(Repeats repeats = Repeats::once) const { return data.view(gn, repeats); }
  Graph rows() const { return data.view_of_rows(gn); }

  /// opt=, where values above `last` mean `last`.
  template <class Option>
  Option option(Option last) const {
    return static_cast<Option>(std::min(pm.PMOPT, static_cast<int>(last)));
  }

  /// What to write for a pair without an edge.
  double missing_value() const { return pm.PMSCFlg ? pm.PMSC : no_edge; }

  /// The records of another file of the command, if it was asked for.
  std::optional<Records> records(const ParameterFile& file) const;

  /// Reports `out`, and the other file if it has records.
  Status report_with(std::optional<Records>& other);
};

/// `read_command` and the checks.
std::optional<Task> start_task(Command& command, std::string_view title, const Needs& needs,
                               DefaultGraph otherwise = DefaultGraph::first);

/// Prints "Number of `what`", which there is one of for each component, and how many are single nodes.
void print_count(std::string_view what, const Components& components);

/// The choice with this number, from 1 to `last`, or else the default.
template <class Choice>
Choice numbered_or(int number, Choice last, Choice otherwise) {
  return number >= 1 && number <= static_cast<int>(last) ? static_cast<Choice>(number) : otherwise;
}

/// The name of a choice that is numbered from 1.
template <class Choice>
std::string_view name_in(std::span<const std::string_view> names, Choice choice) {
  return names[static_cast<int>(choice) - 1];
}

/// An option that has to be positive, or else its default.
template <class Number>
Number positive_or(Number given, std::type_identity_t<Number> otherwise) {
  return given > 0 ? given : otherwise;
}

/// An option that has to lie in (0, 1], or else its default.
inline double share_or(double given, double otherwise) { return given > 0 && given <= 1 ? given : otherwise; }

}  // namespace zub::graphs
