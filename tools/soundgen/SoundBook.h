#pragma once
// The recipe of every sound the game plays, by its sound name.
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

class SoundBook {
  public:
    // Mixes the named sound into the synthesiser; false for a name without a recipe.
    static bool make(const std::string& name, Synth& synth);
    // Every sound name that has a recipe.
    static std::vector<std::string> names();
};

}  // namespace soundgen
