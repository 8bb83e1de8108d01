// The world's generator: one seed names one sequence on every machine, coin tosses are fair
// and a pick stays within its count.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "world/WorldRandom.h"

namespace {

std::vector<uint32_t> draws(WorldRandom& r, int n) {
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(r.next());
    return v;
}

TEST(WorldRandom, OneSeedNamesOneSequenceWhateverElseDraws) {
    WorldRandom a(42), b(42);
    std::srand(1);
    const std::vector<uint32_t> first = draws(a, 50);
    std::srand(2);
    (void)std::rand();
    EXPECT_EQ(draws(b, 50), first);
    a.seed(42);
    EXPECT_EQ(a.seedValue(), 42u);
    EXPECT_EQ(draws(a, 50), first);
    WorldRandom c(43);
    EXPECT_NE(draws(c, 50), first);
}

TEST(WorldRandom, TheSequenceIsTheSameOnEveryMachine) {
    // The first outputs of the standard Mersenne twister for its default seed, halved.
    WorldRandom r(5489);
    EXPECT_EQ(r.next(), 3499211612u >> 1);
    EXPECT_EQ(r.next(), 581869302u >> 1);
}

TEST(WorldRandom, CoinTossesAreFairAndPicksStayInRange) {
    WorldRandom r(7);
    int heads = 0;
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) {
        heads += r.coinToss();
        const int k = r.below(3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        ++counts[k];
    }
    EXPECT_NEAR(heads, 15000, 600);
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
    EXPECT_EQ(r.below(1), 0);
    EXPECT_EQ(r.below(0), 0);
}

}  // namespace
