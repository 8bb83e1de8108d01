/*
 * Converts a recorded game between line-based text and the fields of a Recording. read loads a
 * whole file and hands it to parse, which goes line by line through the start values, the input by
 * tick and one final close; write puts what text builds into a file. Input sits in commands from
 * version 3 on and in keys before that, while buttons, requests and answers sit in actions. The
 * afterInput of an action says how many inputs came before it, which lets text merge the two lists
 * in their old order.
 */
#include "data/Recording.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "data/SafeFile.h"

namespace {

// The game's key codes (the classic PC virtual-key numbers) with the names the file uses.
struct KeyNameEntry {
    int code;
    const char* name;
};
// keyName and keyCode both search this table first, so a code listed here is written by name and
// that name reads back as the same code. Each code and each name should therefore appear once.
constexpr KeyNameEntry kKeyNames[] = {
    {39, "Right"},  {37, "Left"},   {38, "Up"},     {40, "Down"},  {32, "Space"}, {17, "Ctrl"},
    {16, "Shift"},  {19, "Pause"},  {27, "Escape"}, {13, "Enter"}, {9, "Tab"},    {8, "Backspace"},
    {45, "Insert"}, {46, "Delete"}, {36, "Home"},   {35, "End"},   {112, "F1"},   {113, "F2"},
};

// Accepts an optional minus sign and one to ten digits, and nothing else: "+5", "-", "5x" and an
// empty word are refused. `value` is left untouched on failure. Ten digits are enough for the
// largest seed, 4294967295.
bool wholeNumber(const std::string& s, long& value) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    if (s.size() - i > 10) return false;
    value = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

// Reads "none" or intent names joined by commas ("left,dig") into their bits; false with the
// word it does not know in `bad`.
bool readIntents(const std::string& list, uint8_t& bits, std::string& bad) {
    bits = 0;
    if (list == "none") return true;
    size_t start = 0;
    // The "<=" lets a trailing comma produce one more, empty name to look up instead of being
    // ignored. For "left,dig" the names start at 0 and 5, and `start` then becomes 9, past the
    // size of 8, which ends the loop.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, comma - start);
        int bit = -1;
        for (int i = 0; i < static_cast<int>(std::size(Recording::kIntentNames)); ++i)
            if (name == Recording::kIntentNames[i]) bit = i;
        // A name given twice is refused like an unknown one, and both are reported through `bad`.
        if (bit < 0 || (bits & (1u << bit))) {
            bad = name;
            return false;
        }
        // Bit i stands for kIntentNames[i]. Reordering the names would change the meaning of
        // stored bits, and a uint8_t has room for the first eight only.
        bits = static_cast<uint8_t>(bits | (1u << bit));
        start = comma + 1;
    }
    return true;
}

// The inverse of readIntents. Names come out in the order of kIntentNames, whatever order the file
// had them in, and no bits at all give "none", the word readIntents turns back into 0.
std::string intentList(uint8_t bits) {
    std::string list;
    for (int i = 0; i < static_cast<int>(std::size(Recording::kIntentNames)); ++i)
        if (bits & (1u << i))
            list += (list.empty() ? "" : ",") + std::string(Recording::kIntentNames[i]);
    return list.empty() ? "none" : list;
}

}  // namespace

std::string Recording::keyName(int code) {
    for (const KeyNameEntry& k : kKeyNames)
        if (k.code == code) return k.name;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    // Codes without a name of their own still survive a round trip: 200 is written as "vk200",
    // which keyCode reads back as 200.
    return "vk" + std::to_string(code);
}

int Recording::keyCode(const std::string& name) {
    for (const KeyNameEntry& k : kKeyNames)
        if (name == k.name) return k.code;
    // One character is the key that bears it, in either case: "a" gives 65, and "5" gives 53, the
    // code of the digit key, not the code 5. Table names, in contrast, must match exactly.
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
        return -1;
    }
    long value = 0;
    // wholeNumber lets a minus sign through, so the lower bound is needed to refuse "vk-1".
    if (name.rfind("vk", 0) == 0 && wholeNumber(name.substr(2), value) && value >= 0 && value < 256)
        return static_cast<int>(value);
    // Bare numbers are taken as codes from 10 up, because a single digit already means the digit
    // key. A low code has to be written with the prefix, as in "vk5".
    if (wholeNumber(name, value) && value >= 10 && value < 256) return static_cast<int>(value);
    return -1;
}

