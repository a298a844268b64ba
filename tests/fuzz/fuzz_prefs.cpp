// libFuzzer target: arbitrary bytes as prefs.json. Loading must never crash; a file that is not
// a JSON object, or one past the size or nesting limits, is refused with one error line and kept
// aside byte for byte; a file that is read survives a write-out and a second read unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

fs::path gFolder;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_prefs: %s\n", what);
    std::abort();
}

// Each input starts in an empty folder; old quarantined files would pile up otherwise.
void EmptyFolder() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(gFolder, ignored)) fs::remove_all(entry.path(), ignored);
}

// How deep the text nests, counted by the parser itself (which does not recurse).
struct DepthCounter : nlohmann::json_sax<nlohmann::json> {
    int depth = 0, deepest = 0;
    bool Open() { return deepest = std::max(deepest, ++depth), true; }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// What the store must take: one JSON object within the size and nesting limits.
bool Acceptable(const std::string& text) {
    // The parser takes a NUL byte for the end of the text; JSON never holds one.
    if (text.size() > mk::kMaxJsonFileBytes || text.find('\0') != std::string::npos) return false;
    DepthCounter counter;
    if (!nlohmann::json::sax_parse(text, &counter) || counter.deepest > mk::kMaxJsonNesting) return false;
    try {
        return nlohmann::json::parse(text).is_object();
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

bool ValidUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

void WriteInput(const fs::path& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
        Broken("cannot write the input file");
}

// The one quarantined file, or empty when there is none or more than one.
fs::path QuarantinedFile() {
    fs::path found;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(gFolder))
        if (entry.path().filename().string().rfind("prefs.json.bad-", 0) == 0) {
            found = entry.path();
            ++count;
        }
    return count == 1 ? found : fs::path();
}

// Refusals of the whole file; other lines may quote keys, which can hold any text.
int Refusals(const mk::LogCapture& log, const fs::path& file) {
    const std::string head = "Preference file " + file.string() + " cannot be read (";
    int n = 0;
    for (const auto& line : log.Lines())
        if (line.level == mk::LogLevel::Error && line.text.rfind(head, 0) == 0) ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mk::Log::SetEchoToStderr(false);
    // RAM-backed when possible: every input is written out with fsync.
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "maneken-fuzz-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Broken("cannot create a work folder");
    gFolder = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(gFolder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EmptyFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = gFolder / "prefs.json";
    WriteInput(file, bytes);

    mk::LogCapture log;
    mk::PreferenceStore store(file.string());
    store.Load();

    if (!Acceptable(bytes)) {
        if (Refusals(log, file) != 1) Broken("a broken file did not give one error line");
        if (store.ToJson() != nlohmann::json::object()) Broken("a broken file left entries behind");
        if (fs::exists(file)) Broken("a broken file was left in place");
        const fs::path aside = QuarantinedFile();
        std::string kept;
        if (aside.empty() || !mk::ReadWholeFile(aside.string(), kept) || kept != bytes)
            Broken("a broken file was not kept aside unchanged");
        return 0;
    }
    if (Refusals(log, file) != 0) Broken("a readable file was refused");

    // Every entry, whatever its kind, can be asked for both ways.
    const nlohmann::json loaded = store.ToJson();
    for (const auto& [key, value] : loaded.items()) {
        (void)store.GetInt(key, 7);
        (void)store.GetString(key, "x");
        if (!store.HasKey(key)) Broken("an entry read from the file is missing");
    }

    // Typed writes next to whatever was there; the text may be any bytes a player could type.
    const std::string typed = bytes.substr(0, 64);
    store.SetInt("fuzzCount", static_cast<int>(size));
    store.SetString("fuzzName", typed);
    if (!store.Save()) Broken("write-out into a writable folder failed");
    // Indentation grows with nesting; within the limits a write-out stays a small multiple.
    std::string written;
    if (!mk::ReadWholeFile(file.string(), written) || written.size() > (size + 200) * (2 * mk::kMaxJsonNesting + 8))
        Broken("a write-out ballooned");

    mk::PreferenceStore again(file.string());
    again.Load();
    if (Refusals(log, file) != 0) Broken("a file the store wrote cannot be read back");
    nlohmann::json expected = store.ToJson();
    nlohmann::json actual = again.ToJson();
    if (again.GetInt("fuzzCount") != static_cast<int>(size)) Broken("an integer did not survive the round trip");
    if (ValidUtf8(typed) && again.GetString("fuzzName") != typed) Broken("a text did not survive the round trip");
    expected.erase("fuzzName");
    actual.erase("fuzzName");
    if (expected != actual) Broken("entries changed on the round trip");
    return 0;
}
