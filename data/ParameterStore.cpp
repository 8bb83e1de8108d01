/*
 * Reads text made of "key = value" entries and braced sections into a tree of stores, and answers
 * queries by paths of keys joined with SEP. load takes words from a WordReader and keeps
 * unfinished sections on its own stack; a section enters its parent's map when its "}" is read.
 * The typed getters go through lookup, which descends one key per level and throws with the
 * section and line that load noted. nextParam and the curr accessors share one cursor per store,
 * so nextParam must have found an entry before they are called.
 */
#include "data/ParameterStore.h"

#include <functional>
#include <istream>
#include <limits>
#include <memory>
#include <streambuf>
#include <string_view>
#include <utility>
#include <vector>

namespace {

GameFieldException loadError(std::string_view what) {
    std::string message = "Params load error: '";
    message.append(what);
    message += "'";
    return GameFieldException(std::move(message));
}

// `detail` goes after the closing quote of the key, so it must bring its own leading space, as the
// text from lookupDetail does.
GameFieldException lookupError(std::string_view what, std::string_view path,
                               std::string_view detail = {}) {
    std::string message = "Error: '";
    message.append(what);
    message += "'; key '";
    message.append(path);
    message += "'";
    message.append(detail);
    return GameFieldException(std::move(message));
}

// What a failed look-up adds to its message: the section of the store that was asked, when it
// is not the outermost one, and the line of the value found.
std::string lookupDetail(const ParameterStore& store, const Parameter* found) {
    std::vector<std::string> parts;
    if (store.line() > 0 && !store.keyPath("").empty()) {
        std::string section = store.keyPath("");
        section.pop_back();  // the separator before the empty key
        parts.push_back("in the section '" + section + "'");
    }
    if (found && found->line() > 0) parts.push_back("line " + std::to_string(found->line()));
    if (parts.empty()) return std::string();
    std::string detail = " (";
    for (std::size_t i = 0; i < parts.size(); ++i) detail += (i ? ", " : "") + parts[i];
    return detail + ")";
}

// A key as a message shows it: a key of thousands of characters is cut.
std::string shortKey(std::string_view key) {
    // A key of 64 characters is shown whole; one of 65 becomes its first 64 characters and "...".
    constexpr std::size_t kShown = 64;
    if (key.size() <= kShown) return std::string(key);
    return std::string(key.substr(0, kShown)) + "...";
}

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A word as an integer the way the C library's atol reads it: an optional sign and the leading
// digits, 0 without digits. Values beyond 32 bits stop at the nearest limit.
std::int32_t toInteger(std::string_view word) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    std::int64_t value = 0;
    // The cap is one above the 32-bit maximum, so that "-2147483648" keeps its exact value.
    // "99999999999" is held at 2147483648 while its digits are read, then lowered to 2147483647;
    // with a minus sign it ends at -2147483648.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 + (word[i] - '0');
        // Capping after each digit keeps the next multiplication far from overflowing 64 bits,
        // however many digits the word has.
        if (value > kLimit) value = kLimit;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        value = std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// Splits the parameter text into words. A word ends at whitespace, and that one whitespace
// character is taken with it; a word "//" (when comments count) drops the rest of its line.
class WordReader {
  public:
    explicit WordReader(std::istream& in) : in_(in), buf_(in.rdbuf()) {
        exhausted_ = buf_ == nullptr || !in.good();
    }

    // What an "EOF" failure adds to its message: where the text ended.
    std::function<std::string()> whereItEnded;

    // The next word; throws "EOF" when the text is exhausted before the read.
    std::string read(bool comments) {
        for (;;) {
            // The test comes before the read, so a last word that runs up to the end of the text
            // is still returned and the next call throws. If just whitespace was left, that last
            // word is empty.
            if (exhausted_)
                throw GameFieldException("Params load error: 'EOF'" +
                                         (whereItEnded ? whereItEnded() : std::string()));
            std::string word = readRaw();
            // The comment mark has to be a word of its own: "//note" is returned like any other
            // word.
            if (!comments || word != "//") return word;
            int c;
            do {
                c = get();
            } while (c != kEnd && c != '\n');
        }
    }

    // The line (from 1) on which the last word read began.
    int wordLine() const { return wordLine_; }

  private:
    static constexpr int kEnd = std::char_traits<char>::eof();

    int get() {
        int c = buf_->sbumpc();
        if (c == kEnd) {
            exhausted_ = true;
            // Characters are taken straight from the buffer, which leaves the stream's state
            // alone, so the end has to be marked on the stream by hand.
            in_.setstate(std::ios::eofbit);
        }
        if (c == '\n') ++line_;
        return c;
    }

