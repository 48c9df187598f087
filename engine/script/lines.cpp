#include "engine/script/lines.h"

#include <cstring>
#include <new>

#include "engine/audio/music.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/script/actions.h"
#include "engine/script/handlers.h"
#include "engine/script/wait.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

constexpr int kVoiceChannel = 13;

// How many scripts are playing, one inside another; the music is ducked
// while any is. Main thread.
int g_playing = 0;

void ShowText(const char* text) {
  if (auto show_text = GetActionEffects().show_text) show_text(text);
}

// A line's text stays up while its voice speaks, however long the voice.
void ShowLine(const char* text) {
  if (auto show_line = GetActionEffects().show_line) show_line(text);
}

}  // namespace

void ScriptAdd(const char* voice, const char* text, int optional) {
  if (voice == nullptr) voice = "";
  if (text == nullptr) text = "";
  ScriptRecord& script = GetBind<ScriptRecord>();
  if (strnlen(text, kMessageSize) >= kMessageSize) {
    HaltWith("ERROR | ScriptAdd : message for %s is too long", voice);
    return;
  }
  if (script.line_count < 0 || script.line_count >= kScriptLineCapacity) {
    HaltWith("ERROR | ScriptAdd : too many lines");
    return;
  }
  // Lines belong to their script for the whole run; a script created anew
  // after the world was reset reuses the lines it held before.
  ScriptLine*& line = script.lines[script.line_count];
  if (line == nullptr) line = new (std::nothrow) ScriptLine;
  if (line == nullptr) {
    Log(LOG_CORE, "ERROR | ScriptAdd : out of memory");
    return;
  }
  CopyText(line->voice, voice);
  CopyText(line->text, text);
  line->optional = optional;
  ++script.line_count;
}

void PlayScript(const char* name) {
  const int id = RetrieveID(SCRIPT, name);
  if (id == 0) return;
  Bind(SCRIPT, id);
  if (g_playing++ == 0) DuckMusic();
  for (int i = 0; i < kScriptLineCapacity; ++i) {
    // The record is read afresh for every line: a handler running during a
    // line may have added lines to it.
    const ScriptRecord& script = RecordOf<ScriptRecord>(id);
    if (i >= script.line_count || script.lines[i] == nullptr) break;
    const ScriptLine& line = *script.lines[i];
    if (line.optional != 0 && !GetSettings().hints) continue;
    char text[kMessageSize];
    CopyText(text, line.text);
    FxPlayEx(kVoiceChannel, line.voice, false);
    if (text[0] != '\0') ShowLine(text);
    if (WaitForChannel(kVoiceChannel) == WaitEnd::Closed) break;
  }
  if (--g_playing == 0) RestoreMusic();
  ShowText("");
}

void ChoiceAdd(const char* text, const char* function) {
  ChoiceRecord& choice = GetBind<ChoiceRecord>();
  if (choice.entry_count < 0 || choice.entry_count >= kChoiceEntryCapacity) return;
  CopyText(choice.entry_texts[choice.entry_count], text);
  CopyText(choice.entry_functions[choice.entry_count], function);
  ++choice.entry_count;
  choice.choice_invoker = Invoker::CallHandler;
}

void ChoiceRemove() {
  ChoiceRecord& choice = GetBind<ChoiceRecord>();
  int count = choice.entry_count;
  if (count <= 0) return;
  if (count > kChoiceEntryCapacity) count = kChoiceEntryCapacity;
  if (choice.selected >= 0 && choice.selected < count) {
    for (int i = choice.selected; i + 1 < count; ++i) {
      std::memcpy(choice.entry_texts[i], choice.entry_texts[i + 1], kChoiceTextSize);
      std::memcpy(choice.entry_functions[i], choice.entry_functions[i + 1], kNameSize);
    }
    choice.entry_texts[count - 1][0] = '\0';
    choice.entry_functions[count - 1][0] = '\0';
  }
  choice.entry_count = count - 1;
}

void ChoiceClear() { GetBind<ChoiceRecord>().entry_count = 0; }

bool ChoiceClicked(int line, void (*close_list)()) {
  ChoiceRecord& choice = RecordOf<ChoiceRecord>(BoundID(CHOICE));
  if (line < 1 || line > choice.entry_count || line > kChoiceEntryCapacity) return false;
  SetState(PREVIOUS);
  if (close_list != nullptr) close_list();
  choice.selected = line - 1;
  // The handler may change the list (typically removing this entry), so it
  // is called with its own copy of the name.
  char function[kNameSize];
  CopyText(function, choice.entry_functions[line - 1]);
  Fire(choice.choice_invoker, function);
  return true;
}

}  // namespace kestrum
