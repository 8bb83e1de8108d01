/*
 * Hands a sound's name to the services in force or, without them, to one replaceable process-wide
 * callback.
 */
#include "world/WorldSound.h"

#include "world/GameServices.h"

namespace {

std::function<void(const std::string&)>& output() {
    // Constructed on first call, so other files' static initialisers can already use it.
    static std::function<void(const std::string&)> installed;
    return installed;
}

}  // namespace

void worldSound(const std::string& name) {
    if (GameServices* services = gameServices())
        services->sound(name);
    else
        playWorldSound(name);
}

void playWorldSound(const std::string& name) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (output()) output()(name);
}

void setWorldSoundOutput(std::function<void(const std::string& name)> output_) {
    output() = std::move(output_);
}
