#pragma once
// How a modal question tells the window that asked it what the player answered. The opener
// binds a handler when the question opens; the question keeps the answer the player gives
// (none given, as when it is closed by Escape or the window manager: no) and hands it to that
// handler once, as it closes. Nothing else carries the answer.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/CallOnce.h"

// The player's answer to a question: yes / OK, or no / cancel.
enum class DialogAnswer : uint8_t { yes, no };

// The answer of one question and the handler of the window that asked it.
class PendingAnswer {
  public:
    using Handler = std::function<void(DialogAnswer)>;

    // The window that asked will be handed the answer by `handler` (none: nobody is told).
    void bind(Handler handler) { handler_ = std::move(handler); }
    // The answer the player has given so far (no, until one is given).
    void set(DialogAnswer answer) { answer_ = answer; }
    DialogAnswer value() const { return answer_; }
    // Hands the answer to the bound handler, once: later calls tell nobody. The question
    // calls this as it closes, however it closes. A dialog closes before the window that
    // owns it, so the opener still exists then (it may be closing itself).
    void deliver() { handler_(answer_); }

  private:
    CallOnce<DialogAnswer> handler_;
    DialogAnswer answer_ = DialogAnswer::no;
};
