/*
 * Turns the results of simulated races into readable text and into JSON. Both forms get their
 * per-level figures from Summarize, worked out afresh from the races at each call, and their
 * per-model table from WinRatesOf, so the two agree on the same input. ReportJson nests the output
 * of RaceJson for each race, while SummaryText prints totals only and leaves single races to
 * RaceText. Nothing is kept between calls and nothing is written out here; the caller gets a
 * string or a JSON value.
 */
#include "common/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace mk {

namespace {

// The attribute lets the compiler check the arguments against the format, which is why strings are
// passed with c_str().
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // A result of 512 characters or more is cut to 511 and still terminated. Error lines are
    // appended outside Format and so keep their full length.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Number 0 stands for a single file outside a set, so the label is then the bare file name.
std::string LevelLabel(int number, const std::string& file) {
    return number > 0 ? Format("%d %s", number, file.c_str()) : file;
}
std::string LevelLabel(const LevelRaces& level) { return LevelLabel(level.number, level.file); }

// Names may be picked by players; keep a text report to one line per runner.
// Game time adds up frame times in single precision; milliseconds are all a report needs.
double Ms(double seconds) { return std::round(seconds * 1000) / 1000; }
// Starting from an explicit array makes a runner without laps come out as [] instead of null. A
// lap of 12.34567 is stored as round(12345.67) / 1000 = 12.346.
nlohmann::json Ms(const std::vector<double>& seconds) {
    nlohmann::json out = nlohmann::json::array();
    for (const double s : seconds) out.push_back(Ms(s));
    return out;
}

// Works on its own copy, so the name in the result stays as it was.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

} // namespace

LevelSummary Summarize(const LevelRaces& level) {
    LevelSummary s;
    double lapTotal = 0;
    for (const RaceResult& race : level.races) {
        ++s.races;
        // Each race adds to exactly one of these five counts, so together they equal the number of
        // races. A new outcome needs a case here, or it would show up in races alone.
        switch (race.outcome) {
            case RaceOutcome::PlayerWon: ++s.playerWins; break;
            case RaceOutcome::BotWon: ++s.botWins; break;
            case RaceOutcome::PlayerKnockedOut: ++s.playerKnockedOut; break;
            case RaceOutcome::Stuck: ++s.stuck; break;
            case RaceOutcome::Timeout: ++s.timeouts; break;
        }
        s.gameSeconds += race.gameSeconds;
        s.wallSeconds += race.wallSeconds;
        s.knockOuts += race.knockOuts;
        s.knockOutsForeseen += race.knockOutsForeseen;
        // A decided race must announce one outcome; none at all counts here just as two do. Stuck
        // and timed-out races are left out because they already fail the level by their own
        // counts.
        if (race.Ended() && race.announcedOutcomes != 1) ++s.doubleOutcomes;
        for (const RunnerResult& runner : race.runners) {
            for (const double lap : runner.lapTimes) {
                // The lap count still excludes this lap, so 0 means it is the first one and sets
                // both bounds. Without that, lapMin would stay at its initial 0. Laps of 31, 29
                // and 35 give a minimum of 31, 29, 29 and a maximum of 31, 31, 35. The increment
                // has to come last.
                s.lapMin = s.laps == 0 ? lap : std::min(s.lapMin, lap);
                s.lapMax = s.laps == 0 ? lap : std::max(s.lapMax, lap);
                lapTotal += lap;
                ++s.laps;
            }
        }
    }
    // Without laps the mean stays 0, which avoids dividing zero by zero.
    if (s.laps > 0) s.lapMean = lapTotal / s.laps;
    // This mean takes in stuck and timed-out races as well, so they can stretch it.
    if (s.races > 0) s.raceMean = s.gameSeconds / s.races;
    return s;
}

std::string RaceText(const LevelRaces& level, const RaceResult& race) {
    std::string out = Format("%s seed %llu, %s: %s", LevelLabel(level).c_str(),
                             static_cast<unsigned long long>(race.seed), race.player.c_str(),
                             OutcomeName(race.outcome));
    if (!race.winner.empty()) out += " (" + OneLine(race.winner) + ")";
    out += Format(" after %.1f s of racing, %.3f s wall\n", race.gameSeconds, race.wallSeconds);
    for (const RunnerResult& runner : race.runners) {
        // The star marks the player's runner. Names are padded to 12 characters; a longer one
        // shifts the rest of its line.
        out += Format("  %s %-12s laps", runner.player ? "*" : " ", OneLine(runner.name).c_str());
        for (const double lap : runner.lapTimes) out += Format(" %.1f", lap);
        if (runner.finished) out += "  finished";
        if (runner.knockedOutAt) out += Format("  knocked out at %.1f s", *runner.knockedOutAt);
        if (runner.stuckAt)
            out += Format("  STUCK at %.1f s near (%.1f, %.1f)", *runner.stuckAt, runner.position.x,
                          runner.position.y);
        // Laps to go are shown only for a runner still racing when time ran out; one that finished
        // or was knocked out has its own note above.
        if (race.outcome == RaceOutcome::Timeout && !runner.finished && !runner.knockedOutAt)
            out += Format("  %d laps to go, at (%.1f, %.1f)", runner.lapsLeft, runner.position.x,
                          runner.position.y);
        out += "\n";
    }
    for (const std::string& error : race.errors) out += "  error: " + OneLine(error) + "\n";
    return out;
}

