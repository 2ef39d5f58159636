// Stepped routines: C++20 coroutines owned by a component.
//
//   engine::Routine Blink() {
//       co_await engine::wait(0.5);            // scaled seconds
//       co_await engine::waitReal(1);          // real (unscaled) seconds
//       co_await engine::until([&] { return ready; });  // checked once a frame
//       co_await engine::nextFrame();
//       co_await engine::endOfFrame();         // after rendering
//       co_await engine::nextPhysicsStep();
//       co_await Other();                      // runs Other to its end, then goes on
//   }
//   handle = startRoutine(Blink());
//
// Starting a routine runs it at once up to its first wait. A wait ends, at the earliest, on the
// next frame; routines are resumed in the frame's routine phase (see World for the frame order). A
// routine stops when its owner's object is deactivated or destroyed, by handle, or with all of its
// owner's routines. An exception escaping a routine ends it and is logged.
//
// Beware (g++ 12): a lambda that owns its captures (a std::string, a shared_ptr, a Ref) written
// inline in `co_await until(...)` is destroyed twice by that compiler. Capture `this` or plain
// pointers, or name the awaiter first: `auto ready = until(...); co_await ready;`.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it as a sub-routine of the awaiting one.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    Handle h_;
};

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Scaled, Real, Until, EndOfFrame, PhysicsStep };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait(double seconds) {
    return {WaitKind::Scaled, seconds, {}};
}
inline WaitAwaiter waitReal(double seconds) {
    return {WaitKind::Real, seconds, {}};
}
inline WaitAwaiter until(std::function<bool()> cond) {
    return {WaitKind::Until, 0, std::move(cond)};
}
inline WaitAwaiter whileTrue(std::function<bool()> cond) {
    return {WaitKind::Until, 0, [c = std::move(cond)] { return !c(); }};
}
inline WaitAwaiter nextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
inline WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
inline WaitAwaiter nextPhysicsStep() {
    return {WaitKind::PhysicsStep, 0, {}};
}

}  // namespace engine
