/*
 * Tokenizes each script file once and, for a Lua function, picks out the calls named ks* within
 * the line span Lua reported for it, reducing each argument to a literal when it is one. Tokens
 * turns file text into names, numbers, strings and symbols with their lines, dropping comments.
 * Scan walks those tokens and Literal classifies argument ranges. Effects follows called names
 * through Callee to gather the calls of a whole call tree. Token lists and scan results are both
 * cached in the scanner.
 */
#include "engine/check/source_scan.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/script/api/args.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The level of a long bracket opening at `at` ("[[", "[==["), or -1.
int LongBracketLevel(const std::string& text, std::size_t at) {
  // Example: "[==[" at 0 skips two '=' to i = 3 and returns level 2; "[=x" returns -1.
  if (at >= text.size() || text[at] != '[') return -1;
  std::size_t i = at + 1;
  while (i < text.size() && text[i] == '=') ++i;
  return i < text.size() && text[i] == '[' ? int(i - at - 1) : -1;
}

// Skips a long bracket of that level opening at `at`; returns the index
// past its close (or the end) and counts the lines it spans.
std::size_t SkipLong(const std::string& text, std::size_t at, int level, int& line, std::string* content) {
  // The content starts after the opening bracket, which is level + 2 characters long.
  std::size_t i = at + std::size_t(level) + 2;
  const std::string close = "]" + std::string(std::size_t(level), '=') + "]";
  const std::size_t end = text.find(close, i);
  const std::size_t stop = end == std::string::npos ? text.size() : end;
  for (std::size_t k = i; k < stop; ++k)
    if (text[k] == '\n') ++line;
  if (content != nullptr) *content = text.substr(i, stop - i);
  // An unclosed bracket runs to the end of the text, with its lines still counted.
  return end == std::string::npos ? text.size() : end + close.size();
}

// A quoted string's value, with the common escapes; the index past it.
std::size_t ReadQuoted(const std::string& text, std::size_t at, int& line, std::string& value) {
  const char quote = text[at];
  std::size_t i = at + 1;
  while (i < text.size() && text[i] != quote) {
    char c = text[i];
    if (c == '\n') {
      ++line;  // an unfinished string; Lua refused it already
      break;
    }
    if (c == '\\' && i + 1 < text.size()) {
      const char e = text[++i];
      switch (e) {
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case '\n': value += '\n'; ++line; break;
        default:
          // A decimal escape takes up to three digits as one character code, so "\65" adds the
          // character with code 65.
          if (std::isdigit(static_cast<unsigned char>(e))) {
            int code = 0, digits = 0;
            while (digits < 3 && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
              code = code * 10 + (text[i++] - '0');
              ++digits;
            }
            value += char(code);
            continue;
          }
          value += e;
          break;
      }
      ++i;
      continue;
    }
    value += c;
    ++i;
  }
  // Steps past the closing quote, or past the newline that ended an unfinished string, whose line
  // was already counted.
  return i < text.size() ? i + 1 : i;
}

// Longer symbols come first, so "..." is not read as ".." followed by "."; any other character
// becomes a one-character symbol.
constexpr const char* kSymbols[] = {"...", "..", "==", "~=", "<=", ">="};

}  // namespace

const LiteralArg& LiteralCall::Arg(int index) const {
  static const LiteralArg kUnknown;
  // Arguments count from 1. Index 0, negative indexes and indexes past the end all get the shared
  // Unknown value.
  return index >= 1 && index <= int(args.size()) ? args[std::size_t(index - 1)] : kUnknown;
}

