/*
 * Drives a check run. BeginGameCheck installs the check log sink, the recording trampolines and
 * the exit hook. RunCheckedScript runs the script under a traceback handler. FinishGameCheck adds
 * the complaints recorded in the call log, runs the world checks and prints the report. File-scope
 * state links them: g_globals is filled when ksRun's trampoline reaches its step, g_report
 * collects every problem, and g_finished keeps an engine exit from printing a second report.
 */
#include "engine/check/game_check.h"

#include <cstdio>
#include <fstream>

#include "engine/base/check_mode.h"
#include "engine/base/engine_exit.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/check/call_log.h"
#include "engine/check/check_context.h"
#include "engine/check/world_check.h"
#include "resource/lookup.h"

namespace kestrum {

namespace {

// Main thread, for the length of the check.
std::string g_prefix;
ScriptGlobals g_globals;
Report g_report;
// Set by FinishGameCheck and by ReportFatalEnd; once it is set, ReportFatalEnd returns at once, so
// an exit after the checks adds nothing.
bool g_finished = false;

void TakeGlobalsAtRun(lua_State* L) { TakeScriptGlobals(L, g_globals); }

void Print(const Report& report, const std::vector<std::string>& notes) {
  const std::vector<Problem> problems = report.Problems();
  for (const Problem& problem : problems) std::printf("%s\n", FormatProblem(problem, g_prefix).c_str());
  for (const std::string& note : notes) std::printf("%s\n", note.c_str());
  std::fflush(stdout);
  // The count goes to standard error, so standard output holds only the problem lines and the
  // notes.
  if (problems.empty())
    std::fprintf(stderr, "kestrum: no problems found\n");
  else
    std::fprintf(stderr, "kestrum: %zu problem%s found\n", problems.size(), problems.size() == 1 ? "" : "s");
}

// What the engine itself complained of during the calls (a level opened in
// the wrong place, a halt).
void AddComplaints() {
  for (const CallRecord& record : CallLog())
    for (const std::string& complaint : record.complaints) g_report.Add(record.site, complaint);
}

// An exit step: a halt or a fatal message while the script runs ends the
// process here, with the problems found so far and the line it ended at.
void ReportFatalEnd() {
  if (g_finished) return;
  g_finished = true;
  // The world is not checked: the script did not finish building it.
  AddComplaints();
  const CallRecord* call = RunningCall();
  const std::string reason = call != nullptr && !call->fatal.empty() ? ": " + call->fatal : "";
  g_report.Add(call != nullptr ? call->site : Site{}, "the game ends here" + reason);
  Print(g_report, {});
}

// "file:line: text" of a Lua error as a site and the text.
Problem ParseLuaError(const std::string& message, const char* file_name) {
  const std::size_t first = message.find(':');
  const std::size_t second = first == std::string::npos ? first : message.find(':', first + 1);
  if (second != std::string::npos) {
    const std::string line = message.substr(first + 1, second - first - 1);
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
      const std::size_t text = message.find_first_not_of(' ', second + 1);
      return {{message.substr(0, first), std::stoi(line)}, text == std::string::npos ? "" : message.substr(text)};
    }
  }
  return {{file_name, 0}, message};
}

int LastLine(const char* file_name) {
  // A file that cannot be opened counts 0 lines.
  std::ifstream file(file_name);
  std::string line;
  int count = 0;
  while (std::getline(file, line)) ++count;
  return count;
}

bool Called(const char* function) {
  for (const CallRecord& record : CallLog())
    if (record.function == function) return true;
  return false;
}

const CallRecord* FirstCall(const char* function) {
  for (const CallRecord& record : CallLog())
    if (record.function == function) return &record;
  return nullptr;
}

int Traceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  lua_getglobal(L, "debug");
  lua_getfield(L, -1, "traceback");
  lua_pushstring(L, message != nullptr ? message : "(error object is not a string)");
  // Level 2 starts the traceback below this handler, at the code that raised the error.
  lua_pushinteger(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

}  // namespace

void BeginGameCheck(lua_State* L, const std::string& prefix) {
  g_prefix = prefix;
  SetCheckMode(true);
  SetLogSink(CheckLogSink);
  RegisterCheckedApi(L);
  SetRunReachedStep(TakeGlobalsAtRun);
  OnEngineExit(ReportFatalEnd);
}

bool RunCheckedScript(lua_State* L, const char* file_name) {
  if (luaL_loadfile(L, file_name) != 0) {
    const char* message = lua_tostring(L, -1);
    const Problem problem = ParseLuaError(message != nullptr ? message : "", file_name);
    g_report.Add(problem.site, problem.message);
    lua_pop(L, 1);
    return false;
  }
  lua_pushcfunction(L, Traceback);
  // The handler goes beneath the loaded chunk; lua_pcall consumes the chunk, which leaves the
  // handler at index handler for lua_remove.
  lua_insert(L, -2);
  const int handler = lua_gettop(L) - 1;
  const int status = lua_pcall(L, 0, 0, handler);
  if (status != 0) {
    // The first line is the error; the traceback goes to standard error.
    std::string text = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
    std::fprintf(stderr, "%s\n", text.c_str());
    const Problem problem = ParseLuaError(text.substr(0, text.find('\n')), file_name);
    g_report.Add(problem.site, problem.message);
    lua_pop(L, 1);
  }
  lua_remove(L, handler);
  return status == 0;
}

int FinishGameCheck(lua_State* L, const char* file_name, bool script_ran) {
  g_finished = true;
  // After a load or run error the world is unfinished, so only that error and the calls'
  // complaints are printed, and the status is 1.
  if (!script_ran) {
    AddComplaints();
    Print(g_report, {});
    return 1;
  }
  // ksRun's trampoline takes the globals on its first call; when the script never reached it, they
  // are taken now from the state the script left.
  if (!g_globals.taken) TakeScriptGlobals(L, g_globals);
  const Site end_of_script{file_name, LastLine(file_name)};
  if (!Called("ksInit")) {
    g_report.Add(end_of_script, "the script never calls ksInit");
    // Media are looked up as ksInit would have opened them.
    const Settings& settings = GetSettings();
    OpenArchive(settings.path, settings.resource, settings.use_archive != 0);
  }
  if (!Called("ksRun")) g_report.Add(end_of_script, "the script never calls ksRun, so the game ends at once");
  // This is said once, at ksInit's line, which is why each media check stays silent about missing
  // files while the archive is unusable.
  if (MediaChecker::ArchiveUnusable()) {
    const CallRecord* init = FirstCall("ksInit");
    g_report.Add(init != nullptr ? init->site : end_of_script,
                 "the archive " + MediaChecker::ArchiveDescription() +
                     " cannot be read or holds nothing, so every picture and sound is missing");
  }

  SourceScanner scanner(g_globals);
  MediaChecker media;
  CheckContext context{g_report, g_globals, scanner, media, end_of_script};
  AddComplaints();
  CheckNamedArguments(context);
  CheckRooms(context);
  CheckObjects(context);
  CheckItems(context);
  CheckReach(context);
  Print(g_report, CapacityLines());
  // The capacity notes do not count: the status depends on g_report alone.
  return g_report.empty() ? 0 : 1;
}

}  // namespace kestrum
