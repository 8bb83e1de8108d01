// The question asked before the desktop opens: is there a display to show the game on?
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/DisplayCheck.h"

namespace {

// Sets the three variables for one case and puts the test's own values back afterwards.
class Environment {
  public:
    // Checks displayAvailable against combinations of three environment variables. Environment
    // saves their values when it is made and restores them when it goes out of scope; in between,
    // the test overwrites all three for each case, so nothing carries over from the one before.
    Environment() {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kNames[i]);
            // Copies the text, because a later setenv may invalidate the pointer from getenv. No
            // value means unset, which differs from set but empty.
            saved[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    ~Environment() {
        // A null pointer makes set() remove a variable that did not exist before.
        for (int i = 0; i < 3; ++i) set(kNames[i], saved[i] ? saved[i]->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

  private:
    std::optional<std::string> saved[3];
};

TEST(DisplayCheck, OnlyADisplayOrAChosenVideoDriverLetsTheGameStart) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool available;
    } cases[] = {
        {":0", nullptr, nullptr, true},
        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "dummy", true},
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},  // set but empty names nothing
    };
    // Must exist before the first set() call, or it would save a case's values instead of the
    // originals.
    Environment env;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " +
                     (c.wayland ? c.wayland : "-") + " " + (c.driver ? c.driver : "-"));
        Environment::set("DISPLAY", c.display);
        Environment::set("WAYLAND_DISPLAY", c.wayland);
        Environment::set("SDL_VIDEODRIVER", c.driver);
        std::string message;
        EXPECT_EQ(platform::displayAvailable(message), c.available);
        // The message is checked only on refusal: it must name both display variables and fit on
        // one line.
        if (!c.available) {
            EXPECT_NE(message.find("DISPLAY"), std::string::npos) << message;
            EXPECT_NE(message.find("WAYLAND_DISPLAY"), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
        }
    }
}

}  // namespace
