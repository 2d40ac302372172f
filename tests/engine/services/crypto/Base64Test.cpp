/*
 * Checks Base64 encoding and strict decoding against fixed texts, random data and malformed input.
 * The fixed pairs pin the alphabet and the padding, while the round trips only show that Decode
 * undoes Encode. The last test walks a table whose rows give either the decoded bytes or a piece
 * of the expected error message.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/crypto/Base64.h"
#include "engine/services/crypto/SecureRandom.h"
#include "tests/engine/services/crypto/VectorFile.h"

using engine::crypto::Base64;
using engine::crypto::SecureRandom;
using namespace std::string_view_literals;
using namespace crypto_test;

namespace {

TEST(Base64, EncodesTheRfc4648Examples) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        // Decode returns an optional, and an empty one is unequal to any vector, so a refusal
        // fails here even for the empty text.
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain));
    }
}

TEST(Base64, RoundTripsEveryTailLengthAndByteValue) {
    // The sizes run many times through the three tail lengths: 3n bytes end without '=', 3n + 1
    // with two and 3n + 2 with one.
    for (std::size_t size = 0; size <= 67; ++size) {
        SCOPED_TRACE(size);
        const auto data = SecureRandom::Bytes(size);
        EXPECT_EQ(Base64::Decode(Base64::Encode(data)), data);
    }
    std::vector<std::uint8_t> all(256);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64, DecodesStrictly) {
    struct Case {
        std::string_view text;
        // nullopt means the text must be refused; an empty view means it must decode to no bytes,
        // as "" and "\n" do.
        std::optional<std::string_view> decoded;
        std::string_view errorPart;  // for refusals: a piece of the error message
    };
    // One final "\n" or "\r\n" is dropped first, then the length is checked, then the characters:
    // "Zm9v\n\n" keeps 5 characters and fails on length, while "Zm9\nZm9v" has 8 and fails at
    // offset 3. The sv suffix keeps the NUL in its row, which a plain literal would cut off.
    const Case cases[] = {
        {"Zm9vYmFy", "foobar", ""},
        {"Zm9vYg==", "foob", ""},
        {"", "", ""},
        {"+/+/", "\xfb\xff\xbf", ""},
        {"Zm9v\n", "foo", ""},
        {"Zm9v\r\n", "foo", ""},
        {"\n", "", ""},
        {"Zm9v\n\n", std::nullopt, "length"},
        {"Zm9v\r\n\n", std::nullopt, "length"},
        {"Zm9v\r", std::nullopt, "length"},
        {"\nZm9v", std::nullopt, "length"},
        {"Zm9", std::nullopt, "length 3"},
        {"Zm9vY", std::nullopt, "length 5"},
        {"Zg=", std::nullopt, "length"},
        {"Zm9*", std::nullopt, "'*' (0x2a) at offset 3"},
        {"Zm*vYmFy", std::nullopt, "offset 2"},
        {"Zm9-", std::nullopt, "'-'"},
        {"Zm9_", std::nullopt, "'_'"},
        {"Zm 9", std::nullopt, "0x20 at offset 2"},
        {"Zm9\tZm9v", std::nullopt, "0x09 at offset 3"},
        {"Zm9\nZm9v", std::nullopt, "0x0a at offset 3"},
        {"Zm9v\nZm9v\n", std::nullopt, "length"},
        {"Zm9\0"sv, std::nullopt, "0x00 at offset 3"},
        {"Zm9\xc3", std::nullopt, "0xc3 at offset 3"},
        {"Zg==Zm9v", std::nullopt, "'=' at offset 2"},
        {"Z===", std::nullopt, "'=' at offset 1"},
        {"====", std::nullopt, "'=' at offset 0"},
        {"x=y=", std::nullopt, "'=' at offset 1"},
        {"Zg=a", std::nullopt, "offset 3 after '='"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << testing::PrintToString(std::string(c.text)));
        std::string error;
        const auto result = Base64::Decode(c.text, &error);
        if (c.decoded) {
            EXPECT_EQ(result, Bytes(*c.decoded));
        } else {
            EXPECT_FALSE(result.has_value());
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

}  // namespace
