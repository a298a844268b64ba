/*
 * Turns the simulator's command line into a `SimOptions`, or into a message saying what is wrong
 * with it. `ParseSimOptions` walks the arguments once, each option taking its own value from those
 * that follow, and stops at the first mistake. Rules that involve two options are checked after
 * the walk, because options may come in any order. An empty `error` in the result means the
 * options can be used.
 */
#include "common/SimOptions.h"

#include <limits>

#include "common/Options.h"

namespace mk {

namespace {
// Races of one run; far above any sensible use, low enough that seeds never wrap.
constexpr int kMaxRaces = 1000000;
// Worker processes; more than the machines this runs on have cores.
constexpr int kMaxJobs = 256;

// Decides whether `--level` names a number or a file: `12` is a number, while `-3`, `+3` and
// `12.json` count as files. An empty text is not a number.
bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

// Ends with a line break, so it is printed as it stands. The exit statuses listed here have to
// match what `RunSimulator` returns.
std::string SimUsage() {
    return "usage: maneken-sim [options]\n"
           "Runs headless races in which the bots race a simulated player, and reports who won,\n"
           "lap times and any runner that got stuck.\n"
           "  --levels DIR     use the level files in DIR instead of the shipped ones\n"
           "  --level N|FILE   only level N of the set (1 is the first), or only this file\n"
           "  --races K        races per level (default 1)\n"
           "  --seed S         seed of the first race; race i uses S + i (default 1)\n"
           "  --player MODELS  who taps for the player's runner, one model or several (good,casual)\n"
           "                   or all: bot (jumps where a bot decides to; the default), masher\n"
           "                   (taps at random moments), perfect, good, casual, rhythm (a steady\n"
           "                   beat: rhythm-0.4, -0.6, -0.8, -1.1, -1.5 seconds; see docs/levels.md)\n"
           "  --jobs N         races run at once on N cores (default 1); the results are the same\n"
           "  --json           write one JSON document instead of text\n"
           "  --verify FILE... run each replay again and say whether it gives the same race\n"
           "                   (one line per file; the level files come from --levels or\n"
           "                   --level FILE; exit status 0 only when every one is verified)\n"
           "  --version        show the release and exit\n"
           "  --help           show this text\n"
           "The shipped levels are found in share/maneken above the program's folder;\n"
           "$MANEKEN_SHARE_DIR names another folder.\n"
           "Exit status: 0 when every race ended, 1 when a race ran past 10 minutes of game time,\n"
           "a runner got stuck, a race announced other than one outcome or a level file was\n"
           "refused, 2 on a wrong command line.\n";
}

// Starts at 1 because `argv[0]` is the program. A repeated `--races` or `--seed` replaces the
// earlier value, while a repeated `--verify` adds to its files.
ParsedSimOptions ParseSimOptions(int argc, char** argv) {
    ParsedSimOptions parsed;
    SimOptions& o = parsed.options;
    // The copy returned still holds the options read so far, so a caller must look at `error`
    // before using them.
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    bool levelGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string v;
        // Moves `i` past the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, even if it starts with `--`.
        auto value = [&]() {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--verify") {
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) o.verify.push_back(argv[++i]);
            // File names are collected up to the next argument that starts with `--`, so `--verify
            // a b --json` checks `a` and `b` and still turns JSON on.
            if (o.verify.empty()) return fail("--verify needs one or more replay files");
        } else if (arg == "--levels") {
            // An empty folder name is refused because an empty `levelsDir` stands for the shipped
            // levels.
            if (!value() || v.empty()) return fail("--levels needs a folder");
            o.levelsDir = v;
        } else if (arg == "--level") {
            if (!value() || v.empty()) return fail("--level needs a level number or a level file");
            // A number and a file land in different fields, so without this flag `--level 2
            // --level x` would fill both, and `ChooseLevels` would quietly drop the number.
            if (levelGiven) return fail("--level can be given once");
            levelGiven = true;
            if (AllDigits(v)) {
                if (!ParseInt(v, o.levelNumber)) return fail("--level " + v + ": no such level number");
                // 0 has to be refused here: in `levelNumber` it means every level.
                if (o.levelNumber < 1) return fail("--level " + v + ": level numbers start at 1");
            } else {
                o.levelFile = v;
            }
        } else if (arg == "--races") {
            // `value()` must come first, as it fills `v` for `ParseInt`. The lower bound also
            // keeps `o.races - 1` from going negative in the seed check at the end.
            if (!value() || !ParseInt(v, o.races) || o.races < 1 || o.races > kMaxRaces)
                return fail("--races needs a whole number from 1 to " + std::to_string(kMaxRaces));
        } else if (arg == "--player") {
            std::string error;
            // An empty `v` means the value was missing or blank, which gets a message of its own;
            // otherwise the model parser's message is passed on.
            if (!value() || !ParsePlayerModels(v, o.players, error)) return fail("--player: " + (v.empty() ? "needs a player model" : error));
        } else if (arg == "--jobs") {
            if (!value() || !ParseInt(v, o.jobs) || o.jobs < 1 || o.jobs > kMaxJobs)
                return fail("--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs));
        } else if (arg == "--seed") {
            // Whether the last seed still fits is checked after the loop, as `--races` may come
            // later. The largest seed passes with 1 race and is refused with 2.
            if (!value() || !ParseUint64(v, o.seed))
                return fail("--seed needs a whole number from 0 to 18446744073709551615");
        } else {
            return fail("unknown option: " + arg + " (see --help)");
        }
    }
    // A file on its own makes the folder meaningless. `--level N` with `--levels` is fine, since N
    // then counts within that folder.
    if (!o.levelFile.empty() && !o.levelsDir.empty()) return fail("--level FILE and --levels cannot be used together");
    // Seeds S..S+K-1 must not wrap round to the first ones.
    if (o.seed > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(o.races - 1))
        return fail("--seed plus --races goes past the largest seed");
    return parsed;
}

} // namespace mk
