// The journal's stored state: how many lines it holds, the first line shown,
// which of the 1000 entry identifiers have been added, and the lines
// themselves. Saved games carry it whole; the journal's screen and its
// script functions read and change it through this owner only.
//
// Invariants: 0 <= line_count <= kJournalLines and 0 <= first_visible <=
// kJournalLines; every line ends within its 40-byte field (at most 39 text
// bytes and the terminator). Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrum {

class ByteStream;

constexpr int kJournalEntries = 1000;  // entry identifiers 0 to 999
constexpr int kJournalLines = 1000;
constexpr std::size_t kJournalLineSize = 40;
// The text of a line fills its field but for the terminator, so that every
// stored line, in memory and in a saved game, is a terminated string.
constexpr int kJournalLineChars = int(kJournalLineSize) - 1;
constexpr int kJournalPageLines = 76;  // two columns of 38

struct JournalState {
  std::int32_t line_count;     // lines in use, 0 to kJournalLines
  std::int32_t first_visible;  // first line shown, 0 to kJournalLines
  std::int32_t added[kJournalEntries];  // 1 once that entry has been added
  char lines[kJournalLines][kJournalLineSize];
};

const JournalState& Journal();
// Replaces the whole state (a loaded game).
void ReplaceJournal(const JournalState& journal);
// Empties it: no lines, nothing added, the first page shown (ksJournalClear).
void ResetJournal();

// ksJournalAdd: the first time an identifier is given, its text is
// appended, wrapped between words into lines of at most kJournalLineChars
// bytes (a word longer than a line is cut; a line break in the text starts
// a new line; other control bytes count as blanks), after an empty line
// that sets it apart from the entry before, unless it starts a page. An
// identifier outside 0 to 999 changes nothing (a WARNING); one already
// added changes nothing. Lines that would pass kJournalLines are left out
// with a WARNING; the entry still counts as added.
void AddJournalEntry(int entry, const char* text);

// Turns one page forward (+1) or back (-1); false, changing nothing, when
// there is no page that way.
bool TurnJournalPage(int direction);
bool JournalHasPage(int direction);
// The page shown, from 1, and the number of pages (at least 1).
int JournalPage();
int JournalPageCount();

// The three stored sections, in order: line count and first visible line,
// the 1000 added flags, the 1000 lines of 40 bytes. Loaded lines always end
// within their field.
void Sync(ByteStream& stream, JournalState& journal);
// Whether a loaded state's numbers lie within the journal's tables.
bool JournalStateValid(const JournalState& journal);

}  // namespace kestrum
