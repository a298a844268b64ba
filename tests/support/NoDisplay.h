#pragma once
#include <cstdlib>
#include <string>

namespace mk::test {

// Keeps a test free of any display, as the headless game runs; restores DISPLAY afterwards.
struct NoDisplay {
    std::string saved;
    bool had = false;
    NoDisplay() {
        if (const char* d = std::getenv("DISPLAY")) {
            had = true;
            saved = d;
        }
        unsetenv("DISPLAY");
    }
    ~NoDisplay() {
        if (had) setenv("DISPLAY", saved.c_str(), 1);
    }
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;
};

} // namespace mk::test
