// Damaged and hostile archives: refused with a log line, never followed.
#include <string>
#include <vector>

#include "tests/harness/archive_builder.h"
#include "tests/resource/lookup_fixture.h"

namespace kestrum::test {
namespace {

// Five damaged files, each refused as a whole. The "a.jpg" entry that several of them carry must
// never be served. Each refusal writes exactly one RESOURCE log line, in case order, so log[2]
// belongs to "negative count" and log[4] to "table longer than the file".
TEST_F(LookupTest, DamagedArchivesAreRefusedWhole) {
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"cut header", ArchiveHeaderBytes(1).substr(0, 200)},
      {"negative count", ArchiveHeaderBytes(-1) + ArchiveEntryBytes("a.jpg", 1, 0, 0)},
      {"huge count", ArchiveHeaderBytes(0x7fffffff) + ArchiveEntryBytes("a.jpg", 1, 0, 0)},
      {"table longer than the file",
       ArchiveHeaderBytes(3) + ArchiveEntryBytes("a.jpg", 1, 352, 0)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    folder_.Write("game.res", bytes);
    // The log prints this as "./game.res", so the directory's backslash is logged as a forward
    // slash.
    EXPECT_FALSE(OpenArchive(".\\", "game.res", true));
    // A refused archive keeps no entries, even when its table was partly readable.
    EXPECT_EQ(ArchiveEntryCount(), 0);
    EXPECT_EQ(Fetch("a.jpg"), "<absent>");
  }
  std::vector<std::string> log = ResourceLog();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[2], "ERROR | OpenArchive : ./game.res refused, its entry count -1 is negative");
  EXPECT_NE(log[4].find("runs past the end of the file"), std::string::npos);
}

// A readable header with bad entries keeps only the sound ones. Each bad entry gets one log line,
// numbered from 0 in table order.
TEST_F(LookupTest, DamagedEntriesAreRefusedAndTheRestServed) {
  std::string data = "good";
  // `at` lands on the first byte after the five entries, where `data` is appended; good.jpg
  // reading back "good" from it bears this out.
  std::int32_t at = 260 + 92 * 5;
  // past.jpg asks for 5 bytes where only 4 exist. The 80-character name fills its field with no
  // terminator. neg.jpg has a negative offset. wrap.jpg's offset plus size exceeds the int32
  // range.
  std::string archive = ArchiveHeaderBytes(5) +
                        ArchiveEntryBytes("past.jpg", 1, at, 5) +
                        ArchiveEntryBytes(std::string(80, 'u'), 1, at, 1) +
                        ArchiveEntryBytes("neg.jpg", 1, -4, 2) +
                        ArchiveEntryBytes("wrap.jpg", 1, 0x7fffffff, 0x7fffffff) +
                        ArchiveEntryBytes("good.jpg", 1, at, 4) + data;
  folder_.Write("game.res", archive);
  ASSERT_TRUE(OpenArchive(".\\", "game.res", true));
  EXPECT_EQ(ArchiveEntryCount(), 1);
  EXPECT_EQ(Fetch("good.jpg"), "good");
  EXPECT_EQ(Fetch("past.jpg"), "<absent>");
  EXPECT_EQ(Fetch("wrap.jpg"), "<absent>");
  // A refused entry is not found, so its size reads as 0.
  EXPECT_EQ(ResourceSize("neg.jpg"), 0);
  std::vector<std::string> log = ResourceLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0],
            "ERROR | OpenArchive : entry 0 of ./game.res refused, its data runs past the "
            "end of the file");
  EXPECT_NE(log[1].find("its name has no terminator"), std::string::npos);
}

}  // namespace
}  // namespace kestrum::test
