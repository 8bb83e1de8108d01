#pragma once
// Every sound of the game, played by name from the "Sound" section of the parameters (the
// sounds the world reports among them: this player is the world's sound output). Two
// paths: single voice (a new game sound replaces the one playing) and mixing (one channel per
// sound, different sounds sound together), the latter while directSoundOn.

#include <functional>
#include <string>

class OWindow;

// Plays a game sound; silent when sound is off or the name is unknown.
void playSound(const std::string& name);
// Plays a control's hover or click sound; on the single-voice path it is dropped while
// another sound plays.
void playControlSound(const std::string& name);
// Reads every wave file of the "Sound" section into memory; missing files are skipped.
void loadSounds();
// Whether a mixing device can be opened on this machine.
bool directSoundSupported();
// Switches to the mixing path; false (single voice stays) when no device or no sound could
// be made. Sets directSoundOn to the outcome.
bool startDirectSound();
// Back to the single-voice path; clears directSoundOn.
void stopDirectSound();
// A window that opens while mixing binds the device to itself; a failure stops mixing.
void bindDirectSound(OWindow* window);
// Whether a wave was loaded for the sound name on the single-voice path (tests).
bool soundLoaded(const std::string& name);
// Forgets every loaded sound and closes the mixer (program end, tests).
void unloadSounds();
// Someone told of every sound asked for by name while sound is on, known or not, with
// whether it was a control sound (replays, tests); an empty function removes it.
void setSoundListener(std::function<void(const std::string& name, bool control)> listener);
