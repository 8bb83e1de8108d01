// The e value of the results address, checked against a decoder written here from the rules
// the results page uses (not the encoder run twice) and one example worked out by hand.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "scores/ResultCode.h"

namespace {

// Undoes the scrambling: every group of three digits is one output byte o, and the plain
// byte is o ^ running ^ key; the running byte becomes that plain byte.
std::vector<int> unscramble(const std::string& digits) {
    std::vector<int> bytes;
    int running = resultcode::startByte;
    for (size_t i = 0; i + 3 <= digits.size(); i += 3) {
        const int out = std::stoi(digits.substr(i, 3));
        const int plain = out ^ running ^ resultcode::key[(i / 3) % 10];
        bytes.push_back(plain);
        running = plain;
    }
    return bytes;
}

TEST(ResultCode, HandWorkedExample) {
    // "A" = 0x41: check bytes 0x41 and 0x41 ^ 0x5C = 0x1D; then
    // 0xA7^0x41^0x3B = 221, 0x41^0x1D^0x91 = 205, 0x1D^0x41^0x0E = 082.
    EXPECT_EQ(resultcode::encode("A"), "221205082");
}

// Whole results as the score window publishes them, each worked out once from the rule with
// the game's constants and written down here.
TEST(ResultCode, KnownResultsEncodeToTheirFixedCodes) {
    const std::pair<std::string, std::string> known[] = {
        {resultcode::payload(1500, "2", "Bob"),
         "048001003192082130084203034237022156101170066146006156004187"},
        {resultcode::payload(0, "1", "Anonymous"),
         "087165193253111186037223024167044133012222081248003229009205087140019"},
        {resultcode::payload(99999, "3", "J\xFCrgen"),
         "127241180196087130109192035156120039128209085137010158012182080253019217"},
        {"", "156145"},
    };
    for (const auto& [payload, code] : known)
        EXPECT_EQ(resultcode::encode(payload), code) << payload;
}

TEST(ResultCode, DecodesToChecksAndPayload) {
    const std::string names[] = {"Bob", "", "A name long enough to wrap the key twice over",
                                 std::string("\xE9\xFF\x80", 3)};
    for (const std::string& name : names) {
        const std::string payload = resultcode::payload(1500, "2", name);
        EXPECT_EQ(payload, "1500\t2\t" + name + "\tgrb\texe");
        const std::string e = resultcode::encode(payload);
        ASSERT_EQ(e.size(), 3 * (payload.size() + 2)) << name;
        for (char c : e) ASSERT_TRUE(c >= '0' && c <= '9') << e;

        const std::vector<int> bytes = unscramble(e);
        std::string back;
        for (size_t i = 2; i < bytes.size(); ++i) back.push_back(static_cast<char>(bytes[i]));
        EXPECT_EQ(back, payload);
        int plain = 0, masked = 0;
        for (unsigned char c : payload) {
            plain += c;
            masked += c ^ resultcode::checkMask;
        }
        EXPECT_EQ(bytes[0], plain % 256) << name;
        EXPECT_EQ(bytes[1], masked % 256) << name;
    }
}

TEST(ResultCode, AddressJoinsSiteAndQuery) {
    EXPECT_EQ(resultcode::address("https://example.org/", "A"),
              "https://example.org/cgi-bin/gameres.pl?g=grb&e=221205082");
    EXPECT_EQ(resultcode::address("https://example.org", "A"),
              "https://example.org/cgi-bin/gameres.pl?g=grb&e=221205082");
}

}  // namespace
