#include "engine/base/check_mode.h"

namespace kestrum {

namespace {
// Written by start-up before the script runs (no other thread exists in a
// check); read on the main thread.
bool g_checking = false;
}  // namespace

void SetCheckMode(bool checking) { g_checking = checking; }
bool CheckMode() { return g_checking; }

}  // namespace kestrum
