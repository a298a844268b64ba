#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Words.h"

namespace mk {

class World;

// The languages the game speaks and the one it speaks now. English is the language of the code;
// every other language is a gettext catalog, `<code>.po` in one folder (pt_BR.po, de.po…), and
// each subfolder holds the catalogs of one more domain by the same names (levels/de.po).
// Texts a player reads go through Tr; log lines, analytics names and stored keys never do.
class Translation {
public:
    struct Language {
        std::string code;  // "en", "ru", "pt_BR"
        std::string name;  // in the language itself: the catalog's "English" in context "language name"
    };

    // Reads every .po file of `folder`; a broken one is left out with an error line. Catalogs
    // are loaded before other threads speak; the language in use is each thread's own.
    static void LoadFolder(const std::string& folder);
    // English first, then the catalogs by code.
    static const std::vector<Language>& Languages();
    // The language for a locale name such as "pt_BR.UTF-8", "de_AT@euro" or "C": the catalog of
    // that code, else the first of its language, else English.
    static std::string Match(std::string_view locale);
    // The system's language, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG in gettext's order.
    static std::string SystemLanguage();
    // Speaks `code` from now on (an unknown one: English); empty follows the system.
    static void Use(std::string_view code);
    static const std::string& Current();
    // Says again in the current language every text of `world` (shown or not) that still shows
    // the message it was said from in `from`; data and texts changed since stay as they are.
    static void Retranslate(World& world, std::string_view from);

    static std::string Lookup(std::string_view msgid, std::string_view context = {});
    static std::string LookupIn(std::string_view language, std::string_view domain, std::string_view msgid,
                                std::string_view context = {});
    // Back to English alone, every catalog dropped (tests that load their own); no other thread
    // may speak meanwhile.
    static void Forget();
};

// Marks an English message that is translated where it is shown (names in a table).
constexpr const char* N_(const char* msgid) { return msgid; }

// The current language's text for an English message of the game.
Words Tr(std::string_view msgid);
// The same with each %d or %s replaced by the next of `args`.
Words Tr(std::string_view msgid, std::initializer_list<Words> args);

} // namespace mk
