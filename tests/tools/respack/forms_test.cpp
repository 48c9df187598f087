// The forms that create, list and extract archives, through the real
// program.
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

// Four media files: one with a NUL byte inside, one of 70000 bytes in a subfolder, and one empty.
void WriteMedia(const GameFolder& folder) {
  folder.Write("media/hall.jpg", "JPEG bytes");
  folder.Write("media/cursor.tga", std::string("TGA\0bytes", 9));
  folder.Write("media/music/theme.ogg", std::string(70000, 'o'));
  folder.Write("media/readme.txt", "");
}

// The table starts after 256 reserved bytes and a 4-byte count, at 260, with 92 bytes per entry,
// so data starts at 260 + 368 = 628. Entries are sorted by name, and each type follows the
// extension: tga 2, jpg 1, ogg 3, txt 0.
TEST(RespackFormsTest, CreateWritesACanonicalArchiveWithTypesFromNames) {
  GameFolder folder;
  WriteMedia(folder);
  RunResult run = Respack(folder, {"--create", "game.res", "--from", "media"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Creating game.res...\nAdding cursor.tga...\nAdding hall.jpg...\n"
            "Adding music/theme.ogg...\nAdding readme.txt...\nTotal files: 4\nSuccesful!\n");
  std::string bytes = folder.Read("game.res");
  StoredArchive stored = ParseArchive(bytes);
  EXPECT_EQ(stored.reserved, std::string(256, '\0'));
  ASSERT_EQ(stored.count, 4);
  std::int32_t offset = 260 + 92 * 4;
  const std::int32_t types[] = {2, 1, 3, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(stored.files[std::size_t(i)].offset, offset);
    EXPECT_EQ(stored.files[std::size_t(i)].type, types[i]);
    offset += stored.files[std::size_t(i)].size;
  }
  // The data is packed with no gaps, so the last offset reached equals the archive's length.
  EXPECT_EQ(std::size_t(offset), bytes.size());
  // cursor.tga holds a NUL byte, so a match here shows the data is copied by length and not cut at
  // the NUL.
  EXPECT_EQ(stored.files[0].data, folder.Read("media/cursor.tga"));
  // Zero-filled after the name's terminator.
  EXPECT_EQ(bytes.substr(260, 80), std::string("cursor.tga") + std::string(70, '\0'));
}

// Two runs with the same input give identical bytes. Files named on the command line keep their
// order and are stored under the path as given.
TEST(RespackFormsTest, CreateIsDeterministicAndKeepsTheGivenOrder) {
  GameFolder folder;
  WriteMedia(folder);
  ASSERT_EQ(Respack(folder, {"-c", "a.res", "media/hall.jpg", "media/cursor.tga"}).exit_status, 0);
  ASSERT_EQ(Respack(folder, {"-c", "b.res", "media/hall.jpg", "media/cursor.tga"}).exit_status, 0);
  EXPECT_EQ(folder.Read("a.res"), folder.Read("b.res"));
  StoredArchive stored = ParseArchive(folder.Read("a.res"));
  ASSERT_EQ(stored.count, 2);
  EXPECT_EQ(stored.files[0].name, "media/hall.jpg");
  EXPECT_EQ(stored.files[1].name, "media/cursor.tga");

  // With --from, a named file is looked up in that folder and stored under its name relative to
  // it.
  ASSERT_EQ(Respack(folder, {"-c", "c.res", "--from", "media", "hall.jpg"}).exit_status, 0);
  EXPECT_EQ(ParseArchive(folder.Read("c.res")).files.at(0).name, "hall.jpg");
}

// Each refused form exits with 1, prints a "respack: " message and leaves the existing game.res as
// it was.
TEST(RespackFormsTest, CreateRefusesWhatCannotBeStoredAndLeavesNoArchive) {
  GameFolder folder;
  WriteMedia(folder);
  folder.Write("game.res", "previous");
  // In order: a missing file, a name given twice, an 80-byte name that leaves no room for its
  // terminator in the 80-byte field, a folder given as a file, and a missing --from folder.
  const std::vector<std::string> refused[] = {
      {"-c", "game.res", "media/missing.jpg"},
      {"-c", "game.res", "media/hall.jpg", "media/hall.jpg"},
      {"-c", "game.res", "--from", "media", std::string(80, 'n')},
      {"-c", "game.res", "media"},
      {"-c", "game.res", "--from", "no-such-folder"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args.back());
    RunResult run = Respack(folder, args);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("respack: "), std::string::npos);
    EXPECT_EQ(folder.Read("game.res"), "previous");
  }
  // Giving no files is an argument error, exit 2, not a refusal.
  EXPECT_EQ(Respack(folder, {"-c", "game.res"}).exit_status, 2);
}

