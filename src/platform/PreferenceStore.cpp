/*
 * Holds preferences as JSON values in a sorted map, loads them from one file and writes them back
 * whole. Setters that alter a value mark pending_ as changed; Save and SaveAtFrameEnd leave it to
 * pending_ whether WriteOut runs. Getters and setters also record their key in touched_, from
 * which WriteOut works out which entries may be left out. The PlayerPrefs functions forward to the
 * store of the current World, and their Save only asks for a write at the frame's end.
 */
#include "platform/PreferenceStore.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/MessageText.h"
#include "platform/World.h"

namespace mk {
namespace {

// Gives an int only for a JSON integer that fits: 2147483647 passes, while 2147483648 and the
// float 5.0 give nullopt. Unsigned values are tested first because is_number_integer is true for
// them too, and 18446744073709551615 read as a signed 64-bit number would become -1 and pass the
// range check.
std::optional<int> AsInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    }
    return std::nullopt;
}

} // namespace

PreferenceStore::PreferenceStore(std::string filePath)
    : filePath_(std::move(filePath)), pending_("preferences", filePath_) {}

void PreferenceStore::Load() {
    values_.clear();
    touched_.clear();
    warning_.clear();
    // A fresh PendingSave drops the owed change, the running wait and the leave-alone mark of an
    // earlier load.
    pending_ = PendingSave("preferences", filePath_);
    if (filePath_.empty()) return;

    nlohmann::json parsed;
    std::string fault;
    switch (ReadJsonObjectFile(filePath_, parsed, fault)) {
    case JsonFileState::Missing:
        return;
    case JsonFileState::Denied:
        // A permission slip is no lost progress: the file stays for the player to fix.
        LeaveFileAlone();
        warning_ = "Preference file " + filePath_ + " cannot be read (" + fault +
                   "); it is left as it is and this game plays without saving progress.";
        Log::Error(warning_);
        return;
    case JsonFileState::Broken:
        // MoveAside is called while the message is put together, so this statement also moves the
        // file.
        Log::Error("Preference file " + filePath_ + " cannot be read (" + fault + "); " + MoveAside(filePath_) +
                   "; starting from defaults");
        return;
    case JsonFileState::Ok:
        break;
    }

    for (auto& [key, value] : parsed.items()) {
        if (!value.is_string() && !AsInt32(value))
            Log::Error("Preference file " + filePath_ + ": entry " + Quoted(key) +
                       " is neither a 32-bit integer nor a text; kept but ignored");
        // Filling the map directly, not through the setters, leaves the store unchanged and the
        // keys untouched. The value is moved out, so the check of its kind has to come before
        // this.
        values_.insert_or_assign(key, std::move(value));
    }
}

// Const because reads count as well. The lookup comes first so that a key already recorded costs
// no new string.
void PreferenceStore::Touch(std::string_view key) const {
    if (touched_.find(key) == touched_.end()) touched_.emplace(key);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    Touch(key);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // An entry of another kind, such as a text or 2.5, gives the default here although HasKey is
    // true for it.
    return AsInt32(it->second).value_or(defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Touch(key);
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.is_string()) return std::string(defaultValue);
    return it->second.get<std::string>();
}

bool PreferenceStore::HasKey(std::string_view key) const {
    Touch(key);
    return values_.find(key) != values_.end();
}

bool PreferenceStore::HasString(std::string_view key) const {
    Touch(key);
    auto it = values_.find(key);
    return it != values_.end() && it->second.is_string();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Touch(key);
    auto it = values_.find(key);
    // Type-aware: json's == would treat 5.0 as equal to 5 and keep the float.
    if (it != values_.end() && AsInt32(it->second) == value) return;
    values_.insert_or_assign(std::string(key), nlohmann::json(value));
    pending_.Changed();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Touch(key);
    auto it = values_.find(key);
    if (it != values_.end() && it->second.is_string() && it->second.get_ref<const std::string&>() == value) return;
    values_.insert_or_assign(std::string(key), nlohmann::json(std::string(value)));
    pending_.Changed();
}

nlohmann::json PreferenceStore::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values_) out[key] = value;
    return out;
}

bool PreferenceStore::WriteOut(std::string& error) {
    std::vector<std::string> untouched, dropped;
    // Only keys neither read nor written since the last Load are offered for leaving out.
    for (const auto& [key, value] : values_)
        if (touched_.find(key) == touched_.end()) untouched.push_back(key);
    const std::string data = JsonObjectFileText(ToJson(), untouched, dropped, error);
    // Even an empty JSON object has the text "{}", so empty data can only mean failure.
    if (data.empty()) return false;
    if (!dropped.empty()) {
        Log::Error("Preference file " + LeftOutLine(filePath_, dropped));
        // Erased before the write is tried, so a retry after a failed write does not name the same
        // entries again.
        for (const std::string& key : dropped) values_.erase(key);
    }
    return WriteFileAtomically(filePath_, data, &error);
}

bool PreferenceStore::Save() {
    return pending_.Save([this](std::string& error) { return WriteOut(error); });
}

void PreferenceStore::SaveAtFrameEnd(double realSeconds) {
    pending_.SaveAtFrameEnd(realSeconds, [this](std::string& error) { return WriteOut(error); });
}

// ---- PlayerPrefs ----

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return World::Get().Preferences().GetInt(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return World::Get().Preferences().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return World::Get().Preferences().HasKey(key); }
bool PlayerPrefs::HasString(std::string_view key) { return World::Get().Preferences().HasString(key); }
void PlayerPrefs::SetInt(std::string_view key, int value) { World::Get().Preferences().SetInt(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    World::Get().Preferences().SetString(key, value);
}
void PlayerPrefs::Save() { World::Get().Preferences().WriteOutAtFrameEnd(); }

} // namespace mk
