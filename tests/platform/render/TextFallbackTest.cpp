/*
 * Checks that names in Chinese, Japanese, Korean and emoji are drawn with real letters when the
 * main face lacks them. One test runs the font search on made-up folders; the others lay out lines
 * with a TextCache on a software renderer and compare widths with a second cache whose fallbacks
 * are emptied. The caches are locals of the test bodies, so they are gone before TearDown destroys
 * the renderer they were given.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDirs.h"
#include "platform/render/FontLocator.h"
#include "platform/render/TextCache.h"

using namespace mk;
namespace fs = std::filesystem;

namespace {

// The files hold one letter and could not load as fonts, so the search has to go by path and file
// name. A folder that does not exist gives an empty list, not an error.
TEST(FontLocatorTest, FindsTheFallbackFacesBestFirst) {
    const fs::path dir = test::FreshDir("fallback-fonts");
    fs::create_directories(dir / "opentype/noto");
    fs::create_directories(dir / "truetype/wqy");
    for (const char* file : {"opentype/noto/NotoSansCJK-Regular.ttc", "truetype/wqy/wqy-microhei.ttc"})
        std::ofstream(dir / file) << "x";
    const auto found = FindFallbackFonts({(dir / "opentype").string(), (dir / "truetype").string()});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "Noto Sans CJK JP");
    EXPECT_EQ(found[0].bold, found[0].regular) << "no bold file: the regular face serves";
    EXPECT_EQ(found[1].name, "WenQuanYi Micro Hei");
    EXPECT_TRUE(FindFallbackFonts({(dir / "nowhere").string()}).empty());
}

// Lines drawn by a software renderer, with and without the fallback faces of this machine.
struct TextFallbackTest : ::testing::Test {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    // A skip returns before anything is created, yet TearDown still runs: that is why both
    // pointers start null and are tested there.
    void SetUp() override {
        if (FindFallbackFonts().empty()) GTEST_SKIP() << "no CJK font here (apt-get install fonts-noto-cjk)";
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    // Renderer first: it draws into the surface, which must outlive it.
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
};

TEST_F(TextFallbackTest, ChineseJapaneseAndKoreanLettersComeFromTheFallbackInOneLine) {
    TextCache text(renderer, true);
    std::string error;
    ASSERT_TRUE(text.Init(&error)) << error;
    ASSERT_FALSE(text.Fallbacks().empty());
    // The floor below comes to 3 * 40 * 8 / 10 = 96 pixels for three letters, four fifths of a
    // square each.
    const int px = 40;
    for (const char* name : {"王小明", "さくら", "김민준"}) {
        const TextCache::Line line = text.Get(name, px, false);
        ASSERT_TRUE(line.Drawable()) << name;
        // Full-width letters, about a square each.
        EXPECT_GE(line.width, 3 * px * 8 / 10) << name;
        EXPECT_EQ(text.Width(name, px, false), line.width) << name;
    }
    // A mixed line is the sum of its runs, on one baseline.
    const int latin = text.Width("Ann ", px, true), han = text.Width("王", px, true);
    EXPECT_EQ(text.Width("Ann 王", px, true), latin + han);
    const TextCache::Line mixed = text.Get("Ann 王", px, true);
    EXPECT_EQ(mixed.width, latin + han);
    EXPECT_GE(mixed.height, text.Get("Ann", px, true).height);

    // Without a fallback DejaVu draws its box: narrower than the real letters.
    TextCache bare(renderer, true);
    ASSERT_TRUE(bare.Init(&error)) << error;
    // Must come after Init, which is what fills the list of fallbacks.
    bare.SetFallbacks({});
    EXPECT_LT(bare.Width("王小明", px, false), text.Width("王小明", px, false));
    EXPECT_EQ(bare.Width("Ann", px, false), text.Width("Ann", px, false)) << "what DejaVu has is DejaVu's";
}

TEST_F(TextFallbackTest, EmojiInANameDrawAsGlyphsNotBoxes) {
    TextCache text(renderer, true);
    std::string error;
    ASSERT_TRUE(text.Init(&error)) << error;
    // Looks for one exact path: the same font installed elsewhere skips the test too.
    if (!fs::exists("/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"))
        GTEST_SKIP() << "no emoji font here (apt-get install fonts-symbola)";
    ASSERT_TRUE(std::any_of(text.Fallbacks().begin(), text.Fallbacks().end(),
                            [](const FallbackFont& f) { return f.name == kEmojiFontName; }));
    const int px = 40;
    TextCache bare(renderer, true);
    ASSERT_TRUE(bare.Init(&error)) << error;
    bare.SetFallbacks({});
    // Emoji DejaVu lacks (it has the smileys of U+1F600 and a few hearts itself).
    for (const char* emoji : {"\U0001F3C1", "\U0001F98A", "\U0001F389", "\U0001F9E1"}) {
        const std::string name = std::string("Ann ") + emoji;
        ASSERT_TRUE(text.Get(name, px, false).Drawable()) << emoji;
        // A glyph about a letter square wide, where DejaVu alone has its narrower box.
        EXPECT_GT(text.Width(emoji, px, false), bare.Width(emoji, px, false)) << emoji;
        EXPECT_EQ(text.Width(name, px, false), text.Width("Ann ", px, false) + text.Width(emoji, px, false)) << emoji;
    }
}

} // namespace
