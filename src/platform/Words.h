#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

// A text a player reads, with what it was said from: an English message of a domain and its
// arguments, or data (a name, a number) that reads the same in every language. Plain strings
// turn into data, so a label that shows a name is never mistaken for a message that reads alike.
class Words : public std::string {
public:
    Words() = default;
    Words(const char* data) : std::string(data) {}
    Words(std::string data) : std::string(std::move(data)) {}
    Words(std::string_view data) : std::string(data) {}

    // The message of `domain` (the game's own when empty) in the current language.
    static Words Say(std::string_view domain, std::string_view msgid, std::initializer_list<Words> args = {});
    bool IsMessage() const { return source_ != nullptr; }
    // The same words in `language`; data stays as it is.
    Words In(std::string_view language) const;

private:
    struct Source {
        std::string domain, msgid;
        std::vector<Words> args;
    };
    std::shared_ptr<const Source> source_;
};

} // namespace mk
