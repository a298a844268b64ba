#include "platform/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/DataFolderLock.h"
#include "platform/Log.h"
#include "platform/Trace.h"

namespace mk {
namespace {

struct SinkState {
    std::string path;
    bool failing = false;  // one error line per run of failed writes, not one per event
};

SinkState& State() {
    thread_local SinkState state;
    return state;
}

// Names come from scene data; broken UTF-8 must not make the JSON writer throw.
std::string ValidUtf8(std::string_view text) {
    const std::string quoted =
        nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[96];  // room for any int the compiler can imagine in the fields
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buffer;
}

// The line and its newline in one write, taken back when the disk took only part of it: a
// torn line would glue the next event onto it. A file that already ends mid-line (a game
// killed by power loss) gets a newline first for the same reason.
bool AppendWhole(int fd, std::string line, int& error) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return error = errno, false;
    const off_t size = info.st_size;
    char last = '\n';
    if (size > 0 && pread(fd, &last, 1, size - 1) != 1) return error = errno, false;
    if (last != '\n') line.insert(line.begin(), '\n');
    line += '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(fd, line.data() + done, line.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            error = n < 0 ? errno : ENOSPC;
            (void)!ftruncate(fd, size);
            return false;
        }
    }
    return true;
}

void AppendLine(const std::string& line) {
    SinkState& s = State();
    if (s.path.empty()) return;
    int error = 0;
    std::string why;
    if (!DataFolderLock::MayWriteIn(ParentFolder(s.path), why)) {
        if (!s.failing) Log::Error("analytics: cannot write " + s.path + ": " + why);
        s.failing = true;
        return;
    }
    const int fd = open(s.path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0;
    if (!ok) error = errno;
    if (ok) {
        ok = AppendWhole(fd, line, error);
        if (close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
    }
    if (ok) {
        s.failing = false;
        return;
    }
    if (!s.failing) Log::Error("analytics: cannot write " + s.path + ": " + std::strerror(error));
    s.failing = true;
}

void Record(std::string_view name, nlohmann::ordered_json params) {
    const std::string cleanName = ValidUtf8(name);
    Trace::Emit("analytics", {{"name", cleanName}, {"params", nlohmann::json(params)}});
    if (State().path.empty()) return;
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp();
    line["name"] = cleanName;
    line["params"] = std::move(params);
    AppendLine(line.dump());
}

} // namespace

void Analytics::LogEvent(std::string_view name) { Record(name, nlohmann::ordered_json::object()); }

void Analytics::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params[ValidUtf8(parameter)] = value;
    Record(name, std::move(params));
}

void Analytics::SetOutputFile(std::string path) {
    State().path = std::move(path);
    State().failing = false;
}

const std::string& Analytics::OutputFile() { return State().path; }

} // namespace mk
