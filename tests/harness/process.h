// Runs the real programs (kestrum, respack) as a player or a build script
// would, with a time limit, and collects what they leave behind.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/harness/game_folder.h"

namespace kestrum::test {

struct RunOptions {
  std::vector<std::string> args;
  // Added to (or replacing) the inherited environment.
  std::vector<std::pair<std::string, std::string>> env;
  // After this the program gets SIGTERM, and SIGKILL after a grace period
  // (a message box or a stuck loop must not hang the suite).
  double timeout_seconds = 30;
  // Run with a virtual X display (started once per test process if none).
  bool display = false;
  // Where OpenAL Soft's wave back end writes what would be heard; empty uses
  // the null back end.
  std::string wav_file;
  // Text fed to the program's standard input.
  std::string input;
};

struct RunResult {
  int exit_status = -1;  // -1 when ended by a signal
  int signal = 0;
  bool timed_out = false;
  std::string out;
  std::string err;
  std::string log;  // kestrum.log of the folder, for engine runs
};

std::string KestrumPath();
std::string RespackPath();
std::string BinDir();
std::string SourceDir();

RunResult RunProgram(const std::string& program, const std::string& working_directory,
                     const RunOptions& options);
// Runs build/bin/kestrum in the game folder.
RunResult RunKestrum(const GameFolder& folder, const RunOptions& options = {});

// The X display for windowed tests: $DISPLAY when set, else a private Xvfb.
// Test programs that open windows are run one at a time (see
// tests/CMakeLists.txt), since tests find the engine's window by its title.
std::string VirtualDisplay();

// The log's lines without their time stamps: "MAIN Loading script 'main'...".
std::vector<std::string> LogMessages(const std::string& log);

// The time-stamp-free messages of one category, in order.
std::vector<std::string> LogMessagesOf(const std::string& log, const std::string& category);

}  // namespace kestrum::test
