/*
 * Turns script text into a list of commands, at most one per line, and checks their arguments
 * before anything is run. A line loses its comment and outer blanks, is split into verb, first
 * argument and remainder, and is then matched against the known verbs. The first bad line ends the
 * parsing and empties the list, so a caller never gets half a script.
 */
#include "common/Script.h"

#include <sstream>

#include "common/Options.h"
#include "platform/MessageText.h"

namespace mk {
namespace {

// The carriage return is in the set so that files with CRLF line ends parse like others. Text of
// nothing but blanks gives an empty string.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the first word; `rest` keeps the remainder (for `type NAME TEXT`).
std::string FirstWord(const std::string& s, std::string& rest) {
    // Expects s without leading blanks, otherwise the first word would come out empty. ParseScript
    // keeps to this by trimming the line, and the remainder is trimmed here.
    const auto space = s.find_first_of(" \t");
    if (space == std::string::npos) {
        rest.clear();
        return s;
    }
    rest = Trim(s.substr(space + 1));
    return s.substr(0, space);
}

} // namespace

ParsedScript ParseScript(const std::string& text, const std::string& fileName) {
    ParsedScript parsed;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        parsed.error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        parsed.commands.clear();
        return parsed;
    };
    using K = ScriptCommand::Kind;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        // The cut is made wherever the # stands, so the text of a type command cannot contain one.
        if (const auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        std::string rest;
        const std::string verb = FirstWord(line, rest);
        ScriptCommand c;
        c.line = lineNo;
        std::string arg2;
        // For "type Box  Ann Lee" the verb is "type", arg is "Box" and arg2 is "Ann Lee". Verbs
        // with a single argument treat a non-empty arg2 as one word too many.
        const std::string arg = FirstWord(rest, arg2);
        if (verb == "wait") {
            c.kind = K::Wait;
            if (!arg2.empty() || !ParseSeconds(arg, c.seconds)) return fail("wait needs a number of seconds (0 to 86400)");
        } else if (verb == "frames") {
            c.kind = K::Frames;
            // At 1/60 s a frame, the upper limit comes to about 46 hours of game time.
            if (!arg2.empty() || !ParseInt(arg, c.count) || c.count < 0 || c.count > 10'000'000)
                return fail("frames needs a whole number of frames");
        } else if (verb == "tap" || verb == "quit") {
            c.kind = verb == "tap" ? K::Tap : K::Quit;
            if (!rest.empty()) return fail(verb + " takes no argument");
        } else if (verb == "click") {
            c.kind = K::Click;
            if (arg.empty() || !arg2.empty()) return fail("click needs one widget name");
            c.name = arg;
        } else if (verb == "type") {
            c.kind = K::Type;
            if (arg.empty()) return fail("type needs a widget name and a text");
            c.name = arg;
            // May be empty: "type Box" alone sets the field to an empty text.
            c.text = arg2;
        } else if (verb == "ads") {
            c.kind = K::Ads;
            if (!arg2.empty() || (arg != "fill" && arg != "nofill" && arg != "offline"))
                return fail("ads needs fill, nofill or offline");
            c.name = arg;
        } else if (verb == "ad") {
            c.kind = K::Ad;
            if (!arg2.empty() || (arg != "watch" && arg != "close")) return fail("ad needs watch or close");
            c.name = arg;
        } else if (verb == "dump") {
            c.kind = K::Dump;
            if (!arg2.empty() || (arg != "prefs" && arg != "ui" && arg != "runners" && arg != "scene"))
                return fail("dump needs prefs, ui, runners or scene");
            c.name = arg;
        } else if (verb == "screenshot") {
            c.kind = K::Screenshot;
            // The length test must come before substr, since size() - 4 would wrap round on a
            // shorter name. It also demands a character before the ending: "a.png" passes, ".png"
            // does not.
            if (arg.empty() || !arg2.empty() || arg.size() < 5 || arg.substr(arg.size() - 4) != ".png")
                return fail("screenshot needs one FILE.png");
            c.name = arg;
        } else {
            return fail("unknown command: " + Quoted(verb));
        }
        parsed.commands.push_back(std::move(c));
    }
    return parsed;
}

} // namespace mk
