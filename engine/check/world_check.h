// The checks of the world a game script built and of the names its calls
// and handlers use. Each adds its problems to the context's report, at the
// script line of the call that set the faulty value.
#pragma once

#include <string>
#include <vector>

#include "engine/check/check_context.h"

namespace kestrum {

// Media, handler names and entity names named by the script's calls and
// by the literal calls in its functions' text.
void CheckNamedArguments(CheckContext& context);
// Every room has an entry node.
void CheckRooms(CheckContext& context);
// Every object's switch names an entity of its kind; reactions only on
// objects whose click lets them run.
void CheckObjects(CheckContext& context);
// Every item is added to the inventory somewhere.
void CheckItems(CheckContext& context);
// Every room, node and zoom can be reached from the start (reach.cpp).
void CheckReach(CheckContext& context);

// The use of each table, one line each, when any is more than 80 % full;
// none otherwise.
std::vector<std::string> CapacityLines();

// The entity of that kind and name anywhere in the world; 0 for none.
int FindNamed(int kind, const std::string& name);
// The node of that name listed in the room; 0 for none.
int NodeOfRoom(int room, const std::string& name);

}  // namespace kestrum
