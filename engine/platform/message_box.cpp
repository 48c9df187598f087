/*
 * Shows a message in an SDL box when interactive; in non-interactive mode, or when the box cannot
 * be shown, the message goes to standard error and the log instead.
 */
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/check_mode.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"

namespace kestrum {

bool NonInteractive() {
  // A game check has no window and nobody to click.
  if (CheckMode()) return true;
  const char* value = std::getenv("KESTRUM_NONINTERACTIVE");
  // Only the exact value "1" counts.
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void ShowMessage(const char* caption, const char* text) {
  if (!NonInteractive()) {
    // SDL_ShowCursor returns the previous state, so the cursor is hidden again only if it was
    // hidden before.
    int shown = SDL_ShowCursor(SDL_ENABLE);
    int status = SDL_ShowSimpleMessageBox(0, caption, text, SDL_GL_GetCurrentWindow());
    if (shown == SDL_DISABLE) SDL_ShowCursor(SDL_DISABLE);
    // A box that failed to show falls through to standard error and the log.
    if (status == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  Log(LOG_MAIN, "%s: %s", caption, text);
}

void ShowFatalMessage(const char* text) { ShowMessage("Kestrum", text); }

}  // namespace kestrum
