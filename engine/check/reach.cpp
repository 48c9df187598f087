// Which rooms, nodes and zooms the player can get to. From where the game
// starts, a place leads on through its objects' switches, the handlers its
// objects' clicks and reactions call, and for a room its entry node, its
// enter and exit handlers and its timers. A handler leads wherever its text
// (and the text of the functions it calls) switches with literal names or
// makes a click switch so (ksOnClick), to the nodes it names in
// ksSetLastVisited, and on into the handlers it installs (timers, clicks,
// choices); a name it computes may be any place of its kind. Global timers,
// choices, the inventory's reactions and the menu's handlers can run
// anywhere, so they lead on from the start.
#include <deque>
#include <set>

#include "engine/check/argument_rules.h"
#include "engine/check/world_check.h"

namespace kestrum {

namespace {

class Reach {
 public:
  explicit Reach(CheckContext& context) : context_(context) {}

  void Run();
  bool Reached(int kind, int id) const { return reached_.count({kind, id}) != 0; }

 private:
  struct Place {
    int kind;
    int id;
    int room;  // the room the player is in there
  };

  void Visit(int kind, int id, int room) {
    if (id == 0 || !reached_.insert({kind, id}).second) return;
    pending_.push_back({kind, id, room});
  }
  void SwitchTo(int kind, const std::string& name, int room);
  // A switch to a name the handler computes (no literal) may go to any
  // place of its kind (any kind when that is computed too): all of them
  // count as reached and lead on.
  void SwitchToAny(int kind);
  void Handler(const std::string& name, int room);
  void Objects(const std::int32_t* list, int count, int room);
  void Expand(const Place& place);

