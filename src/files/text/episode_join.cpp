// ejoin: two files of episodes joined on a common time axis, identifier by identifier.

#include <algorithm>

#include "base/messages.h"
#include "files/commands.h"
#include "files/text/episode_file.h"

namespace zub {
namespace {

using text_files::Coverage;
using text_files::EpisodeBlock;
using text_files::EpisodeFile;

// Fills both the value column and the further columns of a file that has no episode at that place,
// so a real value of -1 looks the same in the output.
constexpr int missing = -1;  ///< the value of no episode

/// The formats of one kind of output column, chosen by fmt0=, fmt1= or fmt2=.
struct ColumnFormats {
  std::span<const NumberFormat> given;  ///< one for each column, the last for the rest
  bool whole;                           ///< without formats: "%d " rather than "%g "

  // Formats go by position, and columns past the end of the list take its last format: with three
  // formats, column 1 uses the second and column 5 uses index min(5, 2) = 2.
  void write(Writer& out, Index column, double value) const {
    if (!given.empty()) {
      out.number(given[std::min(column, std::ssize(given) - 1)], value);
    } else if (whole) {
      out.print("%d ", static_cast<std::int64_t>(value));
    } else {
      out.print("%g ", value);
    }
  }
};

/// One of the two input files, as far as the output is concerned.
struct JoinSide {
  const EpisodeFile* file;    ///< null when not given
  const EpisodeBlock* block;  ///< of the identifier being written; null for none
  // Set by `write_identifier` on its own copy of the sides; it points into a local `Coverage` and
  // is valid only during that call.
  const Grid<int>* covering = nullptr;
};

/// Writes the records of one identifier; returns their number.
Index write_identifier(Writer& out, int id, std::array<JoinSide, 2> sides,
                       const std::array<ColumnFormats, 3>& formats) {
  // Stands in for a side without a block, so that `cover` gets two lists of episodes in every
  // case.
  static const EpisodeBlock none;
  const EpisodeBlock& first = sides[0].block ? *sides[0].block : none;
  const EpisodeBlock& second = sides[1].block ? *sides[1].block : none;
  const Coverage coverage = text_files::cover(first.episodes, second.episodes);
  sides[0].covering = &coverage.covering[0];
  sides[1].covering = &coverage.covering[1];
  // Summed before anything is written, because each record carries the total in its second column.
  Index total = 0;
  for (const int records : coverage.records) total += records;

  // A piece can have more records than one side has levels. A level beyond the columns of that
  // side's grid counts as no episode instead of being read out of range: with one column, levels 1
  // and 2 give -1.
  const auto episode_at = [&](const JoinSide& side, Index piece, Index level) {
    return level < side.covering->cols() ? (*side.covering)(piece, level) : -1;
  };
  for (Index i = 0; i < coverage.pieces(); ++i) {
    for (Index h = 0; h < coverage.records[i]; ++h) {
      Index column = 0;
      // Pieces are numbered from 1 but levels from 0. `column` runs on into the values below, so
      // with two files these are columns 6 and 7 for the formats of fmt0=.
      for (const double value : {double(id), double(total), double(i + 1), double(h),
                                 double(coverage.boundaries[i]), double(coverage.boundaries[i + 1])}) {
        formats[0].write(out, column++, value);
      }
      for (const JoinSide& side : sides) {
        // A file that was not given has no column at all, while a given file without this
        // identifier still writes `missing`; so all records of one output have the same number of
        // columns.
        if (!side.file) continue;
        const int e = episode_at(side, i, h);
        formats[0].write(out, column++, e < 0 ? missing : side.block->episodes[e].value);
      }
      for (Index s = 0; s < 2; ++s) {
        const JoinSide& side = sides[s];
        if (!side.file) continue;
        const Index n = side.file->extra_count();
        const int e = episode_at(side, i, h);
        for (Index k = 0; k < n; ++k) {
          // `extras` is one flat array with `n` values for each episode: for n = 3, episode 2 has
          // the entries 6 to 8. The column restarts at 0 for each file, which has formats of its
          // own.
          formats[s + 1].write(out, k, e < 0 ? missing : side.block->extras[e * n + k]);
        }
      }
      out.newline();
    }
  }
  return total;
}

}  // namespace

// Walks both files in step, holding one block of each. The smaller identifier is written first,
// and only a file whose block was used moves on, which relies on identifiers ascending from block
// to block.
Status ejoin(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  if (!pm) return Status::failed;
  print_title("Join two event data files.");
  newline();
  printf1("Outputfile : %s\n", pm->PMFd->name());
  constexpr int default_limit = 1000;
  const int max_records = pm->PMMax < 1 ? default_limit : pm->PMMax;
  printf1("Max block size: %d\n", max_records);
  printf1("Max number of levels: %d\n", pm->PMNW);
  printf1("Max record length: %d\n", pm->PMLEN < 1 ? default_limit : pm->PMLEN);

  // The index stays the file's number even when only if2= is given, and `JoinSide` points at these
  // objects, so they stay in place until the end.
  std::array<std::optional<EpisodeFile>, 2> files;
  const std::array<InputFile*, 2> inputs{pm->PMIF1d, pm->PMIF2d};
  for (Index k = 0; k < 2; ++k) {
    if (!inputs[k]) continue;
    EpisodeFile& file = files[k].emplace(*inputs[k], max_records, pm->PMNW);
    const Index variables = file.count_variables();
    printf1("Inputfile %d: %s  (%d variables)\n", k + 1, file.name(), variables);
    // Six are the identifier, two unused numbers, start, end and value. A file without records
    // counts 0 and is turned down here too.
    if (variables < 6) return fail("Error: need at least 6 variables.\n");
  }
  if (!files[0] && !files[1]) return fail("Error: need an input file (if1= or if2=).\n");

  for (auto& file : files) {
    if (file && failed(file->next_block())) return Status::failed;
  }
  const std::array<ColumnFormats, 3> formats{
      {{pm->PMXFmt[0], true}, {pm->PMXFmt[1], false}, {pm->PMXFmt[2], false}}};
  const auto block_of = [&](Index k) {
    return files[k] && files[k]->current() ? &*files[k]->current() : nullptr;
  };
  Index written = 0, common = 0, shown = 0;
  while (block_of(0) || block_of(1)) {
    const EpisodeBlock* first = block_of(0);
    const EpisodeBlock* second = block_of(1);
    // The block with the smaller identifier goes alone; equal identifiers go together.
    const bool take_first = first && (!second || first->id <= second->id);
    // At least one of the two flags is true, since the loop runs only while a block is left.
    // Identifiers 3 and 5 take the first alone, 5 and 5 take both.
    const bool take_second = second && (!first || second->id <= first->id);
    const int id = take_first ? first->id : second->id;
    written += write_identifier(*pm->PMFd, id,
                                {JoinSide{files[0] ? &*files[0] : nullptr, take_first ? first : nullptr},
                                 JoinSide{files[1] ? &*files[1] : nullptr, take_second ? second : nullptr}},
                                formats);
    common += take_first && take_second;
    // `first` and `second` point into the files' current blocks, so reading on has to wait until
    // the records are written.
    if (take_first && failed(files[0]->next_block())) return Status::failed;
    if (take_second && failed(files[1]->next_block())) return Status::failed;

    const Index lines = std::max(files[0] ? files[0]->lines() : 0, files[1] ? files[1]->lines() : 0);
    // Lines grow by whole blocks and can jump over a multiple of `PrnDfCnt`, hence the comparison
    // of quotients: at an interval of 1000, going from 990 to 1012 gives 1 > 0 and reports 1000.
    if (lines / PrnDfCnt > shown / PrnDfCnt) prn_message(lines - lines % PrnDfCnt, false, Progress::reading);
    shown = lines;
    // Tested between identifiers, so the limit never cuts a block in two.
    if (pm->PMNOCFlg && lines >= pm->PMNOC) break;
  }
  prn_message(shown, true, Progress::reading);

  newline();
  for (const auto& file : files) {
    if (file) printf1("Read %d records (%d blocks) from: %s\n", file->lines(), file->blocks(), file->name());
  }
  if (files[0] && files[1]) printf1("Number of common blocks: %d\n", common);
  if (failed(pm->PMFd->check())) return Status::failed;
  printf1("%d records written to %s\n", written, pm->PMFd->name());
  return Status::ok;
}

}  // namespace zub
