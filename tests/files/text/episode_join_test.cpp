// ejoin and the cutting of the time axis. The expected pieces are worked out by hand from the episodes.

#include "files/text/episode_cover.h"
#include "support/scratch.h"

namespace zub::test {
namespace {

using text_files::Episode;

// The six boundaries 0, 2, 4, 10, 12 and 14 enclose five pieces, so records has one entry fewer
// than boundaries. Here each entry is the larger number of episodes that either list has over the
// piece: 2 to 4 needs two, 4 to 10 needs one although both lists cover it.
TEST(Cover, CutsAtEveryBoundaryAndListsTheCoveringEpisodes) {
  const std::vector<Episode> first = {{0, 10, 3}, {2, 4, 5}, {12, 14, 6}};
  const std::vector<Episode> second = {{4, 12, 7}};
  const text_files::Coverage coverage = text_files::cover(first, second);
  EXPECT_EQ(std::vector<int>(coverage.boundaries.begin(), coverage.boundaries.end()),
            (std::vector<int>{0, 2, 4, 10, 12, 14}));
  EXPECT_EQ(std::vector<int>(coverage.records.begin(), coverage.records.end()),
            (std::vector<int>{1, 2, 1, 1, 1}));
  // One row per piece and one column per level. An entry is an index into the list of episodes,
  // and -1 fills the unused levels.
  const Grid<int>& a = coverage.covering[0];
  ASSERT_EQ(a.cols(), 2);
  const std::vector<std::vector<int>> expected = {{0, -1}, {0, 1}, {0, -1}, {-1, -1}, {2, -1}};
  for (Index i = 0; i < a.rows(); ++i) EXPECT_EQ((std::vector<int>{a(i, 0), a(i, 1)}), expected[i]) << i;
  // Piece 3 runs from 10 to 12, which only the episode of the second list covers.
  EXPECT_EQ(coverage.covering[1](3, 0), 0);
  EXPECT_EQ(coverage.covering[1](0, 0), -1);
}

// An episode does not include its end: 0 to 10 and 10 to 20 make one level. In the fourth case
// three episodes overlap from 2 to 8, and the one starting at 9 adds nothing because two have
// ended by then. An episode of zero length adds no level.
TEST(OverlapLevels, CountsOnlyEpisodesThatOverlap) {
  const std::pair<std::vector<Episode>, Index> cases[] = {
      {{}, 0},
      {{{0, 10, 1}, {10, 20, 1}}, 1},
      {{{0, 10, 1}, {1, 2, 1}, {3, 4, 1}}, 2},
      {{{0, 10, 1}, {1, 9, 1}, {2, 8, 1}, {9, 12, 1}}, 3},
      {{{0, 10, 1}, {5, 5, 1}}, 1},
  };
  for (const auto& [episodes, levels] : cases) EXPECT_EQ(text_files::overlap_levels(episodes), levels);
}

/// Runs ejoin on two files and gives the output's records.
Outcome join(const Scratch& folder, const std::string& options, const std::string& first,
             const std::string& second = "") {
  // b.dat is written even when second is empty, but the command then has no if2=.
  folder.write("a.dat", first);
  folder.write("b.dat", second);
  return folder.run("ejoin(if1=a.dat" + std::string(second.empty() ? "" : ",if2=b.dat") + options +
                    ")=out.dat;");
}

TEST(Ejoin, CutsBothFilesAtEachOthersBoundaries) {
  const Scratch folder;
  // The comment and the blank line yield no records, and only identifier 1 occurs in both files.
  // Its episodes 0 to 10 and 5 to 15 give three pieces, with -1 for the file that does not cover a
  // piece.
  const Outcome run =
      join(folder, "", "# jobs\n1 0 0 0 10 3\n\n4 0 0 0 1 2\n", "1 0 0 5 15 7\n2 0 0 1 3 9\n");
  EXPECT_TRUE(run.out.shows({"Number of common blocks: 1", "5 records written to out.dat"}));
  EXPECT_EQ(
      folder.file("out.dat").str(),
      "1 3 1 0 0 5 3 -1 \n1 3 2 0 5 10 3 7 \n1 3 3 0 10 15 -1 7 \n2 1 1 0 1 3 -1 9 \n4 1 1 0 0 1 2 -1 \n");

  // The piece from 2 to 4 lies in both episodes and gives two records, numbered 0 and 1 in the
  // fourth column. The second column therefore holds 4, the block's records, and not 3, its
  // pieces.
  join(folder, ",nw=2,fmt0=3.0,fmt1=5.1,6.2", "7 0 0 0 10 3 1.25 2\n7 0 0 2 4 5 0.5 3\n");
  EXPECT_EQ(folder.file("out.dat").str(),
            "  7   4   1   0   0   2   3   1.2   2.00 \n"
            "  7   4   2   0   2   4   3   1.2   2.00 \n"
            "  7   4   2   1   2   4   5   0.5   3.00 \n"
            "  7   4   3   0   4  10   3   1.2   2.00 \n");
}

TEST(Ejoin, ReadsBackTheInfinitiesAndUndefinedValuesThatItWrites) {
  const Scratch folder;
  const std::string records = "1 2 1 0 0 10 3 inf -nan \n1 2 2 0 10 12 4 -inf 2.5 \n";
  join(folder, "", "1 0 0 0 10 3 inf -nan\n1 0 0 10 12 4 -inf 2.5\n");
  EXPECT_EQ(folder.file("out.dat").str(), records);
}

TEST(Ejoin, AcceptsFullBlocksNestedEpisodesAndTheLargestIdentifier) {
  const Scratch folder;
  // The limit applies to a block, not to the file: block 1 fills it with two records and block 2
  // starts afresh.
  EXPECT_TRUE(join(folder, ",max=2", "1 0 0 0 1 1\n1 0 0 1 2 1\n2 0 0 0 1 1\n").succeeded());
  // The pieces 0-1, 1-2, 2-3, 3-4 and 4-10 need 1, 2, 1, 2 and 1 records, seven in all.
  EXPECT_TRUE(
      join(folder, ",nw=2", "1 0 0 0 10 1\n1 0 0 1 2 2\n1 0 0 3 4 3\n").out.contains("7 records written"));
  // 2147483647 is the largest 32-bit int, so a join that used it to mark the end of a file would
  // lose this block.
  EXPECT_TRUE(join(folder, "", "1 0 0 0 1 1\n", "2147483647 0 0 0 1 1\n").succeeded());
  EXPECT_EQ(folder.file("out.dat").str(), "1 1 1 0 0 1 1 -1 \n2147483647 1 1 0 0 1 -1 1 \n");
}

TEST(Ejoin, RefusesBadFiles) {
  // In the first case the comment line counts towards the record numbers, hence 2 and 4. The third
  // case overlaps from 4 to 5 without nw=2.
  const std::pair<std::string, std::string> cases[] = {
      {"1 0 0 0 1 1\n2 0 0 0 1 1\n#\n1 0 0 0 1 1\n",
       "Error: a.dat not sorted in ascending order.\nCheck records 2 and 4."},
      {"1 0 0 5 9 1\n1 0 0 4 9 1\n", "Error: a.dat not sorted in ascending order.\nCheck records 1 and 2."},
      {"1 0 0 0 5 1\n1 0 0 4 9 1\n", "Error: exceeded max number of levels in file a.dat."},
      {"1 0 0 0 1 1 5\n1 0 0 1 2 1\n", "Error: found less than 7 variables in file a.dat."},
      {"1 0 0 0 1\n", "Error: need at least 6 variables."},
      {"1 0 0 0 1e10 1\n", "is not an integer"},
  };
  // Blocks that were joined before the fault came to light are not put in the old file's place.
  for (const auto& [records, message] : cases) {
    const Scratch folder;
    folder.write("out.dat", "old\n");
    EXPECT_TRUE(join(folder, "", records).failed_with(message)) << records;
    EXPECT_EQ(folder.file("out.dat").str(), "old\n") << records;
  }
  const Scratch folder;
  EXPECT_TRUE(join(folder, ",max=1", "1 0 0 0 1 1\n1 0 0 1 2 1\n")
                  .failed_with("exceeded max block size in file a.dat"));
}

}  // namespace
}  // namespace zub::test
