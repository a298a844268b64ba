#pragma once
// A whole file as text, for tests that read the game's sources, data or output.
#include <fstream>
#include <sstream>
#include <string>

namespace mk::test {

// Byte for byte; empty when the file cannot be read.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace mk::test
