#include "engine/ui/pointer.h"

#include <cstring>

#include "engine/audio/music.h"
#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/crossfade.h"
#include "engine/render/cursors.h"
#include "engine/render/feedback_text.h"
#include "engine/render/frame.h"
#include "engine/render/panorama.h"
#include "engine/render/picture_quad.h"
#include "engine/script/actions.h"
#include "engine/script/flow_flags.h"
#include "engine/script/reactions.h"
#include "engine/ui/choice_view.h"
#include "engine/ui/dialog.h"
#include "engine/ui/hints.h"
#include "engine/ui/inventory_pass.h"
#include "engine/ui/menu.h"
#include "engine/world/building.h"
#include "engine/world/inventory.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Installed by the composition root at start-up; read by every message.
// Main thread.
ScreenInputs g_inputs;
// The item whose description the inventory shows, so that moving within its
// cell does not start the text again; 0 over anything else. Main thread.
int g_described = 0;

constexpr float kSlideshowFadeStart = 0.75f;

// Hover cursor codes of objects and the shapes they show; other codes
// leave the shape as it is.
int HoverShape(int hover, int shape) {
  switch (hover) {
    case 21: return 19;
    case 22: return 20;
    case 23: return 21;
    case 24: return 22;
    case 32:
    case 33: return 23;
    default: return shape;
  }
}

bool ValidObject(int id) { return id > 0 && id <= CountOf(OBJECT) && id < kObjectCapacity; }

// The cursor with nothing under it: the held item's icon in the item mode,
// else the default arrow. The icon is set again each time, so whatever
// showed meanwhile (the wait cursor, the hover shape over the held item's
// own cell, a loaded game) never leaves the hand showing the wrong picture.
void DefaultCursor() {
  const int held = World().held_item;
  if (held > 0 && held < kItemCapacity) {
    SetCursor(CURSOR_ITEM_FIRST + held);
    SetCursor(CURSOR_ITEM_HELD);
  } else {
    SetCursor(CURSOR_DEFAULT);
  }
}

// The picture as it is now (without cursor or texts) becomes the start of a
// cross-fade, so that what follows never cuts.
void FadeFromHere(float start_level) {
  if (!HasRenderContext()) return;
  RenderSnapshotFrame();
  StartCrossFade(start_level);
}

void CentrePointerUnderAlternateControl() {
  const Settings& settings = GetSettings();
  if (!settings.alternate_control) return;
  SetCursorPosition(settings.width / 2, settings.height / 2);
  WarpCursor(settings.width / 2, settings.height / 2);
}

// The description of an item the inventory showed stays behind in no other
// view.
void ForgetDescription() {
  if (g_described != 0 && std::strcmp(FeedbackText(), RecordOf<ItemRecord>(g_described).description) == 0)
    ClearFeedback();
  g_described = 0;
}

}  // namespace

void ReleaseHeldItem() {
  SetCursor(CURSOR_DEFAULT);
  DropItem();
  SetCursor(CURSOR_NO_ITEM);
}

void LeaveScreen() {
  const int previous = GetPreviousState();
  if (previous < NODE_VIEW || previous > JOURNAL_VIEW || previous == PREVIOUS) return;
  FadeFromHere(0);
  if (GetState() == INVENTORY_VIEW) ForgetDescription();
  SetState(PREVIOUS);
  HintEvent(HINT_INVENTORY_LEFT);
  CentrePointerUnderAlternateControl();
}

void CloseOverlay() {
  char sound[kNameSize];
  CopyText(sound, RecordOf<OverlayRecord>(BoundID(OVERLAY)).exit_sound);
  FadeFromHere(0);
  SetState(PREVIOUS);
  if (sound[0] != '\0') FxPlay(sound);
}

