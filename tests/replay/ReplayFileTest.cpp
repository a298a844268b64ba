// A replay file reads back as written, and a damaged or hand-made one is refused with a reason
// before anything of its size is kept.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/Sha256.h"
#include "replay/Replay.h"

using namespace mk;

namespace {

// The parser ties these values to each other, so changing one means changing its partners: three
// lap lists serve the player and two opponents, the jumps lie between start frame 30 and end frame
// 130, and two hashes fit that end frame. The damage table below starts from this replay, which
// only works while it is valid itself.
Replay Sample() {
    Replay r;
    r.gameVersion = "1.0.0";
    r.levelFile = "03-stairs.tmj";
    r.levelSha256 = std::string(64, 'a');
    r.levelNumber = 3;
    // The top bit is set, so the seed does not fit a signed 64-bit integer, and a double would
    // round it. In the file it is text of 16 hex digits.
    r.seed = 0xfedcba9876543210ull;
    r.draws = 17;
    r.gameTime = 1.9366668034344912;
    r.frameTime = 0.02f;
    r.physicsLag = 0.016666844487190247;
    r.player = {"Ann", 2};
    r.opponents = {{"Bob", 0}, {"Cid", 5}};
    r.recordedAt = "2027-01-03T14:05:00Z";
    r.startFrame = 30;
    r.jumps = {45, 90, 91};
    r.pauses = {{60, 120}};
    r.result = "won";
    r.endFrame = 130;
    r.laps = {{100, 130}, {110}, {}};
    r.hashes = {0x0123456789abcdefull, 0xffffffffffffffffull};
    r.poseStates = {"Run", "Running Forward Flip"};
    // The fourth value is an index into poseStates, here 0 and 1, and the sixth is climbCenti.
    r.poses = {{-1500, 2000, true, 0, 250, -320, 0}, {-1400, 2100, false, 1, 1000000, 0, 45}};
    r.dailyDay = 20821;
    r.dailySeed = 0x1234ull;
    return r;
}

TEST(ReplayFile, ReadsBackExactlyWhatWasWritten) {
    const Replay r = Sample();
    Replay back;
    std::string fault;
    ASSERT_TRUE(ParseReplay(ReplayToJson(r), back, fault)) << fault;
    // Equal texts cover what the writer puts out. The single fields are checked as well, because
    // one the writer dropped would be missing from both texts alike.
    EXPECT_EQ(ReplayToJson(back), ReplayToJson(r));
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.gameTime, r.gameTime);  // bit for bit: the race goes on from there
    EXPECT_EQ(back.physicsLag, r.physicsLag);
    EXPECT_EQ(back.hashes, r.hashes);
    EXPECT_EQ(back.laps, r.laps);
    // 130 - 30: the length counts from the start frame, not from frame 0.
    EXPECT_EQ(back.RaceFrames(), 100);
    ASSERT_EQ(back.poses.size(), 2u);
    EXPECT_FALSE(back.poses[1].right);
    EXPECT_EQ(back.poses[0].climbCenti, -320);
    EXPECT_EQ(back.poseStates, r.poseStates);
    EXPECT_EQ(back.dailyDay, 20821);
    EXPECT_EQ(back.dailySeed, 0x1234ull);
}

TEST(ReplayFile, AReplayFromBeforePosesStillReadsAndHasNone) {
    nlohmann::json old = nlohmann::json::parse(ReplayToJson(Sample()));
    // Both changes are needed: under the current format number a file without poses is refused, as
    // the table below expects.
    old["format"] = 1;
    old.erase("poses");
    Replay back;
    std::string fault;
    ASSERT_TRUE(ParseReplay(old.dump(), back, fault)) << fault;
    EXPECT_TRUE(back.poses.empty());
    EXPECT_EQ(back.jumps, Sample().jumps);
}

