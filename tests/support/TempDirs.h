#pragma once
// Folders of a test's own under the test temp dir. The process id keeps two suites that run at
// once (release and sanitize, or two checkouts) out of each other's files; the folders go at
// exit when every test passed, and stay for a look when one failed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace mk::test {

namespace detail {
// Never destroyed: the exit handler that reads it runs after static destructors would.
inline std::vector<std::filesystem::path>& MadeDirs() {
    static auto* dirs = new std::vector<std::filesystem::path>;
    return *dirs;
}
inline void RemoveMadeDirs() {
    if (!::testing::UnitTest::GetInstance()->Passed()) return;
    std::error_code ignored;
    for (const auto& dir : MadeDirs()) std::filesystem::remove_all(dir, ignored);
}
} // namespace detail

// A fresh, empty folder named after `name` and this process.
inline std::string FreshDir(const std::string& name) {
    namespace fs = std::filesystem;
    static std::once_flag cleanup;
    std::call_once(cleanup, [] { std::atexit(detail::RemoveMadeDirs); });
    const fs::path dir = fs::path(::testing::TempDir()) / ("maneken-" + name + "-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    detail::MadeDirs().push_back(dir);
    return dir.string();
}

} // namespace mk::test
