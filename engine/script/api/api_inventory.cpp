// Script functions of the inventory.
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/script/reactions.h"
#include "engine/world/inventory.h"

namespace kestrum {

namespace {

// The first three arguments are required strings and the fourth is optional. Any missing or nil
// argument, or one that is neither a string nor a number, reaches SetItem as "".
int ksInventorySet(lua_State* L) {
  SetItem(ArgString(L, 1), ArgString(L, 2), ArgString(L, 3), HasArg(L, 4) ? ArgString(L, 4) : "");
  return 0;
}

// Takes nothing from the script; any arguments passed are ignored.
int ksInventoryAdd(lua_State*) {
  AttachItem();
  return 0;
}

int ksInventoryRemove(lua_State*) {
  RemoveItem();
  return 0;
}

int ksInventoryReaction(lua_State* L) {
  // The second argument truncates toward zero to 32 bits, and a non-number reads as 0. A missing
  // fourth argument is passed as "".
  AddInventoryReaction(ArgString(L, 1), ArgInt(L, 2), ArgString(L, 3), HasArg(L, 4) ? ArgString(L, 4) : "");
  return 0;
}

// Maps each script-visible name to its adapter; kInventoryApi exposes this table as one family.
const ApiFunction kFunctions[] = {
    {"ksInventorySet", ksInventorySet},
    {"ksInventoryAdd", ksInventoryAdd},
    {"ksInventoryRemove", ksInventoryRemove},
    {"ksInventoryReaction", ksInventoryReaction},
};

}  // namespace

extern const ApiFamily kInventoryApi = kFunctions;

}  // namespace kestrum
