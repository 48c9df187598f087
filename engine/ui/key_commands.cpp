#include "engine/ui/key_commands.h"

namespace kestrum {

void KeyCommand(int /*virtual_key*/) {}

}  // namespace kestrum