namespace {

void OpenInventory() {
  if (GetSlot(1) == 0) return;
  HintEvent(HINT_INVENTORY_OPENED);
  FadeFromHere(0);
  SetState(INVENTORY_VIEW);
}

// The CHOICE_VIEW list answers a yes/no dialog of the menu when it lies
// over the menu, else a choice.
void ListInput(int x, int y, int click) {
  if (GetPreviousState() == MENU_VIEW) {
    if (g_inputs.dialog != nullptr) g_inputs.dialog(x, y, click);
    return;
  }
  ChoiceInput(x, y, click);
}

void LeftClick(int state, int x, int y) {
  switch (state) {
    case INVENTORY_VIEW: InventoryInput(x, y, 1); return;
    case MENU_VIEW:
      if (g_inputs.menu != nullptr) g_inputs.menu(x, y, 1);
      return;
    case CHOICE_VIEW: ListInput(x, y, 1); return;
    case JOURNAL_VIEW:
      if (g_inputs.journal != nullptr) g_inputs.journal(x, y, 1);
      return;
    default: break;
  }
  // In slideshow mode a click at the edge turns by a step, fading from the
  // picture before the turn.
  if (state == NODE_VIEW && GetSettings().slideshow && EdgeZone(x, y, false) != EDGE_NONE) {
    FadeFromHere(kSlideshowFadeStart);
    StepCamera(x, y);
    return;
  }
  if (PointerHeldAtCentre(state)) {
    x = GetSettings().width / 2;
    y = GetSettings().height / 2;
  }
  PointerPick(x, y, 1);
}

void RightClick(int state) {
  switch (state) {
    case MENU_VIEW:
    case CHOICE_VIEW: return;
    case INVENTORY_VIEW:
    case OVERLAY_VIEW: LeaveScreen(); return;
    case JOURNAL_VIEW:
      if (g_inputs.close_journal != nullptr) g_inputs.close_journal();
      CentrePointerUnderAlternateControl();
      return;
    default: break;
  }
  if (GetSettings().switch_1035) {
    LeaveScreen();
    return;
  }
  // The inventory opens over the views where objects are used.
  if (state == NODE_VIEW || state == ZOOM_VIEW) OpenInventory();
}

void Hover(int state, int x, int y) {
  switch (state) {
    case INVENTORY_VIEW: InventoryInput(x, y, 0); break;
    case MENU_VIEW:
      if (g_inputs.menu != nullptr) g_inputs.menu(x, y, 0);
      break;
    case CHOICE_VIEW: ListInput(x, y, 0); break;
    case JOURNAL_VIEW:
      if (g_inputs.journal != nullptr) g_inputs.journal(x, y, 0);
      break;
    default: break;  // the node and zoom views are hovered by the frame
  }
}

bool InZoomRectangle(const ObjectRecord& object, int x, int y) {
  const float left = float(object.x) * kZoomUnitScale;
  const float top = float(object.y) * kZoomUnitScale;
  const float right = float(object.x + object.width) * kZoomUnitScale;
  const float bottom = float(object.y + object.height) * kZoomUnitScale;
  return float(x) >= left && float(x) <= right && float(y) >= top && float(y) <= bottom;
}

void Describe(int item) {
  if (item == g_described) return;
  g_described = item;
  const char* description = RecordOf<ItemRecord>(item).description;
  if (description[0] != '\0') ShowFeedback(description);
}

}  // namespace

void SetScreenInputs(const ScreenInputs& inputs) { g_inputs = inputs; }
const ScreenInputs& GetScreenInputs() { return g_inputs; }

void MouseEvent(int button, int action, int x, int y) {
  if (InputLocked()) return;
  const Settings& settings = GetSettings();
  bool outside = false;
  if (x > settings.width) x = settings.width, outside = true;
  if (x < 0) x = 0, outside = true;
  if (y > settings.height) y = settings.height, outside = true;
  if (y < 0) y = 0, outside = true;
  SetCursorPosition(x, y);
  if (outside) WarpCursor(x, y);

  const int state = GetState();
  if (action == MOUSE_RELEASE && button == MOUSE_LEFT)
    LeftClick(state, x, y);
  else if (action == MOUSE_RELEASE && button == MOUSE_RIGHT)
    RightClick(state);
  else
    Hover(state, x, y);
}

void PointerHover() {
  const FrameView view = CurrentFrameView();
  if (view.state == NODE_VIEW || view.state == ZOOM_VIEW || view.state == OVERLAY_VIEW)
    PointerPick(view.cursor_x, view.cursor_y, 0);
}

