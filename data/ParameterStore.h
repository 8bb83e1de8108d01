#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include "data/GameFieldException.h"
#include "data/Parameter.h"

// The read-only tree of tunable values read from the parameter text at the start of
// Params.dat. Values are found by key paths whose keys are joined by ':' (for example
// "Grubler:actions:stepRight"); every failure throws GameFieldException with the player-facing
// message.
class ParameterStore {
  public:
    // The separator of the keys in a key path.
    static constexpr char SEP = ':';
    // How deep sections may be nested in the text: the game's own go three deep. A deeper
    // text is refused as it is read, so no walk over the tree can run out of stack.
    static constexpr int maxDepth = 32;

    ParameterStore();
    ~ParameterStore();
    ParameterStore(const ParameterStore&) = delete;
    ParameterStore& operator=(const ParameterStore&) = delete;

    // Reads one store text from the stream into this empty store and leaves the stream right
    // after the whitespace character that ends the closing "}" (the level data follows there).
    // On a malformed text it throws "Params load error: '...'" followed by where it went wrong
    // (the line, the key with its section); what was read so far stays.
    void load(std::istream& in);

    // The parameter at the key path; throws "Error: '...'; key '<path>'" when the path does not
    // lead to an entry.
    const Parameter& lookup(const std::string& path) const;

    // Typed look-ups: each throws when the path does not resolve or names another kind.
    std::int32_t getInt(const std::string& path) const;
    const IntVector& getIntVector(const std::string& path) const;
    const std::string& getString(const std::string& path) const;
    const ParameterStore& getStore(const std::string& path) const;

    // Type code of the entry at the path (a store gives 0); a missing entry throws like lookup.
    ParameterType typeOf(const std::string& path) const;

    // Steps the store's one cursor to the next entry (in ascending key order) that is not a
    // store and returns its type code, or 0 at the end, after which the walk starts afresh.
    // Only one walk over a store may run at a time.
    ParameterType nextParam() const;

    // Key and value of the cursor's entry; each throws when there is no current entry or the
    // entry is of another kind.
    const std::string& currKey() const;
    const std::string& currString() const;
    std::int32_t currInt() const;
    const IntVector& currIntVector() const;

    // Calls `visit` with the key and value of every entry directly in this store, nested stores
    // included, in ascending key order; the cursor of nextParam is left alone.
    void forEachEntry(const std::function<void(const std::string&, const Parameter&)>& visit) const;

    // Number of entries directly in this store, nested stores included.
    std::size_t size() const { return entries_.size(); }

    // For messages: the key path of `key` in this store from the outermost store ("Clips:Hero:
    // frames"), each key cut to 64 characters; the line at which this store's text began (0
    // for one not read from a text).
    std::string keyPath(std::string_view key) const;
    int line() const { return line_; }

  private:
    using Entries = std::map<std::string, Parameter, std::less<>>;

    Entries entries_;
    // Where this store sits: the store holding it and its key there (none for the outermost).
    const ParameterStore* parent_ = nullptr;
    const std::string* keyInParent_ = nullptr;
    int line_ = 0;
    // The cursor: a walk over the entries survives between calls, even on a read-only store.
    mutable Entries::const_iterator position_;
    mutable const Parameter* current_ = nullptr;
    mutable std::string currentKey_;
};

// The process-wide store that the game reads its parameters from. It exists from the first
// call on and is never destroyed while the program runs.
ParameterStore& globalParameterStore();

// Puts a new empty store in place of the global one and returns it, ready for load. A store it
// replaces is kept alive, so references into it stay valid to the end of the program.
ParameterStore& newGlobalParameterStore();

// A value written either as one integer or as a vector with one element per skill level
// (0 Novice, 1 Expert, 2 Master): the element for the skill, or the integer itself. Throws when
// the path does not resolve or the vector has no element for the skill.
std::int32_t getSkillValue(const ParameterStore& store, const std::string& path, int skill);

// getSkillValue on the global parameter store.
std::int32_t getSkillValue(const std::string& path, int skill);
