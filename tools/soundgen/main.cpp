// soundgen: writes the wave file of every entry of the parameters' "Sound" section.
// Usage: soundgen PARAMETER_TEXT OUT_DIR
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soundgen/SoundBook.h"
#include "tools/soundgen/Synth.h"

namespace {

// The (name, file) pairs of the "Sound = { ... }" store of the parameter text.
bool soundEntries(const std::string& path, std::vector<std::pair<std::string, std::string>>& out,
                  std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<std::string> words;
    std::string line;
    // Line breaks carry no meaning after this pass: the text becomes one flat list of words, so a
    // store may span several lines.
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string w;
        while (ls >> w) {
            // Only a `//` that stands as a word of its own starts a comment; one inside a longer
            // word stays part of it.
            if (w == "//") break;  // the rest of the line is a comment
            words.push_back(w);
        }
    }
    // The bound is written as `i + 2 < size` because `size - 2` would wrap round for a list of
    // fewer than two words.
    for (size_t i = 0; i + 2 < words.size(); ++i) {
        if (words[i] != "Sound" || words[i + 1] != "=" || words[i + 2] != "{") continue;
        // Each entry takes three words: `a = a.wav b = b.wav }` gives (a, a.wav) and (b, b.wav),
        // then stops at the brace.
        for (size_t j = i + 3; j + 2 < words.size() && words[j] != "}"; j += 3) {
            if (words[j + 1] != "=") {
                error = "Sound section: expected '=' after " + words[j];
                return false;
            }
            out.emplace_back(words[j], words[j + 2]);
        }
        return true;
    }
    error = "no Sound section in " + path;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen PARAMETER_TEXT OUT_DIR\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    std::string error;
    if (!soundEntries(argv[1], entries, error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    for (const auto& [name, file] : entries) {
        // A new Synth for each entry starts with an empty mix and the same seed, so no sound
        // depends on those made before it.
        soundgen::Synth synth;
        // The first failure ends the run with 1, and files already written stay in place.
        if (!soundgen::SoundBook::make(name, synth)) {
            std::fprintf(stderr, "soundgen: no recipe for the sound '%s'\n", name.c_str());
            return 1;
        }
        if (!synth.writeWave(std::string(argv[2]) + "/" + file, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
