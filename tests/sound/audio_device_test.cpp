// The output device on SDL's dummy audio driver: the mixer library, opened
// only when sound is first wanted, opens the device, reads a clip and plays
// it, and says so when a clip cannot be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/media/audio.h"
#include "engine/platform/log.h"

namespace {

TEST(AudioDevice, TheMixerOpensTheDeviceReadsAndPlaysAClip) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  vx::Log::StartCapture();
  ASSERT_TRUE(vx::Audio::Open());
  EXPECT_TRUE(vx::Audio::IsOpen());
  {
    // Clips go before the device, as a scene's do.
    vx::AudioClip click("click", (std::filesystem::path(VEXMARK_TEST_ASSETS_DIR) / "sounds/sonidoEffectClick.wav").string());
    vx::Audio::PlayOneShot(click, 0.5f);
    EXPECT_FALSE(vx::Log::CapturedContains("unreadable")) << "the clip is read";
    vx::AudioClip missing("missing", "/nonexistent/missing.wav");
    vx::Audio::PlayOneShot(missing);
    EXPECT_TRUE(vx::Log::CapturedContains("sound clip unreadable: /nonexistent/missing.wav"));
  }
  vx::Log::StopCapture();
  vx::Audio::Close();
  EXPECT_FALSE(vx::Audio::IsOpen());
}

}  // namespace
