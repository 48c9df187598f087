/*
 * Owns the one journal state and all changes to it. Entries are blanked, wrapped and appended with
 * a gap line between them. Paging moves first_visible a page at a time, and the page numbers
 * derive from it and line_count. Sync passes the fields in saved-game order.
 */
#include "engine/ui/journal_state.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/byte_stream.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace kestrum {

namespace {

// Main thread only.
JournalState g_journal;

// The text as the wrap sees it: tabs, carriage returns and other control
// bytes are blanks; line breaks stay.
std::string Blanked(const char* text) {
  // A null text counts as empty.
  std::string blanked = text != nullptr ? text : "";
  for (char& c : blanked)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') c = ' ';
  return blanked;
}

void AppendLine(const std::string& line) {
  // No bounds check here: callers keep line_count below kJournalLines.
  CopyText(g_journal.lines[g_journal.line_count], line.c_str());
  ++g_journal.line_count;
}

}  // namespace

const JournalState& Journal() { return g_journal; }
void ReplaceJournal(const JournalState& journal) { g_journal = journal; }
void ResetJournal() { g_journal = JournalState{}; }

void AddJournalEntry(int entry, const char* text) {
  if (entry < 0 || entry >= kJournalEntries) {
    Log(LOG_MAIN, "WARNING | JournalAdd : entry %d is outside 0 to %d", entry, kJournalEntries - 1);
    return;
  }
  if (g_journal.added[entry]) return;
  // Marked before wrapping, so an empty or cut entry still counts as added.
  g_journal.added[entry] = 1;
  const std::vector<std::string> lines = WrapText(Blanked(text), kJournalLineChars);
  if (lines.empty()) return;
  // At line_count 76 a page starts, so there is no gap; at 999 the gap would take the last line,
  // so it is left out.
  const bool starts_page = g_journal.line_count % kJournalPageLines == 0;
  // The gap only when the first line of the entry still fits after it.
  if (!starts_page && g_journal.line_count + 1 < kJournalLines) AppendLine("");
  std::size_t kept = 0;
  while (kept < lines.size() && g_journal.line_count < kJournalLines) AppendLine(lines[kept++]);
  if (kept < lines.size())
    Log(LOG_MAIN, "WARNING | JournalAdd : journal full, entry %d cut to %zu of %zu lines", entry, kept,
        lines.size());
}

bool JournalHasPage(int direction) {
  if (direction < 0) return g_journal.first_visible > 0;
  if (direction > 0) return g_journal.first_visible + kJournalPageLines < g_journal.line_count;
  return false;
}

bool TurnJournalPage(int direction) {
  if (!JournalHasPage(direction)) return false;
  if (direction < 0)
    g_journal.first_visible = std::max(0, g_journal.first_visible - kJournalPageLines);
  else
    g_journal.first_visible += kJournalPageLines;
  return true;
}

// Rounds up: first_visible 0 gives page 1, 76 gives 2, and 30 from a loaded game also gives 2.
int JournalPage() { return (g_journal.first_visible + kJournalPageLines - 1) / kJournalPageLines + 1; }

int JournalPageCount() {
  const int pages = (g_journal.line_count + kJournalPageLines - 1) / kJournalPageLines;
  // Taking JournalPage too keeps the count at or above the page shown when first_visible lies past
  // the last line.
  return std::max({1, pages, JournalPage()});
}

void Sync(ByteStream& stream, JournalState& journal) {
  stream.Int32(journal.line_count);
  stream.Int32(journal.first_visible);
  for (std::int32_t& added : journal.added) stream.Int32(added);
  for (auto& line : journal.lines) stream.Text(line);
}

bool JournalStateValid(const JournalState& journal) {
  return journal.line_count >= 0 && journal.line_count <= kJournalLines && journal.first_visible >= 0 &&
         journal.first_visible <= kJournalLines;
}

}  // namespace kestrum
