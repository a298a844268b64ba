/*
 * Builds fault lines that start with the file name, keeps the first kMaxLines of them and counts
 * the rest, and formats numbers for such lines.
 */
#include "level/LevelFaults.h"

#include <cmath>

#include "platform/compat/FloatChars.h"

namespace mk {

void LevelFaults::Map(std::string_view fault) {
    Add(file_ + ": " + std::string(fault));
}

void LevelFaults::Object(int id, std::string_view fault) {
    Add(file_ + ": object " + std::to_string(id) + ": " + std::string(fault));
}

void LevelFaults::Add(std::string line) {
    if (lines_.size() < kMaxLines)
        lines_.push_back(std::move(line));
    else
        ++dropped_;
}

// Leaves the collector empty. After 130 faults it returns 101 lines, the last one counting 30
// more.
std::vector<std::string> LevelFaults::Take() {
    std::vector<std::string> out = std::move(lines_);
    if (dropped_ > 0) out.push_back(file_ + ": " + std::to_string(dropped_) + " more faults not shown");
    lines_.clear();
    dropped_ = 0;
    return out;
}

std::string NumberLabel(double value) {
    char buf[64];
    // Plain digits in the range a level uses; exponents only for extremes.
    const double magnitude = std::abs(value);
    // Zero is tested by itself because it lies below the 1e-4 limit.
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
    const auto res = plain ? FloatToChars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                           : FloatToChars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace mk
