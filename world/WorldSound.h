#pragma once
// The sounds of the rules: the world says which sound a moment of the game makes, by its
// name in the "Sound" section of the parameters, and whoever presents the game plays it.
// The rules never reach a sound device.

#include <functional>
#include <string>

// The world's moment makes the sound `name`: it goes to the installed services (the World
// reports it as an event), else to the installed output, if any.
void worldSound(const std::string& name);
// Plays `name` on the installed output at once, if there is one.
void playWorldSound(const std::string& name);
// Whoever plays the world's sounds from now on; an empty function leaves them unheard.
void setWorldSoundOutput(std::function<void(const std::string& name)> output);
