// The process entry of the game: the SDL window answers the kit's calls.
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_backend.h"

int main() {
  kit::InstallBackend(sdl::MakeBackend(sdl::Options{}));
  return GameMain();
}
