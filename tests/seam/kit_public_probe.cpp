// Compiled with the game library's include folders: the kit's public header
// must be reachable from game code.
#include "platform/kit.h"

int SeamProbePublic() { return kKeyEscape; }
