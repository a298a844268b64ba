#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/AudioSystem.h"

using namespace mk;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".raw")).string();
}

} // namespace

// SDL's disk driver writes what the device would play to a file: the effect has to be in it.
TEST(AudioDevice, AnEffectReachesTheOutputOfSdlsDiskDriver) {
    const std::string file = TempPath("maneken-audio");
    std::filesystem::remove(file);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file);

    Log::SetEchoToStderr(false);
    LogCapture log;
    const int rate = 48000;
    std::uintmax_t written = 0;
    {
        World world;
        AudioSystem& audio = AudioSystem::Open(world, AudioOptions{true, rate, 1024});
        if (!audio.HasDevice()) {
            Log::SetEchoToStderr(true);
            GTEST_SKIP() << "SDL's disk audio driver is not available here: "
                         << (log.Lines().empty() ? "" : log.Lines().back().text);
        }
        EXPECT_EQ(audio.DriverName(), "disk");
        EXPECT_EQ(log.CountContaining("sound: disk at 48000 Hz"), 1);

        // A quarter second of 440 Hz at half scale, at full effects volume.
        std::vector<float> tone(static_cast<std::size_t>(rate / 4));
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * static_cast<float>(std::sin(2 * 3.141592653589793 * 440 * static_cast<double>(i) / rate));
        audio.SetEffectsVolume(1);
        audio.PlayEffect(audio.AddSound(tone));

        // The driver writes at the pace of real playback; half a second holds the whole tone. The
        // bound of two minutes is only a guard: a busy machine lets the driver's thread lag.
        const std::uintmax_t wanted = static_cast<std::uintmax_t>(rate) / 2 * 2 * sizeof(float);
        for (int tries = 0; tries < 2400 && written < wanted; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::error_code ec;
            written = std::filesystem::file_size(file, ec);
        }
    }  // the device closes here
    Log::SetEchoToStderr(true);
    ASSERT_GT(written, 0u) << "the disk driver wrote nothing to " << file;

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples(std::filesystem::file_size(file) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    float peak = 0;
    std::size_t loudFrames = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        ASSERT_TRUE(std::isfinite(samples[i]));
        EXPECT_EQ(samples[i], samples[i + 1]) << "both channels carry the same mix";
        peak = std::max(peak, std::fabs(samples[i]));
        loudFrames += std::fabs(samples[i]) > 0.1f;
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    // Most of the tone's frames are well away from zero; silence has none.
    EXPECT_GT(loudFrames, static_cast<std::size_t>(rate / 8));
    std::filesystem::remove(file);
}

TEST(AudioDevice, NoDeviceIsOneInformationLineAndSilence) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Log::SetEchoToStderr(false);
    LogCapture log;
    {
        World world;
        AudioSystem& audio = AudioSystem::Open(world, AudioOptions{});
        EXPECT_FALSE(audio.HasDevice());
        const AudioSystem::SoundId id = audio.AddSound(std::vector<float>(100, 0.5f));
        audio.PlayEffect(id);
        audio.PlayMusic(id);
        EXPECT_EQ(audio.PlayCount(id), 2);
    }
    Log::SetEchoToStderr(true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text.rfind("no audio device: sound is off (", 0), 0u) << log.Lines()[0].text;
}
