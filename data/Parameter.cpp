/*
 * Builds, moves and destroys the variant that holds one parameter value, and maps the kind held to
 * its type code.
 */
#include "data/Parameter.h"

#include "data/ParameterStore.h"

Parameter::Parameter(std::int32_t value) : value_(value) {}
Parameter::Parameter(std::string value) : value_(std::move(value)) {}
Parameter::Parameter(IntVector value) : value_(std::move(value)) {}
Parameter::Parameter(std::unique_ptr<ParameterStore> value) : value_(std::move(value)) {}
// Defaulted here rather than in the header, because destroying the nested store's unique_ptr needs
// the complete ParameterStore type.
Parameter::Parameter(Parameter&&) noexcept = default;
Parameter& Parameter::operator=(Parameter&&) noexcept = default;
Parameter::~Parameter() = default;

ParameterType Parameter::type() const {
    if (isInt()) return kParamInt;
    if (isString()) return kParamString;
    if (isIntVector()) return kParamIntVector;
    return kParamNone;
}

// Afterwards the parameter still counts as a store but holds null, so storeValue must not be
// called on it.
std::unique_ptr<ParameterStore> Parameter::takeStore() {
    if (!isStore()) return nullptr;
    return std::move(std::get<std::unique_ptr<ParameterStore>>(value_));
}
