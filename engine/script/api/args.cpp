#include "engine/script/api/args.h"

#include <cmath>
#include <limits>

namespace kestrum {

std::int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int32_t ArgInt(lua_State* L, int index) {
  if (!lua_isnumber(L, index)) return 0;
  return TruncateToInt32(lua_tonumber(L, index));
}

const char* ArgString(lua_State* L, int index) {
  // lua_tostring converts a number in place, which is what the conversion
  // rule asks for and harmless for an argument slot.
  if (!lua_isstring(L, index)) return "";
  const char* text = lua_tostring(L, index);
  return text != nullptr ? text : "";
}

bool HasArg(lua_State* L, int index) { return !lua_isnoneornil(L, index); }

}  // namespace kestrum
