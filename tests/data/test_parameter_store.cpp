// Reading the parameter text and looking values up, with the exact messages a player would see.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/ParameterStore.h"

namespace {

// What a key path holds, as one comparable line, or the message of the failure.
std::string describe(const ParameterStore& store, const std::string& path) {
    // Whichever call throws first, typeOf or the getter, its message becomes the result, so one
    // string comparison covers both values and faults.
    try {
        switch (store.typeOf(path)) {
            case kParamInt:
                return "int " + std::to_string(store.getInt(path));
            case kParamString:
                return "string " + store.getString(path);
            case kParamIntVector: {
                std::string text = "vector";
                for (int v : store.getIntVector(path)) text += " " + std::to_string(v);
                return text;
            }
            case kParamNone:
                // A section has the type kParamNone, which gives no value to print. getStore is
                // called for its check alone: it throws when the path is not a section, so "store"
                // is returned only for a real one.
                store.getStore(path);
                return "store";
        }
    } catch (const GameFieldException& e) {
        return e.message();
    }
    // Reached only when typeOf gives a value outside the four cases, so a new kind shows up as a
    // mismatch against "?".
    return "?";
}

// Loads a text; returns the load failure's message, or "" when it loaded.
std::string loadText(ParameterStore& store, const std::string& text) {
    std::istringstream in(text);
    try {
        store.load(in);
    } catch (const GameFieldException& e) {
        return e.message();
    }
    return "";
}

// The message a call fails with, or "no failure".
template <typename Call>
std::string message(Call&& call) {
    try {
        // The call's result is dropped. Only GameFieldException is turned into text; another
        // exception leaves this function and fails the test.
        call();
    } catch (const GameFieldException& e) {
        return e.message();
    }
    return "no failure";
}

// One row of the table: a text, the start of its failure message, and lookups to make after
// loading. Rows that fail to load leave the lookups empty.
struct TextCase {
    const char* text;
    const char* loadError;                                    // "" when the text loads
    std::vector<std::pair<std::string, std::string>> expect;  // key path -> describe()
};

// Only the beginning of the message. The place that follows it in brackets differs from text to
// text, and the table compares no further than this.
const char kEof[] = "Params load error: 'EOF'";

// Tokens are words split at whitespace, which explains the odd rows. "//x" is a key, not a
// comment. "//" directly followed by a newline also swallows the next line, so b is lost while c
// loads. "()" only opens a list, so in the first vector row the "}" becomes an element and the
// text runs out. In "(5 6 )" the 5 belongs to the opening word and is ignored, leaving 6. A word
// without leading digits counts as 0, as "," does in ( 1 , 2 ), giving 1 0 2.
const TextCase kTextCases[] = {
    {"{ }", "", {{"a", "Error: 'Parameter not found'; key 'a'"}}},
    {"a = 1 }", "", {{"a", "int 1"}}},
    {"{ a = 1", kEof, {}},
    {"{ a = 1\n", kEof, {}},
    {"{ a = 1 // the end", kEof, {}},
    {"", kEof, {}},
    {"{ a 1 }", "Params load error: 'symbol '1' Expected symbol '=''", {}},
    {"{ a = 1 a = 2 }", "", {{"a", "int 2"}}},
    {"{ a = { x = 1 } a = 3 }", "", {{"a", "int 3"}}},
    // Comments: skipped everywhere except right after a dropped opening brace.
    {"// heading\n{ a = 1 }", "", {{"a", "int 1"}}},
    {"{ // x\n a = 1 }", "Params load error: 'symbol 'x' Expected symbol '=''", {}},
    {"{ a = 1 // x\n b = 2 }", "", {{"a", "int 1"}, {"b", "int 2"}}},
    {"{ s = { // x\n a = 1 } }", "", {{"s:a", "int 1"}}},
    {"{ s = { { // x\n a = 1 } }", "Params load error: 'symbol 'x' Expected symbol '=''", {}},
    {"{ s = { { a = 1 } }", "", {{"s:a", "int 1"}}},
    {"{ a = 1 // c\n// d\n b = 2 }", "", {{"b", "int 2"}}},
    {"{ a = 1 //\nb = 2\nc = 3 }",
     "",
     {{"b", "Error: 'Parameter not found'; key 'b'"}, {"c", "int 3"}}},
    {"{ a = 1 //x b = 2 }", "Params load error: 'symbol 'b' Expected symbol '=''", {}},
    // Integers read like atol, clamped to 32 bits.
    {"{ a = -7 b = +3 c = 07 d = 1e5 e = - }",
     "",
     {{"a", "int -7"}, {"b", "int 3"}, {"c", "int 7"}, {"d", "int 1"}, {"e", "int 0"}}},
    {"{ f = 12abc g = +x h = 99999999999 i = -99999999999 j = -2147483648 }",
     "",
     {{"f", "int 12"},
      {"g", "int 0"},
      {"h", "int 2147483647"},
      {"i", "int -2147483648"},
      {"j", "int -2147483648"}}},
    // Vectors: the "(" word's rest is ignored, elements run to a separate ")".
    {"{ v = ( 1 2 3 ) w = () }", kEof, {}},
    {"{ v = ( 1 2 3 ) w = () ) }", "", {{"v", "vector 1 2 3"}, {"w", "vector"}}},
    {"{ v = ( 1, 2 ) w = ( 1 , 2 ) x = (5 6 ) y = ( } ) }",
     "",
     {{"v", "vector 1 2"}, {"w", "vector 1 0 2"}, {"x", "vector 6"}, {"y", "vector 0"}}},
    // Strings are single words; quotes mean nothing.
    {"{ s = \"two words\" }", "Params load error: 'symbol '}' Expected symbol '=''", {}},
    {"{ s = \"one\" t = a=b }", "", {{"s", "string \"one\""}, {"t", "string a=b"}}},
    {"{ a = }", kEof, {}},
    {"{ a = } }", "", {{"a", "string }"}}},
    {"{\ta\r\n=\v5\f}", "", {{"a", "int 5"}}},
};

TEST(ParameterText, LoadsOrFailsWithTheMessageOfItsCause) {
    for (const TextCase& c : kTextCases) {
        ParameterStore store;
        // The message of the cause, then where it is in the text (next test).
        const std::string failure = loadText(store, c.text);
        // Compares as many characters as loadError has. For a row that should load this is ""
        // against "", which holds whatever happened, so the next check is needed to notice an
        // unexpected failure.
        EXPECT_EQ(failure.substr(0, std::string(c.loadError).size()), c.loadError)
            << "text: " << c.text;
        // Ties the two together: the load must fail exactly when the row names an error.
        EXPECT_EQ(failure.empty(), *c.loadError == 0) << "text: " << c.text;
        for (const auto& [path, expected] : c.expect) {
            EXPECT_EQ(describe(store, path), expected) << "text: " << c.text << " path: " << path;
        }
    }
}

TEST(ParameterText, LeavesTheStreamAfterTheClosingBraceAndOneWhitespace) {
    // Only one whitespace character goes with the brace: two spaces before "rest" leave " rest".
    // Whatever follows the parameters in the same stream starts from there.
    const std::pair<const char*, const char*> cases[] = {
        {"{ a = 1 }\n:::\nlevel", ":::\nlevel"},
        {"{ a = 1 }  rest", " rest"},
        {"{ s = { x = 1 } }\nrest", "rest"},
        {"{ a = 1 }", ""},
    };
    for (const auto& [text, rest] : cases) {
        std::istringstream in(text);
        ParameterStore store;
        store.load(in);
        in.clear();
        // The stream buffer iterator hands over raw characters, where >> would skip the leading
        // space that the second case checks for.
        std::string remaining((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        EXPECT_EQ(remaining, rest) << text;
    }
}

// Each failure says where the text went wrong: the line, the key with its section, and for a
// text that ends too soon, what was still open.
TEST(ParameterText, SaysWhereTheTextWentWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\n Game = {\n  fps 50\n }\n}",
         "Params load error: 'symbol '50' Expected symbol '='' (line 3, after the key 'Game:fps')"},
        {"{\n Game = {\n  fps = 50\n",
         "Params load error: 'EOF' (the text ends inside the section 'Game' begun at line 2)"},
        {"{\n a = 1\n", "Params load error: 'EOF' (the text ends before the '}' that closes it)"},
        {"{\n a = 1\n v = ( 1 2\n}\n",
         "Params load error: 'EOF' (the text ends inside the list of the key 'v' begun at line 3)"},
        {"{ a = { b = { c 1 } } }",
         "Params load error: 'symbol '1' Expected symbol '='' (line 1, after the key 'a:b:c')"},
    };
    for (const auto& [text, said] : cases) {
        ParameterStore store;
        // Compared whole, unlike in the table above, so the part in brackets must match to the
        // last character.
        EXPECT_EQ(loadText(store, text), said) << "text: " << text;
    }
    // A key of thousands of characters is named by its first 64.
    ParameterStore store;
    // Long enough to show that the message does not grow with the key: 64 letters and "..." stand
    // for all 100000.
    const std::string huge(100000, 'n');
    EXPECT_EQ(loadText(store, "{ " + huge + " 1 }"),
              "Params load error: 'symbol '1' Expected symbol '='' (line 1, after the key '" +
                  huge.substr(0, 64) + "...')");
}

