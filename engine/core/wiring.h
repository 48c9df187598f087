// The composition root: the one place that connects the subsystems. Lower
// layers declare their hooks (plain function pointers) and never include the
// layers above them; InstallHooks fills every hook with its owner's
// operation, and HookError lets ksInit verify that none was forgotten.
#pragma once

#include <string>

namespace kestrum {

// Installs the script functions' lifecycle, the platform callbacks, the
// world observer, the click actions' effects, the blocking waits' frame
// function, the frame's steps and the view states' draw passes. Called once
// at start-up, before any script runs; ksInit then checks the result.
void InstallHooks();

// What is wrong with the declared hooks ("hook platform resize not
// installed"), or "" when every one is installed. Hooks whose owner is not
// part of the engine yet are listed as awaited in wiring.cpp and may be
// empty; one installed while still listed is reported too, so the list is
// kept true.
std::string HookError();

}  // namespace kestrum
