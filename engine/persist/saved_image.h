// The image of a saved game: the eighteen sections in file order, each record
// held in a record of its own, and the trailer that names the world's
// entities. One Sync function per record writes it when saving and reads and
// checks it when loading, so the layout is written down once:
//
//   1 description   80 bytes
//   2 variables     count K, then K records: length L, then L bytes "name=value\0"
//   3 settings      the 700-byte settings image
//   4-6 journal     line count, first visible line; 1000 flags; 1000 lines of 40 bytes
//   7 font          48 bytes
//   8 camera        yaw, pitch (floats)
//   9 view          state, previous state, level, current room
//   10 timers       count, then timer records 0 to count (68 bytes each)
//   11 rooms        count N, then records 0 to N: id, current node, entry node,
//                   zoom depth, 377 zoom stack entries, local timer count,
//                   local timer records 0 to that count
//   12 nodes        count N, then records 0 to N: id, 6 faces, 6 masks (48 bytes each)
//   13 zooms        count N, then records 0 to N: id, image, mask
//   14 objects      count N, then records 0 to N: id, enabled
//   15 items        count N, then records 0 to N: id, icon, description,
//                   refusal text, refusal voice
//   16 inventory    taken, then slots 0 to N (N from section 15)
//   17 channels     channels 1 to 17, 60 bytes each
//   18 playlist     the 196-byte playlist block
//   trailer         (optional) see saved_names.h
//
// Numbers are 32-bit little-endian, floats IEEE single.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/saved_audio.h"
#include "engine/base/settings.h"
#include "engine/persist/saved_names.h"
#include "engine/ui/journal_state.h"
#include "engine/world/world.h"

namespace kestrum {

class SaveStream;

constexpr std::size_t kDescriptionSize = 80;

// The timers of one table: records 0 to count are stored.
struct SavedTimers {
  std::int32_t count = 0;
  TimerRecord records[kTimerCapacity] = {};
};

struct SavedView {
  std::int32_t state = 0;
  std::int32_t previous_state = 0;
  std::int32_t level = 0;
  std::int32_t current_room = 0;
};

struct SavedRoom {
  std::int32_t id = 0;
  std::int32_t current_node = 0;
  std::int32_t entry_node = 0;
  std::int32_t zoom_depth = 0;
  std::int32_t zoom_stack[kZoomCapacity] = {};
  SavedTimers local_timers;
};

struct SavedNode {
  std::int32_t id = 0;
  char faces[6][kNameSize] = {};
  char masks[6][kNameSize] = {};
};

struct SavedZoom {
  std::int32_t id = 0;
  char image[kNameSize] = {};
  char mask[kNameSize] = {};
};

struct SavedObject {
  std::int32_t id = 0;
  std::int32_t enabled = 0;
};

struct SavedItem {
  std::int32_t id = 0;
  char icon[kNameSize] = {};
  char description[kMessageSize] = {};
  char refusal_text[kMessageSize] = {};
  char refusal_voice[kNameSize] = {};
};

// Slots 0 to N, N being the item count of the items section.
struct SavedInventory {
  std::int32_t taken = 0;
  std::vector<std::int32_t> slots;
};

// The smallest size of each stored record (a room with no zoom open still
// stores its whole stack and its blank timer record 0).
constexpr std::size_t kTimerImage = sizeof(TimerRecord);
constexpr std::size_t kRoomImageMin = 4 * 4 + kZoomCapacity * 4 + 4 + kTimerImage;
constexpr std::size_t kNodeImage = 4 + sizeof(NodeRecord::faces) + sizeof(NodeRecord::masks);
constexpr std::size_t kZoomImage = 4 + sizeof(ZoomRecord::image) + sizeof(ZoomRecord::mask);
constexpr std::size_t kObjectImage = 8;
constexpr std::size_t kItemImage = 4 + sizeof(ItemRecord::icon) + sizeof(ItemRecord::description) +
                                   sizeof(ItemRecord::refusal_text) + sizeof(ItemRecord::refusal_voice);
static_assert(kTimerImage == 68);
static_assert(kRoomImageMin == 1596);
static_assert(kNodeImage == 580);
static_assert(kZoomImage == 100);
static_assert(kItemImage == 900);
static_assert(sizeof(JournalState::lines) == 40000);

struct SavedGame {
  char description[kDescriptionSize] = {};
  // Each record's bytes as stored: the text name=value and its NUL.
  std::vector<std::string> variables;
  unsigned char settings[kSettingsImageSize] = {};
  JournalState journal = {};
  char font[kNameSize] = {};
  float yaw = 0;
  float pitch = 0;
  SavedView view;
  SavedTimers timers;
  std::vector<SavedRoom> rooms;  // records 0 to N: never empty once read
  std::vector<SavedNode> nodes;
  std::vector<SavedZoom> zooms;
  std::vector<SavedObject> objects;
  std::vector<SavedItem> items;
  SavedInventory inventory;
  SavedAudio audio = {};
  bool has_trailer = false;
  SavedNames names;
};

// The whole file. Loading checks every count, identifier and length as it
// goes, and that the file ends exactly after section 18 or after a complete
// trailer; on any problem the stream's Problem() says what it was.
void Sync(SaveStream& stream, SavedGame& game);

// Reads a file image into `game`; "" when the image is complete and
// consistent, else what was wrong with it.
std::string ReadSavedGame(std::span<const unsigned char> bytes, SavedGame& game);
// The record counts N of the sections 11 to 15.
SectionCounts CountsOf(const SavedGame& game);

// The file image of `game`.
std::vector<unsigned char> WriteSavedGame(SavedGame& game);

}  // namespace kestrum
