/*
 * Turns a sound name into finished samples. One table maps each name to a small function that
 * layers mallets, glides, noise bursts and clinks on a Synth, with times in seconds; a second
 * table gives the peak. SoundBook::make runs the recipe and then scales the whole mix to that
 * peak, so the gains inside a recipe only set the balance between its layers and don't make the
 * sound louder or softer as a whole.
 */
#include "tools/soundgen/SoundBook.h"

#include <functional>
#include <map>

namespace soundgen {

namespace {

// Notes of the jingles (equal temperament, A4 = 440 Hz).
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.25, F5 = 698.46, G5 = 783.99, A5 = 880.0,
                 B5 = 987.77, C6 = 1046.5, E6 = 1318.5, G4 = 392.0, E4 = 329.63, C4 = 261.63;

using Recipe = std::function<void(Synth&)>;

// Built on the first call and kept until the program ends, so the iterators make takes from it
// stay valid.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> book = {
        // The hero: soft boot thumps, wooden rungs, a dizzy fall and a grumble.
        {"grublerStepRight",
         [](Synth& s) {
             s.noise(0, 0.07, 0.5, 0.15, 40);
             s.mallet(0, 120, 0.08, 0.5);
         }},
        {"grublerStepLeft",
         [](Synth& s) {
             s.noise(0, 0.07, 0.5, 0.15, 40);
             // Only the pitch tells the left boot from the right: 108 Hz here, 120 Hz there.
             s.mallet(0, 108, 0.08, 0.5);
         }},
        {"grublerStepUp",
         [](Synth& s) {
             s.mallet(0, 620, 0.12, 0.6);
             s.noise(0, 0.03, 0.2, 0.4, 60);
         }},
        {"grublerStepDown",
         [](Synth& s) {
             s.mallet(0, 520, 0.12, 0.6);
             s.noise(0, 0.03, 0.2, 0.4, 60);
         }},
        {"grublerStairsTop",
         [](Synth& s) {
             s.mallet(0, E5, 0.14, 0.6);
             s.mallet(0.09, A5, 0.2, 0.6);
         }},
        {"grublerStairsBottom",
         [](Synth& s) {
             s.mallet(0, E5, 0.14, 0.6);
             s.mallet(0.09, C5, 0.2, 0.6);
         }},
        {"grublerFall",
         [](Synth& s) {
             s.glide(0, 900, 260, 0.34, 0.5);
             // The thump starts at 0.3 s, just as the glide enters its closing fade of 0.04 s
             // (0.34 - 0.04), so the landing covers the end of the fall.
             s.noise(0.3, 0.12, 0.7, 0.1, 25);
         }},
        {"grublerOath",
         [](Synth& s) {
             // The sixth argument is the buzz: 0.8 adds the second harmonic at 0.28 and the third
             // at 0.16, which roughens the tone. The first growl ends at 0.18 s, leaving 0.02 s of
             // silence before the next.
             s.glide(0, 150, 110, 0.18, 0.5, 0.8);
             s.glide(0.2, 170, 120, 0.2, 0.5, 0.8);
         }},
        {"grublerDeath",
         [](Synth& s) {
             // Notes of 0.35 s start 0.25 s apart, so each rings 0.1 s into the next; the glide
             // then carries the falling line on from 330 Hz.
             s.mallet(0, G4, 0.35, 0.6);
             s.mallet(0.25, 370, 0.35, 0.6);
             s.mallet(0.5, 349.2, 0.35, 0.6);
             s.glide(0.75, 330, 200, 0.5, 0.45);
         }},
        // Monsters: a boing when they land, a splat and a pop when they go, a pop out of a hole.
        {"monsterFall",
         [](Synth& s) {
             s.glide(0, 320, 110, 0.22, 0.6);
             s.noise(0, 0.08, 0.5, 0.1, 30);
         }},
        {"monsterFallDie",
         [](Synth& s) {
             s.noise(0, 0.16, 0.8, 0.3, 18);
             s.glide(0.05, 500, 90, 0.3, 0.45);
             s.mallet(0.3, C6, 0.15, 0.3);
         }},
        {"monsterOutHole",
         [](Synth& s) {
             s.glide(0, 220, 760, 0.2, 0.55);
             s.noise(0, 0.1, 0.3, 0.2, 30);
         }},
        // The shovel on earth and stone.
        {"knock",
         [](Synth& s) {
             s.noise(0, 0.1, 0.8, 0.2, 30);
             s.mallet(0, 150, 0.1, 0.4);
         }},
        {"knockCrack",
         [](Synth& s) {
             s.noise(0, 0.16, 0.8, 0.45, 22);
             s.mallet(0, 240, 0.12, 0.4);
         }},
        {"knockBreak",
         [](Synth& s) {
             s.noise(0, 0.35, 0.8, 0.35, 9);
             s.mallet(0, 130, 0.2, 0.5);
             // A brighter burst inside the long dull one (0.12 to 0.32 s of 0.35 s), heard as
             // loose bits after the main blow.
             s.noise(0.12, 0.2, 0.4, 0.6, 20);
         }},
        {"knockUnv",
         [](Synth& s) {
             s.clink(0, 1250, 0.22, 0.7);
             s.noise(0, 0.03, 0.2, 0.7, 80);
         }},
        {"repair",
         [](Synth& s) {
             s.noise(0, 0.12, 0.7, 0.12, 25);
             s.mallet(0.02, 95, 0.12, 0.5);
         }},
        // Widgets: a chomp, a slurp, a warm arpeggio, a chime, an airy shimmer.
        {"useSandwich",
         [](Synth& s) {
             s.noise(0, 0.06, 0.8, 0.35, 40);
             // The same bite again, 0.05 s after the first has ended; without the gap the two
             // would merge into one.
             s.noise(0.11, 0.06, 0.8, 0.35, 40);
             s.mallet(0.2, E5, 0.15, 0.5);
         }},
        {"useCup",
         [](Synth& s) {
             s.glide(0, 300, 900, 0.2, 0.25);
             s.noise(0, 0.22, 0.4, 0.5, 6);
             s.mallet(0.22, G5, 0.2, 0.5);
         }},
        {"useHeart",
         [](Synth& s) {
             s.mallet(0, C5, 0.2, 0.5);
             s.mallet(0.09, E5, 0.2, 0.5);
             s.mallet(0.18, G5, 0.2, 0.5);
             s.mallet(0.27, C6, 0.3, 0.6);
         }},
        {"useDiamond",
         [](Synth& s) {
             s.mallet(0, B5, 0.2, 0.5);
             s.mallet(0.08, E6, 0.35, 0.55);
             s.clink(0.08, 2600, 0.3, 0.15);
         }},
        {"useGhost",
         [](Synth& s) {
             s.noise(0, 0.4, 0.35, 0.6, 4);
             s.glide(0, 400, 1200, 0.35, 0.3);
             s.mallet(0.2, A5, 0.25, 0.4);
         }},
        // Jingles of the end of a level and of the whole game.
        {"endLevel",
         [](Synth& s) {
             const double notes[] = {C5, E5, G5, E5, G5, C6};
             const double at[] = {0, 0.14, 0.28, 0.42, 0.56, 0.72};
             // The last note rings for 0.7 s, the others for 0.25 s. The two mallets after the
             // loop share its start and length, so the tune closes on a chord; a change to the
             // last entry of `at` must be made there too.
             for (int i = 0; i < 6; ++i) s.mallet(at[i], notes[i], i == 5 ? 0.7 : 0.25, 0.55);
             s.mallet(0.72, G5, 0.7, 0.3);
             s.mallet(0.72, E5, 0.7, 0.25);
         }},
        {"endGame",
         [](Synth& s) {
             const double notes[] = {G4, C5, E5, G5, E5, G5, A5, G5, F5, D5, E5, C5, G5, C6};
             const double len[] = {.15, .15, .15, .3, .15, .15, .3, .15, .15, .15, .3, .3, .3, .9};
             double t = 0;
             for (int i = 0; i < 14; ++i) {
                 s.mallet(t, notes[i], len[i] + 0.15, 0.5);
                 // Every other note gets a quiet bass an octave below. The last one (i = 13) is
                 // odd and gets none; the chord after the loop supplies its low notes.
                 if (i % 2 == 0) s.mallet(t, notes[i] / 2, len[i] + 0.2, 0.25);
                 t += len[i];
             }
             // After the loop t is the end of the tune, 3.6 s, so t - 0.9 = 2.7 s is where the
             // last note began. The 0.9 must match the last entry of `len`, or the chord comes
             // apart from its top note.
             s.mallet(t - 0.9, E5, 1.0, 0.25);
             s.mallet(t - 0.9, C4, 1.0, 0.3);
             s.mallet(t - 0.9, E4, 1.0, 0.2);
         }},
        // The buttons: a tiny soft tick.
        {"over", [](Synth& s) { s.mallet(0, 1400, 0.05, 0.35); }},
    };
    return book;
}

