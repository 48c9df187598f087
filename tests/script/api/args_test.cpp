/*
 * Checks how Lua numbers become int32 values and how ArgInt, ArgString and HasArg read stack
 * slots, including absent ones.
 */
#include "engine/script/api/args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrum {
namespace {

TEST(ArgsTest, NumbersTruncateTowardZeroAndSaturate) {
  EXPECT_EQ(TruncateToInt32(2000.9), 2000);
  EXPECT_EQ(TruncateToInt32(-0.5), 0);
  EXPECT_EQ(TruncateToInt32(-7.9), -7);
  EXPECT_EQ(TruncateToInt32(2147483647.0), 2147483647);
  EXPECT_EQ(TruncateToInt32(1e12), 2147483647);
  EXPECT_EQ(TruncateToInt32(-2147483648.0), -2147483647 - 1);
  EXPECT_EQ(TruncateToInt32(-1e300), -2147483647 - 1);
  EXPECT_EQ(TruncateToInt32(std::numeric_limits<double>::infinity()), 2147483647);
  EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
}

class LuaArgsTest : public ::testing::Test {
 protected:
  void SetUp() override { L = luaL_newstate(); }
  void TearDown() override { lua_close(L); }
  lua_State* L;
};

TEST_F(LuaArgsTest, ReadsArgumentsByTheConversionRules) {
  lua_pushstring(L, "2000");
  lua_pushnumber(L, 12.75);
  lua_pushboolean(L, 1);
  lua_pushnil(L);
  lua_pushstring(L, "not a number");
  // The numeric string "2000" converts. Booleans, nil, non-numeric text and slots past the top all
  // give 0.
  EXPECT_EQ(ArgInt(L, 1), 2000);
  EXPECT_EQ(ArgInt(L, 2), 12);
  EXPECT_EQ(ArgInt(L, 3), 0);
  EXPECT_EQ(ArgInt(L, 4), 0);
  EXPECT_EQ(ArgInt(L, 5), 0);
  EXPECT_EQ(ArgInt(L, 9), 0);
  EXPECT_STREQ(ArgString(L, 1), "2000");
  // A number comes back formatted as text. A non-string, non-number slot gives "".
  EXPECT_STREQ(ArgString(L, 2), "12.75");
  EXPECT_STREQ(ArgString(L, 3), "");
  EXPECT_STREQ(ArgString(L, 4), "");
  EXPECT_STREQ(ArgString(L, 9), "");
  EXPECT_TRUE(HasArg(L, 5));
  // HasArg is false for an explicit nil as well as for a slot past the top.
  EXPECT_FALSE(HasArg(L, 4));
  EXPECT_FALSE(HasArg(L, 6));
}

}  // namespace
}  // namespace kestrum