const std::vector<SourceScanner::Token>& SourceScanner::Tokens(const std::string& file) {
  auto found = files_.find(file);
  if (found != files_.end()) return found->second;
  // The entry is made before the file is read, so a file that cannot be opened is cached as an
  // empty token list.
  std::vector<Token>& tokens = files_[file];
  std::ifstream stream(file, std::ios::binary);
  std::stringstream buffer;
  buffer << stream.rdbuf();
  const std::string text = buffer.str();
  int line = 1;
  std::size_t i = 0;
  // A first line starting with '#' is skipped, as Lua does.
  if (!text.empty() && text[0] == '#')
    while (i < text.size() && text[i] != '\n') ++i;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      const int level = LongBracketLevel(text, i + 2);
      if (level >= 0) {
        // A long comment "--[[ ... ]]" is skipped whole, counting its lines; any other "--" runs
        // to the end of the line.
        i = SkipLong(text, i + 2, level, line, nullptr);
      } else {
        while (i < text.size() && text[i] != '\n') ++i;
      }
    } else if (NameStart(c)) {
      const std::size_t start = i;
      while (i < text.size() && NameChar(text[i])) ++i;
      tokens.push_back({Token::Name, text.substr(start, i - start), line});
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
      const std::size_t start = i;
      // A number runs over letters, digits and dots, and over a sign right after e or E, so "1e-5"
      // and "0x1F" each stay one token.
      while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.' ||
                                 ((text[i] == '+' || text[i] == '-') && (text[i - 1] == 'e' || text[i - 1] == 'E'))))
        ++i;
      tokens.push_back({Token::Number, text.substr(start, i - start), line});
    } else if (c == '"' || c == '\'') {
      const int at_line = line;
      std::string value;
      i = ReadQuoted(text, i, line, value);
      tokens.push_back({Token::String, value, at_line});
    } else if (LongBracketLevel(text, i) >= 0) {
      const int at_line = line;
      std::string value;
      i = SkipLong(text, i, LongBracketLevel(text, i), line, &value);
      // A newline right after the opening bracket is not part of the string.
      if (!value.empty() && value[0] == '\n') value.erase(0, 1);
      tokens.push_back({Token::String, value, at_line});
    } else {
      std::string symbol(1, c);
      for (const char* longer : kSymbols)
        if (text.compare(i, std::char_traits<char>::length(longer), longer) == 0) {
          symbol = longer;
          break;
        }
      i += symbol.size();
      tokens.push_back({Token::Symbol, symbol, line});
    }
  }
  return tokens;
}

// Reads the argument in tokens [first, last): one token, or two when the first is a minus, as in
// "-5". A name counts only if it is a global number (a code name), and its text then becomes that
// number. Anything else stays Unknown.
LiteralArg SourceScanner::Literal(const std::vector<Token>& tokens, std::size_t first, std::size_t last) const {
  LiteralArg arg;
  bool negative = false;
  if (last - first == 2 && tokens[first].kind == Token::Symbol && tokens[first].text == "-") {
    negative = true;
    ++first;
  }
  if (last - first != 1) return arg;
  const Token& token = tokens[first];
  if (token.kind == Token::String && !negative) {
    arg.kind = LiteralArg::String;
    arg.text = token.text;
  } else if (token.kind == Token::Number) {
    char* end = nullptr;
    // A hex literal such as "0x10" is read by strtoll in base 16, which accepts the 0x prefix;
    // other numbers go through strtod.
    const double value = token.text.size() > 1 && (token.text[1] == 'x' || token.text[1] == 'X')
                             ? double(std::strtoll(token.text.c_str(), &end, 16))
                             : std::strtod(token.text.c_str(), &end);
    arg.kind = LiteralArg::Number;
    arg.number = TruncateToInt32(negative ? -value : value);
    arg.text = token.text;
  } else if (token.kind == Token::Name && !negative) {
    auto found = globals_.numbers.find(token.text);
    if (found != globals_.numbers.end()) {
      arg.kind = LiteralArg::Number;
      arg.number = found->second;
      arg.text = std::to_string(found->second);
    }
  }
  return arg;
}

