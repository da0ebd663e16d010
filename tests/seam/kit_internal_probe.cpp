// Compiled with the game library's include folders: a kit internal must not
// be reachable from game code, so this file is expected not to compile.
#include "platform/kit_state.h"

int SeamProbeInternal() { return 0; }
