#include "platform/PreferenceStore.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace mk {
namespace {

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

PreferenceStore::PreferenceStore(std::string filePath) : filePath_(std::move(filePath)) {}

void PreferenceStore::Load() {
    values_.clear();
    dirty_ = false;
    if (filePath_.empty()) return;

    nlohmann::json parsed;
    std::string fault;
    if (ReadJsonObjectFile(filePath_, parsed, fault) == JsonFileState::Missing) return;
    if (!fault.empty()) {
        Log::Error("Preference file " + filePath_ + " cannot be read (" + fault + "); " + MoveAside(filePath_) +
                   "; starting from defaults");
        return;
    }

    for (auto& [key, value] : parsed.items()) {
        if (!value.is_string() && !AsInt32(value))
            Log::Error("Preference file " + filePath_ + ": entry \"" + key +
                       "\" is neither a 32-bit integer nor a text; kept but ignored");
        values_.insert_or_assign(key, std::move(value));
    }
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    return AsInt32(it->second).value_or(defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.is_string()) return std::string(defaultValue);
    return it->second.get<std::string>();
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // Type-aware: json's == would treat 5.0 as equal to 5 and keep the float.
    if (it != values_.end() && AsInt32(it->second) == value) return;
    values_.insert_or_assign(std::string(key), nlohmann::json(value));
    dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.is_string() && it->second.get_ref<const std::string&>() == value) return;
    values_.insert_or_assign(std::string(key), nlohmann::json(std::string(value)));
    dirty_ = true;
}

nlohmann::json PreferenceStore::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values_) out[key] = value;
    return out;
}

bool PreferenceStore::Save() {
    // A failed write is not retried on its own: the next change marks the store dirty again.
    dirty_ = false;
    if (filePath_.empty()) return true;

    auto fail = [this](const std::string& what) {
        Log::Error("Could not save preferences to " + filePath_ + ": " + what);
        return false;
    };

    // Texts typed by the player may hold broken UTF-8; replacing those bytes beats losing the save.
    std::string data = ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteFileAtomically(filePath_, data, &error)) return fail(error);
    return true;
}

// ---- PlayerPrefs ----

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return World::Get().Preferences().GetInt(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return World::Get().Preferences().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return World::Get().Preferences().HasKey(key); }
void PlayerPrefs::SetInt(std::string_view key, int value) { World::Get().Preferences().SetInt(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    World::Get().Preferences().SetString(key, value);
}
void PlayerPrefs::Save() { World::Get().Preferences().Save(); }

} // namespace mk