// How loud each sound is, as its peak (0..1): footsteps and clicks stay in the background,
// the shovel and the monsters are clear, the jingles stand out. Others: 0.55.
double loudness(const std::string& name) {
    static const std::map<std::string, double> levels = {
        {"grublerStepRight", 0.28},
        {"grublerStepLeft", 0.28},
        {"grublerStepUp", 0.3},
        {"grublerStepDown", 0.3},
        {"over", 0.22},
        {"knock", 0.45},
        {"repair", 0.45},
        {"knockUnv", 0.4},
        {"endLevel", 0.7},
        {"endGame", 0.7},
        {"grublerDeath", 0.65},
    };
    auto it = levels.find(name);
    return it == levels.end() ? 0.55 : it->second;
}

}  // namespace

// An unknown name returns before the synth is touched. The scaling has to come after the recipe
// because it measures everything mixed so far: a synth that still held an earlier sound would have
// it rescaled and faded along with the new one.
bool SoundBook::make(const std::string& name, Synth& synth) {
    auto it = recipes().find(name);
    if (it == recipes().end()) return false;
    it->second(synth);
    synth.finish(loudness(name));
    return true;
}

std::vector<std::string> SoundBook::names() {
    std::vector<std::string> out;
    // The map keeps its keys sorted, so the names come out in alphabetical order, not in the order
    // of the table.
    for (const auto& [name, recipe] : recipes()) out.push_back(name);
    return out;
}

}  // namespace soundgen
