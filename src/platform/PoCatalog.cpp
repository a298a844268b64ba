/*
 * Reads gettext .po text line by line into a map from context and id to translation, plus a list
 * of the entries met. Parse gathers the strings of one entry in local buffers, with `field`
 * telling which buffer a continuation line extends, and stores the entry once the next one begins
 * or the text ends. Load reads a file and hands it to Parse, and Find builds the same joined key
 * that Parse stored. Parsing adds to what the catalog already holds, since nothing is cleared
 * first.
 */
#include "platform/PoCatalog.h"

#include <fstream>
#include <sstream>

namespace mk {
namespace {

// The separator keeps context "a" with id "bc" apart from context "ab" with id "c". It is there
// for an empty context too, so storing and finding must both go through this function.
std::string Key(std::string_view context, std::string_view msgid) {
    std::string key(context);
    key.push_back('\x04');  // gettext's own separator of context and id
    key.append(msgid);
    return key;
}

// The C string literal at the start of `s` (after spaces), unescaped; false when there is none.
bool Quoted(std::string_view s, std::string& out) {
    const auto start = s.find_first_not_of(" \t");
    if (start == std::string_view::npos || s[start] != '"') return false;
    for (std::size_t i = start + 1; i < s.size(); ++i) {
        const char c = s[i];
        // Only blanks or a carriage return may follow the closing quote; other text makes the
        // string invalid.
        if (c == '"') return s.find_first_not_of(" \t\r", i + 1) == std::string_view::npos;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i >= s.size()) return false;
        switch (s[i]) {
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            // An escape other than the five above makes the whole string invalid, and Parse stops
            // with an error.
            default: return false;
        }
    }
    return false;
}

} // namespace

bool PoCatalog::Parse(std::string_view text, const std::string& fileName, std::string* error) {
    enum class Field { None, Context, Id, Plural, Str };
    std::string context, msgid, msgstr;
    bool fuzzy = false, haveId = false;
    Field field = Field::None;
    int lineNo = 0;
    auto flush = [&] {
        if (haveId) {
            if (msgid.empty()) {
                // The header: "Language: xx" among its lines.
                std::istringstream header(msgstr);
                for (std::string line; std::getline(header, line);)
                    if (line.rfind("Language:", 0) == 0) {
                        // 9 is the length of "Language:", so "Language: de" gives "de", and a line
                        // with no value gives an empty name.
                        const auto b = line.find_first_not_of(' ', 9);
                        language_ = b == std::string::npos ? std::string() : line.substr(b);
                    }
            } else {
                entries_.emplace_back(context, msgid);
                // When an entry appears twice the later translation replaces the earlier one,
                // while entries_ lists both.
                if (!fuzzy && !msgstr.empty()) messages_[Key(context, msgid)] = msgstr;
            }
        }
        context.clear();
        msgid.clear();
        msgstr.clear();
        fuzzy = haveId = false;
        field = Field::None;
    };
    auto fail = [&](const std::string& what) {
        if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    std::size_t at = 0;
    // At the end of the text one more empty line may be read, which is skipped; `at` then becomes
    // size + 1 and ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        if (line[0] == '#') {
            // A comment after a msgstr belongs to the next entry. Flushing first stores the
            // finished entry before a fuzzy mark can be set.
            if (field == Field::Str) flush();
            if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string_view::npos) fuzzy = true;
            continue;
        }
        std::string value;
        std::string* into = nullptr;
        if (line[0] == '"') {
            if (field == Field::None) return fail("a string outside an entry");
            if (!Quoted(line, value)) return fail("a broken string");
            // Continuation lines of a plural text have no buffer: they are checked for valid
            // quoting and then dropped.
            into = field == Field::Context ? &context : field == Field::Id ? &msgid : field == Field::Str ? &msgstr : nullptr;
            if (into) into->append(value);
            continue;
        }
        const auto space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space);
        // An msgid closes the previous entry only after a msgstr. Right after an msgctxt it
        // belongs to the entry being read, and a flush there would wipe its context.
        if (keyword == "msgctxt" || (keyword == "msgid" && field == Field::Str)) flush();
        if (keyword == "msgctxt") {
            field = Field::Context;
            into = &context;
        } else if (keyword == "msgid") {
            if (haveId) return fail("msgid without a msgstr before it");
            field = Field::Id;
            haveId = true;
            into = &msgid;
        } else if (keyword == "msgid_plural") {
            field = Field::Plural;
        } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
            if (!haveId) return fail("msgstr without a msgid");
            field = Field::Str;
            into = &msgstr;
        } else if (keyword.rfind("msgstr[", 0) == 0) {
            field = Field::Plural;  // other plural forms: the game has no counted texts
        } else {
            return fail("unknown keyword " + std::string(keyword));
        }
        if (!Quoted(rest, value)) return fail("a broken string");
        if (into) into->append(value);
    }
    // The last entry has no following line to trigger its flush.
    flush();
    return true;
}

bool PoCatalog::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

const std::string* PoCatalog::Find(std::string_view msgid, std::string_view context) const {
    // The returned pointer leads into messages_, so it must not outlive the catalog.
    auto it = messages_.find(Key(context, msgid));
    return it == messages_.end() ? nullptr : &it->second;
}

} // namespace mk
