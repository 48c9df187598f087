// Lookups over real archives and loose files.
#include <dirent.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/harness/archive_builder.h"
#include "tests/resource/lookup_fixture.h"

namespace kestrum::test {
namespace {

// Counts the names in /proc/self/fd, which include ".", ".." and the descriptor opendir holds, so
// only the difference between two counts means anything.
int OpenDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

// Several things are checked here: entries are matched case-sensitively, the first entry of a
// repeated name wins, and the type comes from the stored entry. A zero-length entry is found and
// yields an empty string rather than "<absent>".
TEST_F(LookupTest, ArchiveModeFindsTheFirstEntryOfANameWithItsStoredType) {
  folder_.Write("game.res", CanonicalArchive({{"hall.jpg", 2, "first hall"},
                                              {"Hall.jpg", 1, "capital"},
                                              {"hall.jpg", 1, "second hall"},
                                              {"empty.ogg", 3, ""}}));
  folder_.Write("loose.jpg", "only on disk");
  ASSERT_TRUE(OpenArchive(".\\", "game.res", true));
  EXPECT_TRUE(ArchiveInUse());
  EXPECT_EQ(ArchiveEntryCount(), 4);

  std::int32_t type = 0;
  EXPECT_EQ(Fetch("hall.jpg", &type), "first hall");
  EXPECT_EQ(type, 2);  // from the entry, not from the name
  EXPECT_EQ(Fetch("Hall.jpg", &type), "capital");
  EXPECT_EQ(type, 1);
  EXPECT_EQ(Fetch("empty.ogg", &type), "");
  EXPECT_EQ(type, 3);

  // No fallback to loose files; the type then follows the name.
  type = 0;
  EXPECT_EQ(Fetch("loose.jpg", &type), "<absent>");
  EXPECT_EQ(type, 1);
  type = 9;
  // ".JPG" in capitals is no recognised extension, so a miss leaves the caller's type untouched at
  // 9.
  EXPECT_EQ(Fetch("HALL.JPG", &type), "<absent>");
  EXPECT_EQ(type, 9);
}

// Data is read at each entry's stored offset, not in table order. "EARLY!" starts at 444, where
// the appended bytes begin, so late.tga's four bytes start at 444 + 6 = 450.
TEST_F(LookupTest, ArchiveDataIsFollowedThroughItsOffset) {
  // The first entry's data lies after the second's, as after a merge.
  std::string archive = ArchiveHeaderBytes(2) + ArchiveEntryBytes("late.tga", 2, 444 + 6, 4) +
                        ArchiveEntryBytes("early.tga", 2, 444, 6) + "EARLY!LATE";
  folder_.Write("game.res", archive);
  ASSERT_TRUE(OpenArchive(".\\", "game.res", true));
  EXPECT_EQ(Fetch("late.tga"), "LATE");
  EXPECT_EQ(Fetch("early.tga"), "EARLY!");
}

// All reads go through one shared stream, so the lock is held across the open and both sizes.
TEST_F(LookupTest, SizeOfAnAbsentNameIsZeroAndLeavesTheStream) {
  folder_.Write("game.res", CanonicalArchive({{"a.ogg", 3, "abcdef"}}));
  ASSERT_TRUE(OpenArchive(".\\", "game.res", true));
  ResourceLock lock;
  std::FILE* stream = OpenResource("a.ogg", nullptr);
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(std::fgetc(stream), 'a');
  // Sizing an absent name returns 0 without moving the stream, so the next byte is 'b'.
  EXPECT_EQ(ResourceSize("b.ogg"), 0);
  EXPECT_EQ(std::fgetc(stream), 'b');
  // Sizing a present name seeks back to the start of its data, so 'a' is read again.
  EXPECT_EQ(ResourceSize("a.ogg"), 6);
  EXPECT_EQ(std::fgetc(stream), 'a');
}

// A header with zero entries still opens successfully; it simply finds nothing, and loose files
// are not consulted.
TEST_F(LookupTest, AnEmptyOrMissingArchiveFindsNothing) {
  folder_.Write("empty.res", ArchiveHeaderBytes(0));
  folder_.Write("x.jpg", "loose");
  ASSERT_TRUE(OpenArchive(".\\", "empty.res", true));
  EXPECT_EQ(ArchiveEntryCount(), 0);
  EXPECT_EQ(Fetch("x.jpg"), "<absent>");
  EXPECT_EQ(ResourceSize("x.jpg"), 0);

  // After a failed open, lookups still find nothing. LoadResource reports failure and empties the
  // vector, so the {1, 2} placed in it beforehand is gone.
  EXPECT_FALSE(OpenArchive(".\\", "missing.res", true));
  EXPECT_EQ(Fetch("x.jpg"), "<absent>");
  std::vector<unsigned char> bytes{1, 2};
  EXPECT_FALSE(LoadResource("x.jpg", &bytes));
  EXPECT_TRUE(bytes.empty());
}

// In loose mode the archive name is ignored and the path is the directory followed by the name.
// Both backslash and slash work as separators. The type follows the extension even when the file
// is missing, as nothing.ogg giving 3 shows.
TEST_F(LookupTest, LooseModeFormsDirectoryPlusNameWithBackslashesAsSeparators) {
  folder_.Write("media/hall.jpg", "hall");
  folder_.Write("media/sub/door.tga", "door");
  folder_.Write("mediahall.jpg", "wrong");
  ASSERT_TRUE(OpenArchive("media\\", "game.res", false));
  EXPECT_FALSE(ArchiveInUse());
  std::int32_t type = 0;
  EXPECT_EQ(Fetch("hall.jpg", &type), "hall");
  EXPECT_EQ(type, 1);
  EXPECT_EQ(Fetch("sub\\door.tga", &type), "door");
  EXPECT_EQ(type, 2);
  EXPECT_EQ(Fetch("sub/door.tga"), "door");
  EXPECT_EQ(Fetch("nothing.ogg", &type), "<absent>");
  EXPECT_EQ(type, 3);

  // No separator is added between the directory and the name.
  ASSERT_TRUE(OpenArchive("media", "", false));
  // "media" + "hall.jpg" forms "mediahall.jpg", which is the file holding "wrong".
  EXPECT_EQ(Fetch("hall.jpg"), "wrong");
}

// Extensions are tested in a fixed order, not by position: ".jpg" beats ".tga" (c.tga.jpg gives 1)
// and ".tga" beats ".ogg" (b.ogg.tga gives 2). A name with no lowercase mark, such as "Photo.JPG"
// or "plain", leaves the type at -5.
TEST_F(LookupTest, LooseTypeComesFromTheFirstMarkAnywhereInThePath) {
  for (const char* name : {"room.jpg.bak", "Photo.JPG", "a.srt", "b.ogg.tga", "c.tga.jpg",
                           "plain"}) {
    folder_.Write(name, "x");
  }
  ASSERT_TRUE(OpenArchive(".\\", "", false));
  const std::pair<const char*, std::int32_t> cases[] = {
      {"room.jpg.bak", 1}, {"Photo.JPG", -5}, {"a.srt", 4},
      {"b.ogg.tga", 2},    {"c.tga.jpg", 1},  {"plain", -5},
  };
  for (const auto& [name, expected] : cases) {
    std::int32_t type = -5;
    EXPECT_EQ(Fetch(name, &type), "x") << name;
    EXPECT_EQ(type, expected) << name;
  }
}

// In loose mode, ResourceSize ignores its argument. It measures whichever file was opened last and
// rewinds it; before any open it returns 0.
TEST_F(LookupTest, LooseSizeMeasuresTheFileOpenedLast) {
  folder_.Write("five.srt", "12345");
  ASSERT_TRUE(OpenArchive(".\\", "", false));
  EXPECT_EQ(ResourceSize("five.srt"), 0);  // nothing opened yet
  ResourceLock lock;
  std::FILE* stream = OpenResource("five.srt", nullptr);
  ASSERT_NE(stream, nullptr);
  std::fgetc(stream);
  EXPECT_EQ(ResourceSize("whatever"), 5);
  EXPECT_EQ(std::fgetc(stream), '1');  // rewound
}

TEST_F(LookupTest, LooseLookupsCloseThePreviousFile) {
  folder_.Write("a.jpg", "a");
  ASSERT_TRUE(OpenArchive(".\\", "", false));
  int before = OpenDescriptors();
  // The 200 fetches alternate between a hit and a miss. If each lookup did not close the previous
  // file, the count would grow by about 100.
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Fetch(i % 2 == 0 ? "a.jpg" : "missing.jpg"), i % 2 == 0 ? "a" : "<absent>");
  }
  // The one allowed extra descriptor is the last file, which stays open until CloseArchive.
  EXPECT_LE(OpenDescriptors(), before + 1);
  CloseArchive();
  EXPECT_LE(OpenDescriptors(), before);
}