    std::string readRaw() {
        std::string word;
        int c;
        do {
            c = get();
        } while (c != kEnd && isSpace(c));
        // Noted before the rest of the word is read, because a newline that ends the word moves
        // line_ on to the next line.
        wordLine_ = c == '\n' ? line_ - 1 : line_;
        // The loop ends having consumed the one character after the word. load relies on this to
        // leave the stream just behind the whitespace that follows the last "}".
        while (c != kEnd && !isSpace(c)) {
            word.push_back(static_cast<char>(c));
            c = get();
        }
        return word;
    }

    std::istream& in_;
    std::streambuf* buf_;
    bool exhausted_;
    int line_ = 1;
    int wordLine_ = 1;
};

}  // namespace

ParameterStore::ParameterStore() : position_(entries_.end()) {}

ParameterStore::~ParameterStore() {
    // Nested stores are torn down one level at a time, so a deep text cannot exhaust the stack.
    std::vector<std::unique_ptr<ParameterStore>> pending;
    // Takes the nested stores out of their entries. A store that has been harvested holds none any
    // more, so its own destructor finds nothing to descend into.
    auto harvest = [&pending](ParameterStore& store) {
        for (auto& entry : store.entries_) {
            if (auto nested = entry.second.takeStore()) pending.push_back(std::move(nested));
        }
    };
    harvest(*this);
    while (!pending.empty()) {
        std::unique_ptr<ParameterStore> store = std::move(pending.back());
        pending.pop_back();
        harvest(*store);
    }
}

void ParameterStore::load(std::istream& in) {
    WordReader reader(in);
    // The word after a dropped opening "{" is read without comment handling.
    auto openStore = [&reader] {
        // The opening brace of the outermost store is optional: a text may begin directly with its
        // first key.
        std::string word = reader.read(true);
        if (word == "{") word = reader.read(false);
        return word;
    };

    // Nested stores being read, innermost last, each with its parent and its key there.
    struct Open {
        ParameterStore* parent;
        std::string key;
        std::unique_ptr<ParameterStore> store;
    };
    // `store` is the store being filled: the one in open.back(), or this store when nothing is
    // open. Growth of the vector moves just the owning pointers, so the raw `store` and `parent`
    // pointers stay valid. If load throws, the unfinished sections are dropped with this vector,
    // while entries already placed in this store stay.
    std::vector<Open> open;
    ParameterStore* store = this;
    line_ = 1;
    // Where the text is when it fails: the key with its section, the line.
    auto pathOf = [&open](const std::string& key) {
        // Built from the open sections and not with keyPath, since a section gets its parent_ and
        // keyInParent_ only when it closes.
        std::string path;
        for (const Open& o : open) path += shortKey(o.key) + SEP;
        return path + shortKey(key);
    };
    auto failAt = [&](const std::string& what, const std::string& where) {
        return loadError(what).message() + " (line " + std::to_string(reader.wordLine()) +
               (where.empty() ? std::string() : ", " + where) + ")";
    };
    // The key of the list being read, and its line, while its elements are read.
    const std::string* listKey = nullptr;
    int listLine = 0;
    // The callback refers to locals of load, which is fine because the reader is itself local and
    // is not used after load returns.
    reader.whereItEnded = [&open, &pathOf, &listKey, &listLine] {
        if (listKey)
            return " (the text ends inside the list of the key '" + pathOf(*listKey) +
                   "' begun at line " + std::to_string(listLine) + ")";
        if (open.empty()) return std::string(" (the text ends before the '}' that closes it)");
        std::string section = pathOf("");
        section.pop_back();  // the separator before the empty key
        return " (the text ends inside the section '" + section + "' begun at line " +
               std::to_string(open.back().store->line_) + ")";
    };
    std::string word = openStore();
    for (;;) {
        if (word == "}") {
            // A "}" with no section open closes the outermost store. Nothing more is read, so what
            // follows it in the stream is left for the caller.
            if (open.empty()) return;
            Open done = std::move(open.back());
            open.pop_back();
            store = done.parent;
            ParameterStore* inner = done.store.get();
            // A repeated key replaces the earlier value, whatever its kind, so the last one in the
            // text wins.
            auto placed = store->entries_.insert_or_assign(std::move(done.key),
                                                           Parameter(std::move(done.store)));
            inner->parent_ = store;
            // Map nodes do not move when other entries are added, so the address of the key stays
            // good for as long as the entry exists.
            inner->keyInParent_ = &placed.first->first;
            placed.first->second.setSource(inner->line_, {});
            word = reader.read(true);
            continue;
        }
        std::string key = std::move(word);
        std::string symbol = reader.read(true);
        if (symbol != "=")
            throw GameFieldException(failAt("symbol '" + symbol + "' Expected symbol '='",
                                            "after the key '" + pathOf(key) + "'"));
        std::string value = reader.read(true);
        const int valueLine = reader.wordLine();
        // An empty value means that the text ended after the "=". It is stored as an empty string,
        // and the next read then throws "EOF".
        char first = value.empty() ? '\0' : value[0];
        // The first character alone decides the kind. "12abc" is the integer 12 and "-x" is 0, so
        // a string value cannot begin with a digit or a sign.
        if ((first >= '0' && first <= '9') || first == '+' || first == '-') {
            auto placed =
                store->entries_.insert_or_assign(std::move(key), Parameter(toInteger(value)));
            placed.first->second.setSource(valueLine, {value});
        } else if (first == '(') {
            // The parentheses must stand as separate words: "( 1 2 3 )" gives 1, 2 and 3. Of the
            // word that opens the list just the first character counts, and an element written
            // "3)" reads as 3 without ending the list.
            IntVector elements;
            std::vector<std::string> words;
            listKey = &key;
            listLine = valueLine;
            for (std::string element = reader.read(true); element != ")";
                 element = reader.read(true)) {
                elements.push_back(toInteger(element));
                words.push_back(std::move(element));
            }
            // Must be cleared before the key is moved into the map, or a later "EOF" message would
            // name this finished list through a moved-from key.
            listKey = nullptr;
            auto placed =
                store->entries_.insert_or_assign(std::move(key), Parameter(std::move(elements)));
            placed.first->second.setSource(valueLine, words);
        } else if (first == '{') {
            // `open` does not count the outermost store, so 32 sections may be open inside each
            // other and the 33rd is refused.
            if (static_cast<int>(open.size()) >= maxDepth)
                throw GameFieldException(
                    failAt("sections nested deeper than " + std::to_string(maxDepth),
                           "key '" + pathOf(key) + "'"));
            auto nested = std::make_unique<ParameterStore>();
            ParameterStore* inner = nested.get();
            inner->line_ = valueLine;
            open.push_back(Open{store, std::move(key), std::move(nested)});
            store = inner;
            word = openStore();
            continue;
        } else {
            auto placed =
                store->entries_.insert_or_assign(std::move(key), Parameter(std::move(value)));
            placed.first->second.setSource(valueLine, {});
        }
        word = reader.read(true);
    }
}

