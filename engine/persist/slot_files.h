// The files of the saved-game slots: kestrum.000 to kestrum.099 in the
// working directory (the game folder). Reading takes a whole file; writing
// goes to a temporary file beside the slot that replaces it only once every
// byte is written, so a failed save never destroys the game saved before.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrum {

constexpr int kSlotFiles = 100;  // slots 0 to 99
constexpr int kNewGameSlot = 0;
constexpr int kQuickSaveSlot = 11;
// No saved game comes near this; a larger file is refused unread.
constexpr std::size_t kMaxSaveFileSize = 64u << 20;

bool IsSlot(int slot);
// "kestrum.007" for slot 7, "kestrum.023" for slot 23.
std::string SlotFileName(int slot);

enum class SlotRead { Read, Missing, Failed };
// The whole file. Missing: it does not open; Failed: `problem` says why.
SlotRead ReadSlotFile(int slot, std::vector<unsigned char>& bytes, std::string& problem);
// The description a saved game begins with (its first 80 bytes, cut at
// the first NUL): what the menus list. False when the slot has no file.
bool ReadSlotDescription(int slot, char* description, std::size_t size);
// False, with `problem` saying why, when the slot could not be replaced;
// the slot then holds what it held before.
bool WriteSlotFile(int slot, const std::vector<unsigned char>& bytes, std::string& problem);

}  // namespace kestrum
