#pragma once
#include <cstring>
#include <typeinfo>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace mk {

// A parameterless operation bound to a component and one of its methods. Two listeners are
// the same when target and method are the same, so one built afresh removes the one added
// earlier.
class Listener {
public:
    template <class T>
    static Listener Of(T* target, void (T::*method)()) {
        static_assert(sizeof(method) <= kMethodSize);
        Listener l;
        l.target_ = target;
        l.targetType_ = &typeid(T);
        std::memcpy(l.method_, &method, sizeof(method));
        l.invoke_ = [](Component* c, const unsigned char* bytes) {
            void (T::*m)();
            std::memcpy(&m, bytes, sizeof(m));
            (static_cast<T*>(c)->*m)();
        };
        return l;
    }

    // Calls the method unless the target's object has been destroyed.
    void operator()() const {
        if (target_) invoke_(target_.get(), method_);
    }
    bool IsAlive() const { return static_cast<bool>(target_); }

    friend bool operator==(const Listener& a, const Listener& b) {
        return a.target_ == b.target_ && *a.targetType_ == *b.targetType_ &&
               std::memcmp(a.method_, b.method_, kMethodSize) == 0;
    }

private:
    static constexpr std::size_t kMethodSize = 2 * sizeof(void*);
    Listener() = default;

    Ref<Component> target_;
    const std::type_info* targetType_ = &typeid(void);
    alignas(void*) unsigned char method_[kMethodSize] = {};
    void (*invoke_)(Component*, const unsigned char*) = nullptr;
};

} // namespace mk