// parse refuses a button that is not listed here, and text writes names without checking them. A
// new button must be added to this list, or recordings that contain it cannot be read back; the
// same holds for the two lists below.
bool Recording::knownButton(const std::string& name) {
    for (const char* b : {"help", "down", "close", "new", "options", "scores", "moregames"})
        if (name == b) return true;
    return false;
}

bool Recording::knownRequest(const std::string& name) {
    for (const char* q : {"pause", "newgame", "help", "levels"})
        if (name == q) return true;
    return false;
}

bool Recording::knownQuestion(const std::string& name) {
    for (const char* q : {"quit", "newgame", "options", "help", "name"})
        if (name == q) return true;
    return false;
}

bool Recording::parse(std::istream& in, std::string& error) {
    *this = Recording{};
    version = 1;  // until a version line says otherwise
    std::string line;
    int number = 0;
    int lastTick = 0;
    bool sawContent = false, sawSkill = false, sawLevel = false, sawSeed = false, sawInput = false;
    // Returns false so that a caller can report and leave in one statement. `number` is the line
    // being read, counted from 1 with blank and comment lines included.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    // The start must be named in full before the first tick: nothing of it is guessed.
    auto startComplete = [&]() {
        // Called at the first tick, and at the end of a text without ticks. Version 1 may leave
        // out the level; a missing score, lives or speed is accepted in each version.
        if (!sawSkill)
            return fail("the recording names no skill (a \"skill\" line before the ticks)");
        if (!sawSeed) return fail("the recording names no seed (a \"seed\" line before the ticks)");
        if (version >= 2 && !sawLevel)
            return fail("the recording names no level (a \"level\" line before the ticks)");
        return true;
    };
    while (std::getline(in, line)) {
        ++number;
        // The comment lines at the top are the recording's remarks, written back with it.
        if (!line.empty() && line[0] == '#' && !sawContent) {
            std::string remark = line.substr(1);
            // One space after the "#" is dropped because text writes "# " before each remark;
            // without this a remark would gain a space every time it is read and written.
            if (!remark.empty() && remark[0] == ' ') remark.erase(0, 1);
            while (!remark.empty() && (remark.back() == '\r' || remark.back() == ' '))
                remark.pop_back();
            remarks.push_back(remark);
            continue;
        }
        // After the first content line, or further along in a line, "#" starts a comment that is
        // thrown away. No value, the name of a pack included, can therefore contain that
        // character.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        // Blank lines and comments have been skipped by now, so they may still follow the close.
        if (closeTick >= 0) return fail("nothing may follow the close");
        long value = 0;
        if (first == "version") {
            std::string v;
            // The version decides how later lines are understood, so it cannot change midway. The
            // flag set below also makes a second version line fail.
            if (sawContent) return fail("the version line must come first");
            if (!(words >> v) || !wholeNumber(v, value) || value < 1)
                return fail("a version number must follow version");
            if (value > kNewestVersion)
                return fail("version " + v + " is newer than this game reads (" +
                            std::to_string(kNewestVersion) + ")");
            version = static_cast<int>(value);
            sawContent = true;
            continue;
        }
        sawContent = true;
        // In version 1 the words score, lives and speed are not start lines; they fall through to
        // the tick check and are refused there.
        const bool startLine =
            first == "skill" || first == "level" || first == "seed" ||
            (version >= 2 && (first == "score" || first == "lives" || first == "speed"));
        if (startLine) {
            std::string v;
            // Start values are fixed once the first tick has been read. Before that a repeated
            // line simply replaces the earlier value.
            if (sawInput) return fail("the start (" + first + ") must come before the ticks");
            if (!(words >> v) || !wholeNumber(v, value))
                return fail("a number must follow " + first);
            if (first == "skill") {
                if (value < 0 || value > 2) return fail("the skill is 0, 1 or 2");
                skill = static_cast<int>(value);
                sawSkill = true;
            } else if (first == "level") {
                if (value < 1 || value > 9999) return fail("levels are numbered from 1");
                level = static_cast<int>(value);
                sawLevel = true;
            } else if (first == "seed") {
                if (value < 0 || value > 0xffffffffL) return fail("the seed is 0 to 4294967295");
                seed = static_cast<uint32_t>(value);
                sawSeed = true;
            } else if (first == "score") {
                if (value < 0 || value > 999999999) return fail("the score is 0 to 999999999");
                score = static_cast<int>(value);
            } else if (first == "speed") {
                if (value != 100 && value != 75 && value != 50)
                    return fail("the speed is 100, 75 or 50");
                speed = static_cast<int>(value);
            } else {
                if (value < 1 || value > 3) return fail("a game starts with 1, 2 or 3 lives");
                lives = static_cast<int>(value);
            }
            continue;
        }
        if (first == "pack") {
            std::string name;
            words >> packHash;
            // The name is the whole rest of the line and may contain spaces, so it has to come
            // after the hash.
            std::getline(words >> std::ws, name);
            while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
            if (packHash.size() != 16 ||
                packHash.find_first_not_of("0123456789abcdef") != std::string::npos)
                return fail("a pack line names the hash of its levels (16 hex digits)");
            if (name.empty()) return fail("a pack line ends with the name of the pack");
            packName = name;
            continue;
        }
        if (first == "expect") {
            // An expect line holds pairs in free order, such as "level 3 score 1200 lives 2 won
            // 1". The level must be among them.
            hasExpect = true;
            std::string key, v;
            while (words >> key) {
                if (!(words >> v) || !wholeNumber(v, value))
                    return fail("a number must follow " + key);
                if (key == "level") {
                    if (value < 1 || value > 9999) return fail("levels are numbered from 1");
                    expect.level = static_cast<int>(value);
                } else if (key == "score") {
                    if (value < 0 || value > 999999999) return fail("the score is 0 to 999999999");
                    expect.score = static_cast<int>(value);
                } else if (key == "lives") {
                    // Zero lives are allowed here, unlike at the start, where at least one is
                    // required.
                    if (value < 0 || value > 3) return fail("a game has 0 to 3 lives");
                    expect.lives = static_cast<int>(value);
                } else if (key == "won") {
                    // expectsWin records that the line says anything about winning, which keeps
                    // "won 0" apart from an outcome that was not given.
                    expectsWin = true;
                    expect.won = value != 0;
                } else {
                    return fail("unknown outcome '" + key + "'");
                }
            }
            if (expect.level == 0) return fail("an expect line names the level reached");
            continue;
        }
        // Whatever has not been recognised so far must begin with a tick, so this is also where an
        // unknown first word ends up.
        if (!wholeNumber(first, value) || value < 0)
            return fail(version >= 2
                            ? "a tick, skill, level, seed, score, lives or expect line was expected"
                            : "a tick, skill, level, seed or expect line was expected");
        // Checked while the number is still a long, before it is narrowed to int.
        if (value > kMaxTick)
            return fail("the tick " + first + " is past the longest game a recording holds (" +
                        std::to_string(kMaxTick) + " ticks)");
        if (!sawInput && !startComplete()) return false;
        sawInput = true;
        const int tick = static_cast<int>(value);
        // Equal ticks are fine: several events may share a tick, and they keep the order they have
        // in the file.
        if (tick < lastTick) return fail("the ticks must not go back");
        lastTick = tick;
        std::string what, name;
        words >> what;
        // Version 3 is written by the game: nothing may stand after what a line means.
        auto lineEnds = [&]() {
            std::string extra;
            if (version >= 3 && (words >> extra)) {
                fail("'" + extra + "' after the end of the line");
                return false;
            }
            return true;
        };
        if (what == "close") {
            closeTick = tick;
            if (!lineEnds()) return false;
            // Goes on reading instead of returning, so that any further content is caught by the
            // check near the top of the loop.
            continue;
        }
        if (version >= 3 && what == "hero") {
            // Comparing with the last command is enough, since ticks cannot go back and commands
            // of the same tick are therefore neighbours.
            if (!commands.empty() && commands.back().tick == tick)
                return fail("a tick has one hero line");
            Command c;
            c.tick = tick;
            bool sawPart[3] = {false, false, false};
            std::string part;
            while (words >> part) {
                // The parts may come in any order, each at most once, as in "120 hero held left
                // pressed left". The loop uses up the whole line, so lineEnds is not needed here.
                const int which = part == "held"       ? 0
                                  : part == "pressed"  ? 1
                                  : part == "released" ? 2
                                                       : -1;
                if (which < 0) return fail("unknown part of the hero's command '" + part + "'");
                if (sawPart[which]) return fail("the hero's command names " + part + " twice");
                sawPart[which] = true;
                std::string list, bad;
                if (!(words >> list)) return fail("intents must follow " + part);
                uint8_t& bits = which == 0 ? c.held : which == 1 ? c.pressed : c.released;
                if (!readIntents(list, bits, bad))
                    return fail("unknown or repeated intent '" + bad + "'");
            }
            if (!sawPart[0])
                return fail("a hero line names the intents held (\"held none\": none)");
            commands.push_back(c);
            continue;
        }
        const bool requestLine = version >= 3 && what == "request";
        if (requestLine || (version >= 2 && (what == "button" || what == "answer"))) {
            Action a;
            a.tick = tick;
            // The count of inputs read so far places the action among them. An action that follows
            // two hero lines gets 2, and text writes it after commands[1] and before commands[2],
            // even if they share a tick.
            a.afterInput = version >= 3 ? commands.size() : keys.size();
            if (!(words >> a.what)) return fail("a name must follow " + what);
            if (requestLine) {
                if (!knownRequest(a.what)) return fail("unknown request '" + a.what + "'");
                a.kind = Action::request;
            } else if (what == "button") {
                if (!knownButton(a.what)) return fail("unknown button '" + a.what + "'");
                a.kind = Action::button;
            } else {
                if (!knownQuestion(a.what)) return fail("unknown question '" + a.what + "'");
                a.kind = Action::answer;
                std::string v;
                if (version >= 3) {
                    if (!(words >> v) || (v != "yes" && v != "no"))
                        return fail("yes or no must follow the question");
                    // Version 3 spells the answer out, but the stored value is the same as in the
                    // older form: 0 for yes and 1 for no.
                    a.value = v == "yes" ? 0 : 1;
                } else {
                    if (!(words >> v) || !wholeNumber(v, value) || (value != 0 && value != 1))
                        return fail("0 (yes) or 1 (no) must follow the question");
                    a.value = static_cast<int>(value);
                }
                std::string key;
                if (words >> key) {
                    // Just the "options" question may carry a skill, as in "answer options yes
                    // skill 2".
                    if (key != "skill" || a.what != "options")
                        return fail("unknown part of the answer '" + key + "'");
                    if (!(words >> v) || !wholeNumber(v, value) || value < 0 || value > 2)
                        return fail("the skill is 0, 1 or 2");
                    a.skill = static_cast<int>(value);
                }
            }
            if (!lineEnds()) return false;
            actions.push_back(a);
            continue;
        }
        // Key events belong to versions 1 and 2; from version 3 on, hero lines take their place.
        if (version >= 3)
            return fail("hero, request, button, answer or close must follow the tick");
        if (what != "down" && what != "up")
            return fail(version >= 2 ? "down, up, button, answer or close must follow the tick"
                                     : "down, up or close must follow the tick");
        if (!(words >> name)) return fail("a key must follow " + what);
        const int code = keyCode(name);
        if (code < 0) return fail("unknown key '" + name + "'");
        keys.push_back({tick, what == "down", code});
    }
    // getline stops in the same way at the end of the text and at a failed read, so the two are
    // told apart here.
    if (in.bad()) return fail("read error");
    // Without a single tick the check inside the loop never ran. Making it here names the missing
    // start line before the missing close is reported.
    if (!sawInput && !startComplete()) return false;
    if (closeTick < 0) {
        error = "the recording never closes the window";
        return false;
    }
    return true;
}

