/*
 * Converts between YYYY-MM-DD text and a day number counted from 1970-01-01, so 1970-01-02 is 1.
 * Today takes its date from an environment variable when that parses, and otherwise from the
 * system clock.
 */
#include "core/Calendar.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

namespace mk::Calendar {

namespace {

// Guards Number, which does no checks itself; signs, spaces and empty text are refused here.
bool Digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

int Number(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

} // namespace

std::optional<int> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!Digits(y) || !Digits(m) || !Digits(d)) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{Number(y)},
                                           std::chrono::month{static_cast<unsigned>(Number(m))},
                                           std::chrono::day{static_cast<unsigned>(Number(d))}};
    // The digits alone do not make a date: 2023-02-29 gets this far and is refused here.
    if (!date.ok()) return std::nullopt;
    return static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count());
}

std::string DateText(int day) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

int Today() {
    // A variable set to empty text counts as unset and logs nothing.
    if (const char* set = std::getenv(kTodayVariable); set && *set) {
        if (std::optional<int> day = ParseDate(set)) return *day;
        // Once a run, whichever thread's race asks first.
        static std::atomic<bool> said{false};
        // The exchange hands false to exactly one caller, so threads racing here log a single
        // line.
        if (!said.exchange(true)) {
            Log::Error(std::string(kTodayVariable) + "=" + set + " is not a date (YYYY-MM-DD); the clock's date is used");
        }
    }
    // Whole days of the system clock, which counts in UTC, so the day changes at UTC midnight and
    // not at local midnight.
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(now.time_since_epoch().count());
}

} // namespace mk::Calendar