// Works in two passes, because a new row gets one slot per model and the full list of models must
// be known by then. If model A raced levels 1 and 2 and model B only level 1, the rows are {A, B}
// and {A, -1}.
WinRates WinRatesOf(const std::vector<LevelRaces>& levels) {
    WinRates out;
    for (const LevelRaces& level : levels)
        if (std::find(out.models.begin(), out.models.end(), level.player) == out.models.end())
            out.models.push_back(level.player);
    for (const LevelRaces& level : levels) {
        // Number and file are compared together, since single files all carry number 0 and differ
        // only by name.
        auto row = std::find_if(out.levels.begin(), out.levels.end(), [&](const WinRates::Level& l) {
            return l.number == level.number && l.file == level.file;
        });
        if (row == out.levels.end()) {
            // A real rate lies between 0 and 1, so -1 cannot be confused with a model that lost
            // every race.
            out.levels.push_back({level.number, level.file, level.title, std::vector<double>(out.models.size(), -1)});
            // The push may move the rows in memory, so the iterator is taken anew.
            row = out.levels.end() - 1;
        }
        // The first pass entered every player name, so the search succeeds and the index fits the
        // row.
        const auto model = std::find(out.models.begin(), out.models.end(), level.player) - out.models.begin();
        // If a level and model occur twice in the input, the later entry replaces the earlier
        // rate.
        row->rates[static_cast<std::size_t>(model)] = Summarize(level).PlayerWinRate();
    }
    return out;
}

std::string SummaryText(const std::vector<LevelRaces>& levels, const RunTiming& timing) {
    // The widths match the row format below: the lap column of 18 is 6 for the mean plus 12 for
    // the bracketed range, and the columns ending in a percent sign or an x count that character
    // too. Change both formats together.
    std::string out = Format("%-28s %-8s %5s %6s %5s %5s %5s %5s %18s %7s %9s\n", "level", "player", "races",
                             "won", "bots", "k.o.", "stuck", "t/o", "lap s (min-max)", "race s", "sim speed");
    // Sums only the fields that the closing lines and their ratios read; the others stay 0. Ratios
    // come from summed counts, so levels weigh by their races: 1 win of 1 and 0 of 3 give 25%, not
    // 50%.
    LevelSummary all;
    for (const LevelRaces& level : levels) {
        const LevelSummary s = Summarize(level);
        out += Format("%-28s %-8s %5d %5.0f%% %5d %5d %5d %5d %6.1f (%4.1f-%4.1f) %7.1f %8.0fx\n",
                      LevelLabel(level).c_str(), level.player.c_str(), s.races, 100 * s.PlayerWinRate(), s.botWins,
                      s.playerKnockedOut, s.stuck, s.timeouts, s.lapMean, s.lapMin, s.lapMax, s.raceMean,
                      s.Speed());
        all.races += s.races;
        all.playerWins += s.playerWins;
        all.stuck += s.stuck;
        all.timeouts += s.timeouts;
        all.gameSeconds += s.gameSeconds;
        all.wallSeconds += s.wallSeconds;
        all.knockOuts += s.knockOuts;
        all.knockOutsForeseen += s.knockOutsForeseen;
        all.doubleOutcomes += s.doubleOutcomes;
    }
    const WinRates rates = WinRatesOf(levels);
    // With a single model this table would only repeat the "won" column above.
    if (rates.models.size() > 1) {
        out += Format("\nthe player's win rate by model\n%-28s", "level");
        for (const std::string& model : rates.models) out += Format(" %8s", model.c_str());
        out += "\n";
        for (const WinRates::Level& level : rates.levels) {
            out += Format("%-28s", LevelLabel(level.number, level.file).c_str());
            for (const double rate : level.rates)
                out += rate < 0 ? Format(" %8s", "-") : Format(" %7.0f%%", 100 * rate);
            out += "\n";
        }
    }
    out += Format("%d races, player won %.0f%%, %d stuck, %d past the time limit; %.0f s simulated in %.2f s "
                  "of racing (%.0fx)\n",
                  all.races, 100 * all.PlayerWinRate(), all.stuck, all.timeouts, all.gameSeconds, all.wallSeconds,
                  all.Speed());
    // With no knock-outs BadgeAccuracy gives 1, so the line then reads 0 of 0 (100%).
    out += Format("NEXT OUT badge on the runner knocked out: %d of %d knock-outs (%.0f%%); races with other than "
                  "one outcome: %d\n",
                  all.knockOutsForeseen, all.knockOuts, 100 * all.BadgeAccuracy(), all.doubleOutcomes);
    // A default RunTiming has a wall time of 0, so a caller that passes none gets no such line.
    // Busy counts no more workers than races: 8 jobs, 3 races, 2 s of wall time and 5.4 s of
    // racing give 5.4 / (3 * 2) = 90%.
    if (timing.wallSeconds > 0)
        out += Format("%d job%s: %d race%s in %.2f s, the workers racing %.0f%% of it\n", timing.jobs,
                      timing.jobs == 1 ? "" : "s", timing.races, timing.races == 1 ? "" : "s", timing.wallSeconds,
                      100 * timing.Busy());
    return out;
}

