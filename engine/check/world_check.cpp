/*
 * Inspects the finished world record and the script's calls for mistakes, reporting each at the
 * script line of the call behind it. CheckNamedArguments sends both the logged calls and the calls
 * read from each Lua function's text through CheckArgument. The room, object and item checks walk
 * the world tables and use the context to find the creating or configuring call. CapacityLines
 * reports how full the tables are. Entity tables are read from index 1, with counts capped at
 * capacity - 1.
 */
#include "engine/check/world_check.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/check/argument_rules.h"

namespace kestrum {

namespace {

template <class Visit>
void ForEachListed(const std::int32_t* list, int count, int capacity, Visit visit) {
  // Ids run from 1, and a count beyond the table is capped: count 40 with capacity 32 visits 1 to
  // 31.
  const int last = std::min(count, capacity - 1);
  for (int i = 1; i <= last; ++i) visit(list[i]);
}

bool IsSwitch(int action) { return action == ROOM || action == NODE || action == ZOOM || action == OVERLAY; }
// Reactions run only when the click shows a text or calls a function.
bool RunsReactions(int action) {
  return action == SHOW_TEXT || action == CALL_FUNCTION || action == SHOW_TEXT_VOICE;
}

void CheckArgument(CheckContext& context, const LiteralCall& call, const NamedArgument& named) {
  const std::string& name = named.argument->text;
  switch (named.rule->use) {
    case Use::Handler: {
      // A handler passes if the name was any global function when ksRun was reached. Otherwise the
      // message says what the name held instead, if anything.
      if (context.globals.IsFunction(name)) return;
      auto type = context.globals.types.find(name);
      const std::string what = "handler '" + name + "' ";
      context.report.Add(call.site, type == context.globals.types.end()
                                        ? what + "is not a global function when ksRun is reached"
                                        : what + "is a " + type->second + ", not a function, when ksRun is reached");
      return;
    }
    case Use::Entity: {
      const int kind = EntityKind(*named.rule, call);
      // Kind 0 means the entity kind could not be settled from the call, so the name is not
      // checked.
      if (kind == 0 || FindNamed(kind, name) != 0) return;
      context.report.Add(call.site, call.function + " names " + FindKind(kind)->word + " '" + name + "', but no " +
                                        FindKind(kind)->word + " has that name");
      return;
    }
    default:
      // Every other use goes to the media checker, which supplies the problem texts, none when it
      // finds nothing.
      for (const std::string& problem : context.media.Check(named.rule->use, name)) context.report.Add(call.site, problem);
      return;
  }
}

// The rooms whose node lists hold the node.
std::vector<int> RoomsOfNode(int node) {
  std::vector<int> rooms;
  const WorldRecord& w = World();
  for (int r = 1; r <= std::min(w.room_count, kRoomCapacity - 1); ++r)
    ForEachListed(w.rooms[r].room_nodes, w.rooms[r].node_count, kNodeCapacity, [&](int id) {
      if (id == node) rooms.push_back(r);
    });
  return rooms;
}

// The rooms an object's node lies in; empty for zoom objects, whose zoom
// can be opened from any room.
std::vector<int> RoomsOfObject(int object) {
  const WorldRecord& w = World();
  for (int n = 1; n <= std::min(w.node_count, kNodeCapacity - 1); ++n) {
    bool listed = false;
    ForEachListed(w.nodes[n].node_objects, w.nodes[n].object_count, kObjectCapacity, [&](int id) {
      if (id == object) listed = true;
    });
    // Only the first node listing the object is used; its rooms are every room whose list holds
    // that node.
    if (listed) return RoomsOfNode(n);
  }
  return {};
}

std::string ClickWords(const ObjectRecord& object) {
  if (IsSwitch(object.action))
    return std::string("is a switch to ") + FindKind(object.action)->word + " '" + object.target + "'";
  if (object.action == ZOOM_OUT || object.action == ZOOM_BACK) return "closes zooms";
  return "does nothing";
}

std::string Percent(int used, int capacity) {
  // Integer division rounds down: 27 of 31 gives 87 %.
  return std::to_string(used) + " of " + std::to_string(capacity) + " (" +
         std::to_string(capacity > 0 ? used * 100 / capacity : 0) + " %)";
}

}  // namespace

int FindNamed(int kind, const std::string& name) {
  const KindInfo* info = FindKind(kind);
  if (info == nullptr) return 0;
  WorldRecord& w = World();
  // The kind's counter is capped at capacity - 1, so a counter beyond the table never reads past
  // it.
  const int count = std::min(info->Counter(w), info->capacity - 1);
  for (int id = 1; id <= count; ++id)
    if (name == info->Name(w, id)) return id;
  return 0;
}

int NodeOfRoom(int room, const std::string& name) {
  const RoomRecord& record = RecordOf<RoomRecord>(room);
  int found = 0;
  ForEachListed(record.room_nodes, record.node_count, kNodeCapacity, [&](int id) {
    // The first node of that name in the room's list wins.
    if (found == 0 && name == RecordOf<NodeRecord>(id).name) found = id;
  });
  return found;
}

void CheckNamedArguments(CheckContext& context) {
  for (const CallRecord& record : CallLog()) {
    const LiteralCall call = AsLiteralCall(record);
    // A call may be both logged at run time and found in a function's text; Report::Problems drops
    // the repeated lines.
    for (const NamedArgument& named : NamedArguments(call)) CheckArgument(context, call, named);
  }
  for (const auto& [id, body] : context.globals.bodies)
    for (const LiteralCall& call : context.scanner.Scan(id).calls)
      for (const NamedArgument& named : NamedArguments(call)) CheckArgument(context, call, named);
}

void CheckRooms(CheckContext& context) {
  const WorldRecord& w = World();
  for (int r = 1; r <= std::min(w.room_count, kRoomCapacity - 1); ++r) {
    if (w.rooms[r].entry_node != 0) continue;
    const CallRecord* created = context.CreatedBy(ROOM, r);
    // Rooms with no recorded creating call have no line to report at and are skipped.
    if (created == nullptr) continue;
    context.report.Add(created->site, Describe(ROOM, r) + " has no entry node: no node was built in it");
  }
}

void CheckObjects(CheckContext& context) {
  const WorldRecord& w = World();
  for (int o = 1; o <= std::min(w.object_count, kObjectCapacity - 1); ++o) {
    const ObjectRecord& object = w.objects[o];
    if (IsSwitch(object.action)) {
      // The problem is placed at the last ksOnClick on the object.
      const Site site = context.SiteOf(context.LastCallOn("ksOnClick", OBJECT, o));
      const char* word = FindKind(object.action)->word;
      if (object.action == NODE) {
        const std::vector<int> rooms = RoomsOfObject(o);
        // A node switch must find its node in a room holding the object, and one such room is
        // enough. An object on no node searches nodes everywhere.
        const bool found = rooms.empty() ? FindNamed(NODE, object.target) != 0
                                         : std::any_of(rooms.begin(), rooms.end(), [&](int r) {
                                             return NodeOfRoom(r, object.target) != 0;
                                           });
        if (!found)
          context.report.Add(site, Describe(OBJECT, o) + " switches to node '" + object.target + "', but " +
                                       (rooms.empty() ? std::string("no node has that name")
                                                      : Describe(ROOM, rooms.front()) + " has no node of that name"));
      } else if (FindNamed(object.action, object.target) == 0) {
        context.report.Add(site, Describe(OBJECT, o) + " switches to " + word + " '" + object.target + "', but no " +
                                     word + " has that name");
      }
    }
    // Objects whose click runs reactions pass. For the rest, every reaction is reported, each at
    // its own ksReaction call.
    if (RunsReactions(object.action)) continue;
    for (int k = 1; k <= std::min(object.reaction_count, kReactionCapacity - 1); ++k) {
      const ReactionRecord& reaction = object.reactions[k];
      // CallOn counts from 0, while reactions are stored from 1, hence k - 1.
      const Site site = context.SiteOf(context.CallOn("ksReaction", OBJECT, o, k - 1));
      context.report.Add(site, "the reaction of " + Describe(OBJECT, o) + " to " + Describe(ITEM, reaction.item) +
                                   " never runs: the object's click " + ClickWords(object) +
                                   " (reactions run only for clicks that show a text or call a function)");
    }
  }
}

void CheckItems(CheckContext& context) {
  std::set<int> added;
  for (const CallRecord& record : CallLog())
    if (record.function == "ksInventoryAdd" && record.BoundBefore(ITEM) != 0) added.insert(record.BoundBefore(ITEM));
  for (const auto& [id, body] : context.globals.bodies) {
    const ScannedFunction& scanned = context.scanner.Scan(id);
    // An item named at run time could be any of them: none is said to be
    // out of reach rather than all of them wrongly.
    if (scanned.adds_unknown_item) return;
    // A name that matches no item gives 0, which no item id equals.
    for (const std::string& name : scanned.items_added) added.insert(FindNamed(ITEM, name));
  }
  const WorldRecord& w = World();
  for (int i = 1; i <= std::min(w.item_count, kItemCapacity - 1); ++i) {
    if (added.count(i) != 0) continue;
    const CallRecord* created = context.CreatedBy(ITEM, i);
    if (created == nullptr) continue;
    context.report.Add(created->site, Describe(ITEM, i) +
                                          " is never added to the inventory: no ksInventoryAdd follows "
                                          "ksBind(ITEM, '" + w.items[i].name + "') in the script or a handler");
  }
}

std::vector<std::string> CapacityLines() {
  WorldRecord& w = World();
  std::vector<std::pair<std::string, std::pair<int, int>>> uses;
  // Each kind's table offers capacity - 1 entries.
  for (const KindInfo& info : kKinds) uses.push_back({std::string(info.word) + "s", {info.Counter(w), info.capacity - 1}});
  int reactions = 0;
  for (int o = 1; o <= std::min(w.object_count, kObjectCapacity - 1); ++o)
    reactions = std::max(reactions, int(w.objects[o].reaction_count));
  for (int i = 1; i <= std::min(w.item_count, kItemCapacity - 1); ++i)
    reactions = std::max(reactions, int(w.items[i].reaction_count));
  uses.push_back({"reactions of one object or item", {reactions, kReactionCapacity - 1}});
  uses.push_back({"global timers", {w.timer_count, kTimerCapacity - 1}});
  int local_timers = 0;
  for (int r = 1; r <= std::min(w.room_count, kRoomCapacity - 1); ++r)
    local_timers = std::max(local_timers, int(w.rooms[r].local_timer_count));
  uses.push_back({"timers of one room", {local_timers, kTimerCapacity - 1}});
  // The one overlay a game may have is all or nothing, never crowded.
  const bool crowded = std::any_of(uses.begin(), uses.end(), [](const auto& use) {
    // More than 80 % full, in integers: 25 of 31 gives 125 > 124 and is crowded, while 24 of 31 is
    // not. Limits of 1 never count.
    return use.second.second > 1 && use.second.first * 5 > use.second.second * 4;
  });
  std::vector<std::string> lines;
  // Once any table is crowded, every line is printed so the others can be compared.
  if (!crowded) return lines;
  for (const auto& [what, use] : uses) lines.push_back("capacity: " + what + " " + Percent(use.first, use.second));
  return lines;
}

}  // namespace kestrum
