// The pointer: mouse messages become the cursor position, hovering and
// clicks. What a click does depends on the view: in the node and zoom views
// the object under the cursor is found (a hot-spot pick on the node's
// faces, a rectangle test on the zoom picture) and its click action runs,
// or, with an item held, its reaction to that item; the inventory screen
// takes items in hand and uses them on each other; the right button opens
// and leaves the inventory and leaves an overlay. The screens of the menu,
// dialogs and the journal take the pointer through ScreenInputs. The cursor
// shape and item mode follow what is under the cursor.
//
// While the input is locked (engine/script/flow_flags.h) mouse messages are
// dropped, not kept for later; while it is locked or the wait cursor shows,
// nothing is hovered or clicked. Main thread.
#pragma once

namespace kestrum {

// The mouse callback (engine/platform MouseButton, MouseAction): stores the
// position of every message, snapping the system cursor back when it
// strays outside the configured window size, then handles a left or right
// button release as a click, and any other message as hovering.
void MouseEvent(int button, int action, int x, int y);

// The frame's hover step: PointerPick where the cursor points, click 0.
void PointerHover();

// Hover (click 0) and left click (1) at (x, y) in the node, zoom and
// overlay views; the object found, or 0. Rows outside the picture (the
// interface bands) are dead.
int PointerPick(int x, int y, int click);
// The enabled node hot spot under (x, y) with the camera as it stands; 0
// when none (or no picture is drawn).
int HotspotPick(int x, int y);
// The 2D hit of the current view: the first enabled zoom object whose
// rectangle (in 800 x 600 picture units, scaled by 1.28) holds (x, y), the
// inventory slot, or the menu's item or dialog row (engine/ui/menu.h, -1 for
// none there); 0 for nothing and in other views.
int ScreenHitTest(int x, int y);
// Hover (click 0) or click (1) on the inventory screen; the slot under the
// pointer. Slots from 60 are no slots and do nothing.
int InventoryInput(int x, int y, int click);

// The held item goes back: the default arrow, no item.
void ReleaseHeldItem();
// Back to the view a screen (the inventory, an overlay) opened over, with
// its hint and, under alternate control, the pointer at the centre. A view
// with nothing before it stays.
void LeaveScreen();
// Leaves the overlay and plays its close sound.
void CloseOverlay();

// The pointer input of the screens other modules draw, installed by the
// composition root: hover (click 0) and left click (click 1) at (x, y); the
// journal also closes on the right button.
struct ScreenInputs {
  void (*menu)(int x, int y, int click) = nullptr;
  // The yes/no dialogs over the menu (CHOICE_VIEW with MENU_VIEW below);
  // a choice's list takes the pointer itself (engine/ui/choice_view.h).
  void (*dialog)(int x, int y, int click) = nullptr;
  void (*journal)(int x, int y, int click) = nullptr;
  void (*close_journal)() = nullptr;
};
void SetScreenInputs(const ScreenInputs& inputs);
const ScreenInputs& GetScreenInputs();

}  // namespace kestrum