std::string ParameterStore::keyPath(std::string_view key) const {
    std::vector<const std::string*> keys;
    // Collects the keys from the inside out and stops at the store without a key in a parent; the
    // loop below then joins them in reverse, outermost first.
    for (const ParameterStore* s = this; s && s->keyInParent_; s = s->parent_)
        keys.push_back(s->keyInParent_);
    std::string path;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) path += shortKey(**it) + SEP;
    return path + shortKey(key);
}

const Parameter& ParameterStore::lookup(const std::string& path) const {
    const ParameterStore* store = this;
    // `rest` is the part of the path not yet resolved. For "a:b:c" the loop enters the stores "a"
    // and "b" and then returns the entry "c". The map's transparent comparison accepts these views
    // without copying each key into a string.
    std::string_view rest(path);
    for (;;) {
        std::size_t sep = rest.find(SEP);
        if (sep == std::string_view::npos) {
            auto it = store->entries_.find(rest);
            if (it == store->entries_.end())
                throw lookupError("Parameter not found", path, lookupDetail(*this, nullptr));
            return it->second;
        }
        // A path such as "a:" is refused here, before "a" is looked up, as it names no entry
        // inside the store.
        if (sep + 1 == rest.size()) throw lookupError("SEP in the end of the key string", path);
        auto it = store->entries_.find(rest.substr(0, sep));
        if (it == store->entries_.end())
            throw lookupError("Parameter not found for subkey", path, lookupDetail(*this, nullptr));
        if (!it->second.isStore())
            throw lookupError("Parameter for subkey is not store", path,
                              lookupDetail(*this, &it->second));
        store = &it->second.storeValue();
        rest.remove_prefix(sep + 1);
    }
}

std::int32_t ParameterStore::getInt(const std::string& path) const {
    const Parameter& p = lookup(path);
    if (!p.isInt()) throw lookupError("It isn't integer parameter", path, lookupDetail(*this, &p));
    return p.intValue();
}

