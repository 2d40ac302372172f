#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/crypto/Utf8.h"

using engine::crypto::Utf8;
using namespace std::string_view_literals;

namespace {

TEST(Utf8, AcceptsWellFormedTextUpToEveryBoundary) {
    const std::string_view cases[] = {
        "",
        "plain ASCII <config/>",
        "a\0b"sv,
        "\xc2\x80",          // U+0080, first 2-byte
        "\xdf\xbf",          // U+07FF
        "\xe0\xa0\x80",      // U+0800, first 3-byte
        "\xed\x9f\xbf",      // U+D7FF, just below the surrogates
        "\xee\x80\x80",      // U+E000, just above them
        "\xef\xbf\xbf",      // U+FFFF
        "\xf0\x90\x80\x80",  // U+10000, first 4-byte
        "\xf4\x8f\xbf\xbf",  // U+10FFFF, the last code point
        "P\xc3\xa4sswörd-€-Ключ-🔑",
    };
    for (const auto text : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_TRUE(Utf8::IsValid(text));
        EXPECT_EQ(Utf8::FindInvalid(text), std::nullopt);
    }
}

TEST(Utf8, RefusesMalformedTextAtTheRightOffset) {
    struct Case {
        std::string_view text;
        std::size_t offset;
    };
    const Case cases[] = {
        {"\x80", 0},  // lone continuation byte
        {"ab\xbf", 2},
        {"\xc0\x80", 0},          // overlong NUL
        {"\xc1\xbf", 0},          // overlong U+007F
        {"\xe0\x80\x80", 0},      // overlong 3-byte
        {"\xe0\x9f\xbf", 0},      // U+07FF in 3 bytes
        {"\xf0\x80\x80\x80", 0},  // overlong 4-byte
        {"\xf0\x8f\xbf\xbf", 0},  // U+FFFF in 4 bytes
        {"\xed\xa0\x80", 0},      // U+D800
        {"\xed\xbf\xbf", 0},      // U+DFFF
        {"\xf4\x90\x80\x80", 0},  // U+110000
        {"\xf5\x80\x80\x80", 0},
        {"\xff", 0},
        {"ab\xc3", 2},  // cut short
        {"\xe2\x82", 0},
        {"\xf0\x9f\x94", 0},
        {"\xe2\x28\xa1", 0},      // second byte not a continuation
        {"\xf0\x9f\x94\x41", 0},  // last byte not a continuation
        {"ok\xc3\xa4\xc3(", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_FALSE(Utf8::IsValid(c.text));
        EXPECT_EQ(Utf8::FindInvalid(c.text), c.offset);
    }
}

}  // namespace
