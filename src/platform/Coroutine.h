#pragma once
#include "platform/compat/CoroutineStd.h"
#include <exception>
#include <utility>

namespace mk {

// A timed routine: a C++20 coroutine started with Component::StartCoroutine, suspended by
// `co_await WaitForSeconds{s}` and resumed by the frame once that much game time has passed.
// Parameters are taken by value; references kept across a wait must be Ref<T> and tested again.
class Coroutine {
public:
    struct promise_type {
        double resumeAt = 0;         // game time at which the wait ends
        long long suspendFrame = -1; // never resumed in the frame it suspended in

        Coroutine get_return_object() {
            return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    // Hands the handle over to the engine, which destroys it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Coroutine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits game seconds (stretched by the time scale). Zero, negative or NaN waits until the next
// frame's routine step.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace mk
