// The script reference against the real program: every function a game
// script finds registered has its own entry in docs/script-reference.md, and
// every entry there names a function the engine registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"

namespace kestrum::test {
namespace {

// Prints the name of every global function beginning with "ks", one a line.
const char kListFunctions[] = R"lua(
local names = {}
for name, value in pairs(_G) do
  if type(value) == 'function' and name:match('^ks') then names[#names + 1] = name end
end
table.sort(names)
for _, name in ipairs(names) do print(name) end
)lua";

std::string Joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += " " + name;
  return text;
}

TEST(ScriptReference, ListsExactlyTheFunctionsTheEngineRegisters) {
  GameFolder game;
  game.Write("main.ks", kListFunctions);
  const RunResult run = RunKestrum(game);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  std::set<std::string> registered;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) registered.insert(line);
  ASSERT_GT(registered.size(), 80u) << run.out;

  // Each function has a heading of its own: "### ksName(arguments)".
  const std::string reference = ReadFile(SourceDir() + "/docs/script-reference.md");
  ASSERT_FALSE(reference.empty());
  std::set<std::string> documented;
  std::istringstream text(reference);
  for (std::string line; std::getline(text, line);) {
    const std::size_t open = line.find('(');
    if (line.rfind("### ks", 0) == 0 && open != std::string::npos) documented.insert(line.substr(4, open - 4));
  }

  std::set<std::string> undocumented, unregistered;
  std::set_difference(registered.begin(), registered.end(), documented.begin(), documented.end(),
                      std::inserter(undocumented, undocumented.end()));
  std::set_difference(documented.begin(), documented.end(), registered.begin(), registered.end(),
                      std::inserter(unregistered, unregistered.end()));
  EXPECT_TRUE(undocumented.empty()) << "registered but not in the reference:" << Joined(undocumented);
  EXPECT_TRUE(unregistered.empty()) << "in the reference but not registered:" << Joined(unregistered);
}

}  // namespace
}  // namespace kestrum::test
