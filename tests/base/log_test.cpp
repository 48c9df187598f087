/*
 * Checks the logger. Nothing is written until the log switch is on. After that, each call appends
 * one line to kestrum.log in the working directory: a bracketed time stamp, an arrow, a bracketed
 * category word and the message. The tests also cover a removed file being created again, messages
 * cut at 255 characters and lines from several threads staying whole. The fixture resets settings
 * and moves into a fresh folder, so the relative file name lands there.
 */
#include "engine/base/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/settings.h"
#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"

namespace kestrum {
namespace {

using test::GameFolder;

// Log writes into the working directory, so each test runs inside its folder.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplySettingsDefaults();
    // The old directory is saved before chdir so that TearDown can return to it; a failed ASSERT
    // here ends the test before anything is logged.
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
  }
  // The working directory belongs to the whole process, so without this the later tests would run
  // inside this folder.
  void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }

  GameFolder folder_;
  char previous_[4096];
};

TEST_F(LogTest, NothingIsCreatedWhileLoggingIsOff) {
  Log(LOG_MAIN, "*** Log file started ***");
  EXPECT_FALSE(folder_.Exists("kestrum.log"));
}

TEST_F(LogTest, LineLayoutAndTimeStamp) {
  SetSwitch(SET_LOG, true);
  Log(LOG_MAIN, "Loading script '%s'...", "main");
  std::string log = folder_.Read("kestrum.log");
  // The stamp follows the asctime layout: weekday, month, space-padded day, time and four-digit
  // year.
  std::regex layout(
      R"(\[(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\]---> \[MAIN\] Loading script 'main'\.\.\.\n)");
  EXPECT_TRUE(std::regex_match(log, layout)) << log;
}

TEST_F(LogTest, CategoryWords) {
  SetSwitch(SET_LOG, true);
  // Categories 0 to 6 have words; 42 and -1 fall outside that range and read UNDEFINED.
  for (int category : {0, 1, 2, 3, 4, 5, 6, 42, -1}) Log(category, "c%d", category);
  std::vector<std::string> expected = {"AUDIO c0",    "CORE c1",      "IMAGE c2",
                                       "MAIN c3",     "RENDER c4",    "VIDEO c5",
                                       "RESOURCE c6", "UNDEFINED c42", "UNDEFINED c-1"};
  EXPECT_EQ(test::LogMessages(folder_.Read("kestrum.log")), expected);
}

TEST_F(LogTest, LinesAccumulateAndADeletedFileIsCreatedAnew) {
  SetSwitch(SET_LOG, true);
  Log(LOG_CORE, "first");
  Log(LOG_CORE, "second");
  EXPECT_EQ(test::LogMessages(folder_.Read("kestrum.log")),
            (std::vector<std::string>{"CORE first", "CORE second"}));
  unlink("kestrum.log");
  Log(LOG_CORE, "third");
  EXPECT_EQ(test::LogMessages(folder_.Read("kestrum.log")), std::vector<std::string>{"CORE third"});
}

TEST_F(LogTest, LongMessagesAreCutAt255Characters) {
  SetSwitch(SET_LOG, true);
  Log(LOG_MAIN, "%s", std::string(1000, 'z').c_str());
  // A null format adds no line, as the single-message check below shows.
  Log(LOG_MAIN, nullptr);
  std::vector<std::string> messages = test::LogMessages(folder_.Read("kestrum.log"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "MAIN " + std::string(255, 'z'));
}

TEST_F(LogTest, ThreadsInterleaveOnlyWholeLines) {
  SetSwitch(SET_LOG, true);
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) Log(LOG_AUDIO, "thread %d line %d", t, i);
    });
  for (std::thread& thread : threads) thread.join();
  std::vector<std::string> messages = test::LogMessages(folder_.Read("kestrum.log"));
  // Three threads of 50 lines give 150 lines, and each must match as a whole line.
  EXPECT_EQ(messages.size(), 150u);
  std::regex whole(R"(AUDIO thread [0-2] line [0-9]+)");
  for (const std::string& message : messages) EXPECT_TRUE(std::regex_match(message, whole)) << message;
}

}  // namespace
}  // namespace kestrum
