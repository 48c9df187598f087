// Reading the game script's handlers as text: the ks* calls each function
// makes with literal arguments (strings, numbers, code names), the other
// functions it calls by name, and the items it adds to the inventory
// (ksInventoryAdd after ksBind or ksCreate of ITEM with a literal name).
// A function's text is found by the lines Lua gives for it; its nested
// functions count as its own. Arguments that are not literals stay
// unknown, and calls through variables or tables are not followed.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/check/report.h"
#include "engine/check/script_globals.h"

namespace kestrum {

struct LiteralArg {
  enum Kind { Unknown, Number, String } kind = Unknown;
  std::int32_t number = 0;
  std::string text;
};

struct LiteralCall {
  std::string function;
  std::vector<LiteralArg> args;
  Site site;

  // From 1; Unknown past the end.
  const LiteralArg& Arg(int index) const;
};

struct ScannedFunction {
  std::vector<LiteralCall> calls;  // the ks* calls, in the order written
  std::vector<std::string> called;  // other names called
  std::vector<std::string> items_added;
  // A ksInventoryAdd whose item is not a literal bound in the same text
  // (a name in a variable, or bound by a caller): it may add any item.
  bool adds_unknown_item = false;
};

class SourceScanner {
 public:
  explicit SourceScanner(const ScriptGlobals& globals) : globals_(globals) {}

  const ScannedFunction& Scan(FunctionId id);
  // The ks* calls of the function and of every function it calls, at any
  // depth, each once.
  std::vector<const LiteralCall*> Effects(FunctionId id);

 private:
  struct Token {
    enum Kind { Name, Number, String, Symbol } kind;
    std::string text;
    int line;
  };
  const std::vector<Token>& Tokens(const std::string& file);
  LiteralArg Literal(const std::vector<Token>& tokens, std::size_t first, std::size_t last) const;
  FunctionId Callee(FunctionId caller, const std::string& name) const;

  const ScriptGlobals& globals_;
  std::map<std::string, std::vector<Token>> files_;
  std::map<FunctionId, ScannedFunction> scanned_;
};

}  // namespace kestrum
