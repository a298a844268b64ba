/*
 * Says messages in a chosen language and remembers what they were said from. Say attaches the
 * source and lets In do the lookup; In fills in the arguments and passes the source on, so the
 * result can be said again in another language.
 */
#include "platform/Words.h"

#include "platform/Translation.h"

namespace mk {
namespace {

// `pattern` with each %d or %s replaced by the next of `args`, said in `language`.
Words Format(std::string_view pattern, const std::vector<Words>& args, std::string_view language) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char c = pattern[i + 1];
            if (c == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
            if ((c == 'd' || c == 's') && next != args.end()) {
                // An argument may be a message itself, so it is said in the same language.
                out.append(next++->In(language));
                ++i;
                continue;
            }
        }
        // Other characters are copied as they are, as is a placeholder with no argument left.
        out.push_back(pattern[i]);
    }
    return out;
}

} // namespace

Words Words::Say(std::string_view domain, std::string_view msgid, std::initializer_list<Words> args) {
    Words message;
    message.source_ = std::make_shared<Source>(Source{std::string(domain), std::string(msgid), args});
    return message.In(Translation::Current());
}

Words Words::In(std::string_view language) const {
    if (!source_) return *this;
    Words out = Translation::LookupIn(language, source_->domain, source_->msgid);
    // Only a text with arguments is read as a pattern; otherwise its percent signs stay untouched.
    if (!source_->args.empty()) out = Format(out, source_->args, language);
    out.source_ = source_;
    return out;
}

} // namespace mk
