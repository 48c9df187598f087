// The journal's stored state: how many lines it holds, the first line shown,
// which of the 1000 entry identifiers have been added, and the lines
// themselves. Saved games carry it whole; the journal's screen and its
// script functions read and change it through this owner only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrum {

class ByteStream;

constexpr int kJournalEntries = 1000;  // entry identifiers 0 to 999
constexpr int kJournalLines = 1000;
constexpr std::size_t kJournalLineSize = 40;

struct JournalState {
  std::int32_t line_count;     // lines in use, 0 to kJournalLines
  std::int32_t first_visible;  // first line shown, 0 to kJournalLines
  std::int32_t added[kJournalEntries];  // 1 once that entry has been added
  char lines[kJournalLines][kJournalLineSize];
};

const JournalState& Journal();
// Replaces the whole state (a loaded game).
void ReplaceJournal(const JournalState& journal);
// Empties it: no lines, nothing added.
void ResetJournal();

// The three stored sections, in order: line count and first visible line,
// the 1000 added flags, the 1000 lines of 40 bytes. Loaded lines always end
// within their field.
void Sync(ByteStream& stream, JournalState& journal);
// Whether a loaded state's numbers lie within the journal's tables.
bool JournalStateValid(const JournalState& journal);

}  // namespace kestrum
