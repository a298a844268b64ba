#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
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

// Waits until the disk driver has written `bytes` to `file` (or gave up), and returns its size.
// The bound of two minutes is only a guard: a busy machine lets the driver's thread lag.
std::uintmax_t WaitForOutput(const std::string& file, std::uintmax_t bytes) {
    std::uintmax_t written = 0;
    for (int tries = 0; tries < 2400 && written < bytes; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::error_code ec;
        written = std::filesystem::file_size(file, ec);
    }
    return written;
}

std::vector<float> ReadOutput(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples(std::filesystem::file_size(file) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

std::vector<float> Tone(int rate, double seconds) {
    std::vector<float> tone(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2 * 3.141592653589793 * 440 * static_cast<double>(i) / rate));
    return tone;
}

// SDL's disk driver, writing what the device plays to a file of the test's own, and the log
// kept off stderr.
struct DiskAudio {
    std::string file;
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv output;
    LogCapture log;
    explicit DiskAudio(const std::string& name) : file(TempPath(name)), output("SDL_DISKAUDIOFILE", file) {
        std::filesystem::remove(file);
        Log::SetEchoToStderr(false);
    }
    ~DiskAudio() {
        Log::SetEchoToStderr(true);
        std::filesystem::remove(file);
    }
};

} // namespace

// SDL's disk driver writes what the device would play to a file: the effect has to be in it.
TEST(AudioDevice, AnEffectReachesTheOutputOfSdlsDiskDriver) {
    DiskAudio disk("maneken-audio");
    const std::string& file = disk.file;
    const LogCapture& log = disk.log;
    const int rate = 48000;
    std::uintmax_t written = 0;
    {
        World world;
        AudioSystem& audio = AudioSystem::Open(world, AudioOptions{true, rate, 1024});
        if (!audio.HasDevice()) {
            GTEST_SKIP() << "SDL's disk audio driver is not available here: "
                         << (log.Lines().empty() ? "" : log.Lines().back().text);
        }
        EXPECT_EQ(audio.DriverName(), "disk");
        EXPECT_EQ(log.CountContaining("sound: disk at 48000 Hz"), 1);

        // A quarter second of 440 Hz at half scale, at full effects volume.
        audio.SetEffectsVolume(1);
        audio.PlayEffect(audio.AddSound(Tone(rate, 0.25)));

        // The driver writes at the pace of real playback; half a second holds the whole tone.
        written = WaitForOutput(file, static_cast<std::uintmax_t>(rate) / 2 * 2 * sizeof(float));
    }  // the device closes here
    ASSERT_GT(written, 0u) << "the disk driver wrote nothing to " << file;

    const std::vector<float> samples = ReadOutput(file);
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
}

// As the game starts: the device waits for the first drawn frame, and music asked for while its
// samples are still being made on the audio system's thread starts once they are there.
TEST(AudioDevice, TheDeviceOpensAfterTheFirstDrawAndMusicMadeLaterStillPlays) {
    DiskAudio disk("maneken-audio-later");
    const std::string& file = disk.file;
    const int rate = 48000;
    std::uintmax_t written = 0;
    {
        World world;
        AudioSystem& audio = AudioSystem::Open(world, AudioOptions{.sampleRate = rate, .openAfterFirstDraw = true});
        EXPECT_FALSE(audio.HasDevice());
        EXPECT_TRUE(disk.log.Lines().empty());

        std::promise<void> go;
        std::shared_future<void> released = go.get_future().share();
        const AudioSystem::SoundId music = audio.AddSoundMadeBy([released, rate] {
            released.wait();
            return Tone(rate, 2);
        });
        EXPECT_NE(music, 0);
        audio.SetMusicVolume(1);
        audio.PlayMusic(music);
        EXPECT_EQ(audio.CurrentMusic(), music);
        EXPECT_EQ(audio.PlayCount(music), 1);

        world.Frame(1.0 / 60);
        if (!audio.HasDevice()) {
            go.set_value();
            GTEST_SKIP() << "SDL's disk audio driver is not available here";
        }
        go.set_value();
        EXPECT_EQ(audio.SoundFrames(music), static_cast<std::size_t>(rate * 2));
        world.Frame(1.0 / 60);
        written = WaitForOutput(file, static_cast<std::uintmax_t>(rate) * 2 * sizeof(float));
    }
    ASSERT_GT(written, 0u) << "the disk driver wrote nothing to " << file;
    std::size_t loudFrames = 0;
    for (float v : ReadOutput(file)) loudFrames += std::fabs(v) > 0.1f;
    EXPECT_GT(loudFrames, static_cast<std::size_t>(rate / 4)) << "the music reached the device";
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
