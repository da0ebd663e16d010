// Opening the sound device: where no device opens, the game runs silent.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

TEST(SdlAudioTest, OpensWhereADriverWorksAndIsNullElsewhere) {
  const struct {
    const char* driver;
    bool opens;
  } cases[] = {{"dummy", true}, {"no-such-driver", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    std::unique_ptr<sdl::AudioDevice> device = sdl::OpenAudio(std::make_shared<kit::Mixer>());
    EXPECT_EQ(device != nullptr, c.opens);
  }
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(sdl::OpenAudio(nullptr), nullptr);
}

}  // namespace
