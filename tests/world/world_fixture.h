// A fresh world for each test, run inside its own game folder so that the
// log (and the log of a halting child process) can be read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/settings.h"
#include "engine/world/world.h"
#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"

namespace kestrum::test {

// Everything a test may have changed, back to the state of a new process.
inline void ClearWorld() {
  ResetWorld();
  WorldRecord& w = World();
  w.overlay_count = 0;
  w.choice_count = 0;
  w.track_count = 0;
  w.state = 0;
  w.previous_state = 0;
  for (int kind = kFirstKind; kind < kFirstKind + kKindCount; ++kind) Bind(kind, 0);
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Death tests run halts in a child; the fatal message must not wait for
    // a click.
    setenv("KESTRUM_NONINTERACTIVE", "1", 1);
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    ApplySettingsDefaults();
    SetSwitch(SET_LOG, true);
    ClearWorld();
  }
  void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }

  std::vector<std::string> Messages(const std::string& category = "CORE") const {
    return LogMessagesOf(folder_.Read("kestrum.log"), category);
  }
  void ClearLog() const { std::remove(folder_.File("kestrum.log").c_str()); }

  GameFolder folder_;
  char previous_[4096];
};

}  // namespace kestrum::test

// A failed world check: the child process ends with status 1 after the
// fatal message.
#define EXPECT_HALTS(statement) \
  EXPECT_EXIT(statement, ::testing::ExitedWithCode(1), "Critical error found in core module. Halting program.")
