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

std::string Parameter::writtenInt() const {
    if (!isInt()) return std::string();
    return written_.empty() ? std::to_string(intValue()) : written_.front();
}

std::string Parameter::writtenElement(std::size_t index) const {
    if (!isIntVector() || index >= intVectorValue().size()) return std::string();
    return index < written_.size() ? written_[index] : std::to_string(intVectorValue()[index]);
}

void Parameter::setSource(int line, const std::vector<std::string>& words) {
    line_ = line;
    written_.clear();
    std::vector<std::int32_t> values;
    if (isInt()) values.push_back(intValue());
    if (isIntVector()) values = intVectorValue();
    if (values.size() != words.size()) return;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (words[i] != std::to_string(values[i])) {
            written_ = words;
            return;
        }
    }
}
