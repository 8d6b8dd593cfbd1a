// hcls, nncl and hcld: clusters of nodes.

#include "graph/clustering/agglomerative.h"
#include "graph/clustering/divisive.h"
#include "graph/clustering/nearest_neighbours.h"
#include "graph/commands.h"
#include "graph/handlers/task.h"

namespace zub::graphs {
namespace {

// Looked up by the Linkage value, so the order has to follow that enumeration.
constexpr std::string_view linkage_names[] = {
    "single-link",   "complete-link",       "weighted average",       "weighted centroid",
    "group average", "unweighted centroid", "Ward's minimum variance"};

/// Writes the plot commands that draw the dendrogram, with the levels along x and the nodes along y.
void h_cls_den(OutputFile& out, std::span<const Merge> merges) {
  float highest = 0;
  for (const Merge& merge : merges) highest = std::max(highest, merge.level);
  // If all merges are at level 0, the margin and the x range would shrink to nothing; 1 keeps the
  // axis usable.
  if (highest == 0) highest = 1;
  const float margin = highest / 15;
  const Nodes leaves = leaf_order(merges);
  out.print("psfile = %s.ps;\n", out.name());
  // With a highest level of 30 the margin is 2 and x runs from -4 to 32, which leaves room for the
  // labels at -2. The y axis keeps one free position below the first leaf and one above the last.
  out.print("psetup(pxa=%lg,%lg,pya=0,%d);\n", -2 * margin, highest + margin, leaves.size() + 1);

  struct Tip {
    float x = 0;
    float y = 0;
  };
  // Indexed by node, not by position in the drawing. A merged cluster lives on in the slot of its
  // survivor, so the merges have to come in an order where the parts of a cluster are joined
  // before the cluster itself is used.
  Array<Tip> tips(leaves.size());  // where the line of each cluster has got to
  int position = 0;
  for (const Node leaf : leaves) {
    tips[leaf].y = static_cast<float>(++position);
    out.print("pltext(xy=%lg,%d)=%d;\n", -margin, position, leaf + 1);
  }
  for (const auto [survivor, absorbed, level] : merges) {
    const Tip a = tips[survivor];
    const Tip b = tips[absorbed];
    // Draws a bracket: from the tip of one cluster to the level, across, and back to the tip of
    // the other. Tips (0,1) and (0,2) joined at level 5 give 0,1, 5,1, 5,2, 0,2, and the new tip
    // is (5,1.5).
    out.print("plotp=%lg,%lg,%lg,%lg,%lg,%lg,%lg,%lg;\n", a.x, a.y, level, a.y, level, b.y, b.x, b.y);
    tips[survivor] = {level, (a.y + b.y) / 2};
  }
}

/// nncl passes over the nodes at once, so its counter has only the total to show.
void show_nodes_done(Index nodes) {
  ProgressLine progress("Node", nodes >= 1000);
  progress.show(nodes);
  progress.end();
}

void write_threshold_clusters(Task& task) {
  const double threshold = positive_or(task.pm.PMSC, 1);
  printf1("Algorithm 1: nearest neighbors with threshold %lg\n", threshold);
  const Array<int> clusters = nn_cl(task.graph(), threshold);
  show_nodes_done(task.data.GD_NP);
  // The largest cluster number is taken as the count, which relies on nn_cl numbering the clusters
  // from 1 without gaps. There must be at least one node, since an empty range has no maximum.
  printf1("Found %d clusters.\n", std::ranges::max(clusters));
  for (Node node = 0; node < task.data.GD_NP; ++node) task.out.node(node).integers(clusters[node]).end();
}

void write_mutual_neighbours(Task& task) {
  // Values of PMNS below 2 are raised to 2.
  const int neighbours = std::max(task.pm.PMNS, 2);
  printf1("Algorithm 2: mutual neighborhoods of size %d\n", neighbours);
  for (const auto [value, first, second] : mn_cl(task.graph(), neighbours)) {
    task.out.integers(task.out.count() + 1, value).pair(first, second).end();
  }
  show_nodes_done(task.data.GD_NP);
}

void write_distance_splits(Task& task, std::optional<Records>& splits) {
  printf1("Algorithm 1: maximal distance splits.\n");
  h_cld1(
      task.graph(), std::max(task.pm.PMMin, 2), [&](const Cluster& cluster, std::span<const Cluster> halves) {
        // No halves means that the cluster was not split further. With PMOPT 1 each cluster
        // reported gets a record, otherwise only these final ones do.
        if (task.pm.PMOPT == 1 || halves.empty())
          task.out.integers(cluster.id, cluster.size()).indices(cluster.members).end();
        if (!splits) return;
        for (const Cluster& half : halves) {
          // Both halves of a split carry the same value, half the diameter of the cluster they
          // came from: 4 for a diameter of 8.
          splits->integers(half.id, cluster.id, half.size(), cluster.size()).real(cluster.diameter / 2).end();
        }
      });
}

void h_cld_prn(Records& out, const Cluster& cluster) {
  out.integers(cluster.id, cluster.parent)
      .real(cluster.diameter)
      .integers(cluster.size())
      .indices(cluster.members)
      .end();
}

void write_diameter_splits(Task& task, std::optional<Records>& splits) {
  printf1("Algorithm 2: minimal diameter splits.\n");
  // Decides where the records come from: final clusters are written when they are reported without
  // halves, otherwise the halves are written as each split is reported.
  const bool final_only = task.pm.PMOPT > 1;
  h_cld2(task.graph(), positive_or(task.pm.PMMax, 1),
         [&](const Cluster& cluster, std::span<const Cluster> halves) {
           if (final_only && halves.empty()) h_cld_prn(task.out, cluster);
           for (const Cluster& half : halves) {
             if (!final_only) h_cld_prn(task.out, half);
             if (!splits) continue;
             // Unlike the distance splits, this record gives the half's own diameter next to that
             // of the cluster it was cut from.
             splits->integers(half.id, cluster.id, half.size(), cluster.size())
                 .real(half.diameter)
                 .real(cluster.diameter)
                 .end();
           }
         });
}

}  // namespace

Status hcls(Command& command) {
  auto task = start_task(command, "SAHN clustering.", distance_graph);
  if (!task) return Status::failed;
  const ParameterStore& pm = task->pm;
  const Linkage linkage = task->option(Linkage::ward);
  printf1("Option %d: %s.\n", static_cast<int>(linkage), name_in(linkage_names, linkage));
  // h_cls sees the graph only through this lookup of single pairs, and returns nothing when it
  // meets a value it cannot use. No record has been written by then.
  const auto merges = h_cls(
      task->data.GD_NP, [&](Node i, Node j) { return task->data.gdd_adj(i, j, task->gn); }, linkage);
  if (!merges) return fail("Error: found negative or missing edge value.\n");

  Records& out = task->out;
  for (const auto [survivor, absorbed, level] : *merges) {
    out.integers(out.count() + 1).real(level).integers(survivor + 1, absorbed + 1).end();
  }
  // Each output is checked before the next is begun, so a failed merge list leaves the tree
  // elements and the plot unwritten.
  if (failed(out.report())) return Status::failed;
  if (auto elements = task->records(pm.PMF1d)) {
    for (const auto [child, parent, length] : h_cls_el(*merges))
      elements->integers(child + 1, parent + 1).real(length).end();
    if (failed(elements->report())) return Status::failed;
  }
  // The plot is optional, and h_cls_den works from the same merges as the records, so it needs no
  // second clustering.
  if (pm.PMPCFd) {
    h_cls_den(*pm.PMPCFd, *merges);
    if (failed(pm.PMPCFd->check())) return Status::failed;
    printf1("Output file for plot of dendrogram: %s\n", pm.PMPCFd->name());
  }
  return Status::ok;
}

Status nncl(Command& command) {
  auto task = start_task(command, "Nearest-neighbor clustering.", distance_graph);
  if (!task) return Status::failed;
  // Only the value 2 selects mutual neighbourhoods; other values of PMALG lead to the threshold
  // method.
  if (task->pm.PMALG == 2) {
    write_mutual_neighbours(*task);
  } else {
    write_threshold_clusters(*task);
  }
  return task->out.report();
}

Status hcld(Command& command) {
  auto task = start_task(command, "Hierarchical divisive clustering.", distance_graph);
  if (!task) return Status::failed;
  // Has to exist before the clustering starts, because the callbacks write to it while clusters
  // are being split. It is empty when no file was given for it, and the callbacks then skip the
  // split records.
  std::optional<Records> splits = task->records(task->pm.PMF1d);
  if (task->pm.PMALG == 2) {
    write_diameter_splits(*task, splits);
  } else {
    write_distance_splits(*task, splits);
  }
  return task->report_with(splits);
}

}  // namespace zub::graphs
