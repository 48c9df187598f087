// Calls from the engine into the game script. Handlers are stored as names
// and looked up in the globals at each call, so a script may define or
// redefine a function after naming it. A failing handler is logged and the
// game goes on.
#pragma once

#include <cstddef>

#include "engine/world/world.h"

namespace kestrum {

// Calls the global function of that name with no arguments and no results.
void CallHandler(const char* name);
// Calls the script's save function and copies its result, as text cut at
// the buffer's size, into the buffer; on an error, or a result that is not
// a string or number, the buffer is left as it was.
void CallSave(char* buffer, std::size_t size);

// Fires a stored invoker with the handler name beside it. A save invoker
// needs a buffer and does nothing here.
void Fire(Invoker invoker, const char* name);
void Fire(const Handler& handler);
// Fires an invoker with a text buffer: the save invoker fills it, the others
// read it as the handler name.
void Fire(Invoker invoker, char* text, std::size_t size);

}  // namespace kestrum
