/*
 * Gathers the texts of a level that a player reads and wraps level text for translation, with the
 * file name standing in for a missing title.
 */
#include "level/LevelTexts.h"

#include <cctype>
#include <filesystem>

namespace mk {

Words LevelText(std::string_view english) {
    // An empty text becomes an empty Words without going to the catalog.
    return english.empty() ? Words() : Words::Say(kLevelTextDomain, english);
}

std::string ShownTitle(const LevelData& level) {
    if (!level.settings.title.empty()) return level.settings.title;
    const std::string stem = std::filesystem::path(level.source).stem().string();
    std::size_t start = 0;
    // Skips a leading order number and its separators. The unsigned char cast is needed because
    // isdigit is undefined for negative char values.
    while (start < stem.size() && (std::isdigit(static_cast<unsigned char>(stem[start])) || stem[start] == '-' || stem[start] == '_'))
        ++start;
    std::string title;
    bool wordStart = true;
    for (std::size_t i = start; i < stem.size(); ++i) {
        const char c = stem[i];
        if (c == '-' || c == '_') {
            title += ' ';
            wordStart = true;
            continue;
        }
        // Only the first letter of a word is raised; the rest stays as the file name has it. A
        // stem of digits and separators alone gives an empty title.
        title += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return title;
}

std::vector<std::string> ShownTexts(const LevelData& level) {
    std::vector<std::string> out{ShownTitle(level)};
    for (const LevelElement& e : level.elements)
        if (e.kind == ElementKind::Training && !e.text.empty()) out.push_back(e.text);
    return out;
}

} // namespace mk
