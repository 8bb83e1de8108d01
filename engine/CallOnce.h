#pragma once
// A handler that runs at most once: whoever calls it first runs it, and it is forgotten
// before it runs, so a handler that ends up calling it again (a window closing itself from
// its own "closed" handler) runs nothing a second time.

#include <functional>
#include <utility>

template <class... Args>
class CallOnce {
  public:
    CallOnce() = default;
    // Takes the handler to run (an empty one runs nothing).
    CallOnce(std::function<void(Args...)> handler) : handler_(std::move(handler)) {}  // NOLINT
    CallOnce& operator=(std::function<void(Args...)> handler) {
        handler_ = std::move(handler);
        return *this;
    }
    // Whether a handler is waiting to run.
    explicit operator bool() const { return bool(handler_); }
    // Runs the handler, if one is waiting, and forgets it.
    void operator()(Args... args) {
        std::function<void(Args...)> handler = std::move(handler_);
        handler_ = nullptr;
        if (handler) handler(std::forward<Args>(args)...);
    }

  private:
    std::function<void(Args...)> handler_;
};
