// The Lua headers, for the reference interpreter or LuaJIT alike.
#pragma once

#include <lua.hpp>