TEST(ReplayFile, DamagedOrImpossibleFilesAreRefusedWithAReason) {
    using nlohmann::json;
    const json good = json::parse(ReplayToJson(Sample()));
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* fault;
    };
    // The numbers sit just outside what Sample allows. State 2 is one past the two pose states,
    // jump 10 lies before start frame 30, and 216001 is one frame more than an hour at 60 frames a
    // second. The largest unsigned 64-bit value would turn into -1 if it were narrowed to a signed
    // type before the range check. Nine opponents no longer match three lap lists either, yet the
    // opponent limit is the fault that has to be named.
    const Case cases[] = {
        {"a later format", [](json& j) { j["format"] = 3; }, "replay format 3"},
        {"no poses", [](json& j) { j.erase("poses"); }, "no \"poses\""},
        {"a pose of another state", [](json& j) { j["poses"]["frames"][0][3] = 2; }, "a pose out of range"},
        {"a pose too short", [](json& j) { j["poses"]["frames"][0].erase(6); }, "seven numbers"},
        {"a pose far away", [](json& j) { j["poses"]["frames"][1][0] = 2000000000; }, "a pose out of range"},
        {"a daily race without its seed", [](json& j) { j["daily"].erase("seed"); }, "no text \"seed\""},
        {"more poses than frames", [](json& j) { for (int i = 0; i < 70; ++i) j["poses"]["frames"].push_back(j["poses"]["frames"][0]); }, "more poses than"},
        {"no level", [](json& j) { j.erase("level"); }, "no \"level\""},
        {"a seed that is not hex", [](json& j) { j["seed"] = "12"; }, "\"seed\" is not 16 hex digits"},
        {"jumps out of order", [](json& j) { j["jumps"] = {90, 45}; }, "\"jumps\" out of order"},
        {"a jump before the start", [](json& j) { j["jumps"] = {10}; }, "a jump outside the race"},
        {"a frame past an hour", [](json& j) { j["end"] = 60 * 60 * 60 + 1; }, "\"end\" out of range"},
        {"a negative frame", [](json& j) { j["laps"][0] = {-5}; }, "a frame of \"laps\" out of range"},
        {"a huge unsigned number", [](json& j) { j["end"] = 18446744073709551615ull; }, "\"end\" out of range"},
        {"hashes missing", [](json& j) { j["hashes"].erase(1); }, "another number of state hashes"},
        {"laps for four runners", [](json& j) { j["laps"].push_back(json::array()); }, "another number of runners"},
        {"too many opponents", [](json& j) { j["opponents"] = json::array(); for (int i = 0; i < 9; ++i) j["opponents"].push_back({{"name", "x"}, {"skin", 0}}); }, "too many opponents"},
        {"an unknown result", [](json& j) { j["result"] = "draw"; }, "unknown result \"draw\""},
        {"a name too long", [](json& j) { j["player"]["name"] = std::string(300, 'n'); }, "\"name\" too long"},
        {"a non-finite clock", [](json& j) { j["clock"]["time"] = -1; }, "\"time\" out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row, so the damage of one cannot cause the fault of the next.
        json spoilt = good;
        c.spoil(spoilt);
        Replay out;
        std::string fault;
        EXPECT_FALSE(ParseReplay(spoilt.dump(), out, fault));
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
    // std::string keeps the embedded NUL, which would end a C string early. The run of spaces is
    // not JSON either and the nested arrays are no object, so the expected faults show that size
    // and depth are checked before those.
    const std::pair<std::string, const char*> texts[] = {
        {"", "not JSON"},
        {"{\"format\": 1,", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {ReplayToJson(Sample()) + std::string(1, '\0') + "x", "NUL"},
        {std::string(100, '[') + std::string(100, ']'), "nested deeper"},
        {std::string(ReplayLimits::kMaxFileBytes + 1, ' '), "larger than"},
    };
    for (const auto& [text, fault] : texts) {
        Replay out;
        std::string why;
        EXPECT_FALSE(ParseReplay(text, out, why));
        EXPECT_NE(why.find(fault), std::string::npos) << why;
    }
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first padded block.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000000 bytes are exactly 15625 blocks of 64, so the padding and the length need a block of
    // their own.
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

} // namespace
