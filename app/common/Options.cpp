/*
 * Reads the command line into GameOptions and holds the strict number parsers used for it.
 * ParseGameOptions walks the arguments once, stops at the first mistake, and checks rules between
 * options only after the walk. Errors travel as text in ParsedOptions and nothing is printed here,
 * so the caller decides where messages go and which exit code follows.
 */
#include "common/Options.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/BuildSettings.h"
#include "platform/compat/FloatChars.h"

namespace mk {

// from_chars skips no spaces and takes no plus sign, and for an unsigned type no minus either. The
// ptr test refuses trailing text: "12x" stops at the x and fails, though out already holds 12, so
// callers must not use out after false. A number too large for the type fails through ec.
bool ParseUint64(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Same rules as ParseUint64, except that a leading minus is accepted.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Both ends of the range are allowed, 0 and 86400. As with the whole numbers, out may have been
// written even when the result is false.
bool ParseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FloatFromChars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0 && out <= 86400;
}

// The list is cleared first and filled item by item, so after false it may hold the items that
// came before the bad one.
bool ParseFrameIntervals(const std::string& text, std::vector<double>& out) {
    out.clear();
    std::size_t from = 0;
    // The test is <= so that an empty last item is still looked at: for "7,16," from reaches 5,
    // the size of the text, and the empty item is refused. For "7,16,33" the last step sets from
    // to 8, past the size of 7, and the loop ends.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string item = text.substr(from, comma - from);
        const char* end = item.data() + item.size();
        double ms = 0;
        auto [ptr, ec] = FloatFromChars(item.data(), end, ms);
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (item.empty() || ec != std::errc() || ptr != end || !(ms > 0 && ms <= 1000)) return false;
        out.push_back(ms);
        from = comma + 1;
    }
    return !out.empty();
}

std::string VersionLine(const std::string& program) { return program + " " + std::string(GameVersion()) + "\n"; }

// The defaults and the list of modes are written out by hand, so a change to GameOptions or
// ParseGameOptions needs the same change here.
std::string GameUsage() {
    return "usage: maneken [options]\n"
           "  --headless            run without a window (needs --script or --replay)\n"
           "  --script FILE         drive the game with a script of taps and clicks (with a window:\n"
           "                        played along in real time)\n"
           "  --trace FILE          write the trace here (headless default: standard output)\n"
           "  --data-dir DIR        where progress is kept (default: $MANEKEN_DATA_DIR,\n"
           "                        $XDG_DATA_HOME/maneken, ~/.local/share/maneken)\n"
           "  --seed N              seed of the random generator (default: the clock)\n"
           "  --ads MODE            simulated ad network: fill, nofill or offline (default fill)\n"
           "  --level FILE          play this one level file\n"
           "  --levels DIR          use the level files in DIR instead of the shipped ones\n"
           "  --replay FILE         watch a replay (from replays/ in the data folder); Escape\n"
           "                        leaves. Headless, the script is optional\n"
           "  --frame-ms LIST       headless: run as a window whose display frames take these\n"
           "                        milliseconds in turn (e.g. 7,16,33)\n"
           "  --version             show the release and exit\n"
           "  --help                show this text\n"
           "The game's files (levels) are found in share/maneken above the program's folder;\n"
           "$MANEKEN_SHARE_DIR names another folder.\n";
}

// A repeated option overwrites the earlier one: "--seed 1 --seed 2" leaves 2.
ParsedOptions ParseGameOptions(int argc, char** argv) {
    ParsedOptions parsed;
    GameOptions& o = parsed.options;
    // Returns a copy of the result with the message set; the options read before the mistake are
    // still in it, so the caller must look at error first.
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i onto the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like: "--script --headless" names a file called --headless.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--script") {
            if (!value(o.script)) return fail("--script needs a file");
        } else if (arg == "--trace") {
            if (!value(o.trace)) return fail("--trace needs a file");
        } else if (arg == "--data-dir") {
            // Empty is refused because an empty dataDir already means that the option was not
            // given.
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v) || !ParseUint64(v, seed)) return fail("--seed needs a whole number from 0 to 18446744073709551615");
            // Kept as an optional, so a seed of 0 differs from no seed at all.
            o.seed = seed;
        } else if (arg == "--ads") {
            if (!value(o.adsMode) || (o.adsMode != "fill" && o.adsMode != "nofill" && o.adsMode != "offline"))
                return fail("--ads needs fill, nofill or offline");
        } else if (arg == "--level") {
            if (!value(o.levelFile) || o.levelFile.empty()) return fail("--level needs a level file");
        } else if (arg == "--levels") {
            if (!value(o.levelsDir) || o.levelsDir.empty()) return fail("--levels needs a folder");
        } else if (arg == "--replay") {
            if (!value(o.replay) || o.replay.empty()) return fail("--replay needs a replay file");
        } else if (arg == "--frame-ms") {
            if (!value(v) || !ParseFrameIntervals(v, o.frameMs))
                return fail("--frame-ms needs milliseconds above 0 and up to 1000, separated by commas");
        } else {
            return fail("unknown option: " + arg + " (see --help)");
        }
    }
    // These checks wait until all arguments are read, so the order of the options does not matter.
    // A replay can stand in for the script, and --help or --version needs neither.
    if (o.headless && o.script.empty() && o.replay.empty() && !o.help && !o.version)
        return fail("--headless needs --script FILE");
    if (!o.frameMs.empty() && !o.headless) return fail("--frame-ms needs --headless");
    if (!o.levelFile.empty() && !o.levelsDir.empty()) return fail("--level and --levels cannot be used together");
    return parsed;
}

} // namespace mk
