#include "engine/check/call_log.h"

#include <cstring>
#include <deque>

#include "engine/base/log.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/world/building.h"

namespace kestrum {

namespace {

struct CheckedFunction {
  ApiFunction entry;
  bool runs;  // false: recorded only
};

// What a check leaves out: sound, pictures on screen, waiting, files
// written, the main loop and the end of the process. Their arguments are
// still recorded and checked.
constexpr const char* kNotRun[] = {
    "ksRun",          "ksTerminate",     "ksAbort",         "ksCutscene",      "ksFXPlay",
    "ksFXPlayEx",     "ksFXSet",         "ksFXStop",        "ksTrackPlay",     "ksTrackStop",
    "ksTrackFadeOut", "ksPlaylistStart", "ksPlaylistStop",  "ksPlaylistNext",  "ksPlaylistPrevious",
    "ksPlaylistFirst", "ksPlaylistLast", "ksLoadSubtitle",  "ksUnloadSubtitle", "ksSaveGame",
    "ksLoadGame",     "ksScreenshot",    "ksCamera",        "ksEffectClock",   "ksSleep",
    "ksLookAt",       "ksScriptGo",      "ksChoiceGo",      "ksMenuShow",      "ksJournalShow",
    "ksFeedback",     "ksFeedbackEx",    "ksWait",          "ksGo",
};

// All main thread. The functions live as long as the Lua state: their
// addresses are the trampolines' upvalues, so the deque never moves them.
std::deque<CheckedFunction> g_functions;
std::vector<CallRecord> g_log;
// Indexes into g_log of the calls running now, innermost last (a handler
// run by a call makes calls of its own).
std::vector<std::size_t> g_running;
void (*g_run_reached)(lua_State*) = nullptr;
bool g_run_seen = false;
LogCapture* g_capture = nullptr;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool Runs(const char* name) {
  for (const char* left_out : kNotRun)
    if (std::strcmp(left_out, name) == 0) return false;
  return true;
}

void ReadBound(int (&bound)[kKindCount]) {
  for (int k = 0; k < kKindCount; ++k) bound[k] = BoundID(kFirstKind + k);
}

CallRecord Record(lua_State* L, const char* name) {
  CallRecord record;
  record.function = name;
  const int count = lua_gettop(L);
  for (int i = 1; i <= count; ++i) {
    CallArgument argument;
    argument.present = HasArg(L, i);
    argument.number = ArgInt(L, i);
    // A copy, since reading a number as a string changes the value in place.
    lua_pushvalue(L, i);
    argument.text = ArgString(L, -1);
    lua_pop(L, 1);
    record.arguments.push_back(std::move(argument));
  }
  record.site = ScriptSite(L);
  ReadBound(record.bound_before);
  record.level = GetLevel();
  return record;
}

int Trampoline(lua_State* L) {
  const CheckedFunction& checked = *static_cast<const CheckedFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
  const std::size_t index = g_log.size();
  g_log.push_back(Record(L, checked.entry.name));
  if (std::strcmp(checked.entry.name, "ksRun") == 0 && !g_run_seen) {
    g_run_seen = true;
    if (g_run_reached != nullptr) g_run_reached(L);
  }
  int results = 0;
  if (checked.runs) {
    g_running.push_back(index);
    // Results stay on the stack above the arguments; only their count matters.
    results = checked.entry.function(L);
    g_running.pop_back();
  }
  // g_log may have grown (and moved) while the function ran handlers.
  ReadBound(g_log[index].bound_after);
  return results;
}

}  // namespace

const CallArgument& CallRecord::Arg(int index) const {
  static const CallArgument kAbsent;
  return index >= 1 && index <= int(arguments.size()) ? arguments[std::size_t(index - 1)] : kAbsent;
}

void RegisterCheckedApi(lua_State* L) {
  for (const ApiFunction& entry : ApiFunctions()) {
    g_functions.push_back({entry, Runs(entry.name)});
    lua_pushlightuserdata(L, &g_functions.back());
    lua_pushcclosure(L, Trampoline, 1);
    lua_setglobal(L, entry.name);
  }
}

void CheckLogSink(int category, const char* message) {
  if (g_capture != nullptr) {
    g_capture->lines_.push_back(message);
    return;
  }
  CallRecord* call = RunningCall();
  if (call == nullptr) return;
  // The world's and the script's own complaints; the halt's dump lines and
  // the steps of a switch say nothing about a mistake.
  if (category == LOG_CORE && (StartsWith(message, "ERROR") || StartsWith(message, "CRITICAL") ||
                               StartsWith(message, "ksBegin") || StartsWith(message, "ksEnd")))
    call->complaints.push_back(message);
  // A message box logs "caption: text"; the fatal one comes before the end.
  constexpr const char kFatalCaption[] = "Kestrum: ";
  if (category == LOG_MAIN && StartsWith(message, kFatalCaption)) call->fatal = message + sizeof kFatalCaption - 1;
}

LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = outer_; }

void SetRunReachedStep(void (*step)(lua_State* L)) { g_run_reached = step; }

const std::vector<CallRecord>& CallLog() { return g_log; }

CallRecord* RunningCall() { return g_running.empty() ? nullptr : &g_log[g_running.back()]; }

Site ScriptSite(lua_State* L) {
  lua_Debug frame;
  for (int level = 1; lua_getstack(L, level, &frame) != 0; ++level) {
    if (lua_getinfo(L, "Sl", &frame) == 0 || frame.currentline <= 0) continue;
    Site site;
    site.file = frame.source[0] == '@' ? frame.source + 1 : frame.short_src;
    site.line = frame.currentline;
    return site;
  }
  return {};
}

}  // namespace kestrum
