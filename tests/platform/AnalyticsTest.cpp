/*
 * Runs the analytics log against real files in a temporary folder and compares its two outputs:
 * JSON lines on disk and the copies that reach a trace sink. The fixture sets up the folder and
 * the sink before a test and resets sink, output path and folder after it, because the sink list
 * and the output path are static state that the next test would inherit. The file tests log
 * events, read the file back and look at the count, the fields and the order, also after failed or
 * cut-off writes. The closing tests need no fixture and check how event names and numbers are
 * spelled.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Trace.h"
#include "platform/World.h"
#include "support/FullDisk.h"
#include "services/AnalitycsInit.h"
#include "services/AnalyticsEvents.h"

using namespace mk;
namespace fs = std::filesystem;

namespace {

// "YYYY-MM-DDThh:mm:ss.mmmZ"
bool IsUtcTimestamp(const std::string& text) {
    // In the shape 'd' accepts any digit and every other character must match itself, so a time
    // with an offset such as +02:00 in place of Z fails. The size is compared first because the
    // loop indexes both strings with the same i.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) return false;
    return true;
}

struct AnalyticsTest : ::testing::Test {
    fs::path dir;
    std::vector<nlohmann::json> traced;
    int sink = 0;

    void SetUp() override {
        // The test name keeps the folders of different tests apart. The seed can repeat from one
        // run to the next, so a folder left by an earlier run is deleted first; old lines in it
        // would upset the line counts, since events are appended.
        dir = fs::temp_directory_path() /
              ("maneken-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The callback captures the fixture itself, so it has to be removed before the fixture
        // dies. Lines of other kinds are dropped, which lets the tests count traced entries
        // exactly.
        sink = Trace::AddSink([this](const nlohmann::json& line) {
            if (line["kind"] == "analytics") traced.push_back(line);
        });
    }
    void TearDown() override {
        Trace::RemoveSink(sink);
        Analytics::SetOutputFile("");
        fs::remove_all(dir);
    }

    // Reads the file into parsed lines. A line that is not JSON fails the test with its text
    // instead of throwing out of the helper, and is left out of the result. A file that does not
    // exist gives an empty list, as the stream then has nothing to read.
    std::vector<nlohmann::json> FileLines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
            if (nlohmann::json::accept(line)) out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesAndTraced) {
    const fs::path file = dir / "analytics.jsonl";
    Analytics::SetOutputFile(file.string());
    // The ends of the 64-bit range show whether a value passes through a double on its way to the
    // file: 2^63 - 1 has no exact double and would come back changed.
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    AnalyticsEvents::LogLogin();
    AnalyticsEvents::LogLevelStart(4);
    AnalyticsEvents::LogSelectContent(3);
    Analytics::LogEvent("StartLevel_4");
    Analytics::LogEvent("big", Analytics::kParameterItemId, kMax);
    Analytics::LogEvent("small", Analytics::kParameterLevel, kMin);

    const auto lines = FileLines(file);
    // An ASSERT and not an EXPECT, because the checks below index lines[0] to lines[5].
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& line : lines) {
        ASSERT_TRUE(line["time"].is_string());
        EXPECT_TRUE(IsUtcTimestamp(line["time"].get<std::string>())) << line["time"];
        EXPECT_TRUE(line["params"].is_object());
    }
    EXPECT_EQ(lines[0]["name"], "login");
    EXPECT_TRUE(lines[0]["params"].empty());
    EXPECT_EQ(lines[1]["name"], "level_start");
    // The integer check is needed beside the comparison: the JSON library compares numbers across
    // types, so a level written as 4.0 would still equal 4.
    EXPECT_TRUE(lines[1]["params"]["level"].is_number_integer());
    EXPECT_EQ(lines[1]["params"]["level"], 4);
    EXPECT_EQ(lines[2]["name"], "select_content");
    EXPECT_EQ(lines[2]["params"]["item_id"], 3);
    EXPECT_EQ(lines[3]["name"], "StartLevel_4");
    EXPECT_EQ(lines[4]["params"]["item_id"].get<std::int64_t>(), kMax);
    EXPECT_EQ(lines[5]["params"]["level"].get<std::int64_t>(), kMin);

    // The trace must hold the same six events in the same order, which is what allows comparing
    // entry i with line i.
    ASSERT_EQ(traced.size(), 6u);
    for (std::size_t i = 0; i < traced.size(); ++i) {
        EXPECT_EQ(traced[i]["name"], lines[i]["name"]);
        EXPECT_EQ(traced[i]["params"], lines[i]["params"]);
        EXPECT_TRUE(traced[i]["time"].is_number());  // game time: the trace stays free of the wall clock
    }
}

TEST_F(AnalyticsTest, WithoutAnOutputFileOnlyTheTraceHearsIt) {
    // No output file is set here, so this also relies on TearDown having reset the path that an
    // earlier test chose.
    Analytics::LogEvent("ClickRate");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["name"], "ClickRate");
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(AnalyticsTest, AFailingWriteLogsOneErrorAndTheGameGoesOn) {
    LogCapture log;
    // The parent folder does not exist, so both writes fail. The error is logged for the first
    // alone, while both events still reach the trace.
    Analytics::SetOutputFile((dir / "missing" / "analytics.jsonl").string());
    Analytics::LogEvent("one");
    Analytics::LogEvent("two");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("missing"), std::string::npos);
    EXPECT_EQ(traced.size(), 2u);

    // Once writing works again, events land and a later failure is reported again.
    fs::create_directories(dir / "missing");
    // The file ends up with one line: "one" and "two" are not kept back and written later. The
    // success also re-arms the report, so the failure of "four" brings the log to two lines.
    Analytics::LogEvent("three");
    EXPECT_EQ(FileLines(dir / "missing" / "analytics.jsonl").size(), 1u);
    // The next write has to notice that the folder is gone. On POSIX a stream kept open on the
    // deleted file would go on accepting data, and no second error would appear.
    fs::remove_all(dir / "missing");
    Analytics::LogEvent("four");
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(AnalyticsTest, ADiskThatTakesHalfALineGetsNoneOfIt) {
    const fs::path file = dir / "analytics.jsonl";
    Analytics::SetOutputFile(file.string());
    Analytics::LogEvent("before");
    // Taken before the limit is set, as both the limit and the later size check are measured from
    // it. Twenty bytes cannot hold the next line, whose time value alone has 24 characters.
    const auto size = static_cast<rlim_t>(fs::file_size(file));
    LogCapture log;
    {
        // Room for a few bytes of the next line only.
        test::FullDisk disk(dir.string(), test::FullDisk::Kind::FileSizeLimit, size + 20);
        ASSERT_TRUE(disk.Ready());
        Analytics::LogEvent("cut_short_by_the_disk");
        EXPECT_EQ(fs::file_size(file), size) << "the part that fitted was taken back";
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    // The disk object has left its scope by now, so this write is expected to succeed and to
    // follow "before" directly, with no fragment between them.
    Analytics::LogEvent("after");
    const auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "before");
    EXPECT_EQ(lines[1]["name"], "after");

    // A file another run left ending mid-line: the next event starts a line of its own.
    { std::ofstream(file, std::ios::app) << "{\"time\": \"2024"; }
    Analytics::LogEvent("last");
    // Read raw and not through FileLines, which would fail on the fragment. The four lines are
    // "before", "after", the fragment and "last"; without a newline put in front of it, "last"
    // would be glued to the fragment and there would be three.
    std::ifstream in(file);
    std::vector<std::string> raw;
    for (std::string line; std::getline(in, line);) raw.push_back(line);
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(raw[3])["name"], "last");
}

TEST_F(AnalyticsTest, BrokenUtf8InANameStillGivesValidJson) {
    const fs::path file = dir / "analytics.jsonl";
    Analytics::SetOutputFile(file.string());
    // The bytes ff and fe occur nowhere in valid UTF-8, and c3 opens a two-byte sequence that ends
    // too early. One covers the event name, the other the parameter name.
    Analytics::LogEvent(std::string("bad\xff\xfe") + "name", "p\xc3", 1);
    const auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"].size(), 1u);
    ASSERT_EQ(traced.size(), 1u);
    // The JSON library throws from dump() by default when a string is not valid UTF-8, so a clean
    // dump shows that the traced copy was repaired too and not just the file.
    EXPECT_NO_THROW((void)traced[0].dump());
}

TEST_F(AnalyticsTest, AnalitycsInitLogsLoginOnEveryLoadOfItsScene) {
    World world;
    world.SetSceneList({{"menu", nullptr, [](World& w, const SceneData*) {
                             w.CreateObject("analytics")->AddComponent<AnalitycsInit>();
                         }}});
    ASSERT_TRUE(world.LoadSceneNow(0));
    EXPECT_TRUE(traced.empty());  // on its first frame, not on creation
    // Two frames but one event: the login is logged once in the component's life, not once a
    // frame. Loading the scene again builds a new component, which logs the second.
    world.Frame(mk::Time::kFrameSeconds);
    world.Frame(mk::Time::kFrameSeconds);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["name"], Analytics::kEventLogin);
    ASSERT_TRUE(world.LoadSceneNow(0));
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(traced.size(), 2u);
}

TEST(AnalyticsEventsTest, NumberedNamesPutTheNumberRightAfterThePrefix) {
    EXPECT_EQ(AnalyticsEvents::StartLevelEvent(4), "StartLevel_4");
    EXPECT_EQ(AnalyticsEvents::WonLevelEvent(7), "WonLevel_7");
    EXPECT_EQ(AnalyticsEvents::AnimEvent(2), "Anim_2");
    EXPECT_EQ(AnalyticsEvents::AdsCountEvent(50), "AdsCount_50");
    EXPECT_EQ(AnalyticsEvents::StartLevelEvent(-1), "StartLevel_-1");
    // The number is formatted as a float. Widened to double first, 59.94f would need many more
    // digits to read back, and the event name would change with it.
    EXPECT_EQ(AnalyticsEvents::FpsEvent(60.f), "FPS_60");
    EXPECT_EQ(AnalyticsEvents::FpsEvent(59.94f), "FPS_59.94");
}

TEST(NumberTextTest, WritesTheShortestTextThatReadsBack) {
    // The table pins where the notation switches: 0.0001 and 1e14 are still written plainly,
    // 0.00001 and 1e15 with an exponent of at least two digits. NaN and the infinities have fixed
    // words.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {10, "10"},        {2.5, "2.5"},         {-3.25, "-3.25"},     {0, "0"},
        {0.1, "0.1"},      {0.0001, "0.0001"},   {0.00001, "1E-05"},   {1e-7, "1E-07"},
        {123456.789, "123456.789"},              {1e14, "100000000000000"},
        {1e15, "1E+15"},   {1.5e300, "1.5E+300"}, {1000000, "1000000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
    // Floats take fewer digits and switch earlier than doubles: 1e7f already gets an exponent,
    // while 1e14 as a double does not.
    EXPECT_EQ(NumberText(59.99999f), "59.99999");
    EXPECT_EQ(NumberText(0.1f), "0.1");
    EXPECT_EQ(NumberText(1234567.f), "1234567");
    EXPECT_EQ(NumberText(1e7f), "1E+07");
}

} // namespace
