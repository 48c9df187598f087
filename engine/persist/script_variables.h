// The script's numeric globals in a saved game. Saving writes one record
// "name=value" for every global whose value is a number (in Lua's own
// number-to-text form) or a string Lua reads as a number (the string as it
// is), in the globals table's traversal order. Loading never runs a record
// as code: a record is read as an identifier, '=' and a number, and only
// then is that global set; anything else is skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/script/lua.h"

namespace kestrum {

// The records, each with its terminating NUL.
std::vector<std::string> CollectScriptVariables(lua_State* L);

// One record: a Lua name that is not a keyword, '=', then a number as Lua
// converts text to a number (so every value the saving side writes,
// including inf, -inf, nan and -nan, and every numeric string, reads back
// as the number it stood for). The text ends at the first NUL.
bool ParseScriptVariable(const std::string& record, std::string& name, double& value);

// Sets the global of every well-formed record to its number, in record
// order, as an assignment in the script would (a metatable on the globals
// sees it; an error it raises skips that record). Others are skipped.
void RestoreScriptVariables(lua_State* L, const std::vector<std::string>& records);

}  // namespace kestrum
