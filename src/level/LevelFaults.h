#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageText.h"  // Quoted, for the fault lines

namespace mk {

// Collects the lines that refuse a level file. A fuzzed file can break thousands of rules;
// past a cap the rest are only counted, so the report stays readable.
class LevelFaults {
public:
    static constexpr std::size_t kMaxLines = 100;

    explicit LevelFaults(std::string file) : file_(std::move(file)) {}

    void Map(std::string_view fault);
    void Object(int id, std::string_view fault);

    std::size_t Count() const { return lines_.size() + dropped_; }
    // The lines, closed by a count of those left out.
    std::vector<std::string> Take();

private:
    void Add(std::string line);

    std::string file_;
    std::vector<std::string> lines_;
    std::size_t dropped_ = 0;
};

// Shortest text that reads back the same double ("32", "0.5", "1000000", "1e+20").
std::string NumberLabel(double value);

} // namespace mk
