#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace mk {

// An event whose listeners the runner's template binds; the owner only announces it.
template <class... Args>
class SceneEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener in the order added. A listener that adds or removes listeners
    // affects the next announcement, not this one.
    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot)
            if (listener) listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};

} // namespace mk
