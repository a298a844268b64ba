#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/ThreadLocal.h"

namespace mk {

// Identity of a scene object: the world it lives in, its slot and the slot's generation.
// Zero is none.
struct ObjectHandle {
    std::uint32_t world = 0;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
    constexpr explicit operator bool() const { return world != 0; }
};

namespace detail {
// The current world's objects, readable without a call: per slot the generation of the object
// in it while that object is alive and not destroyed, 0 otherwise. One per thread, as the
// current world is.
struct HandleTable {
    std::uint32_t world = 0;
    const std::uint32_t* live = nullptr;
    std::uint32_t size = 0;
};
extern constinit MK_THREAD_LOCAL HandleTable g_currentHandles;
// For handles of a world other than the current one (alive or long gone) made on this thread.
bool IsHandleAliveElsewhere(ObjectHandle handle);

inline bool IsHandleAlive(ObjectHandle handle) {
    const HandleTable t = g_currentHandles;
    if (handle.world != t.world || t.world == 0) return handle && IsHandleAliveElsewhere(handle);
    return handle.index < t.size && handle.generation != 0 && t.live[handle.index] == handle.generation;
}
} // namespace detail

// A reference to a GameObject, its Transform or one of its components that tests false as
// soon as the object is destroyed. Never dangles: the pointer is only handed out while the
// handle is alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) handle_ = p->Handle();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return ptr_ && detail::IsHandleAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectHandle handle() const { return handle_; }

    // Same target, alive or not.
    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_ && a.handle_ == b.handle_; }

private:
    ObjectHandle handle_{};
    T* ptr_ = nullptr;
};

} // namespace mk
