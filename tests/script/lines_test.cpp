/*
 * Covers ScriptAdd, which appends voice lines to the bound script, and the choice functions, which
 * fill, clear and remove entries of the bound choice. It checks capacities and the truncation of
 * over-long fields, halts on overflow, reuses line storage after a world reset, and covers
 * ChoiceClicked running an entry's function and leaving choice view.
 */
#include "engine/script/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/building.h"
#include "tests/script/script_fixture.h"

namespace kestrum {
namespace {

using test::HasLine;

class LinesTest : public test::ScriptTest {
 protected:
  // Entries formats each entry as "text:function", in table order.
  std::vector<std::string> Entries(int choice) {
    const ChoiceRecord& record = RecordOf<ChoiceRecord>(choice);
    std::vector<std::string> entries;
    for (int i = 0; i < record.entry_count; ++i)
      entries.push_back(std::string(record.entry_texts[i]) + ":" + record.entry_functions[i]);
    return entries;
  }
};
using LinesDeathTest = LinesTest;

TEST_F(LinesDeathTest, AScriptHolds21Lines) {
  int intro = Create(SCRIPT, "intro");
  Run("for i = 1, 20 do ksScriptAdd('v' .. i .. '.ogg', 'line ' .. i, 0) end");
  Run("ksScriptAdd(string.rep('v', 60), '', 1)");
  const ScriptRecord& script = RecordOf<ScriptRecord>(intro);
  ASSERT_EQ(script.line_count, 21);
  EXPECT_STREQ(script.lines[0]->voice, "v1.ogg");
  EXPECT_STREQ(script.lines[19]->text, "line 20");
  // A 60-character voice name is cut to 47 characters.
  EXPECT_EQ(std::string(script.lines[20]->voice), std::string(47, 'v'));
  EXPECT_EQ(script.lines[20]->optional, 1);
  EXPECT_HALTS(ScriptAdd("v22.ogg", "", 0));
  EXPECT_TRUE(HasLine(Messages(), "ERROR | ScriptAdd : too many lines"));

  Create(SCRIPT, "outro");
  ScriptAdd("fits.ogg", std::string(399, 't').c_str(), 0);
  // Text of 399 characters fits; 400 halts with a logged error.
  EXPECT_HALTS(ScriptAdd("long.ogg", std::string(400, 't').c_str(), 0));
  EXPECT_TRUE(HasLine(Messages(), "ERROR | ScriptAdd : message for long.ogg is too long"));
}

TEST_F(LinesTest, AScriptMadeAgainAfterAResetReusesItsLines) {
  Create(SCRIPT, "intro");
  ScriptAdd("old.ogg", "old", 0);
  ScriptLine* line = RecordOf<ScriptRecord>(1).lines[0];
  ResetWorld();
  Create(SCRIPT, "intro");
  ScriptAdd("new.ogg", "new", 0);
  // Re-creating "intro" after a reset reuses the same line storage, and overwrites its text.
  EXPECT_EQ(RecordOf<ScriptRecord>(1).lines[0], line);
  EXPECT_STREQ(line->text, "new");
}

TEST_F(LinesTest, ChoiceEntries) {
  int choice = Create(CHOICE, "answers");
  Run("for i = 1, 17 do ksChoiceAdd('answer ' .. i, 'f' .. i) end");
  // A seventeenth entry is dropped without an error, since Run still succeeds.
  EXPECT_EQ(RecordOf<ChoiceRecord>(choice).entry_count, 16);
  EXPECT_EQ(RecordOf<ChoiceRecord>(choice).choice_invoker, Invoker::CallHandler);
  Run("ksChoiceClear()");
  EXPECT_TRUE(Entries(choice).empty());
  ChoiceAdd(std::string(120, 't').c_str(), std::string(60, 'f').c_str());
  // Entry text is cut to 95 characters and the function name to 47.
  EXPECT_EQ(std::string(RecordOf<ChoiceRecord>(choice).entry_texts[0]), std::string(95, 't'));
  EXPECT_EQ(std::string(RecordOf<ChoiceRecord>(choice).entry_functions[0]), std::string(47, 'f'));
}

TEST_F(LinesTest, ClickingAnEntryCallsItsFunctionWhichMayRemoveIt) {
  int choice = Create(CHOICE, "answers");
  Run("picked = '' "
      "function yes() picked = picked .. 'yes' ksChoiceRemove() end "
      "function no() picked = picked .. 'no' end "
      "ksChoiceAdd('Yes', 'yes') ksChoiceAdd('Maybe', 'yes') ksChoiceAdd('No', 'no')");
  SetState(NODE_VIEW);
  SetState(CHOICE_VIEW);
  // Clicks are 1-based over the three entries; 4 and 0 are rejected and choice view stays.
  EXPECT_FALSE(ChoiceClicked(4));
  EXPECT_FALSE(ChoiceClicked(0));
  EXPECT_EQ(GetState(), CHOICE_VIEW);

  // Static so that the captureless lambda can reach it.
  static int closed;
  closed = 0;
  EXPECT_TRUE(ChoiceClicked(2, [] { ++closed; }));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(GetState(), NODE_VIEW);
  // Clicking entry 2 stores the 0-based index 1, which yes() then removes through ksChoiceRemove.
  EXPECT_EQ(RecordOf<ChoiceRecord>(choice).selected, 1);
  EXPECT_EQ(Entries(choice), (std::vector<std::string>{"Yes:yes", "No:no"}));

  // With the last entry selected only the count drops.
  EXPECT_TRUE(ChoiceClicked(2));
  Run("ksChoiceRemove()");
  EXPECT_EQ(Entries(choice), (std::vector<std::string>{"Yes:yes"}));
  // Removing from an already empty list still succeeds.
  Run("ksChoiceRemove() ksChoiceRemove()");
  EXPECT_TRUE(Entries(choice).empty());
  Run("assert(picked == 'yesno')");
}

}  // namespace
}  // namespace kestrum
