#pragma once

// The if= files of the graph commands. Each line begins with one node number or two; lines that name no node
// of the graph are skipped.

#include "graph/handlers/task.h"

namespace zub::graphs {

/// What an if= file without a usable line means.
enum class EmptyFile { all_nodes, error };

/// The nodes of the if= file in ascending order, after printing their number; all nodes without such a file.
std::optional<Nodes> g_getnd(const Task& task, EmptyFile empty);

/// The pairs of the if= file in the order read. Fails with a message when there are more than `max`.
std::optional<Array<Edge>> g_getne(const Task& task, Index max);

}  // namespace zub::graphs
