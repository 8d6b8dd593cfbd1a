// xopen, xlog and xdelete: working with the numbered objects of a plot file.

#include <algorithm>
#include <functional>

#include "base/conversion.h"
#include "plot/commands.h"
#include "plot/file/format.h"
#include "plot/file/plot_file.h"
#include "plot/file/report.h"

namespace zub {
namespace {

/// A plot file read back, ready to be continued.
struct StoredPlot {
  std::string text;  ///< up to, but without, the "showpage" line
  PlotProgress progress;
};

/// Copies the lines up to and including the bounding box, which gets the length that closing relies on.
bool read_head(InputFile& file, StoredPlot& plot) {
  // A bounding box counts only after a line with the creator mark, so files from other programs
  // run to the end of the loop and are refused.
  bool ours = false;
  while (const auto line = file.read_line()) {
    if (const auto box = ours ? read_bounding_box(*line) : std::nullopt) {
      plot.progress.box = box->writable();
      // The offset of the box line within the text; delete_objects uses it to overwrite the line
      // in place.
      plot.progress.box_position = std::ssize(plot.text);
      plot.text += bounding_box_line(plot.progress.box);
      return true;
    }
    ours = ours || line->starts_with(creator_mark);
    plot.text.append(*line).push_back('\n');
  }
  return false;
}

/// Reads a plot file, leaving out the objects whose number `deletes` says so. Coordinate blocks always stay.
std::optional<StoredPlot> read_stored_plot(InputFile& file, const std::function<bool(int)>& deletes) {
  const auto damaged = [&] { return fail("Can't read parameters from: %s\n", file.name()); };
  StoredPlot plot;
  PlotProgress& progress = plot.progress;
  if (!read_head(file, plot)) return damaged();

  bool deleting = false;
  // Reading stops at the end mark, which is not copied, so that new objects can be appended to the
  // text.
  for (auto line = file.read_line(); line && !line->starts_with(end_mark); line = file.read_line()) {
    if (const auto header = read_object_header(*line)) {
      // The header decides for itself and for the lines after it, up to the next header or block.
      // `deletes` is called exactly once for each header, in file order, which matters because
      // delete_objects passes a function that changes its list.
      deleting = deletes(header->number);
      // Ends as the highest number that was kept: with objects 1, 2 and 5, deleting 5 leaves 2.
      if (!deleting) progress.PSONUM = std::max<std::int64_t>(progress.PSONUM, header->number);
    } else if (line->starts_with(block_mark)) {
      deleting = false;
    } else if (line->starts_with(coordinate_mark)) {
      // Later coordinate lines replace earlier ones, so the last system in the file is the one
      // that continues. The transform is told of each in turn.
      progress.coordinates = read_coordinate_line(*line);
      if (!progress.coordinates) return damaged();
      progress.transform.enter(*progress.coordinates);
    }
    if (!deleting) plot.text.append(*line).push_back('\n');
  }
  if (!progress.coordinates || file.failed() || is_cut_off(file)) return damaged();
  return plot;
}

/// Fails with a message unless a plot file with a coordinate system is current.
Status xlog_check() {
  if (!has_plot_coordinates()) return fail("Error: no current plot file.\n");
  return Status::ok;
}

/// Lists the object headers of any file.
void xlogp(InputFile& file) {
  bool any = false;
  while (const auto line = file.read_line()) {
    const auto header = read_object_header(*line);
    if (!header) continue;
    // The empty line comes only before the first header, so a file without objects prints just the
    // message below.
    printf1("%s%3d%s\n", any ? "" : "\n", header->number, header->rest);
    any = true;
  }
  if (!any) printf1("No plot objects.\n");
}

Status list_current_objects() {
  const auto file = read_plot_file_back();
  if (!file) return fail("Error: can't re-open this file.\n");
  xlogp(*file);
  return Status::ok;
}

void print_numbers(std::string_view label, std::span<const int> numbers) {
  // An empty list prints nothing, which also lets xdelete call this for "Ignored" without a check.
  if (numbers.empty()) return;
  printf1("%s: %d", label, numbers.front());
  for (const int number : numbers.subspan(1)) printf1(",%d", number);
  newline();
}

/// Rewrites the current file without the objects `pending`. Each number deletes one object and then leaves
/// the list.
Status delete_objects(Array<int>& pending) {
  // Name and box are copied because dropping the plot file gives up the state that holds them.
  const std::string name = plot_file().PSFName();
  const auto file = read_plot_file_back();
  if (!file) {
    plot_file().PSFd->print("%s\n", end_mark);  // it may live on under another name
    drop_plot_file();
    return fail("Error: can't re-open %s.\n", name);
  }
  const BoundingBox box = plot_file().progress.box;
  drop_plot_file();

  auto plot = read_stored_plot(*file, [&](int number) {
    // Only the first match is erased. For the list 3,3 and a single object 3, one 3 stays behind
    // and is later reported as ignored.
    const auto entry = std::find(pending.begin(), pending.end(), number);
    if (entry == pending.end()) return false;
    pending.erase(entry);
    return true;
  });
  if (!plot) return Status::failed;
  // The box kept in memory covers what was drawn so far, so it replaces the one read from the
  // file. Both lines must have the same length, or the replacement would cut into the text after
  // it. The box does not shrink when objects go.
  const std::string box_line = bounding_box_line(box);
  plot->text.replace(plot->progress.box_position, box_line.size(), box_line);
  plot->progress.box = box;
  return resume_plot_file(name, plot->text, plot->progress);
}

}  // namespace

Status xopen(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Open new PostScript file.");
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  // Parameters are read before the current plot is closed, so a bad command leaves it open.
  if (!pm || failed(ps_close())) return Status::failed;
  // Nothing is deleted here: the same reader serves to load the complete file.
  const auto plot = read_stored_plot(*pm->PMFdInput, [](int) { return false; });
  if (!plot) return Status::failed;

  const PlotProgress& progress = plot->progress;
  printf1("New PostScript file: %s\n\n", pm->PMFdInput->name());
  print_plot_area(*progress.coordinates);
  print_user_coordinates(*progress.coordinates);
  const BoundingBox& box = progress.box;
  printf1("BoundingBox: %d %d %d %d\n", box.BBLX, box.BBLY, box.BBUX, box.BBUY);
  return resume_plot_file(pm->PMFdInput->name(), plot->text, progress);
}

Status xlog(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("List of plot objects.");
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::optional);
  if (!pm) return Status::failed;
  // A file named in the command is listed without any need for a current plot.
  if (pm->PMFdInput) {
    printf1("Using PostScript file: %s\n", pm->PMFdInput->name());
    xlogp(*pm->PMFdInput);
    return Status::ok;
  }
  if (failed(xlog_check())) return Status::failed;
  xlog_prn();
  return list_current_objects();
}

