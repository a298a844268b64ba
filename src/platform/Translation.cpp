#include "platform/Translation.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <memory>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PoCatalog.h"
#include "platform/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace mk {
namespace {

struct State {
    std::map<std::string, PoCatalog, std::less<>> catalogs;  // by code
    std::vector<Translation::Language> languages{{"en", "English"}};
    std::string current = "en";
};

State& S() {
    static State state;
    return state;
}

const PoCatalog* CatalogOf(std::string_view code) {
    auto it = S().catalogs.find(code);
    return it == S().catalogs.end() ? nullptr : &it->second;
}

std::string LookupIn(std::string_view code, std::string_view msgid, std::string_view context = {}) {
    if (const PoCatalog* c = CatalogOf(code))
        if (const std::string* found = c->Find(msgid, context)) return *found;
    return std::string(msgid);
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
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
                out.append(*next++);
                ++i;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

// The literal pieces of a pattern around its %d and %s.
std::vector<std::string> Pieces(std::string_view pattern) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'd' || pattern[i + 1] == 's')) {
            pieces.emplace_back();
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            pieces.back().push_back('%');
            ++i;
        } else {
            pieces.back().push_back(pattern[i]);
        }
    }
    return pieces;
}

// The arguments `text` was made with from `pattern`, when it was.
bool Unformat(std::string_view text, std::string_view pattern, std::vector<std::string>& args) {
    const std::vector<std::string> pieces = Pieces(pattern);
    if (pieces.size() < 2) return false;
    args.clear();
    if (text.substr(0, pieces[0].size()) != pieces[0]) return false;
    std::size_t at = pieces[0].size();
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        const std::string& literal = pieces[p];
        std::size_t end;
        if (p + 1 == pieces.size()) {
            if (text.size() < at + literal.size() || text.substr(text.size() - literal.size()) != literal) return false;
            end = text.size() - literal.size();
        } else {
            end = literal.empty() ? std::string_view::npos : text.find(literal, at);
            if (end == std::string_view::npos) return false;
        }
        if (end < at) return false;
        args.emplace_back(text.substr(at, end - at));
        at = end + literal.size();
    }
    return true;
}

std::string Retranslated(const std::string& text, std::string_view from, std::string_view to) {
    if (text.empty() || from == to) return text;
    const PoCatalog* source = CatalogOf(from == "en" ? to : from);
    if (!source) return text;
    std::vector<std::string> args;
    for (const auto& [context, msgid] : source->Entries()) {
        if (!context.empty()) continue;
        const std::string was = LookupIn(from, msgid);
        if (was == text) return LookupIn(to, msgid);
        if (was.find('%') != std::string::npos && Unformat(text, was, args)) {
            // The same arguments, in their order, in the other language's pattern.
            std::string out;
            auto arg = args.begin();
            const std::vector<std::string> pieces = Pieces(LookupIn(to, msgid));
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                out += pieces[i];
                if (i + 1 < pieces.size() && arg != args.end()) out += *arg++;
            }
            return out;
        }
    }
    return text;
}

} // namespace

void Translation::LoadFolder(const std::string& folder) {
    State& s = S();
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        Log::Error("no translations: cannot read the folder " + folder + "; the game speaks English");
        return;
    }
    std::vector<std::string> files;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".po") == 0) files.push_back(name);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        PoCatalog catalog;
        std::string error;
        if (!catalog.Load(folder + "/" + file, &error)) {
            Log::Error("translation left out: " + error);
            continue;
        }
        const std::string code = file.substr(0, file.size() - 3);
        const std::string* name = catalog.Find("English", "language name");
        s.languages.erase(std::remove_if(s.languages.begin(), s.languages.end(),
                                         [&](const Language& l) { return l.code == code; }),
                          s.languages.end());
        s.languages.push_back({code, name ? *name : code});
        s.catalogs[code] = std::move(catalog);
    }
}

const std::vector<Translation::Language>& Translation::Languages() { return S().languages; }

std::string Translation::Match(std::string_view locale) {
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en";
    for (const Language& l : S().languages)
        if (l.code == name) return l.code;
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
        if (code != "en" || first.rfind("en", 0) == 0) return code;
        list = first.size() < list.size() ? list.substr(first.size() + 1) : std::string_view();
    }
    return fromLocale;
}

void Translation::Use(std::string_view code) {
    std::string chosen = code.empty() ? SystemLanguage() : std::string(code);
    if (chosen != "en" && !CatalogOf(chosen)) chosen = "en";
    S().current = chosen;
}

const std::string& Translation::Current() { return S().current; }

std::string Translation::Lookup(std::string_view msgid, std::string_view context) {
    return LookupIn(S().current, msgid, context);
}

void Translation::Retranslate(World& world, std::string_view from) {
    const std::string to = S().current;
    if (from == to) return;
    for (GameObject* root : world.RootObjects()) {
        root->VisitTree([&](GameObject& o) {
            if (auto* t = o.GetComponent<Text>()) t->text = Retranslated(t->text, from, to);
            if (auto* f = o.GetComponent<InputField>()) f->placeholder = Retranslated(f->placeholder, from, to);
            return true;
        });
    }
}

void Translation::Forget() { S() = State{}; }

std::string Tr(std::string_view msgid) { return Translation::Lookup(msgid); }

std::string Tr(std::string_view msgid, std::initializer_list<std::string_view> args) {
    return Format(Translation::Lookup(msgid), args);
}

} // namespace mk