int PointerPick(int x, int y, int click) {
  if (Waiting() || InputLocked()) return 0;
  const int state = GetState();
  const bool held = IsHoldingItem();
  int id = 0;
  switch (state) {
    case ZOOM_VIEW: id = ScreenHitTest(x, y); break;
    case NODE_VIEW:
      if (GetSettings().slideshow && click == 0 && !held) {
        const int zone = EdgeZone(x, y, false);
        if (zone != EDGE_NONE) {
          SetCursor(CURSOR_TURN_FIRST + zone - 1);
          return 0;
        }
      }
      id = HotspotPick(x, y);
      break;
    case OVERLAY_VIEW:
      if (click) CloseOverlay();
      return 0;
    default: return 0;
  }
  DefaultCursor();

  // The interface bands above and below the picture.
  const int band = kInterfaceBand;
  if (y <= band || y >= GetSettings().height - band) return 0;
  // A list made before an object was disabled may still hold it.
  if (!ValidObject(id) || !RecordOf<ObjectRecord>(id).enabled) id = 0;
  if (id == 0) {
    if (click && held) ReleaseHeldItem();
    return 0;
  }

  const ObjectRecord& object = RecordOf<ObjectRecord>(id);
  if (!held)
    SetCursor(HoverShape(object.hover, CursorShape()));
  else if (IsReactionCode(object.action))
    SetCursor(CURSOR_ITEM_USABLE);
  if (!click) return id;

  Bind(OBJECT, id);
  if (held) {
    // The cursor is back to normal before the reaction runs.
    SetCursor(CURSOR_DEFAULT);
    SetCursor(CURSOR_NO_ITEM);
    UseItemOnObject(id);
  } else {
    FireObjectClick(id);
  }
  return id;
}

int HotspotPick(int x, int y) {
  if (!HasRenderContext()) return 0;
  // The projection and camera of the frame, whatever was drawn last.
  ApplyProjection();
  ApplyCamera();
  return PickHotSpot(x, y);
}

int ScreenHitTest(int x, int y) {
  switch (GetState()) {
    case ZOOM_VIEW: {
      const int zoom_id = GetCurr(ZOOM);
      if (zoom_id == 0) return 0;
      const ZoomRecord& zoom = RecordOf<ZoomRecord>(zoom_id);
      for (int i = 1; i <= zoom.object_count && i < kObjectCapacity; ++i) {
        const int id = zoom.zoom_objects[i];
        if (!ValidObject(id)) continue;
        const ObjectRecord& object = RecordOf<ObjectRecord>(id);
        if (object.enabled && InZoomRectangle(object, x, y)) return id;
      }
      return 0;
    }
    case INVENTORY_VIEW: return InventorySlotAt(x, y);
    case MENU_VIEW: return MenuHitTest(x, y);
    case CHOICE_VIEW: return DialogOpen() ? DialogHitTest(x, y) : 0;
    default: return 0;
  }
}

int InventoryInput(int x, int y, int click) {
  const int slot = ScreenHitTest(x, y);
  if (slot >= kSlotCount) return slot;
  const bool held = IsHoldingItem();
  DefaultCursor();
  const int item = GetSlot(slot);
  if (item == 0) {
    g_described = 0;
    if (click && held) ReleaseHeldItem();
    return slot;
  }
  const int held_item = World().held_item;
  SetCursor(!held || item == held_item ? CURSOR_INVENTORY_ITEM : CURSOR_ITEM_USABLE);
  if (!click) {
    Describe(item);
    return slot;
  }
  if (!held) {
    // Takes the item in hand, or shows the journal for the item "journal".
    ClickInventorySlot(slot);
    if (IsHoldingItem()) {
      SetCursor(CURSOR_ITEM_FIRST + item);
      SetCursor(CURSOR_ITEM_HELD);
      HintEvent(HINT_ITEM_TAKEN);
    }
    return slot;
  }
  // The held item on itself goes back; on another item that item's
  // reaction to it runs (or the held item's refusal).
  if (item != held_item) ClickInventorySlot(slot);
  SetCursor(CURSOR_INVENTORY_ITEM);
  DropItem();
  SetCursor(CURSOR_NO_ITEM);
  return slot;
}

}  // namespace kestrum
