#include "data/Recording.h"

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
constexpr KeyNameEntry kKeyNames[] = {
    {39, "Right"},  {37, "Left"},   {38, "Up"},     {40, "Down"},  {32, "Space"}, {17, "Ctrl"},
    {16, "Shift"},  {19, "Pause"},  {27, "Escape"}, {13, "Enter"}, {9, "Tab"},    {8, "Backspace"},
    {45, "Insert"}, {46, "Delete"}, {36, "Home"},   {35, "End"},   {112, "F1"},   {113, "F2"},
};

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

}  // namespace

std::string Recording::keyName(int code) {
    for (const KeyNameEntry& k : kKeyNames)
        if (k.code == code) return k.name;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    return "vk" + std::to_string(code);
}

int Recording::keyCode(const std::string& name) {
    for (const KeyNameEntry& k : kKeyNames)
        if (name == k.name) return k.code;
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
        return -1;
    }
    long value = 0;
    if (name.rfind("vk", 0) == 0 && wholeNumber(name.substr(2), value) && value >= 0 && value < 256)
        return static_cast<int>(value);
    if (wholeNumber(name, value) && value >= 10 && value < 256) return static_cast<int>(value);
    return -1;
}

bool Recording::parse(std::istream& in, std::string& error) {
    *this = Recording{};
    std::string line;
    int number = 0;
    int lastTick = 0;
    bool sawContent = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // The comment lines at the top are the recording's remarks, written back with it.
        if (!line.empty() && line[0] == '#' && keys.empty() && !sawContent) {
            std::string remark = line.substr(1);
            if (!remark.empty() && remark[0] == ' ') remark.erase(0, 1);
            while (!remark.empty() && (remark.back() == '\r' || remark.back() == ' '))
                remark.pop_back();
            remarks.push_back(remark);
            continue;
        }
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        sawContent = true;
        if (closeTick >= 0) return fail("nothing may follow the close");
        long value = 0;
        if (first == "skill" || first == "level" || first == "seed") {
            std::string v;
            if (!(words >> v) || !wholeNumber(v, value))
                return fail("a number must follow " + first);
            if (first == "skill") {
                if (value < 0 || value > 2) return fail("the skill is 0, 1 or 2");
                skill = static_cast<int>(value);
            } else if (first == "level") {
                if (value < 1 || value > 9999) return fail("levels are numbered from 1");
                level = static_cast<int>(value);
            } else {
                if (value < 0 || value > 0xffffffffL) return fail("the seed is 0 to 4294967295");
                seed = static_cast<uint32_t>(value);
            }
            continue;
        }
        if (first == "expect") {
            hasExpect = true;
            std::string key, v;
            while (words >> key) {
                if (!(words >> v) || !wholeNumber(v, value))
                    return fail("a number must follow " + key);
                if (key == "level")
                    expect.level = static_cast<int>(value);
                else if (key == "score")
                    expect.score = static_cast<int>(value);
                else if (key == "lives")
                    expect.lives = static_cast<int>(value);
                else if (key == "won") {
                    expectsWin = true;
                    expect.won = value != 0;
                } else {
                    return fail("unknown outcome '" + key + "'");
                }
            }
            continue;
        }
        if (!wholeNumber(first, value) || value < 0 || value > 100000000)
            return fail("a tick, skill, level, seed or expect line was expected");
        const int tick = static_cast<int>(value);
        if (tick < lastTick) return fail("the ticks must not go back");
        lastTick = tick;
        std::string what, name;
        words >> what;
        if (what == "close") {
            closeTick = tick;
            continue;
        }
        if (what != "down" && what != "up") return fail("down, up or close must follow the tick");
        if (!(words >> name)) return fail("a key must follow " + what);
        const int code = keyCode(name);
        if (code < 0) return fail("unknown key '" + name + "'");
        keys.push_back({tick, what == "down", code});
    }
    if (in.bad()) return fail("read error");
    if (closeTick < 0) {
        error = "the recording never closes the window";
        return false;
    }
    return true;
}

bool Recording::read(const std::string& path, std::string& error) {
    // Through the data layer's reader: a pipe or a device is refused instead of read forever.
    std::string bytes;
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
    std::ostringstream out;
    for (const std::string& remark : remarks) out << "# " << remark << "\n";
    out << "skill " << skill << "\nlevel " << level << "\nseed " << seed << "\n";
    if (hasExpect) {
        out << "expect level " << expect.level << " score " << expect.score << " lives "
            << expect.lives;
        if (expectsWin) out << " won " << (expect.won ? 1 : 0);
        out << "\n";
    }
    for (const Key& k : keys)
        out << k.tick << (k.down ? " down " : " up ") << keyName(k.code) << "\n";
    out << (closeTick >= 0 ? closeTick : keys.empty() ? 0 : keys.back().tick) << " close\n";
    return out.str();
}

bool Recording::write(const std::string& path, std::string& error) const {
    // A new file renamed over the old name, as every save: a link there is replaced, never
    // written through, and a crash leaves the old recording whole.
    // Only a regular file of the game's own is replaced: never a device, a pipe, a socket or
    // a link put there since the game started.
    if (const std::string what = describeSpecialFile(path); !what.empty()) {
        error = "the recording was not written: " + path + " is " + what;
        return false;
    }
    if (!replaceFileContents(path, text())) {
        error = "the recording could not be written to " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}
