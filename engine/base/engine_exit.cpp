#include "engine/base/engine_exit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kestrum {

namespace {
std::vector<ExitStep>& Steps() {
  // Registered and run on the main thread.
  static std::vector<ExitStep> steps;
  return steps;
}
}  // namespace

void OnEngineExit(ExitStep step) {
  for (ExitStep known : Steps())
    if (known == step) return;
  // Any other way out of the process (a script's os.exit, a library calling
  // exit) runs the steps too, before static objects such as the worker
  // threads are destroyed: a joinable thread destroyed would abort.
  static const bool at_exit_registered = std::atexit(RunExitSteps) == 0;
  (void)at_exit_registered;
  Steps().push_back(step);
}

void RunExitSteps() {
  // A step may end up here again (a halt during shutdown); each runs once.
  std::vector<ExitStep>& steps = Steps();
  while (!steps.empty()) {
    ExitStep step = steps.back();
    steps.pop_back();
    step();
  }
}

void ExitEngine(int status) {
  RunExitSteps();
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace kestrum