Status xlog1(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  // Unlike xlog, this variant treats a missing plot as a normal result and returns ok.
  if (!has_plot_coordinates()) {
    printf1("No current PostScript file.\n");
    return Status::ok;
  }
  xlog_prn();
  printf1("\nList of plot objects. ");
  return list_current_objects();
}

Status xdelete(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Delete plot objects.");
  const ParameterStore* pm = command.parm(Rhs::numbers, Need::required);
  if (!pm || failed(xlog_check())) return Status::failed;

  Array<int> numbers;
  // Entries beyond the range of int are clamped to its limits instead of overflowing.
  for (const double entry : pm->PMRHSX) numbers.push_back(saturated_int(entry));
  print_numbers("Deleting plot object(s)", numbers);
  // Numbers below 1 still appear in the list printed above, but take no part in the deletion or in
  // the "Ignored" line.
  std::erase_if(numbers, [](int number) { return number < 1; });
  // Flushing comes first because the deletion reads the file back from disk and would miss output
  // still in the buffer. It then removes each number it finds, so with objects 1 to 3 the numbers
  // 2,9 leave "Ignored: 9".
  if (failed(flush_plot_file()) || failed(delete_objects(numbers))) return Status::failed;
  print_numbers("Ignored", numbers);
  return Status::ok;
}

}  // namespace zub
