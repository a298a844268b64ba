#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mk {

// One gettext catalog (.po file) as translators' tools write it: entries of msgctxt, msgid and
// msgstr with their continuation lines and C escapes; comments and fuzzy entries are skipped,
// and untranslated ones (an empty msgstr) count as missing. The header's "Language:" names it.
class PoCatalog {
public:
    // False with "<file>:<line>: <what>" in `error`; what was read before stays usable.
    bool Parse(std::string_view text, const std::string& fileName, std::string* error = nullptr);
    bool Load(const std::string& path, std::string* error = nullptr);

    // The translation, or null when there is none.
    const std::string* Find(std::string_view msgid, std::string_view context = {}) const;
    const std::string& Language() const { return language_; }
    // Every entry, translated or not, as (context, msgid).
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
    std::string language_;
    std::map<std::string, std::string, std::less<>> messages_;  // context \x04 msgid -> msgstr
    std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace mk