// Sections nest up to the limit; one more is refused as it is read, however deep the text
// goes, so nothing that walks the tree later can run out of stack.
TEST(ParameterText, RefusesSectionsNestedPastTheLimit) {
    // Builds depth sections inside the outer braces, hence one more closing brace than sections.
    // For a depth of 2 it gives "{ k = { k = { x = 1 } } } ".
    const auto nested = [](int depth) {
        std::string text = "{ ";
        for (int i = 0; i < depth; ++i) text += "k = { ";
        text += "x = 1 ";
        for (int i = 0; i <= depth; ++i) text += "} ";
        return text;
    };
    ParameterStore deepest;
    // The limit itself is allowed; x then sits under maxDepth keys named k, and the path built
    // below reaches it.
    EXPECT_EQ(loadText(deepest, nested(ParameterStore::maxDepth)), "");
    std::string path;
    for (int i = 0; i < ParameterStore::maxDepth; ++i) path += "k:";
    EXPECT_EQ(describe(deepest, path + "x"), "int 1");

    // One key more than maxDepth, because the message names the refused section along with the
    // open ones around it.
    std::string keys = "k";
    for (int i = 0; i < ParameterStore::maxDepth; ++i) keys += ":k";
    // Both depths must give the same message, since reading stops at the first section too many
    // and the remaining text makes no difference. The expected text spells the limit as 32, so it
    // has to agree with maxDepth.
    for (int depth : {ParameterStore::maxDepth + 1, 200000}) {
        ParameterStore store;
        EXPECT_EQ(
            loadText(store, nested(depth)),
            "Params load error: 'sections nested deeper than 32' (line 1, key '" + keys + "')")
            << depth;
    }
}