bool Recording::read(const std::string& path, std::string& error) {
    // Through the data layer's reader: a pipe or a device is refused instead of read forever.
    std::string bytes;
    // If the file cannot be read, the object keeps its old contents. Once parse has begun they are
    // gone, and a parse that fails leaves the fields filled up to the bad line.
    const FileReadStatus status = readRegularFile(path, bytes);
    if (status != FileReadStatus::ok) {
        error = path + " " + describeFileRead(status, kMaxDataFileBytes);
        return false;
    }
    std::istringstream in(bytes);
    if (!parse(in, error)) {
        error = path + ", " + error;
        return false;
    }
    return true;
}

std::string Recording::text() const {
    const bool commandsKept = version >= 3;
    std::ostringstream out;
    for (const std::string& remark : remarks) out << "# " << remark << "\n";
    // The version comes first because parse demands it. A version 1 recording is also written as
    // kKeysVersion, since the score and lives lines below would be refused under version 1.
    out << "version " << (commandsKept ? kNewestVersion : kKeysVersion) << "\n";
    out << "skill " << skill << "\nlevel " << level << "\nseed " << seed << "\n";
    out << "score " << score << "\nlives " << lives << "\n";
    if (speed != 100) out << "speed " << speed << "\n";
    if (!packHash.empty()) out << "pack " << packHash << " " << packName << "\n";
    if (hasExpect) {
        out << "expect level " << expect.level << " score " << expect.score << " lives "
            << expect.lives;
        if (expectsWin) out << " won " << (expect.won ? 1 : 0);
        out << "\n";
    }
    // `a` is the next action to write and is kept between calls of writeActions, so each action is
    // written at most once. This needs actions sorted by afterInput, as parse leaves them: one
    // with a larger count holds back those behind it.
    size_t a = 0;
    int end = 0;
    auto writeActions = [&](size_t inputBefore) {
        for (; a < actions.size() && actions[a].afterInput <= inputBefore; ++a) {
            const Action& act = actions[a];
            // `end` follows the highest tick written so far, for use in the closing line.
            end = std::max(end, act.tick);
            out << act.tick
                << (act.kind == Action::button    ? " button "
                    : act.kind == Action::request ? " request "
                                                  : " answer ")
                << act.what;
            if (act.kind == Action::answer) {
                // The answer has to take the form that parse expects for the version written
                // above: words with commands, numbers with keys.
                if (commandsKept)
                    out << (act.value == 0 ? " yes" : " no");
                else
                    out << " " << act.value;
                if (act.skill >= 0) out << " skill " << act.skill;
            }
            out << "\n";
        }
    };
    if (commandsKept) {
        for (size_t c = 0; c < commands.size(); ++c) {
            writeActions(c);
            const Command& cmd = commands[c];
            end = std::max(end, cmd.tick);
            // The held part is written even when it is "none", because parse refuses a hero line
            // without it; the other two are left out when empty.
            out << cmd.tick << " hero held " << intentList(cmd.held);
            if (cmd.pressed) out << " pressed " << intentList(cmd.pressed);
            if (cmd.released) out << " released " << intentList(cmd.released);
            out << "\n";
        }
        // Writes the actions that came after the last input. An action whose afterInput exceeds
        // the number of inputs would not be written at all.
        writeActions(commands.size());
    } else {
        for (size_t k = 0; k < keys.size(); ++k) {
            writeActions(k);
            end = std::max(end, keys[k].tick);
            out << keys[k].tick << (keys[k].down ? " down " : " up ") << keyName(keys[k].code)
                << "\n";
        }
        writeActions(keys.size());
    }
    // A recording that has no close yet is closed at its last written tick, or at 0 if it holds no
    // events, because parse refuses a text without a close and one whose ticks go back.
    out << (closeTick >= 0 ? closeTick : end) << " close\n";
    return out.str();
}

bool Recording::write(const std::string& path, std::string& error) const {
    // A new file renamed over the old name, as every save: a link there is replaced, never
    // written through, and a crash leaves the old recording whole.
    // Only a regular file of the game's own is replaced: never a device, a pipe, a socket or
    // a link put there since the game started.
    if (const std::string what = describeSpecialFile(path); !what.empty()) {
        // The refusal comes before anything is written, so what stands at the path is left as it
        // was.
        error = "the recording was not written: " + path + " is " + what;
        return false;
    }
    if (!replaceFileContents(path, text())) {
        error = "the recording could not be written to " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}
