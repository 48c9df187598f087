#include "engine/ui/journal_state.h"

#include "engine/base/byte_stream.h"

namespace kestrum {

namespace {

// Main thread only.
JournalState g_journal;

}  // namespace

const JournalState& Journal() { return g_journal; }
void ReplaceJournal(const JournalState& journal) { g_journal = journal; }
void ResetJournal() { g_journal = JournalState{}; }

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
