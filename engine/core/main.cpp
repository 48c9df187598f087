/*
 * Hands the command line to RunEngine; its result becomes the exit status.
 */
#include "engine/core/startup.h"

int main(int argc, char** argv) { return kestrum::RunEngine(argc, argv); }
