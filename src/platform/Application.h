#pragma once
#include <string>
#include <string_view>

namespace mk {

// The running application: its identifier (a build setting) and links handed to the desktop.
class Application {
public:
    static std::string identifier();
    // Hands the link to xdg-open as one argument (no shell); the trace records it. Headless runs
    // record it only.
    static void OpenURL(std::string_view url);
    static void SetLaunchLinks(bool launch);
    // True once after a link could not be opened (no opener, or it gave up on the link).
    static bool TakeLinkFailure();
};

} // namespace mk