const ScannedFunction& SourceScanner::Scan(FunctionId id) {
  auto found = scanned_.find(id);
  if (found != scanned_.end()) return found->second;
  // The result is stored before any check, so a C function or a function with no file scans once
  // to an empty result.
  ScannedFunction& result = scanned_[id];
  auto body = globals_.bodies.find(id);
  if (body == globals_.bodies.end() || body->second.file.empty()) return result;
  const ScriptFunction& function = body->second;
  const std::vector<Token>& tokens = Tokens(function.file);
  std::string bound_item;  // the literal item bound last, "" when unknown
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const Token& token = tokens[i];
    // Every token inside the function's lines counts. Nested functions are therefore scanned as
    // part of it, and so is any other code on those lines.
    if (token.line < function.first_line || token.line > function.last_line) continue;
    if (token.kind != Token::Name || tokens[i + 1].text != "(" || tokens[i + 1].kind != Token::Symbol) continue;
    // A name after '.' or ':' is a field or method call, and a name after 'function' is a
    // definition, not a call.
    if (i > 0 && (tokens[i - 1].text == "." || tokens[i - 1].text == ":" || tokens[i - 1].text == "function"))
      continue;
    if (token.text.compare(0, 2, "ks") != 0) {
      result.called.push_back(token.text);
      continue;
    }
    LiteralCall call;
    call.function = token.text;
    call.site = {function.file, token.line};
    // The arguments: token ranges between commas at the call's own depth.
    std::size_t start = i + 2, j = i + 2;
    int depth = 0;
    for (; j < tokens.size(); ++j) {
      const std::string& t = tokens[j].text;
      if (tokens[j].kind != Token::Symbol) continue;
      if (t == "(" || t == "{" || t == "[") {
        ++depth;
      } else if ((t == ")" || t == "}" || t == "]") && depth > 0) {
        --depth;
      } else if (depth == 0 && (t == "," || t == ")")) {
        // An empty range is kept only when a comma ends it. So "ks()" has no arguments, while a
        // missing argument before a comma stays as Unknown.
        if (j > start || t == ",") call.args.push_back(Literal(tokens, start, j));
        start = j + 1;
        if (t == ")") break;
      }
    }
    const bool item_bind = (call.function == "ksBind" || call.function == "ksCreate") &&
                           call.Arg(1).kind == LiteralArg::Number && call.Arg(1).number == ITEM;
    // bound_item follows text order: the latest ksBind or ksCreate of ITEM sets it. A non-literal
    // name clears it, so a later ksInventoryAdd counts as adding an unknown item.
    if (item_bind) bound_item = call.Arg(2).kind == LiteralArg::String ? call.Arg(2).text : "";
    if (call.function == "ksInventoryAdd") {
      if (bound_item.empty())
        result.adds_unknown_item = true;
      else
        result.items_added.push_back(bound_item);
    }
    result.calls.push_back(std::move(call));
  }
  return result;
}

FunctionId SourceScanner::Callee(FunctionId caller, const std::string& name) const {
  auto body = globals_.bodies.find(caller);
  // An upvalue of that name shadows a global of the same name, as in Lua's own lookup.
  if (body != globals_.bodies.end())
    for (const auto& [upvalue, id] : body->second.upvalues)
      if (upvalue == name) return id;
  return globals_.LuaFunction(name);
}

std::vector<const LiteralCall*> SourceScanner::Effects(FunctionId id) {
  std::vector<const LiteralCall*> effects;
  std::set<FunctionId> seen;
  std::vector<FunctionId> pending = {id};
  while (!pending.empty()) {
    const FunctionId next = pending.back();
    pending.pop_back();
    // 0 marks a name that is no Lua function, such as a C function or a missing global. The seen
    // set stops repeated work and endless loops on cycles.
    if (next == 0 || !seen.insert(next).second) continue;
    const ScannedFunction& scanned = Scan(next);
    for (const LiteralCall& call : scanned.calls) effects.push_back(&call);
    for (const std::string& name : scanned.called) pending.push_back(Callee(next, name));
  }
  return effects;
}

}  // namespace kestrum
