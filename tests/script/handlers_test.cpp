/*
 * Exercises CallHandler and CallSave, which look up a Lua global by name in the state given to
 * SetScriptState, call it and log their progress under MAIN. Each call leaves the Lua stack as it
 * found it. Fire dispatches a stored invoker code to one of them, or to nothing.
 */
#include "engine/script/handlers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/script/script_fixture.h"

namespace kestrum {
namespace {

using Lines = std::vector<std::string>;

class HandlersTest : public test::ScriptTest {};

// The function is looked up when the call happens, so defining it afterwards makes the second call
// succeed. A failed call still logs "Done!" and the closing line.
TEST_F(HandlersTest, ASuccessfulCallAndTheNameLookedUpAtCallTime) {
  Run("calls = 0");
  CallHandler("later");  // not defined yet
  Run("function later() calls = calls + 1 end");
  CallHandler("later");
  EXPECT_EQ(Number("calls"), 1);
  EXPECT_EQ(Messages("MAIN"), (Lines{"Calling Lua function...", "Runtime error", "Done!", "Succesful!",
                                     "Calling Lua function...", "Done!", "Succesful!"}));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlersTest, ARaisingHandlerIsLoggedAndTheStackLeftAsFound) {
  Run("function broken() error('no lamp oil') end");
  // A value pushed before the calls must still be the only thing on the stack afterwards.
  lua_pushinteger(L, 42);
  for (int i = 0; i < 3; ++i) CallHandler("broken");
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tointeger(L, 1), 42);
  EXPECT_EQ(Messages("MAIN"), (Lines{"Calling Lua function...", "Runtime error", "Done!", "Succesful!",
                                     "Calling Lua function...", "Runtime error", "Done!", "Succesful!",
                                     "Calling Lua function...", "Runtime error", "Done!", "Succesful!"}));
}

TEST_F(HandlersTest, SaveCopiesItsResultAsText) {
  char buffer[80] = "unchanged";
  Run("function save() return 12 end");
  // A numeric result is stored as its text.
  CallSave(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "12");
  EXPECT_EQ(Messages("MAIN"), (Lines{"Calling Lua function...", "Done!", "Succesful!"}));

  Run("function save() return string.rep('s', 100) end");
  // In an 80-byte buffer, at most 79 characters plus the terminator are kept.
  CallSave(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), std::string(79, 's'));

  std::strcpy(buffer, "kept");
  // A save that returns nothing leaves the buffer untouched.
  Run("function save() end");
  CallSave(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "kept");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlersTest, AFailingSaveLeavesTheBufferAndLogsOnlyTheError) {
  char buffer[80] = "kept";
  Run("function save() error('disk full') end");
  CallSave(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "kept");
  // Unlike CallHandler, a failing save stops after "Runtime error".
  EXPECT_EQ(Messages("MAIN"), (Lines{"Calling Lua function...", "Runtime error"}));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlersTest, WithoutAScriptStateNothingIsCalled) {
  // With no state, each call logs only its first and last lines.
  SetScriptState(nullptr);
  char buffer[8] = "kept";
  CallHandler("anything");
  CallSave(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "kept");
  EXPECT_EQ(Messages("MAIN"),
            (Lines{"Calling Lua function...", "Succesful!", "Calling Lua function...", "Succesful!"}));
  SetScriptState(L);
}

TEST_F(HandlersTest, StoredInvokersDispatchOnTheirCode) {
  Run("calls = 0 function count() calls = calls + 1 end function save() return 'slot' end");
  // Invoker::None calls nothing, so only the next two calls count.
  Fire(Invoker::None, "count");
  Fire(Handler{Invoker::CallHandler, "count"});
  char text[48] = "count";
  Fire(Invoker::CallHandler, text, sizeof text);
  // With CallSave, the buffer is overwritten by save's result.
  Fire(Invoker::CallSave, text, sizeof text);
  EXPECT_EQ(Number("calls"), 2);
  EXPECT_STREQ(text, "slot");
}

}  // namespace
}  // namespace kestrum