// Each line is name, type, offset and size, separated by tabs. The table ends at 260 + 2 * 92 =
// 444, and the empty entry follows five bytes later, at 449.
TEST(RespackFormsTest, ListShowsEveryEntryAndFlagsDamagedOnes) {
  GameFolder folder;
  folder.Write("game.res", CanonicalArchive({{"hall.jpg", 1, "12345"}, {"odd\tname", 7, ""}}));
  RunResult run = Respack(folder, {"--list", "game.res"});
  EXPECT_EQ(run.exit_status, 0);
  // A tab inside a name is printed as \x09, so each line keeps exactly four fields.
  EXPECT_EQ(run.out, "hall.jpg\t1\t444\t5\nodd\\x09name\t7\t449\t0\n");

  // The second entry claims 99 bytes where only one data byte exists; it is reported and skipped,
  // the first is still listed, and the exit status is 1.
  folder.Write("bad.res", ArchiveHeaderBytes(2) + ArchiveEntryBytes("ok.ogg", 3, 444, 1) +
                              ArchiveEntryBytes("gone.ogg", 3, 444, 99) + "z");
  run = Respack(folder, {"-l", "bad.res"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "ok.ogg\t3\t444\t1\n");
  EXPECT_NE(run.err.find("entry 1 of bad.res skipped"), std::string::npos);

  // A negative count and a missing archive both fail with exit 1.
  folder.Write("worse.res", ArchiveHeaderBytes(-1));
  EXPECT_EQ(Respack(folder, {"-l", "worse.res"}).exit_status, 1);
  EXPECT_EQ(Respack(folder, {"-l", "none.res"}).exit_status, 1);
}

// Names come back as stored, subfolder included, and each extracted file matches its source byte
// for byte.
TEST(RespackFormsTest, ExtractRoundTripsACreatedArchive) {
  GameFolder folder;
  WriteMedia(folder);
  ASSERT_EQ(Respack(folder, {"-c", "game.res", "--from", "media"}).exit_status, 0);
  RunResult run = Respack(folder, {"--extract", "game.res", "--to", "out"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  for (const char* name : {"hall.jpg", "cursor.tga", "music/theme.ogg", "readme.txt"}) {
    EXPECT_TRUE(folder.Exists(std::string("out/") + name)) << name;
    EXPECT_EQ(folder.Read(std::string("out/") + name), folder.Read(std::string("media/") + name));
  }
  // Re-packing the extracted files gives the same archive.
  ASSERT_EQ(Respack(folder, {"-c", "again.res", "--from", "out"}).exit_status, 0);
  // Sorting by name and taking types from names make re-packing give identical bytes.
  EXPECT_EQ(folder.Read("again.res"), folder.Read("game.res"));
}

// A repeated name extracts only its first entry. A backslash is taken as a folder separator. Names
// starting with "../" or "/" are reported rather than written, which makes the exit status 1 even
// though the other files are extracted.
TEST(RespackFormsTest, ExtractTakesTheFirstOfANameAndStaysInItsFolder) {
  GameFolder folder;
  folder.Write("game.res", CanonicalArchive({{"twice.jpg", 1, "first"},
                                             {"twice.jpg", 1, "second"},
                                             {"sub\\deep.tga", 2, "deep"},
                                             {"../escape.jpg", 1, "no"},
                                             {"/abs.jpg", 1, "no"}}));
  RunResult run = Respack(folder, {"-x", "game.res", "--to", "out/inner"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(folder.Read("out/inner/twice.jpg"), "first");
  EXPECT_EQ(folder.Read("out/inner/sub/deep.tga"), "deep");
  EXPECT_FALSE(folder.Exists("out/escape.jpg"));
  EXPECT_NE(run.err.find("../escape.jpg"), std::string::npos);

  // Named extraction writes only the names listed, and a name missing from the archive is reported
  // and fails the run.
  run = Respack(folder, {"-x", "game.res", "--to", "named", "sub\\deep.tga", "missing.ogg"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(folder.Read("named/sub/deep.tga"), "deep");
  EXPECT_FALSE(folder.Exists("named/twice.jpg"));
  EXPECT_NE(run.err.find("missing.ogg is not in game.res"), std::string::npos);
}

// Help exits with 0 and names each form; an unknown option is an argument error, exit 2.
TEST(RespackFormsTest, HelpDescribesEveryFormAndUnknownWordsAreRefused) {
  GameFolder folder;
  RunResult run = Respack(folder, {"--help"});
  EXPECT_EQ(run.exit_status, 0);
  for (const char* word : {"respack TARGET SOURCE", "--create", "--list", "--extract"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  run = Respack(folder, {"--frobnicate", "x.res"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("unknown option --frobnicate"), std::string::npos);
}

}  // namespace
}  // namespace kestrum::test
