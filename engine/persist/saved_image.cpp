/*
 * Converts between a SavedGame and its file bytes using one set of Sync functions that run in both
 * directions: a saving stream appends each field, while a loading stream fills the field and the
 * checks after it reject bad values. The top-level Sync goes through sections 1 to 18 in file
 * order and names each with Part, so a problem message says where it arose. Sizes read earlier
 * bound later parts: the item table fixes the inventory length, and CountsOf fixes what the
 * trailer must name. ReadSavedGame and WriteSavedGame wrap it with a loading or a saving stream.
 */
#include "engine/persist/saved_image.h"

#include <cmath>
#include <cstring>

#include "engine/persist/save_stream.h"
#include "engine/world/timer_image.h"

namespace kestrum {

namespace {

// A table holds kTimerCapacity records numbered 0 to count, so count may be at most one less than
// the capacity.
constexpr std::int32_t kTimerLimit = kTimerCapacity - 1;

// Both view states must be 0 or a code from NODE_VIEW through JOURNAL_VIEW.
bool IsStateCode(std::int32_t state) { return state == 0 || (state >= NODE_VIEW && state <= JOURNAL_VIEW); }
bool IsLevelCode(std::int32_t level) { return level == WORLD || level == ROOM || level == NODE || level == ZOOM; }

// Records 0 to count of a timer table.
void Sync(SaveStream& stream, SavedTimers& timers, const char* what) {
  stream.Int32(timers.count);
  // count + 1 records follow because record 0 is stored too. The sum is taken in 64 bits so that a
  // count of INT32_MAX read from a file cannot overflow.
  if (!stream.Count(timers.count, kTimerLimit, timers.count + std::int64_t{1}, kTimerImage, what)) return;
  for (int i = 0; i <= timers.count; ++i) Sync(stream.Bytes(), timers.records[i]);
}

void Sync(SaveStream& stream, SavedView& view) {
  stream.Int32(view.state);
  stream.Int32(view.previous_state);
  stream.Int32(view.level);
  stream.Int32(view.current_room);
  // The && chain reports only the first failing check, and the room identifier is checked only
  // after the state and level codes pass.
  stream.Require(IsStateCode(view.state) && IsStateCode(view.previous_state), "view states %d and %d",
                 view.state, view.previous_state) &&
      stream.Require(IsLevelCode(view.level), "building level %d", view.level) &&
      stream.Id(view.current_room, kRoomCapacity - 1, "current room");
}

void Sync(SaveStream& stream, SavedRoom& room) {
  stream.Int32(room.id);
  stream.Int32(room.current_node);
  stream.Int32(room.entry_node);
  stream.Int32(room.zoom_depth);
  // The ids are checked one after another, so the first out-of-range id ends the record before its
  // zoom stack is read.
  if (!stream.Id(room.id, kRoomCapacity - 1, "room") ||
      !stream.Id(room.current_node, kNodeCapacity - 1, "current node") ||
      !stream.Id(room.entry_node, kNodeCapacity - 1, "entry node") ||
      !stream.Id(room.zoom_depth, kZoomCapacity - 1, "zoom depth"))
    return;
  // Every stack entry is stored whatever zoom_depth says, which is why kRoomImageMin counts
  // kZoomCapacity entries.
  for (std::int32_t& zoom : room.zoom_stack) {
    stream.Int32(zoom);
    if (!stream.Id(zoom, kZoomCapacity - 1, "stacked zoom")) return;
  }
  Sync(stream, room.local_timers, "local timers");
}

void Sync(SaveStream& stream, SavedNode& node) {
  stream.Int32(node.id);
  // The name texts are read only once the identifier is known to be in range.
  if (!stream.Id(node.id, kNodeCapacity - 1, "node")) return;
  for (auto& face : node.faces) stream.Text(face);
  for (auto& mask : node.masks) stream.Text(mask);
}

void Sync(SaveStream& stream, SavedZoom& zoom) {
  stream.Int32(zoom.id);
  if (!stream.Id(zoom.id, kZoomCapacity - 1, "zoom")) return;
  stream.Text(zoom.image);
  stream.Text(zoom.mask);
}

void Sync(SaveStream& stream, SavedObject& object) {
  stream.Int32(object.id);
  stream.Int32(object.enabled);
  stream.Id(object.id, kObjectCapacity - 1, "object");
}

void Sync(SaveStream& stream, SavedItem& item) {
  stream.Int32(item.id);
  if (!stream.Id(item.id, kItemCapacity - 1, "item")) return;
  stream.Text(item.icon);
  stream.Text(item.description);
  stream.Text(item.refusal_text);
  stream.Text(item.refusal_voice);
}

// A section of records 0 to N after its count N; `capacity` records at most.
template <class Record>
void SyncTable(SaveStream& stream, std::vector<Record>& records, int capacity, std::size_t record_size,
               const char* what) {
  // When saving, a vector of N + 1 records stores N. When loading, the value read replaces this
  // before the resize.
  auto count = static_cast<std::int32_t>(records.size()) - 1;
  stream.Int32(count);
  // capacity - 1 is the largest N because records 0 to N must fit the capacity. The record total
  // is again formed in 64 bits.
  if (!stream.Count(count, capacity - 1, count + std::int64_t{1}, record_size, what)) return;
  records.resize(static_cast<std::size_t>(count) + 1);
  for (Record& record : records) {
    // A record that failed ends the table, so no further records are read from a stream that has
    // already gone wrong.
    if (!stream.Ok()) return;
    Sync(stream, record);
  }
}

void SyncVariables(SaveStream& stream, std::vector<std::string>& variables) {
  auto count = static_cast<std::int32_t>(variables.size());
  stream.Int32(count);
  // No fixed capacity applies here; the 4 given as the record size is the length field that each
  // record holds at least.
  if (!stream.Count(count, INT32_MAX, count, 4, "script variables")) return;
  variables.resize(static_cast<std::size_t>(count));
  for (std::string& record : variables) {
    auto length = static_cast<std::int32_t>(record.size());
    stream.Int32(length);
    // The length is checked against the bytes left before the resize, so a corrupt length cannot
    // ask for a huge buffer.
    if (!stream.Require(length >= 0 && static_cast<std::size_t>(length) <= stream.Remaining(),
                        "a script variable record of %d bytes, %zu are left", length, stream.Remaining()))
      return;
    record.resize(static_cast<std::size_t>(length));
    stream.Raw(record.data(), record.size());
  }
}

void SyncInventory(SaveStream& stream, SavedInventory& inventory, std::size_t item_records) {
  stream.Int32(inventory.taken);
  if (!stream.Id(inventory.taken, kSlotCount - 1, "taken")) return;
  // The slot count is not stored in the file; it is the size of the items table, so section 15
  // must be synced first. For example, items 0 to 4 give five slots.
  inventory.slots.resize(item_records);
  for (std::int32_t& slot : inventory.slots) {
    stream.Int32(slot);
    if (!stream.Id(slot, kItemCapacity - 1, "inventory item")) return;
  }
}

}  // namespace

void Sync(SaveStream& stream, SavedGame& game) {
  stream.Part("section 1 (description)");
  stream.Text(game.description);
  stream.Part("section 2 (script variables)");
  SyncVariables(stream, game.variables);
  stream.Part("section 3 (settings)");
  stream.Raw(game.settings, sizeof game.settings);
  stream.Part("sections 4 to 6 (journal)");
  Sync(stream.Bytes(), game.journal);
  // The journal's line count and first visible line are checked only after the whole journal block
  // has been read.
  if (!stream.Require(JournalStateValid(game.journal), "journal line count %d, first line %d",
                      game.journal.line_count, game.journal.first_visible))
    return;
  stream.Part("section 7 (font)");
  stream.Text(game.font);
  stream.Part("section 8 (camera)");
  stream.Float(game.yaw);
  stream.Float(game.pitch);
  // Only finite angles are accepted, so NaN or infinite values from a file stop the load here.
  if (!stream.Require(std::isfinite(game.yaw) && std::isfinite(game.pitch), "camera %g, %g", game.yaw, game.pitch))
    return;
  stream.Part("section 9 (view)");
  Sync(stream, game.view);
  stream.Part("section 10 (timers)");
  Sync(stream, game.timers, "timers");
  stream.Part("section 11 (rooms)");
  SyncTable(stream, game.rooms, kRoomCapacity, kRoomImageMin, "rooms");
  stream.Part("section 12 (nodes)");
  SyncTable(stream, game.nodes, kNodeCapacity, kNodeImage, "nodes");
  stream.Part("section 13 (zooms)");
  SyncTable(stream, game.zooms, kZoomCapacity, kZoomImage, "zooms");
  stream.Part("section 14 (objects)");
  SyncTable(stream, game.objects, kObjectCapacity, kObjectImage, "objects");
  stream.Part("section 15 (items)");
  SyncTable(stream, game.items, kItemCapacity, kItemImage, "items");
  stream.Part("section 16 (inventory)");
  SyncInventory(stream, game.inventory, game.items.size());
  stream.Part("section 17 (channels)");
  for (int c = kFirstChannel; c <= kLastChannel; ++c) Sync(stream.Bytes(), game.audio.channels[c]);
  stream.Part("section 18 (playlist)");
  Sync(stream.Bytes(), game.audio.playlist);
  // The trailer is considered only after all eighteen sections have succeeded.
  if (!stream.Ok()) return;

  if (stream.IsLoading()) {
    // When loading, any byte left after section 18 means a trailer is expected. When saving,
    // has_trailer decides whether one is written.
    game.has_trailer = stream.Remaining() > 0;
    if (!game.has_trailer) return;
  } else if (!game.has_trailer) {
    return;
  }
  stream.Part("the trailer");
  unsigned char magic[sizeof kTrailerMagic];
  // The magic is preset so that saving writes it; loading overwrites this copy with the bytes read
  // and then compares them.
  std::memcpy(magic, kTrailerMagic, sizeof magic);
  const std::size_t after_sections = stream.Remaining();
  // Fewer than four leftover bytes cannot hold the magic, so they are reported as stray bytes
  // without being read.
  if (stream.IsLoading() && after_sections < sizeof magic) {
    stream.Require(false, "%zu bytes follow the last section", after_sections);
    return;
  }
  stream.Raw(magic, sizeof magic);
  if (!stream.Require(std::memcmp(magic, kTrailerMagic, sizeof magic) == 0, "%zu bytes follow the last section",
                      after_sections))
    return;
  // The counts come from the tables just synced, so the trailer is checked against this file's own
  // sections.
  Sync(stream, game.names, CountsOf(game));
  // A complete trailer must end the file exactly; any byte after it is a problem.
  if (stream.Ok()) stream.Require(stream.Remaining() == 0, "%zu bytes follow the trailer", stream.Remaining());
}

SectionCounts CountsOf(const SavedGame& game) {
  SectionCounts counts;
  // Each count is the table's highest record number, so a table of 5 records gives 4.
  counts[ROOM] = static_cast<std::int32_t>(game.rooms.size()) - 1;
  counts[NODE] = static_cast<std::int32_t>(game.nodes.size()) - 1;
  counts[ZOOM] = static_cast<std::int32_t>(game.zooms.size()) - 1;
  counts[OBJECT] = static_cast<std::int32_t>(game.objects.size()) - 1;
  counts[ITEM] = static_cast<std::int32_t>(game.items.size()) - 1;
  return counts;
}

std::string ReadSavedGame(std::span<const unsigned char> bytes, SavedGame& game) {
  SaveStream stream = SaveStream::Loading(bytes);
  Sync(stream, game);
  // Problem() is empty when every check passed.
  return stream.Problem();
}

std::vector<unsigned char> WriteSavedGame(SavedGame& game) {
  std::vector<unsigned char> bytes;
  // The saving stream appends to bytes as Sync runs.
  SaveStream stream = SaveStream::Saving(bytes);
  Sync(stream, game);
  return bytes;
}

}  // namespace kestrum
