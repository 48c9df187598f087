#include "engine/render/view_switch.h"

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/platform/platform.h"
#include "engine/render/crossfade.h"
#include "engine/render/cursors.h"
#include "engine/render/frame.h"
#include "engine/render/picture_batch.h"
#include "engine/render/texture_sets.h"
#include "engine/render/textures.h"
#include "engine/script/actions.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Main thread. How many switches are running (they nest through enter
// handlers and the zoom-out's redisplay); the last completed kind; the
// saved-games loader's mark.
int g_running = 0;
int g_last_switch = 0;
bool g_restore_mark = false;

class RunningSwitch {
 public:
  RunningSwitch() { ++g_running; }
  ~RunningSwitch() { --g_running; }
};

// Zoom and footstep sounds, which a restored game brings back silent.
void PlayOnChannel(int channel, const char* file) {
  if (g_restore_mark || file[0] == '\0') return;
  FxPlayEx(channel, file, false);
}

// The old picture, drawn without the interface into the back buffer, is
// where the cross-fade starts.
void SnapshotFade() {
  if (!HasRenderContext()) return;
  RenderSnapshotFrame();
  StartCrossFade(0.0f);
}

// One frame drawn and presented before the load, with the busy cursor when
// it is enabled, so the player sees that the engine works. The cursor shown
// before comes back afterwards (a held item stays the cursor).
void BusyFrame() {
  const bool busy_cursor = GetSettings().busy_cursor != 0;
  const int cursor = CursorShape();
  const bool busy = Busy();
  if (busy_cursor) {
    SetCursor(CURSOR_WAIT);
    SetBusy(true);
  }
  if (HasRenderContext()) {
    DrawFrame(CurrentFrameView());
    Present();
  }
  if (busy_cursor) {
    SetCursor(cursor);
    SetBusy(busy);
  }
}

// Record 0 stands for "no room": its zoom stack is never written.
bool InARoom() { return World().current_room != 0; }

void ToNodeView() {
  SnapshotFade();
  MarkLoad();
  SetState(NODE_VIEW);
  RecentreCursor();
  g_last_switch = NODE;
}

void SwitchToNode(const char* name) {
  Log(LOG_MAIN, "Switching to NODE '%s'", name);
  Switch(NODE, name);
  const NodeRecord& node = GetCurrNode();
  if (node.id == 0) return;
  BusyFrame();
  SnapshotFade();
  MarkLoad();
  {
    PictureBatch pictures(NodePictures(node));
    Log(LOG_MAIN, "Loading main texture set...");
    pictures.Upload(0, 6);
    Log(LOG_MAIN, "Loading mask texture set...");
    pictures.Upload(6, 6);
  }
  Log(LOG_MAIN, "Creating objects...");
  BuildCurrentNodeLists();
  GetCurrRoom().entry_node = node.id;
  SetState(NODE_VIEW);
  PlayOnChannel(kFootstepChannel, node.footstep);
  g_last_switch = NODE;
}

void SwitchToRoom(const char* name) {
  Log(LOG_MAIN, "Switching to ROOM '%s'", name);
  Switch(ROOM, name);
  const RoomRecord& room = GetCurrRoom();
  const int room_id = room.id;
  if (room_id == 0) return;
  char entry[kNameSize];
  CopyText(entry, RetrieveName(NODE, room.entry_node));
  SwitchView(NODE, entry);
  // After the node has loaded, so the handler finds the player there.
  FireRoomEnter(room_id);
  g_last_switch = ROOM;
}

void SwitchToZoom(const char* name) {
  Log(LOG_MAIN, "Switching to ZOOM %s...", name);
  const int zoom_id = BoundID(ZOOM);
  const bool redisplay = g_last_switch == ZOOM_OUT;
  if (!redisplay && InARoom()) ZoomIn(zoom_id);
  const ZoomRecord& zoom = RecordOf<ZoomRecord>(zoom_id);
  SnapshotFade();
  MarkLoad();
  ClearTexture(SLOT_ZOOM);
  const PictureLoad loads[] = {{SLOT_ZOOM, zoom.image}, {SLOT_ZOOM_MASK, zoom.mask}};
  PictureBatch(loads).UploadAll();
  SetState(ZOOM_VIEW);
  if (!redisplay) PlayOnChannel(kEffectPoolFirst, zoom.enter_sound);
  g_last_switch = ZOOM;
}

void ZoomOutOne() {
  Log(LOG_MAIN, "Zooming out...");
  if (!InARoom() || ZoomDepth() == 0) return;
  const ZoomRecord& leaving = RecordOf<ZoomRecord>(GetCurr(ZOOM));
  const int depth = ZoomOut();
  PlayOnChannel(kEffectPoolFirst, leaving.exit_sound);
  if (depth > 0) {
    // The zoom now on top comes back without being pushed again and without
    // its enter sound.
    char outer[kNameSize];
    CopyText(outer, RetrieveName(ZOOM, GetCurr(ZOOM)));
    g_last_switch = ZOOM_OUT;
    SwitchView(ZOOM, outer);
    return;
  }
  ToNodeView();
  if (GetSettings().alternate_control) SetCursorPosition(GetSettings().width / 2, GetSettings().height / 2);
}

void ZoomBackAll() {
  Log(LOG_MAIN, "Zooming back...");
  if (!InARoom() || ZoomDepth() == 0) return;
  while (ZoomOut() > 0) {
  }
  FxPlay(RecordOf<ZoomRecord>(BoundID(ZOOM)).exit_sound);
  ToNodeView();
}

void SwitchToOverlay(const char* name) {
  Log(LOG_MAIN, "Switching to OVERLAY %s...", name);
  const OverlayRecord& overlay = RecordOf<OverlayRecord>(BoundID(OVERLAY));
  LoadTexture(SLOT_OVERLAY, overlay.image);
  SnapshotFade();
  SetState(OVERLAY_VIEW);
  FxPlay(overlay.enter_sound);
  g_last_switch = OVERLAY;
}

}  // namespace

void SwitchView(int kind, const char* name) {
  RunningSwitch running;
  // The name may live in a record or on the script's stack; a handler run
  // by the switch must not pull it away.
  char target[kNameSize];
  CopyText(target, name != nullptr ? name : "");
  if (kind != ZOOM_OUT && kind != ZOOM_BACK) {
    const int id = RetrieveID(kind, target);
    if (id == 0 || !Bind(kind, id)) return;
  }
  switch (kind) {
    case ROOM: SwitchToRoom(target); break;
    case NODE: SwitchToNode(target); break;
    case ZOOM: SwitchToZoom(target); break;
    case ZOOM_OUT: ZoomOutOne(); break;
    case ZOOM_BACK: ZoomBackAll(); break;
    case OVERLAY: SwitchToOverlay(target); break;
    default: break;
  }
}

bool ViewSwitching() { return g_running > 0; }
int LastSwitch() { return g_last_switch; }

void SetRestoreMark(bool marked) { g_restore_mark = marked; }
bool RestoreMarked() { return g_restore_mark; }

}  // namespace kestrum
