#include "engine/ui/pointer.h"

#include "engine/base/settings.h"
#include "engine/platform/platform.h"

namespace kestrum {

namespace {
int g_cursor_x = 0;
int g_cursor_y = 0;
}  // namespace

int CursorX() { return g_cursor_x; }
int CursorY() { return g_cursor_y; }

void SetCursorPosition(int x, int y) {
  g_cursor_x = x;
  g_cursor_y = y;
}

void MouseEvent(int /*button*/, int /*action*/, int x, int y) {
  const Settings& settings = GetSettings();
  bool outside = false;
  if (x > settings.width) x = settings.width, outside = true;
  if (x < 0) x = 0, outside = true;
  if (y > settings.height) y = settings.height, outside = true;
  if (y < 0) y = 0, outside = true;
  SetCursorPosition(x, y);
  if (outside) WarpCursor(x, y);
}

}  // namespace kestrum
