#include "engine/persist/script_variables.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace kestrum {

namespace {

// A key as the record names it; false for keys that have no text.
bool KeyText(lua_State* L, int index, std::string& text) {
  if (lua_type(L, index) == LUA_TSTRING) {
    text = lua_tostring(L, index);
    return true;
  }
  if (lua_type(L, index) != LUA_TNUMBER) return false;
  // Converting the key in place would confuse lua_next; convert a copy.
  lua_pushvalue(L, index);
  text = lua_tostring(L, -1);
  lua_pop(L, 1);
  return true;
}

// The value text of a saved global, or false when it is not saved.
bool ValueText(lua_State* L, int index, std::string& text) {
  if (lua_type(L, index) == LUA_TNUMBER) {
    lua_pushvalue(L, index);
    text = lua_tostring(L, -1);  // Lua's own number-to-text rule
    lua_pop(L, 1);
    return true;
  }
  if (lua_type(L, index) == LUA_TSTRING && lua_isnumber(L, index)) {
    text = lua_tostring(L, index);
    return true;
  }
  return false;
}

bool IsKeyword(std::string_view word) {
  static constexpr std::string_view kKeywords[] = {"and",   "break", "do",     "else", "elseif", "end",
                                                   "false", "for",   "function", "if", "in",     "local",
                                                   "nil",   "not",   "or",     "repeat", "return", "then",
                                                   "true",  "until", "while"};
  for (std::string_view keyword : kKeywords)
    if (word == keyword) return true;
  return false;
}

bool IsName(std::string_view word) {
  if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0]))) return false;
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return !IsKeyword(word);
}

// Text to number as Lua 5.1 converts a string: strtod, a hexadecimal
// integer, then nothing but white space.
bool TextToNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  if (end == text) return false;
  if (*end == 'x' || *end == 'X') value = static_cast<double>(std::strtoul(text, &end, 16));
  while (std::isspace(static_cast<unsigned char>(*end))) ++end;
  return *end == '\0';
}

int SetGlobal(lua_State* L) {
  lua_settable(L, LUA_GLOBALSINDEX);
  return 0;
}

}  // namespace

std::vector<std::string> CollectScriptVariables(lua_State* L) {
  std::vector<std::string> records;
  if (L == nullptr) return records;
  const int top = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
    std::string key, value;
    if (KeyText(L, -2, key) && ValueText(L, -1, value)) {
      // The text up to a NUL the key or value may hold, as C text forms it.
      std::string record = key.c_str();
      record += '=';
      record += value.c_str();
      record += '\0';
      records.push_back(std::move(record));
    }
    lua_pop(L, 1);
  }
  lua_settop(L, top);
  return records;
}

bool ParseScriptVariable(const std::string& record, std::string& name, double& value) {
  const std::string text = record.c_str();
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || !IsName(std::string_view(text).substr(0, equals))) return false;
  if (!TextToNumber(text.c_str() + equals + 1, value)) return false;
  name = text.substr(0, equals);
  return true;
}

void RestoreScriptVariables(lua_State* L, const std::vector<std::string>& records) {
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  for (const std::string& record : records) {
    std::string name;
    double value = 0;
    if (!ParseScriptVariable(record, name, value)) continue;
    lua_pushcfunction(L, SetGlobal);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushnumber(L, value);
    // As a failing record of the file format, a failing assignment is
    // passed over in silence.
    lua_pcall(L, 2, 0, 0);
    lua_settop(L, top);
  }
}

}  // namespace kestrum
