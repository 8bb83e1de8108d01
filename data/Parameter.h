#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class ParameterStore;

// A list of integers from the parameter text, e.g. the frames of an action or one value per skill.
using IntVector = std::vector<std::int32_t>;

// Type codes of a parameter. A nested store reports the same code as a missing value.
enum ParameterType : int {
    kParamNone = 0,
    kParamInt = 1,
    kParamString = 2,
    kParamIntVector = 3,
};

// One value of the parameter text: an integer, a one-word string, an integer list or a nested
// store. A parameter owns its value; a nested store lives as long as the parameter holding it.
class Parameter {
  public:
    explicit Parameter(std::int32_t value);
    explicit Parameter(std::string value);
    explicit Parameter(IntVector value);
    explicit Parameter(std::unique_ptr<ParameterStore> value);
    Parameter(Parameter&&) noexcept;
    Parameter& operator=(Parameter&&) noexcept;
    ~Parameter();

    // The type code the game sees: 1 integer, 2 string, 3 integer vector, 0 for a store.
    ParameterType type() const;

    bool isInt() const { return std::holds_alternative<std::int32_t>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isIntVector() const { return std::holds_alternative<IntVector>(value_); }
    bool isStore() const { return std::holds_alternative<std::unique_ptr<ParameterStore>>(value_); }

    // The value of the kind asked for; only valid when the matching is...() is true.
    std::int32_t intValue() const { return std::get<std::int32_t>(value_); }
    const std::string& stringValue() const { return std::get<std::string>(value_); }
    const IntVector& intVectorValue() const { return std::get<IntVector>(value_); }
    const ParameterStore& storeValue() const {
        return *std::get<std::unique_ptr<ParameterStore>>(value_);
    }

    // Hands over a nested store (used when a store is torn down without deep recursion).
    std::unique_ptr<ParameterStore> takeStore();
    ParameterStore* mutableStore() {
        return isStore() ? std::get<std::unique_ptr<ParameterStore>>(value_).get() : nullptr;
    }

    // Where the value stood in the parameter text, for messages: its line (0 when unknown)
    // and, for an integer or a vector element, the word as it was written ("99999999999",
    // "+3", "12abc").
    int line() const { return line_; }
    std::string writtenInt() const;
    std::string writtenElement(std::size_t index) const;
    // Notes where the value came from. `words` are the integer's word, or the vector's
    // element words; only words that read back differently are kept.
    void setSource(int line, const std::vector<std::string>& words);

  private:
    std::variant<std::int32_t, std::string, IntVector, std::unique_ptr<ParameterStore>> value_;
    int line_ = 0;
    // The words of the integer or the elements as written, only when one of them reads as
    // another number than it says; empty otherwise.
    std::vector<std::string> written_;
};
