// The record of every script function call of a checked game. In check mode
// each ks* global is a trampoline: it writes down the call (the function,
// its arguments as the adapters read them, the script line it came from,
// the entities bound before and after it, what the engine complained of
// meanwhile) and then runs the engine's function, except for the functions
// that only play, show, save or end something, which do nothing in a
// check. Normal play registers the functions directly and records nothing.
// Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/check/report.h"
#include "engine/script/lua.h"
#include "engine/world/world.h"

namespace kestrum {

struct CallArgument {
  bool present = false;     // nil and missing arguments are absent
  std::int32_t number = 0;  // as ArgInt reads it
  std::string text;         // as ArgString reads it
};

struct CallRecord {
  std::string function;
  std::vector<CallArgument> arguments;
  Site site;
  int bound_before[kKindCount] = {};
  int bound_after[kKindCount] = {};
  int level = 0;  // the building level before the call
  // Lines the world and the script logged during the call that tell of a
  // mistake ("ERROR | ...", "ksBegin: ..."), and the text of a fatal
  // message box it ended the game with.
  std::vector<std::string> complaints;
  std::string fatal;

  const CallArgument& Arg(int index) const;  // from 1; absent past the end
  int BoundBefore(int kind) const { return IsKind(kind) ? bound_before[kind - kFirstKind] : 0; }
  int BoundAfter(int kind) const { return IsKind(kind) ? bound_after[kind - kFirstKind] : 0; }
};

// Registers every ks* function as a recording trampoline.
void RegisterCheckedApi(lua_State* L);

// Called by ksRun's trampoline the first time, in place of the main loop.
void SetRunReachedStep(void (*step)(lua_State* L));

const std::vector<CallRecord>& CallLog();
// The innermost call running now; null between calls.
CallRecord* RunningCall();

// The log sink of a check (nothing is written to kestrum.log): lines the
// world and the script log during a call that tell of a mistake become the
// call's complaints, the text of a fatal message box its `fatal`, and
// while a LogCapture lives every line goes to it instead.
void CheckLogSink(int category, const char* message);

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  friend void CheckLogSink(int category, const char* message);
  std::vector<std::string> lines_;
  LogCapture* outer_;
};

// The script line the running Lua code is at: the innermost Lua function
// on the stack; an empty file when none is.
Site ScriptSite(lua_State* L);

}  // namespace kestrum
