/*
 * Reads the recorded test data and converts between hex, text and bytes for the crypto tests.
 * ReadVectorFile turns a file into records in file order, whose values stay strings until a test
 * passes them to FromHex or a number parser. Malformed input throws std::runtime_error, which
 * fails the test that asked for it.
 */
#pragma once

// Test-only readers for the crypto vector files in tests/data/crypto: "[name]" starts a record,
// "field: value" lines fill it, '#' lines are comments.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace crypto_test {

// CANYON_TEST_DATA has to be defined by the build as the path of the test data directory.
inline const std::filesystem::path kDataDir = std::filesystem::path(CANYON_TEST_DATA) / "crypto";

struct VectorRecord {
    std::string name;
    std::map<std::string, std::string> fields;

    // Tells whether the field was given at all; a field with an empty value counts.
    bool Has(const std::string& field) const { return fields.contains(field); }

    // The reference points into this record and lasts only as long as it does. A missing field
    // throws, with the record's name in the message.
    const std::string& Get(const std::string& field) const {
        const auto it = fields.find(field);
        if (it == fields.end())
            throw std::runtime_error("[" + name + "] has no '" + field + "'");
        return it->second;
    }
};

// Returns a view into the argument, without copying. '\r' is stripped so that files with Windows
// line ends read the same.
inline std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

inline std::vector<VectorRecord> ReadVectorFile(const std::string& fileName) {
    const auto path = kDataDir / fileName;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    std::vector<VectorRecord> records;
    std::string rawLine;
    int lineNumber = 0;
    while (std::getline(in, rawLine)) {
        // Blank and comment lines count too, so the number in an error message matches the file.
        ++lineNumber;
        // This view points into rawLine, which the next getline overwrites; what is kept must be
        // copied into strings.
        const std::string_view line = Trim(rawLine);
        const std::string where = path.filename().string() + ":" + std::to_string(lineNumber);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A lone "[" is refused here as well, so the substr below always has two brackets to
            // remove.
            if (line.back() != ']')
                throw std::runtime_error(where + ": unclosed record header");
            records.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        // The first colon splits the line, so a value may contain more of them.
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || records.empty())
            throw std::runtime_error(where + ": expected 'field: value' inside a record");
        const std::string field(Trim(line.substr(0, colon)));
        const std::string value(Trim(line.substr(colon + 1)));
        // emplace leaves an existing field as it was and reports false, so a repeated field is an
        // error and not an overwrite.
        if (!records.back().fields.emplace(field, value).second)
            throw std::runtime_error(where + ": field '" + field + "' given twice");
    }
    return records;
}

inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
    auto nibble = [&](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw std::runtime_error("bad hex character in '" + std::string(hex) + "'");
    };
    if (hex.size() % 2 != 0)
        throw std::runtime_error("odd hex length: '" + std::string(hex) + "'");
    std::vector<std::uint8_t> out;
    // Two digits make one byte, high half first: "3c" gives 3 << 4 | 12 = 60.
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return out;
}

// Taking a span lets both vectors and cipher blocks be passed. The digits are lower case, which
// matters where tests compare strings.
inline std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0f];
    }
    return out;
}

// Binary mode keeps line ends as they are, so sizes and passphrases compare byte for byte; nothing
// is trimmed.
inline std::string ReadFile(const std::string& fileName) {
    const auto path = kDataDir / fileName;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

}  // namespace crypto_test