// Three refusals: a 604-character resource name, a 300-character directory, and a 604-character
// archive name. Each writes one log line, the first coming from OpenResource.
TEST_F(LookupTest, OverlongPathsAreRefused) {
  ASSERT_TRUE(OpenArchive(".\\", "", false));
  std::string name(600, 'n');
  std::int32_t type = 0;
  EXPECT_EQ(Fetch((name + ".jpg").c_str(), &type), "<absent>");
  EXPECT_FALSE(OpenArchive(std::string(300, 'd').c_str(), "", false));
  EXPECT_FALSE(OpenArchive(".\\", (name + ".res").c_str(), true));
  std::vector<std::string> log = ResourceLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find("ERROR | OpenResource : path too long"), std::string::npos);
}

// Found by the script-level fuzzer: ksFXPlay("\\") named the media folder
// itself, which measured as a size of 2^63 - 1 bytes.
TEST_F(LookupTest, AFolderIsNoLooseResource) {
  folder_.Write("a.jpg", "a");
  ASSERT_TRUE(OpenArchive(".\\", "", false));
  std::vector<unsigned char> bytes;
  // Each of these names resolves to a folder rather than a file. Each must fail with an empty
  // vector.
  for (const char* name : {"\\", "", ".", "..\\"}) {
    EXPECT_FALSE(LoadResource(name, &bytes)) << name;
    EXPECT_TRUE(bytes.empty());
  }
  // A folder is treated as a missing name, so nothing is logged.
  EXPECT_TRUE(ResourceLog().empty()) << "a folder is missing, not too big to load";
  // The refusals leave later lookups working.
  EXPECT_EQ(Fetch("a.jpg"), "a");
}

