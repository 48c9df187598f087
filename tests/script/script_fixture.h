// A world test with a live Lua state holding the script functions, as the
// engine has it while a game runs.
#pragma once

#include <string>

#include "engine/script/api/api.h"
#include "engine/script/script_state.h"
#include "tests/world/world_fixture.h"

namespace kestrum::test {

class ScriptTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    L = luaL_newstate();
    luaL_openlibs(L);
    RegisterApi(L);
    SetScriptState(L);
    // The names of the codes, as every game script has them.
    std::string names = SourceDir() + "/data/kestrum.ks";
    ASSERT_EQ(luaL_dofile(L, names.c_str()), 0);
  }
  void TearDown() override {
    SetScriptState(nullptr);
    lua_close(L);
    WorldTest::TearDown();
  }

  void Run(const std::string& chunk) {
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  }
  double Number(const char* global) {
    lua_getglobal(L, global);
    double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }

  lua_State* L = nullptr;
};

}  // namespace kestrum::test