// The reference points into the entry itself, so it lasts as long as the store does and the key is
// not loaded again.
const IntVector& ParameterStore::getIntVector(const std::string& path) const {
    const Parameter& p = lookup(path);
    if (!p.isIntVector())
        throw lookupError("It isn't integer vector parameter", path, lookupDetail(*this, &p));
    return p.intVectorValue();
}

const std::string& ParameterStore::getString(const std::string& path) const {
    const Parameter& p = lookup(path);
    if (!p.isString())
        throw lookupError("It isn't string parameter", path, lookupDetail(*this, &p));
    return p.stringValue();
}

const ParameterStore& ParameterStore::getStore(const std::string& path) const {
    const Parameter& p = lookup(path);
    if (!p.isStore()) throw lookupError("It isn't store parameter", path, lookupDetail(*this, &p));
    return p.storeValue();
}

ParameterType ParameterStore::typeOf(const std::string& path) const {
    return lookup(path).type();
}

void ParameterStore::forEachEntry(
    const std::function<void(const std::string&, const Parameter&)>& visit) const {
    for (const auto& [key, value] : entries_) visit(key, value);
}

ParameterType ParameterStore::nextParam() const {
    // No current entry means that the walk has not begun or has run out; both start at the first
    // key. With a = 1, b = { } and c = x, successive calls return 1, 2, 0 and then 1 again. Nested
    // stores are passed over because their code 0 would look like the end.
    if (current_ == nullptr) {
        position_ = entries_.begin();
    } else {
        ++position_;
    }
    while (position_ != entries_.end() && position_->second.isStore()) ++position_;
    if (position_ == entries_.end()) {
        current_ = nullptr;
        return kParamNone;
    }
    current_ = &position_->second;
    currentKey_ = position_->first;
    return current_->type();
}

const std::string& ParameterStore::currKey() const {
    if (current_ == nullptr) throw loadError("There aren't curr param");
    // This is the cursor's own copy of the key: the next successful nextParam overwrites it, so a
    // caller who needs the key longer must copy it.
    return currentKey_;
}

const std::string& ParameterStore::currString() const {
    if (current_ == nullptr) throw loadError("There aren't curr param");
    if (!current_->isString()) throw loadError("curr param isn't string parameter");
    return current_->stringValue();
}

std::int32_t ParameterStore::currInt() const {
    if (current_ == nullptr) throw loadError("There aren't curr param");
    if (!current_->isInt()) throw loadError("curr param isn't integer parameter");
    return current_->intValue();
}

const IntVector& ParameterStore::currIntVector() const {
    if (current_ == nullptr) throw loadError("There aren't curr param");
    if (!current_->isIntVector()) throw loadError("curr param isn't integer vector parameter");
    return current_->intVectorValue();
}

namespace {

// Every store that has been the global one; none is ever destroyed.
std::vector<std::unique_ptr<ParameterStore>>& globalStores() {
    // The list is allocated and not deleted, so destructors that run at program exit can still use
    // references into the stores.
    static auto* stores = new std::vector<std::unique_ptr<ParameterStore>>();
    return *stores;
}

}  // namespace

ParameterStore& globalParameterStore() {
    auto& stores = globalStores();
    if (stores.empty()) stores.push_back(std::make_unique<ParameterStore>());
    return *stores.back();
}

ParameterStore& newGlobalParameterStore() {
    auto& stores = globalStores();
    // Growing the list moves the pointers but not the stores. A reference obtained earlier from
    // globalParameterStore goes on naming the old store and does not see the new one.
    stores.push_back(std::make_unique<ParameterStore>());
    return *stores.back();
}

std::int32_t getSkillValue(const ParameterStore& store, const std::string& path, int skill) {
    // A single integer applies to every skill, so `skill` is not checked in this case. A string or
    // a nested store also comes this way, and getInt throws for it.
    if (store.typeOf(path) != kParamIntVector) return store.getInt(path);
    const IntVector& values = store.getIntVector(path);
    // The negative test must come before the cast, which would turn -1 into a huge index. With the
    // values 5, 7 and 9, skill 1 gives 7 and skill 3 throws.
    if (skill < 0 || static_cast<std::size_t>(skill) >= values.size()) {
        throw lookupError("No value for skill " + std::to_string(skill), path);
    }
    return values[static_cast<std::size_t>(skill)];
}

std::int32_t getSkillValue(const std::string& path, int skill) {
    return getSkillValue(globalParameterStore(), path, skill);
}
