// The command reference and the example analyses.

#include <algorithm>
#include <filesystem>
#include <set>

#include "interp/command_table.h"
#include "support/scratch.h"

namespace zub::test {
namespace {

namespace fs = std::filesystem;

/// The names, without their ending, of the files in a folder of the project.
std::vector<std::string> files_in(const std::string& folder, const std::string& ending) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(project_path(folder))) {
    // extension() keeps the dot, so ending has to be given as ".md"; stem() drops only the last
    // ending.
    if (entry.path().extension() == ending) names.push_back(entry.path().stem());
  }
  // A directory is read in no fixed order, so sorting keeps the order of the generated tests
  // stable.
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest takes only letters, digits and underscores here and refuses duplicates, so files a-b
// and a_b could not both be in one folder.
std::string test_name(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

struct Entry {
  std::vector<std::string> keys;
  std::string example;
};

std::vector<std::string> lines_of_subject(const std::string& subject) {
  return read_file(project_path("docs/reference/" + subject + ".md")).lines();
}

// Headings on adjacent lines share one entry: "## a" directly above "## b" gives one entry with
// two keys, while a blank line between them gives two entries.
std::vector<Entry> entries_of(const std::string& subject) {
  std::vector<Entry> entries;
  bool in_keys = false;
  bool in_example = false;
  for (const std::string& line : lines_of_subject(subject)) {
    const bool is_key = line.starts_with("## ");
    if (is_key && !in_keys) entries.emplace_back();
    if (is_key) entries.back().keys.push_back(line.substr(3));
    if (in_example && line.starts_with(' ')) entries.back().example += line + "\n";
    in_keys = is_key;
    // Set after the line was handled, so "Example:" itself is not copied. Blank lines keep the
    // example open without being copied; the first other line that is not indented ends it.
    in_example = line == "Example:" || (in_example && (line.empty() || line.starts_with(' ')));
  }
  return entries;
}

void expect_clean_run(const Outcome& run) {
  EXPECT_TRUE(run.succeeded());
  // The exit status alone is not enough, so the output is searched too. "yntax error" matches with
  // a capital or a small s.
  for (const char* sign_of_trouble :
       {"Error:", "Error in", "yntax error", "command ignored", "shell returned error"}) {
    EXPECT_TRUE(run.out.lacks(sign_of_trouble));
  }
}

class Subject : public testing::TestWithParam<std::string> {};

TEST_P(Subject, KeepsToTheFormOfAHelpFile) {
  bool in_entry = false;
  for (const std::string& line : lines_of_subject(GetParam())) {
    in_entry = in_entry || line.starts_with("## ");
    // size() counts bytes, so a letter outside ASCII takes more than one of the 74.
    EXPECT_LE(line.size(), 74U) << line;
    EXPECT_FALSE(line.starts_with("###") || line.starts_with("```") || line.starts_with('|')) << line;
    EXPECT_TRUE(in_entry || line.empty() || line.starts_with("# ")) << "belongs to no entry: " << line;
  }
}

TEST_P(Subject, HasExamplesThatRun) {
  for (const Entry& entry : entries_of(GetParam())) {
    // Such an example is skipped here, but it still counts as an example in
    // HasOneEntryForEachCommand.
    const bool waits_for_a_key = entry.example.find("xshow") != std::string::npos;
    if (entry.example.empty() || waits_for_a_key) continue;
    SCOPED_TRACE(entry.keys.front());
    expect_clean_run(run_script(entry.example));
  }
}

INSTANTIATE_TEST_SUITE_P(Reference, Subject, testing::ValuesIn(files_in("docs/reference", ".md")), test_name);

TEST(Reference, HasOneEntryForEachCommand) {
  std::set<std::string> keys, keys_with_example;
  for (const std::string& subject : files_in("docs/reference", ".md")) {
    for (const Entry& entry : entries_of(subject)) {
      for (const std::string& key : entry.keys) {
        // The set spans all subjects, so a key repeated in another file fails as well.
        EXPECT_TRUE(keys.insert(key).second) << "help cannot choose between the entries for " << key;
        if (!entry.example.empty()) keys_with_example.insert(key);
      }
    }
  }
  for (const CommandWord& row : command_table()) {
    // Only the first row.length() characters are looked up, so a heading has to spell exactly that
    // part of the word.
    const std::string word(row.word.substr(0, row.length()));
    EXPECT_TRUE(word == "m" || keys_with_example.contains(word)) << "no entry with an example for " << word;
  }
}

class Analysis : public testing::TestWithParam<std::string> {};

TEST_P(Analysis, Runs) {
  const Scratch scratch;
  // Without options, copy takes the files directly in the folder but no subfolders. The analyses
  // run on these copies, next to the other files of the folder.
  fs::copy(project_path("examples"), scratch.path(""));
  expect_clean_run(scratch.run("cf=" + GetParam() + ".cf;"));
}

INSTANTIATE_TEST_SUITE_P(Examples, Analysis, testing::ValuesIn(files_in("examples", ".cf")), test_name);

}  // namespace
}  // namespace zub::test