nlohmann::json RaceJson(const RaceResult& race) {
    nlohmann::json runners = nlohmann::json::array();
    for (const RunnerResult& r : race.runners) {
        // Positions are rounded to hundredths, after widening to double; rounded as floats they
        // would print with a tail of stray digits.
        nlohmann::json j = {{"name", r.name},
                            {"player", r.player},
                            {"lapTimes", Ms(r.lapTimes)},
                            {"finished", r.finished},
                            {"lapsLeft", r.lapsLeft},
                            {"x", std::round(static_cast<double>(r.position.x) * 100) / 100},
                            {"y", std::round(static_cast<double>(r.position.y) * 100) / 100}};
        // The key is present for every runner, with null for one that was never knocked out, so
        // readers need not test for it.
        j["knockedOutAt"] = r.knockedOutAt ? nlohmann::json(Ms(*r.knockedOutAt)) : nlohmann::json(nullptr);
        j["stuckAt"] = r.stuckAt ? nlohmann::json(Ms(*r.stuckAt)) : nlohmann::json(nullptr);
        runners.push_back(std::move(j));
    }
    return {{"seed", race.seed},
            {"player", race.player},
            {"outcome", OutcomeName(race.outcome)},
            {"winner", race.winner.empty() ? nlohmann::json(nullptr) : nlohmann::json(race.winner)},
            {"gameSeconds", Ms(race.gameSeconds)},
            {"wallSeconds", race.wallSeconds},
            {"runners", std::move(runners)},
            {"errors", race.errors},
            {"announcedOutcomes", race.announcedOutcomes},
            {"knockOuts", race.knockOuts},
            {"knockOutsForeseen", race.knockOutsForeseen}};
}

nlohmann::json ReportJson(const std::vector<LevelRaces>& levels, const RunTiming& timing) {
    nlohmann::json out = nlohmann::json::array();
    // Cleared by a level with a stuck, timed-out or doubly decided race, and not set again
    // afterwards. A player who loses does not clear it, and an empty list of levels leaves it
    // true.
    bool ok = true;
    for (const LevelRaces& level : levels) {
        nlohmann::json races = nlohmann::json::array();
        for (const RaceResult& race : level.races) races.push_back(RaceJson(race));
        const LevelSummary s = Summarize(level);
        ok = ok && !s.Failed();
        out.push_back({{"number", level.number},
                       {"file", level.file},
                       {"title", level.title},
                       {"player", level.player},
                       {"races", std::move(races)},
                       {"summary",
                        {{"races", s.races},
                         {"playerWins", s.playerWins},
                         {"botWins", s.botWins},
                         {"playerKnockedOut", s.playerKnockedOut},
                         {"stuck", s.stuck},
                         {"timeouts", s.timeouts},
                         {"playerWinRate", s.PlayerWinRate()},
                         {"laps", s.laps},
                         {"lapMean", Ms(s.lapMean)},
                         {"lapMin", Ms(s.lapMin)},
                         {"lapMax", Ms(s.lapMax)},
                         {"raceMean", Ms(s.raceMean)},
                         {"gameSeconds", Ms(s.gameSeconds)},
                         {"wallSeconds", s.wallSeconds},
                         {"speed", s.Speed()},
                         {"knockOuts", s.knockOuts},
                         {"knockOutsForeseen", s.knockOutsForeseen},
                         {"badgeAccuracy", s.BadgeAccuracy()},
                         {"doubleOutcomes", s.doubleOutcomes}}}});
    }
    const WinRates rates = WinRatesOf(levels);
    nlohmann::json rateLevels = nlohmann::json::array();
    for (const WinRates::Level& level : rates.levels) {
        // A model that did not race the level gets no key here, where the text table prints a
        // dash.
        nlohmann::json byModel = nlohmann::json::object();
        for (std::size_t m = 0; m < rates.models.size(); ++m)
            if (level.rates[m] >= 0) byModel[rates.models[m]] = level.rates[m];
        rateLevels.push_back(
            {{"number", level.number}, {"file", level.file}, {"title", level.title}, {"rates", std::move(byModel)}});
    }
    return {{"levels", std::move(out)},
            {"winRates", {{"models", rates.models}, {"levels", std::move(rateLevels)}}},
            {"run",
             {{"jobs", timing.jobs},
              {"races", timing.races},
              {"wallSeconds", timing.wallSeconds},
              {"raceWallSeconds", timing.raceWallSeconds},
              {"busy", timing.Busy()}}},
            {"ok", ok}};
}

} // namespace mk
