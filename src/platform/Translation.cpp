/*
 * Holds gettext catalogs in one table for the whole process, keyed by language code and then
 * domain, while each thread keeps its own choice of language. LoadFolder fills the table, Use
 * settles on a language (through SystemLanguage and Match when given no code), and Lookup reads
 * from that language's catalog. Retranslate belongs after Use, since it takes the earlier language
 * as an argument and the new one from the thread. The table has no lock, so filling or clearing it
 * must not overlap with lookups.
 */
#include "platform/Translation.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <memory>

#include "platform/DataDir.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PoCatalog.h"
#include "platform/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace mk {
namespace {

// Loaded before any race runs and only read after, so every thread shares them.
struct State {
    // By code, then by domain ("" is the game's own messages).
    std::map<std::string, std::map<std::string, PoCatalog, std::less<>>, std::less<>> catalogs;
    // English is listed before anything is loaded and needs no catalog, because its texts are the
    // msgids themselves.
    std::vector<Translation::Language> languages{{"en", "English"}};
};

State& S() {
    static State state;
    return state;
}

// Each thread's world chooses its language from its own settings.
std::string& Spoken() {
    // A new thread starts in English until Use is called on it; a choice made on another thread
    // does not carry over.
    thread_local std::string current = "en";
    return current;
}

// Null means either that the language is not loaded or that it lacks this domain. The pointer
// leads into a map node, so adding other catalogs leaves it valid, but Forget ends it.
const PoCatalog* CatalogOf(std::string_view code, std::string_view domain = {}) {
    auto language = S().catalogs.find(code);
    if (language == S().catalogs.end()) return nullptr;
    auto it = language->second.find(domain);
    return it == language->second.end() ? nullptr : &it->second;
}

// readdir promises no order, hence the sorts: they fix the order of the language list and so which
// regional variant Match finds first. An unreadable folder gives an empty list, the same as one
// without catalogs.
std::vector<std::string> PoFiles(const std::string& folder, std::vector<std::string>* subfolders = nullptr) {
    std::vector<std::string> files;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return files;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".po") == 0) files.push_back(name);
        else if (subfolders && name[0] != '.' && IsDirectory(folder + "/" + name)) subfolders->push_back(name);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    if (subfolders) std::sort(subfolders->begin(), subfolders->end());
    return files;
}

} // namespace

void Translation::LoadFolder(const std::string& folder) {
    State& s = S();
    // Opened only to tell an unreadable folder from an empty one, which PoFiles cannot do for its
    // caller.
    if (DIR* dir = opendir(folder.c_str())) {
        closedir(dir);
    } else {
        Log::Error("no translations: cannot read the folder " + folder + "; the game speaks English");
        return;
    }
    std::vector<std::string> domains;
    for (const std::string& file : PoFiles(folder, &domains)) {
        PoCatalog catalog;
        std::string error;
        if (!catalog.Load(folder + "/" + file, &error)) {
            Log::Error("translation left out: " + error);
            continue;
        }
        const std::string code = file.substr(0, file.size() - 3);
        const std::string* name = catalog.Find("English", "language name");
        // Loading a code a second time replaces its entry instead of listing the language twice.
        s.languages.erase(std::remove_if(s.languages.begin(), s.languages.end(),
                                         [&](const Language& l) { return l.code == code; }),
                          s.languages.end());
        s.languages.push_back({code, name ? *name : code});
        s.catalogs[code][""] = std::move(catalog);
    }
    // A domain's catalog of a language the game does not speak would never be used.
    for (const std::string& domain : domains) {
        const std::string sub = folder + "/" + domain;
        for (const std::string& file : PoFiles(sub)) {
            const std::string code = file.substr(0, file.size() - 3);
            if (!CatalogOf(code)) continue;
            PoCatalog catalog;
            std::string error;
            if (!catalog.Load(sub + "/" + file, &error)) {
                Log::Error("translation left out: " + error);
                continue;
            }
            s.catalogs[code][domain] = std::move(catalog);
        }
    }
}

const std::vector<Translation::Language>& Translation::Languages() { return S().languages; }

std::string Translation::Match(std::string_view locale) {
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en";
    for (const Language& l : S().languages)
        if (l.code == name) return l.code;
    // Without an exact match only the part before the underscore counts, on both sides. With pt_BR
    // as the sole Portuguese catalog, "pt_PT.UTF-8" is first cut to "pt_PT", matches no code, and
    // then finds pt_BR through "pt".
    const std::string_view language = name.substr(0, name.find('_'));
    for (const Language& l : S().languages)
        if (std::string_view(l.code).substr(0, l.code.find('_')) == language) return l.code;
    return "en";
}

std::string Translation::SystemLanguage() {
    // LANGUAGE is a list of preferences, used only when the locale is not C (as gettext does).
    const auto env = [](const char* name) -> std::string_view {
        const char* v = std::getenv(name);
        return v ? std::string_view(v) : std::string_view();
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!env(name).empty()) {
            locale = env(name);
            break;
        }
    const std::string fromLocale = Match(locale);
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return fromLocale;
    std::string_view list = env("LANGUAGE");
    while (!list.empty()) {
        const std::string_view first = list.substr(0, list.find(':'));
        const std::string code = Match(first);
        // Match answers "en" for English and also for a language it does not have, so that answer
        // counts only when the entry itself begins with "en". With only de loaded, "fr:de" passes
        // over fr and returns de, while "en:de" stops at English.
        if (code != "en" || first.rfind("en", 0) == 0) return code;
        list = first.size() < list.size() ? list.substr(first.size() + 1) : std::string_view();
    }
    return fromLocale;
}

void Translation::Use(std::string_view code) {
    std::string chosen = code.empty() ? SystemLanguage() : std::string(code);
    if (chosen != "en" && !CatalogOf(chosen)) chosen = "en";
    Spoken() = chosen;
}

const std::string& Translation::Current() { return Spoken(); }

std::string Translation::Lookup(std::string_view msgid, std::string_view context) {
    return LookupIn(Spoken(), {}, msgid, context);
}

// A message missing from the domain's catalog falls straight back to the msgid; the game's own
// domain is not tried in its place.
std::string Translation::LookupIn(std::string_view language, std::string_view domain, std::string_view msgid,
                                  std::string_view context) {
    if (const PoCatalog* c = CatalogOf(language, domain))
        if (const std::string* found = c->Find(msgid, context)) return *found;
    return std::string(msgid);
}

void Translation::Retranslate(World& world, std::string_view from) {
    const std::string to = Spoken();
    if (from == to) return;
    const auto again = [&](Words& words) {
        if (words.IsMessage() && words == words.In(from)) words = words.In(to);
    };
    for (GameObject* root : world.RootObjects()) {
        root->VisitTree([&](GameObject& o) {
            if (auto* t = o.GetComponent<Text>()) again(t->text);
            if (auto* f = o.GetComponent<InputField>()) again(f->placeholder);
            return true;
        });
    }
}

// Only the calling thread's language is reset. Another thread keeps its code, finds no catalog for
// it and so gets the msgids.
void Translation::Forget() {
    S() = State{};
    Spoken() = "en";
}

Words Tr(std::string_view msgid) { return Words::Say({}, msgid); }

Words Tr(std::string_view msgid, std::initializer_list<Words> args) { return Words::Say({}, msgid, args); }

} // namespace mk
