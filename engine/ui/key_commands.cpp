#include "engine/ui/key_commands.h"

#include "engine/platform/keys.h"
#include "engine/ui/journal.h"
#include "engine/world/world.h"

namespace kestrum {

void KeyCommand(int virtual_key) {
  if (virtual_key == VK_ESCAPE && GetState() == JOURNAL_VIEW) CloseJournal();
}

}  // namespace kestrum
