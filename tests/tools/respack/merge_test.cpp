// The merge form through the real program: the trace on standard output,
// what the target holds afterwards, and that no stored file is damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/archive_builder.h"
#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"

namespace kestrum::test {
namespace {

// Runs the respack program in the folder with the given arguments and returns its exit status and
// output.
RunResult Respack(const GameFolder& folder, std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  return RunProgram(RespackPath(), folder.path(), options);
}

// Deterministic filler that differs by seed, so a moved or swapped file shows up as a mismatch;
// with seed 1 the first two bytes are 7 and 138.
std::string Pattern(std::size_t size, int seed) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = char((i * 131 + std::size_t(seed) * 7) % 251);
  return data;
}

// A target of three files. Its table ends at 260 + 3 * 92 = 536, where hall.jpg's 300 bytes begin.
const std::vector<TestFile> kThree = {
    {"hall.jpg", 1, Pattern(300, 1)},
    {"door.tga", 2, Pattern(150, 2)},
    {"wind.ogg", 3, Pattern(500, 3)},
};

// The full standard output of a successful merge: the fixed opening lines, the middle lines given,
// then the closing lines with the final total.
std::string Trace(const std::vector<std::string>& middle, int total) {
  std::string out =
      "Opening target.res...\nOpening source.res...\nLoading target.res...\n"
      "Loading source.res...\n";
  for (const std::string& line : middle) out += line + "\n";
  out += "Updating main header...\nTotal files: " + std::to_string(total) +
         "\nFreeing memory...\nSuccesful!\n";
  return out;
}

// The target is opened first; if it is missing, the run stops before the source is opened and no
// target file is created.
TEST(RespackMergeTest, MissingTargetFailsBeforeOpeningTheSource) {
  GameFolder folder;
  folder.Write("source.res", CanonicalArchive(kThree));
  RunResult run = Respack(folder, {"target.res", "source.res"});
  EXPECT_EQ(run.out, "Opening target.res...\nError opening target.res!\n");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_FALSE(folder.Exists("target.res"));
}

// When the source cannot be opened, nothing has been written to the target.
TEST(RespackMergeTest, MissingSourceLeavesTheTargetUntouched) {
  GameFolder folder;
  std::string target = CanonicalArchive(kThree);
  folder.Write("target.res", target);
  RunResult run = Respack(folder, {"target.res", "source.res"});
  EXPECT_EQ(run.out, "Opening target.res...\nOpening source.res...\nError opening source.res!\n");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(folder.Read("target.res"), target);
}

// With nothing to merge, the target, reserved text included, is not rewritten with any change.
TEST(RespackMergeTest, EmptySourceLeavesTheTargetByteIdentical) {
  GameFolder folder;
  std::string target = CanonicalArchive(kThree, "reserved words");
  folder.Write("target.res", target);
  folder.Write("source.res", CanonicalArchive({}));
  RunResult run = Respack(folder, {"target.res", "source.res"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, Trace({"Indexing 3 files in target.res...",
                            "Indexing 0 files in source.res..."},
                           3));
  EXPECT_EQ(folder.Read("target.res"), target);
}

// A name already in the target only updates its entry. The new data is appended at the old end of
// the file, so the size grows by exactly 777 bytes and the entry's offset is the old size.
TEST(RespackMergeTest, UpdatingOneOfThreeAppendsOnlyTheNewData) {
  GameFolder folder;
  std::string target = CanonicalArchive(kThree);
  folder.Write("target.res", target);
  std::string replacement = Pattern(777, 9);
  folder.Write("source.res", CanonicalArchive({{"door.tga", 2, replacement}}));
  RunResult run = Respack(folder, {"target.res", "source.res"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, Trace({"Indexing 3 files in target.res...",
                            "Indexing 1 files in source.res...", "Updating door.tga..."},
                           3));
  std::string after = folder.Read("target.res");
  ASSERT_EQ(after.size(), target.size() + replacement.size());
  // The old bytes stay where they were, unreferenced.
  EXPECT_EQ(after.substr(0, 260 + 92), target.substr(0, 260 + 92));
  StoredArchive stored = ParseArchive(after);
  ASSERT_EQ(stored.count, 3);
  EXPECT_EQ(stored.files[0].data, kThree[0].data);
  EXPECT_EQ(stored.files[1].name, "door.tga");
  EXPECT_EQ(stored.files[1].data, replacement);
  EXPECT_EQ(stored.files[1].offset, std::int32_t(target.size()));
  EXPECT_EQ(stored.files[2].data, kThree[2].data);
}

// Matching is byte-exact: "Hall.jpg" differs from "hall.jpg", and each of the two "new.srt"
// entries is added. Added entries follow the existing three in source order.
TEST(RespackMergeTest, NamesMatchExactlySoCaseAndRepeatsAdd) {
  GameFolder folder;
  folder.Write("target.res", CanonicalArchive(kThree));
  folder.Write("source.res", CanonicalArchive({{"Hall.jpg", 1, "upper"},
                                               {"new.srt", 4, "first"},
                                               {"new.srt", 4, "second"}}));
  RunResult run = Respack(folder, {"target.res", "source.res"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, Trace({"Indexing 3 files in target.res...",
                            "Indexing 3 files in source.res...", "Adding Hall.jpg...",
                            "Adding new.srt...", "Adding new.srt..."},
                           6));
  StoredArchive stored = ParseArchive(folder.Read("target.res"));
  ASSERT_EQ(stored.count, 6);
  EXPECT_EQ(stored.files[0].name, "hall.jpg");
  EXPECT_EQ(stored.files[3].name, "Hall.jpg");
  EXPECT_EQ(stored.files[4].data, "first");
  EXPECT_EQ(stored.files[5].data, "second");
  EXPECT_EQ(stored.files[5].type, 4);
}

// Added slots grow the table over the first stored files of a canonical
// target; every file must still read back as it was.
TEST(RespackMergeTest, AddingNeverDamagesStoredFiles) {
  // what labels the case. added is the number of files appended, and added_size is the size of
  // each.
  struct Case {
    const char* what;
    std::vector<TestFile> target;
    int added;
    std::size_t added_size;
  };
  std::vector<TestFile> small;
  for (int i = 0; i < 12; ++i) small.push_back({"s" + std::to_string(i) + ".ogg", 3, Pattern(7, i)});
  // With kThree and one add, the table's end moves from 536 to 628, over the first 92 bytes of
  // hall.jpg, which must therefore be kept elsewhere. With 12 small files and 40 adds, the table
  // of 52 entries ends at 5044, far past all of the original data.
  const Case cases[] = {
      {"one add over a large first file", kThree, 1, 64},
      {"many adds over many tiny files", small, 40, 5},
      {"adds into an empty archive", {}, 25, 3},
      {"adds of empty files", kThree, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.Write("target.res", CanonicalArchive(c.target, "keep me"));
    std::vector<TestFile> incoming;
    for (int i = 0; i < c.added; ++i) {
      incoming.push_back({"add" + std::to_string(i) + ".jpg", 1, Pattern(c.added_size, 50 + i)});
    }
    folder.Write("source.res", CanonicalArchive(incoming));
    RunResult run = Respack(folder, {"target.res", "source.res"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    StoredArchive stored = ParseArchive(folder.Read("target.res"));
    ASSERT_EQ(stored.count, std::int32_t(c.target.size()) + c.added);
    EXPECT_EQ(stored.reserved.substr(0, 7), "keep me");
    // Every file with data must lie at or after the end of the grown table; empty files are exempt
    // at the check below, since they have no bytes to collide.
    std::int64_t table_end = 260 + 92 * std::int64_t(stored.count);
    for (std::size_t i = 0; i < stored.files.size(); ++i) {
      // The original files keep their places and order, and the added ones follow in the order
      // they came.
      const TestFile& expected = i < c.target.size() ? c.target[i] : incoming[i - c.target.size()];
      EXPECT_EQ(stored.files[i].name, expected.name);
      EXPECT_EQ(stored.files[i].data, expected.data) << expected.name;
      if (stored.files[i].size > 0) {
        EXPECT_GE(stored.files[i].offset, table_end) << expected.name;
      }
    }
  }
}

// The 256 reserved bytes all differ, so any shift or overwrite of them would show; one update plus
// one add gives a count of 4.
TEST(RespackMergeTest, ReservedHeaderBytesSurviveAnUpdate) {
  GameFolder folder;
  std::string reserved;
  for (int i = 0; i < 256; ++i) reserved += char(255 - i);
  folder.Write("target.res", CanonicalArchive(kThree, reserved));
  folder.Write("source.res", CanonicalArchive({{"wind.ogg", 3, "gust"}, {"x.jpg", 1, "x"}}));
  ASSERT_EQ(Respack(folder, {"target.res", "source.res"}).exit_status, 0);
  StoredArchive stored = ParseArchive(folder.Read("target.res"));
  EXPECT_EQ(stored.reserved, reserved);
  EXPECT_EQ(stored.count, 4);
}

// A source that was itself patched has its data out of table order; each
// file is taken from where its entry says.
TEST(RespackMergeTest, SourceDataIsReadThroughItsOffsets) {
  GameFolder folder;
  folder.Write("target.res", CanonicalArchive(kThree));
  std::string source = ArchiveHeaderBytes(2) + ArchiveEntryBytes("late.jpg", 1, 260 + 184 + 5, 4) +
                       ArchiveEntryBytes("early.tga", 2, 260 + 184, 5) + "EARLYLATE";
  folder.Write("source.res", source);
  ASSERT_EQ(Respack(folder, {"target.res", "source.res"}).exit_status, 0);
  StoredArchive stored = ParseArchive(folder.Read("target.res"));
  ASSERT_EQ(stored.count, 5);
  EXPECT_EQ(stored.files[3].data, "LATE");
  EXPECT_EQ(stored.files[4].data, "EARLY");
}

// Each case must end with exit 1 and no signal, that is without crashing, print a "respack: "
// message and no success line, and leave the target as it was.
TEST(RespackMergeTest, DamagedArchivesAreRefusedBeforeAnythingIsWritten) {
  const std::string good = CanonicalArchive({{"ok.jpg", 1, "okay"}});
  struct Case {
    const char* what;
    std::string target;
    std::string source;
  };
  // Offset 352 is 260 + 92, just past a one-entry table. The cases are: a source shorter than a
  // header, a negative count, a count whose table cannot fit, a table larger than the file, data
  // longer than the file, a negative offset, an 80-byte name with no terminator, and a target
  // whose five entries are missing.
  const Case cases[] = {
      {"short source", good, "tiny"},
      {"negative count", good, ArchiveHeaderBytes(-3)},
      {"huge count", good, ArchiveHeaderBytes(0x7fffffff)},
      {"table past the end", good, ArchiveHeaderBytes(2) + ArchiveEntryBytes("a.jpg", 1, 352, 0)},
      {"data past the end", good,
       ArchiveHeaderBytes(1) + ArchiveEntryBytes("a.jpg", 1, 352, 100) + "abc"},
      {"negative offset", good, ArchiveHeaderBytes(1) + ArchiveEntryBytes("a.jpg", 1, -1, 1)},
      {"name without terminator", good,
       ArchiveHeaderBytes(1) + ArchiveEntryBytes(std::string(80, 'n'), 1, 352, 1) + "z"},
      {"damaged target", ArchiveHeaderBytes(5) + "short", good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.Write("target.res", c.target);
    folder.Write("source.res", c.source);
    RunResult run = Respack(folder, {"target.res", "source.res"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.signal, 0);
    EXPECT_NE(run.err.find("respack: "), std::string::npos);
    EXPECT_EQ(run.out.find("Succesful!"), std::string::npos);
    EXPECT_EQ(folder.Read("target.res"), c.target);
  }
}

// Zero, one or three arguments print usage to standard error and exit with 2, with nothing on
// standard output and the target unchanged.
TEST(RespackMergeTest, TooFewArgumentsPrintUsageAndFail) {
  GameFolder folder;
  folder.Write("target.res", CanonicalArchive(kThree));
  for (std::vector<std::string> args :
       {std::vector<std::string>{}, {"target.res"}, {"target.res", "a.res", "b.res"}}) {
    RunResult run = Respack(folder, args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("Usage:"), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(folder.Read("target.res"), CanonicalArchive(kThree));
}

TEST(RespackMergeTest, AWriteFailureIsReportedAsAFailure) {
  GameFolder folder;
  std::string target = CanonicalArchive(kThree);
  folder.Write("target.res", target);
  folder.Write("source.res", CanonicalArchive({{"big.ogg", 3, Pattern(200000, 4)}}));
  RunOptions options;
  // ulimit -f caps the size of the files the process may write, below what the 200000-byte file
  // needs. Ignoring SIGXFSZ makes an oversized write fail with an error instead of killing the
  // process, so respack itself must report the failure.
  options.args = {"-c", "trap '' XFSZ; ulimit -f 100; exec " + RespackPath() + " target.res source.res"};
  RunResult run = RunProgram("/bin/sh", folder.path(), options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("cannot write target.res"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Succesful!"), std::string::npos);
  // Still the archive it was: the header was never rewritten.
  StoredArchive stored = ParseArchive(folder.Read("target.res"));
  // The count is still 3 and the last file is intact, so the header was not updated after the
  // failed write.
  EXPECT_EQ(stored.count, 3);
  EXPECT_EQ(stored.files[2].data, kThree[2].data);
}

}  // namespace
}  // namespace kestrum::test
