#pragma once
// The level a world plays, owned by it: copying the holder copies the level (every cell, hole,
// pole and actor, GameField::copy), so that a copied world plays on a level of its own. It
// reads as a pointer to the level, or to none.

#include <cstddef>
#include <memory>

class GameField;

class OwnedField {
  public:
    OwnedField();
    // Takes the level over.
    OwnedField(std::unique_ptr<GameField> level);
    // An independent copy of the other's level, as it stands.
    OwnedField(const OwnedField& other);
    OwnedField(OwnedField&& other) noexcept;
    OwnedField& operator=(const OwnedField& other);
    OwnedField& operator=(OwnedField&& other) noexcept;
    // Lets the level go (it is deleted): no level.
    OwnedField& operator=(std::nullptr_t);
    // Lets the level held go and takes `level` over.
    OwnedField& operator=(std::unique_ptr<GameField> level);
    ~OwnedField();

    // The level, or nullptr.
    GameField* get() const { return level_.get(); }
    operator GameField*() const { return level_.get(); }
    GameField* operator->() const { return level_.get(); }
    GameField& operator*() const { return *level_; }

  private:
    std::unique_ptr<GameField> level_;
};