// Gives each test a freshly loaded store with a nested section and one entry of each kind. The
// text has no line breaks, so every line number in the expected messages is 1.
class Lookup : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so no lookup runs on a
        // store that did not load.
        ASSERT_EQ(loadText(store,
                           "{ Grubler = { actions = { stepRight = { time = 5 } } speed = 3 "
                           "name = hero frames = ( 1 2 ) } }"),
                  "");
    }
    ParameterStore store;
};

TEST_F(Lookup, ResolvesPathsOrNamesTheFault) {
    // A line number appears only when an existing entry is at fault, as with speed used like a
    // section; a missing key has no line to give. An empty name before or between separators is
    // looked up as a subkey and not found, while a separator at the end has its own message.
    const std::pair<const char*, const char*> cases[] = {
        {"Grubler:actions:stepRight:time", "int 5"},
        {"Grubler:actions", "store"},
        {"Grubler:name", "string hero"},
        {"Grubler:frames", "vector 1 2"},
        {"missing", "Error: 'Parameter not found'; key 'missing'"},
        {"Grubler:missing", "Error: 'Parameter not found'; key 'Grubler:missing'"},
        {"Grubler:", "Error: 'SEP in the end of the key string'; key 'Grubler:'"},
        {"Grubler:nope:x", "Error: 'Parameter not found for subkey'; key 'Grubler:nope:x'"},
        {"Grubler:speed:x",
         "Error: 'Parameter for subkey is not store'; key 'Grubler:speed:x' (line 1)"},
        {"Grubler::speed", "Error: 'Parameter not found for subkey'; key 'Grubler::speed'"},
        {":Grubler", "Error: 'Parameter not found for subkey'; key ':Grubler'"},
        {"", "Error: 'Parameter not found'; key ''"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(describe(store, path), expected) << path;
    // A section asked on its own is named with the key.
    const ParameterStore& hero = store.getStore("Grubler");
    EXPECT_EQ(describe(hero, "missing"),
              "Error: 'Parameter not found'; key 'missing' (in the section 'Grubler')");
    EXPECT_EQ(message([&] { hero.getStore("speed"); }),
              "Error: 'It isn't store parameter'; key 'speed' (in the section 'Grubler', line 1)");
}

TEST_F(Lookup, TypedGettersRefuseOtherKinds) {
    EXPECT_EQ(message([&] { store.getInt("Grubler:actions"); }),
              "Error: 'It isn't integer parameter'; key 'Grubler:actions' (line 1)");
    EXPECT_EQ(message([&] { store.getString("Grubler:speed"); }),
              "Error: 'It isn't string parameter'; key 'Grubler:speed' (line 1)");
    EXPECT_EQ(message([&] { store.getIntVector("Grubler:name"); }),
              "Error: 'It isn't integer vector parameter'; key 'Grubler:name' (line 1)");
    EXPECT_EQ(message([&] { store.getStore("Grubler:frames"); }),
              "Error: 'It isn't store parameter'; key 'Grubler:frames' (line 1)");
    // The path is faulted before any kind is compared: although Grubler is a section and not an
    // integer, the message is about the trailing separator.
    EXPECT_EQ(message([&] { store.getInt("Grubler:"); }),
              "Error: 'SEP in the end of the key string'; key 'Grubler:'");
    // Sections share kParamNone with the end of a cursor walk, so this value from typeOf does not
    // mean that the key is absent.
    EXPECT_EQ(store.typeOf("Grubler"), kParamNone);
    // Lookup messages quote the key in full, unlike load messages, which cut it at 64 characters.
    // The expected size is that of the message with an empty key plus 5000.
    const std::string longPath(5000, 'k');
    EXPECT_EQ(message([&] { store.getInt(longPath); }).size(),
              std::string("Error: 'Parameter not found'; key ''").size() + longPath.size());
}

TEST(Cursor, WalksNonStoreEntriesInByteOrderAndStartsAgain) {
    ParameterStore store;
    // The keys are written out of order on purpose. Byte order puts B (0x42) before a (0x61), and
    // \xe9 last because bytes compare as unsigned. The sections a and z must not turn up in the
    // walk.
    ASSERT_EQ(loadText(store, "{ a = { x = 1 } b = 2 ab = word \xe9 = ( 4 ) B = -1 z = { } }"), "");
    std::vector<std::string> walk;
    for (int round = 0; round < 2; ++round) {
        // kParamNone converts to false and ends the loop. The call after that starts again at the
        // first entry, so the second round needs no reset.
        while (ParameterType t = store.nextParam()) {
            std::string item = store.currKey() + ":" + std::to_string(t);
            if (t == kParamInt) item += "=" + std::to_string(store.currInt());
            if (t == kParamString) item += "=" + store.currString();
            if (t == kParamIntVector) item += "=" + std::to_string(store.currIntVector().at(0));
            walk.push_back(item);
        }
        // Marks where each round stopped, so an entry slipping from one round into the other
        // changes the list.
        walk.push_back("end");
    }
    const std::vector<std::string> once = {"B:1=-1", "ab:2=word", "b:1=2", "\xe9:3=4", "end"};
    std::vector<std::string> twice = once;
    // Inserts from a separate copy, because a vector may not insert a range of its own elements.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(walk, twice);

    ParameterStore empty;
    ASSERT_EQ(loadText(empty, "{ }"), "");
    EXPECT_EQ(empty.nextParam(), kParamNone);
}

TEST(Cursor, NamesWhatIsMissingOrOfAnotherKind) {
    ParameterStore store;
    ASSERT_EQ(loadText(store, "{ n = 1 s = x v = ( ) }"), "");
    // The same message is expected in two states: before the first nextParam and after the walk
    // has run out.
    const std::string none = "Params load error: 'There aren't curr param'";
    EXPECT_EQ(message([&] { store.currKey(); }), none);
    EXPECT_EQ(message([&] { store.currString(); }), none);
    EXPECT_EQ(message([&] { store.currInt(); }), none);
    EXPECT_EQ(message([&] { store.currIntVector(); }), none);

    // The checks that follow depend on the entry the cursor stands on, so a wrong kind here ends
    // the test. Entries come in key order: n, s, v.
    ASSERT_EQ(store.nextParam(), kParamInt);  // n
    EXPECT_EQ(message([&] { store.currString(); }),
              "Params load error: 'curr param isn't string parameter'");
    EXPECT_EQ(message([&] { store.currIntVector(); }),
              "Params load error: 'curr param isn't integer vector parameter'");
    ASSERT_EQ(store.nextParam(), kParamString);  // s
    EXPECT_EQ(message([&] { store.currInt(); }),
              "Params load error: 'curr param isn't integer parameter'");
    ASSERT_EQ(store.nextParam(), kParamIntVector);  // v
    // A list without elements is still a current entry of the vector kind, so reading it gives an
    // empty vector and no exception.
    EXPECT_TRUE(store.currIntVector().empty());
    EXPECT_EQ(store.nextParam(), kParamNone);
    EXPECT_EQ(message([&] { store.currKey(); }), none);
}

TEST(SkillValue, PicksTheSkillsElementOrTheSingleInteger) {
    ParameterStore store;
    ASSERT_EQ(loadText(store, "{ t = ( 10 20 30 ) u = 7 s = x short = ( 1 ) }"), "");
    for (int skill = 0; skill < 3; ++skill) {
        // The skill is a zero-based index into the list: skill 2 gives 10 * 3 = 30. A single
        // integer such as u serves every skill alike.
        EXPECT_EQ(getSkillValue(store, "t", skill), 10 * (skill + 1));
        EXPECT_EQ(getSkillValue(store, "u", skill), 7);
    }
    // Hides the function template of the same name inside this test, taking a path and a skill in
    // place of a call.
    auto message = [&](const char* path, int skill) -> std::string {
        try {
            getSkillValue(store, path, skill);
        } catch (const GameFieldException& e) {
            return e.message();
        }
        return "no failure";
    };
    // An entry that is neither a list nor an integer is reported as not being an integer.
    EXPECT_EQ(message("s", 0), "Error: 'It isn't integer parameter'; key 's' (line 1)");
    EXPECT_EQ(message("none", 0), "Error: 'Parameter not found'; key 'none'");
    // An index past the end of the list raises a GameFieldException naming the skill; it does not
    // fall back to the last element.
    EXPECT_EQ(message("short", 2), "Error: 'No value for skill 2'; key 'short'");
}

TEST(GlobalStore, IsOneProcessWideStoreThatIsNeverDestroyed) {
    ParameterStore& first = newGlobalParameterStore();
    // Addresses are compared, not contents: both functions must hand out the very same object, so
    // what is loaded through one is seen through the other.
    EXPECT_EQ(&globalParameterStore(), &first);
    ASSERT_EQ(loadText(first, "{ Game = { fps = 50 } v = ( 1 2 3 ) }"), "");
    EXPECT_EQ(globalParameterStore().getInt("Game:fps"), 50);
    // Without a store argument the value comes from the current global store; index 1 of ( 1 2 3 )
    // is 2.
    EXPECT_EQ(getSkillValue("v", 1), 2);

    // Taken before the replacement and read after it, to show that code holding a reference is not
    // left dangling when a new global store takes over.
    const IntVector& kept = first.getIntVector("v");
    ParameterStore& second = newGlobalParameterStore();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(&globalParameterStore(), &second);
    EXPECT_EQ(kept.size(), 3u);  // references into the old store stay valid
}

}  // namespace
