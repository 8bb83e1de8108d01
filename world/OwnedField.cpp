/*
 * Copying clones the level, while moving hands over the pointer and leaves the source empty. Even
 * the defaulted members stand here, since deleting the level needs GameField's full type.
 */
#include "world/OwnedField.h"

#include <utility>

#include "world/GameField.h"

OwnedField::OwnedField() = default;

OwnedField::OwnedField(std::unique_ptr<GameField> level) : level_(std::move(level)) {}

OwnedField::OwnedField(const OwnedField& other)
    : level_(other.level_ ? other.level_->copy() : nullptr) {}

OwnedField::OwnedField(OwnedField&& other) noexcept = default;

OwnedField& OwnedField::operator=(const OwnedField& other) {
    // Copying onto itself would replace the level by a clone and leave pointers to the old one
    // dangling.
    if (&other != this) level_ = other.level_ ? other.level_->copy() : nullptr;
    return *this;
}

OwnedField& OwnedField::operator=(OwnedField&& other) noexcept = default;

OwnedField& OwnedField::operator=(std::nullptr_t) {
    level_.reset();
    return *this;
}

OwnedField& OwnedField::operator=(std::unique_ptr<GameField> level) {
    level_ = std::move(level);
    return *this;
}

OwnedField::~OwnedField() = default;
