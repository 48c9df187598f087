// Subtitle files as subtitle tools really write them, and their timing.
#include "engine/ui/subtitles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/ui/subtitle_file.h"
#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"

namespace kestrum {
namespace {

using test::GameFolder;

// A byte-order mark, CRLF and LF lines, a missing number, extra blank
// lines, cues out of order and overlapping, styling tags, UTF-8 text, a
// dialogue line that is only a number, a cue that follows without a blank
// line, and two malformed cues (starting on lines 19 and 23).
const char kAwkward[] =
    "\xEF\xBB\xBF"
    "1\r\n"
    "00:00:01,000 --> 00:00:02,500\r\n"
    "<i>Caf\xC3\xA9</i> <font color=\"#ffff00\">costs</font> 5 \xE2\x82\xAC\r\n"
    "\xE2\x80\x9CNo\xE2\x80\x9D, <B>he</B> said \xE6\x97\xA5{\\an8}\r\n"
    "\r\n"
    "\r\n"
    "\n"
    "3\n"
    "00:00:06,000 --> 00:00:07,000\n"
    "Later\n"
    "\n"
    "00:00:02,000 --> 00:00:04,000\n"
    "No number, overlapping\n"
    "42\n"
    "2\n"
    "00:00:04.5 --> 00:00:05,250 X1:10 X2:20\n"
    "Right after <3\n"
    "\n"
    "7\n"
    "00:00:08 -> 00:00:09,000\n"
    "Arrow too short\n"
    "\n"
    "00:00:10,000 --> 00:00:09,000\n"
    "Ends before it starts\n"
    "\n"
    "00:00:11,000 --> 00:00:12,000\n"
    "<i></i>\n";

TEST(SubtitleFileTest, AwkwardFilesGiveTheirCuesInOrder) {
  GameFolder folder;
  // The log is written into the current directory, so the test moves into a fresh folder and comes
  // back at the end; previous holds the way back.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder.path().c_str()), 0);
  ApplySettingsDefaults();
  // Logging on, so the two warnings checked below reach kestrum.log.
  SetSwitch(SET_LOG, true);

  std::vector<SubtitleCue> cues = ParseSubtitles(kAwkward, "awkward.srt");
  // Four cues survive. The two malformed cues are dropped with warnings. The last cue, whose text
  // is only an empty tag pair, is dropped without one, since the log check expects exactly two
  // messages.
  ASSERT_EQ(cues.size(), 4u);
  EXPECT_EQ(cues[0].start_ms, 1000u);
  EXPECT_EQ(cues[0].end_ms, 2500u);
  // Tags, including the brace override, are stripped, the text comes out in single-byte form, and
  // its lines are joined by a newline.
  EXPECT_EQ(cues[0].text, "Caf\xE9 costs 5 \x80\n\x93No\x94, he said ?");
  EXPECT_EQ(cues[1].start_ms, 2000u);
  // A line holding only a number stays dialogue when no timing line follows it. The next number,
  // which has a timing line after it, begins a new cue even without a blank line.
  EXPECT_EQ(cues[1].text, "No number, overlapping\n42");
  // A dot before the fraction and a one-digit fraction are read: 04.5 gives 4500 ms. The
  // coordinates after the end time are ignored.
  EXPECT_EQ(cues[2].start_ms, 4500u);
  EXPECT_EQ(cues[2].end_ms, 5250u);
  EXPECT_EQ(cues[2].text, "Right after <3");
  EXPECT_EQ(cues[3].start_ms, 6000u);
  EXPECT_EQ(cues[3].text, "Later");
  EXPECT_EQ(test::LogMessagesOf(folder.Read("kestrum.log"), "MAIN"),
            (std::vector<std::string>{"WARNING | LoadSubtitle : malformed cue in awkward.srt at line 19",
                                      "WARNING | LoadSubtitle : malformed cue in awkward.srt at line 23"}));

  // Text that is not UTF-8 is taken as code page 1252 already.
  cues = ParseSubtitles("1\n0:00:00,000 --> 0:00:01,000\nCaf\xE9 \x80\n", "latin.srt");
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].text, "Caf\xE9 \x80");
  // Empty input gives no cues and no failure.
  EXPECT_TRUE(ParseSubtitles("", "empty.srt").empty());
  ASSERT_EQ(chdir(previous), 0);
}

TEST(SubtitlesTest, CuesShowAtTheirTimeAndClear) {
  GameFolder folder;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder.path().c_str()), 0);
  ApplySettingsDefaults();
  SetSwitch(SET_LOG, true);
  // Written under a forward slash while the load below names it with a backslash; the moments
  // below show the file is still found.
  folder.Write("subs/awkward.srt", kAwkward);

  // Cue times count from the t0 given at load, so each moment advances to t0 plus its offset.
  const std::uint32_t t0 = 50000;
  LoadSubtitle("subs\\awkward.srt", t0);
  struct Moment {
    std::uint32_t at;
    std::string shown;
  };
  // At 2000 both overlapping cues show, the earlier-starting one first. At 2500 the first cue's
  // end is exclusive, so it has gone. 4000 is likewise the second cue's end, and 4600 lies inside
  // 4500 to 5250.
  const Moment moments[] = {
      {999, ""},
      {1000, "Caf\xE9 costs 5 \x80\n\x93No\x94, he said ?"},
      {2000, "Caf\xE9 costs 5 \x80\n\x93No\x94, he said ?\nNo number, overlapping\n42"},
      {2500, "No number, overlapping\n42"},
      {4000, ""},
      {4600, "Right after <3"},
      {6500, "Later"},
      {7000, ""},
  };
  for (const Moment& m : moments) {
    AdvanceSubtitles(t0 + m.at);
    EXPECT_EQ(ShownSubtitle(), m.shown) << m.at;
  }
  // Going back from 7000 to 1200 still shows the first cue, so what is shown follows the time
  // given rather than a forward-only position.
  AdvanceSubtitles(t0 + 1200);
  EXPECT_FALSE(ShownSubtitle().empty());
  UnloadSubtitle();
  EXPECT_EQ(ShownSubtitle(), "");
  AdvanceSubtitles(t0 + 1200);
  EXPECT_EQ(ShownSubtitle(), "");

  // A missing file shows nothing and leaves its warning as the last log message.
  LoadSubtitle("missing.srt", t0);
  AdvanceSubtitles(t0 + 1200);
  EXPECT_EQ(ShownSubtitle(), "");
  const std::vector<std::string> log = test::LogMessagesOf(folder.Read("kestrum.log"), "MAIN");
  EXPECT_EQ(log.front(), "Loading subtitles subs\\awkward.srt...");
  EXPECT_EQ(log.back(), "WARNING | LoadSubtitle : file missing.srt not loaded");

  // Wraps at 7 characters: words that fit share a line, newlines and runs of spaces break, and the
  // 12-character word is cut into "fivesix" and "seven".
  EXPECT_EQ(WrapText("one two three\nfour  fivesixseven", 7),
            (std::vector<std::string>{"one two", "three", "four", "fivesix", "seven"}));
  ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
}  // namespace kestrum
