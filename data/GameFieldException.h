#pragma once

#include <exception>
#include <string>
#include <utility>

// The one error the data, world and shell layers raise: a finished English message that the
// intro window shows to the player when loading fails. The text is kept whole, however long.
class GameFieldException : public std::exception {
  public:
    explicit GameFieldException(std::string message) : message_(std::move(message)) {}

    // The message exactly as it is shown to the player.
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};
