#include "engine/ui/pointer.h"

#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/cursors.h"

namespace kestrum {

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
