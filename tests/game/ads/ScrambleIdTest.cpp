/*
 * Pins ScrambleId with a table of exact results and by applying it twice to generated ids, where
 * the second pass must restore the first input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "game/ads/ScrambleId.h"

using VeyAdSdk::ScrambleId;

namespace {

// The first character stays and the rest swap in pairs, so "abcdefg" splits into a, bc, de, fg and
// gives a, cb, ed, gf. With an even count the last character has no partner and stays too. Fewer
// than five characters give nullopt.
TEST(ScrambleId, SwapsThePairsBetweenTheKeptEnds) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"abcde", "acbed"},
        {"abcdef", "acbedf"},
        {"abcdefg", "acbedgf"},
        {"ca-app-pub-1234", "c-apa-pup-b2143"},
        {"abcd", std::nullopt},
        {"a", std::nullopt},
        {"", std::nullopt},
        // Characters, not bytes: the 4 letters of "äöüß" are 8 bytes.
        {"äöüß", std::nullopt},
        {"äöüßé", "äüöéß"},
        {"a€b🔑c", "ab€c🔑"},
        // Not UTF-8: byte by byte.
        {"\xff"
         "abcd",
         "\xff"
         "badc"},
    };
    for (const auto& [id, expected] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ScrambleId(id), expected);
    }
}

TEST(ScrambleId, IsItsOwnInverse) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter('!', '~');
    for (std::size_t length = 5; length <= 40; ++length) {
        std::string id;
        for (std::size_t i = 0; i < length; ++i) id += static_cast<char>(letter(random));
        SCOPED_TRACE(id);
        const auto once = ScrambleId(id);
        ASSERT_TRUE(once.has_value());
        // Holds only while some pair has two different letters: "abbcc" would map to itself.
        EXPECT_NE(*once, id);
        EXPECT_EQ(ScrambleId(*once), id);
    }
    EXPECT_EQ(ScrambleId(*ScrambleId("äöüßéñ€🔑")), "äöüßéñ€🔑");
}

}  // namespace