  CheckContext& context_;
  std::set<std::pair<int, int>> reached_;
  std::set<std::pair<std::string, int>> handlers_;
  std::deque<Place> pending_;
  std::set<int> any_;  // kinds switched to by computed names
};

void Reach::SwitchTo(int kind, const std::string& name, int room) {
  if (kind == NODE) {
    // Nodes are looked up in the room the player is in; a handler that
    // binds another room first is taken at its word.
    int node = NodeOfRoom(room, name);
    int node_room = room;
    const WorldRecord& w = World();
    for (int r = 1; node == 0 && r <= std::min(w.room_count, kRoomCapacity - 1); ++r)
      if ((node = NodeOfRoom(r, name)) != 0) node_room = r;
    Visit(NODE, node, node_room);
  } else if (kind == ROOM) {
    const int target = FindNamed(ROOM, name);
    Visit(ROOM, target, target);
  } else if (kind == ZOOM || kind == OVERLAY) {
    Visit(kind, FindNamed(kind, name), room);
  }
}

void Reach::SwitchToAny(int kind) {
  if (!any_.insert(kind).second) return;
  const WorldRecord& w = World();
  for (int r = 1; r <= std::min(w.room_count, kRoomCapacity - 1); ++r) {
    const RoomRecord& room = w.rooms[r];
    if (kind == ROOM) Visit(ROOM, r, r);
    if (kind == NODE)
      for (int i = 1; i <= std::min(room.node_count, kNodeCapacity - 1); ++i) Visit(NODE, room.room_nodes[i], r);
    if (kind == ZOOM)
      for (int i = 1; i <= std::min(room.zoom_count, kZoomCapacity - 1); ++i) Visit(ZOOM, room.room_zooms[i], r);
  }
}

void Reach::Handler(const std::string& name, int room) {
  if (name.empty() || !handlers_.insert({name, room}).second) return;
  const FunctionId id = context_.globals.LuaFunction(name);
  if (id == 0) return;
  for (const LiteralCall* call : context_.scanner.Effects(id)) {
    const LiteralArg& first = call->Arg(1);
    const LiteralArg& second = call->Arg(2);
    if (call->function == "ksSwitch") {
      if (first.kind != LiteralArg::Number) {
        for (int kind : {ROOM, NODE, ZOOM}) SwitchToAny(kind);
      } else if (second.kind == LiteralArg::String) {
        SwitchTo(first.number, second.text, room);
      } else {
        SwitchToAny(first.number);
      }
    } else if (call->function == "ksOnClick") {
      // A click the handler turns into a switch (a door unlocked).
      if (first.kind == LiteralArg::Number && second.kind == LiteralArg::String)
        SwitchTo(first.number, second.text, room);
    } else if (call->function == "ksSetLastVisited") {
      if (first.kind == LiteralArg::String)
        SwitchTo(NODE, first.text, room);
      else
        SwitchToAny(NODE);
    }
    for (const NamedArgument& named : NamedArguments(*call))
      if (named.rule->use == Use::Handler) Handler(named.argument->text, room);
  }
}

void Reach::Objects(const std::int32_t* list, int count, int room) {
  for (int i = 1; i <= std::min(count, kObjectCapacity - 1); ++i) {
    const ObjectRecord& object = RecordOf<ObjectRecord>(list[i]);
    if (object.action == CALL_FUNCTION) Handler(object.target, room);
    if (object.action == ROOM || object.action == NODE || object.action == ZOOM || object.action == OVERLAY)
      SwitchTo(object.action, object.target, room);
    // Reactions run only for clicks that show a text or call a function.
    if (object.action != SHOW_TEXT && object.action != CALL_FUNCTION && object.action != SHOW_TEXT_VOICE) continue;
    for (int k = 1; k <= std::min(object.reaction_count, kReactionCapacity - 1); ++k)
      if (object.reactions[k].reaction == CALL_FUNCTION) Handler(object.reactions[k].text, room);
  }
}

void Reach::Expand(const Place& place) {
  switch (place.kind) {
    case ROOM: {
      const RoomRecord& room = RecordOf<RoomRecord>(place.id);
      Visit(NODE, room.entry_node, place.id);
      Handler(room.on_enter.name, place.id);
      Handler(room.on_exit.name, place.id);
      for (int t = 1; t <= std::min(room.local_timer_count, kTimerCapacity - 1); ++t)
        Handler(room.local_timers[t].function, place.id);
      break;
    }
    case NODE: {
      const NodeRecord& node = RecordOf<NodeRecord>(place.id);
      Objects(node.node_objects, node.object_count, place.room);
      break;
    }
    case ZOOM: {
      const ZoomRecord& zoom = RecordOf<ZoomRecord>(place.id);
      Objects(zoom.zoom_objects, zoom.object_count, place.room);
      break;
    }
    default: break;
  }
}

void Reach::Run() {
  const WorldRecord& w = World();
  // Where the main loop puts the player: the current room (else the first
  // one built) at its current node (else its entry node), inside any zooms
  // the script has opened.
  const int start = w.current_room != 0 ? w.current_room : (w.room_count > 0 ? 1 : 0);
  if (start == 0) return;
  const RoomRecord& room = w.rooms[start];
  Visit(ROOM, start, start);
  Visit(NODE, room.current_node, start);
  for (int d = 1; d <= std::min(room.zoom_depth, kZoomCapacity - 1); ++d) Visit(ZOOM, room.zoom_stack[d], start);
  for (int t = 1; t <= std::min(w.timer_count, kTimerCapacity - 1); ++t) Handler(w.timers[t].function, start);
  for (int c = 1; c <= std::min(w.choice_count, kChoiceCapacity - 1); ++c)
    for (int e = 0; e < std::min(w.choices[c].entry_count, kChoiceEntryCapacity); ++e)
      Handler(w.choices[c].entry_functions[e], start);
  for (int i = 1; i <= std::min(w.item_count, kItemCapacity - 1); ++i)
    for (int k = 1; k <= std::min(w.items[i].reaction_count, kReactionCapacity - 1); ++k)
      if (w.items[i].reactions[k].reaction == CALL_FUNCTION) Handler(w.items[i].reactions[k].text, start);
  // The menu keeps its handlers itself; its calls name them.
  for (const CallRecord& record : CallLog()) {
    if (record.function.compare(0, 6, "ksMenu") != 0) continue;
    // Named arguments point into the call, so it must outlive the loop.
    const LiteralCall call = AsLiteralCall(record);
    for (const NamedArgument& named : NamedArguments(call))
      if (named.rule->use == Use::Handler) Handler(named.argument->text, start);
  }
  while (!pending_.empty()) {
    const Place place = pending_.front();
    pending_.pop_front();
    Expand(place);
  }
}

}  // namespace

void CheckReach(CheckContext& context) {
  Reach reach(context);
  reach.Run();
  const WorldRecord& w = World();
  for (int r = 1; r <= std::min(w.room_count, kRoomCapacity - 1); ++r) {
    const RoomRecord& room = w.rooms[r];
    bool any_node = false;
    for (int i = 1; i <= std::min(room.node_count, kNodeCapacity - 1); ++i)
      any_node = any_node || reach.Reached(NODE, room.room_nodes[i]);
    const CallRecord* created = context.CreatedBy(ROOM, r);
    // A room out of reach is said once, not for each of its nodes; a room
    // without nodes has a problem of its own.
    if (!any_node && !reach.Reached(ROOM, r)) {
      if (created != nullptr && room.node_count > 0)
        context.report.Add(created->site, Describe(ROOM, r) + " cannot be reached from the start: no switch leads to it");
      continue;
    }
    for (int i = 1; i <= std::min(room.node_count, kNodeCapacity - 1); ++i) {
      const int node = room.room_nodes[i];
      const CallRecord* node_created = context.CreatedBy(NODE, node);
      if (reach.Reached(NODE, node) || node_created == nullptr) continue;
      context.report.Add(node_created->site, Describe(NODE, node) +
                                                 " cannot be reached from the start: no switch or "
                                                 "ksSetLastVisited leads to it");
    }
  }
  for (int z = 1; z <= std::min(w.zoom_count, kZoomCapacity - 1); ++z) {
    const CallRecord* created = context.CreatedBy(ZOOM, z);
    if (reach.Reached(ZOOM, z) || created == nullptr) continue;
    context.report.Add(created->site, Describe(ZOOM, z) + " cannot be reached from the start: no switch leads to it");
  }
}

}  // namespace kestrum
