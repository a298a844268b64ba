#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace mk::Calendar {

// The variable that sets today's date for a run (tests, a daily race tried again): YYYY-MM-DD.
inline constexpr const char* kTodayVariable = "MANEKEN_TODAY";

// Days since 1970-01-01 of a date written YYYY-MM-DD; none for anything else (2027-02-30 too).
std::optional<int> ParseDate(std::string_view text);
// The date of a day as YYYY-MM-DD.
std::string DateText(int day);
// Today in UTC, or the date MANEKEN_TODAY names. A variable that names no date is said in the
// log once and the clock's date is used.
int Today();

} // namespace mk::Calendar
