// Argument conversion shared by every script function: numbers truncate
// toward zero to 32 bits, numeric strings count as numbers, a missing string
// reads as the empty string. Adapters never raise Lua errors.
#pragma once

#include <cstdint>

#include "engine/script/lua.h"

namespace kestrum {

// Anything that is not a number or numeric string reads as 0. NaN reads as 0;
// values beyond the 32-bit range saturate at its ends.
std::int32_t ArgInt(lua_State* L, int index);
// Strings and numbers (in their string form); anything else reads as "".
const char* ArgString(lua_State* L, int index);
// Whether an argument is present at that position (nil counts as absent).
bool HasArg(lua_State* L, int index);

// The conversion itself, for callers that already hold a number.
std::int32_t TruncateToInt32(double value);

}  // namespace kestrum