// An absolute archive path is used as given, without the ".\\" prefix.
TEST_F(LookupTest, AnAbsoluteArchiveNameIgnoresTheDirectory) {
  folder_.Write("engine/kestrum.res", CanonicalArchive({{"font_def.tga", 2, "font"}}));
  std::string absolute = folder_.path() + "/engine/kestrum.res";
  ASSERT_TRUE(OpenArchive(".\\", absolute.c_str(), true));
  EXPECT_EQ(Fetch("font_def.tga"), "font");
}

// OpenEngineArchive finds kestrum.res in the working directory. The next OpenArchive replaces it,
// so its entries disappear.
TEST_F(LookupTest, TheEngineArchiveIsFoundInTheGameFolderFirst) {
  folder_.Write("kestrum.res", CanonicalArchive({{"ks_logo.tga", 2, "game folder"}}));
  ASSERT_TRUE(OpenEngineArchive());
  EXPECT_EQ(Fetch("ks_logo.tga"), "game folder");
  // The next open (the game's own media) replaces it.
  folder_.Write("game.res", CanonicalArchive({{"hall.jpg", 1, "hall"}}));
  ASSERT_TRUE(OpenArchive(".\\", "game.res", true));
  EXPECT_EQ(Fetch("ks_logo.tga"), "<absent>");
  EXPECT_EQ(Fetch("hall.jpg"), "hall");
}

TEST_F(LookupTest, LoadResourceReadsWholeFilesInBothModes) {
  // byte i is i * 7 truncated to a char, so the data includes zero bytes; a read that stopped at
  // the first NUL would fail the comparison.
  std::string big(300000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  folder_.Write("game.res", CanonicalArchive({{"a.jpg", 1, "tiny"}, {"music.ogg", 3, big}}));
  // The loose copy ends in "loose", which shows which source served each load.
  folder_.Write("music.ogg", big + "loose");
  ASSERT_TRUE(OpenArchive(".\\", "game.res", true));
  std::vector<unsigned char> bytes;
  std::int32_t type = 0;
  ASSERT_TRUE(LoadResource("music.ogg", &bytes, &type));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);
  EXPECT_EQ(type, 3);
  ASSERT_TRUE(OpenArchive(".\\", "", false));
  ASSERT_TRUE(LoadResource("music.ogg", &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big + "loose");
}

// The main thread loads pictures while the playlist thread loads music,
// through the one shared stream.
TEST_F(LookupTest, ConcurrentSequencesEachReadTheirOwnResource) {
  // File i is 5000 + 997 * i bytes of one letter, e.g. f1 is 5997 'b's. A read that used the wrong
  // position or size therefore gives a wrong length or letter.
  std::vector<TestFile> files;
  for (int i = 0; i < 8; ++i) {
    files.push_back({"f" + std::to_string(i) + ".ogg", 3,
                     std::string(std::size_t(5000 + 997 * i), char('a' + i))});
  }
  folder_.Write("game.res", CanonicalArchive(files));
  ASSERT_TRUE(OpenArchive(".\\", "game.res", true));
  std::atomic<int> wrong{0};
  // The two threads use different seeds, so at step n they usually ask for different files: (n * 3
  // + seed) % 8 is f1 against f2 at n = 0. The playlist side uses LoadResource, and the main side
  // uses Fetch.
  auto worker = [&](int seed, bool whole) {
    for (int n = 0; n < 300; ++n) {
      const TestFile& file = files[std::size_t((n * 3 + seed) % 8)];
      std::string got;
      if (whole) {
        std::vector<unsigned char> bytes;
        if (LoadResource(file.name.c_str(), &bytes)) got.assign(bytes.begin(), bytes.end());
      } else {
        got = Fetch(file.name.c_str());
      }
      // Both threads increment this, hence the atomic counter.
      if (got != file.data) ++wrong;
    }
  };
  std::thread playlist(worker, 1, true);
  worker(2, false);
  playlist.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace kestrum::test
