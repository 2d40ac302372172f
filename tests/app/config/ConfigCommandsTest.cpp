/*
 * Runs the Encrypt, Decrypt, Check and Scramble commands against sample files and small files
 * written to a temporary folder, and checks exit codes, output and messages. The fixture builds
 * the passphrase source, from a file or from a settings document, and gathers a run's code and two
 * streams into an Outcome. Failure messages are matched by a telling fragment, and several tests
 * also require that the passphrase is absent from them. Settings are state shared across tests, so
 * they are reset around each test and between settings documents within one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/config/ConfigCommands.h"
#include "engine/services/Settings.h"
#include "game/ads/StringCipher.h"
#include "tests/engine/services/TempFolder.h"

namespace fs = std::filesystem;
using engine::test::ReadBytes;
using engine::test::WriteBytes;

namespace {

// The samples belong together: `passphrase.txt` opens `sample_config.enc`, and the result must
// equal `sample_config.xml` byte for byte. Replacing one of them means replacing its partners.
const fs::path kCrypto = fs::path(CANYON_TEST_DATA) / "crypto";
// The settings test repeats this text inside its JSON and its override, so a change here must be
// made there too.
constexpr const char* kSamplePassphrase = "Kr7#pLq2Zx9!vB4m";

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class ConfigCommandsTest : public ::testing::Test {
  protected:
    // Reset before as well as after, so settings loaded by an earlier test cannot supply a
    // passphrase here.
    void SetUp() override { engine::Settings::ResetForTests(); }
    void TearDown() override { engine::Settings::ResetForTests(); }

    static ConfigCommands::PassphraseSource FromFile(const fs::path& file) {
        ConfigCommands::PassphraseSource source;
        source.file = file;
        source.runtime.dataFolder = "/nonexistent-data";  // the setting must not be used
        return source;
    }

    // Leaves `file` unset, which sends the command to the setting instead. A second call in one
    // test overwrites the same settings.json, so callers reset the loaded settings first.
    ConfigCommands::PassphraseSource FromSettings(const std::string& settingsJson) {
        WriteBytes(folder / "data/settings.json", settingsJson);
        ConfigCommands::PassphraseSource source;
        source.runtime.dataFolder = folder / "data";
        return source;
    }

    static Outcome Decrypt(const ConfigCommands::PassphraseSource& source, const fs::path& in) {
        std::ostringstream out, err;
        int code = ConfigCommands::Decrypt(source, in, out, err);
        return {code, out.str(), err.str()};
    }

    // With the default reader the file decides: plain XML is held to the remote rules, an
    // encrypted copy to the local ones.
    static Outcome Check(const ConfigCommands::PassphraseSource& source, const fs::path& file,
                         ConfigCommands::Reader reader = ConfigCommands::Reader::ByFile) {
        std::ostringstream out, err;
        int code = ConfigCommands::Check(source, file, reader, out, err);
        return {code, out.str(), err.str()};
    }

    // The columns after the attribute's name in its row of the listing.
    static std::string Row(const std::string& out, const std::string& name) {
        // The newline and two spaces before the name and the space after it pin the match to a
        // whole name at the start of a row, so a longer name that contains this one is not taken
        // for it.
        const std::size_t at = out.find("\n  " + name + " ");
        if (at == std::string::npos)
            return "(no row)";
        // The 3 covers the newline and the two spaces: for "xmlURL" the rest begins 9 past the
        // match, at the padding, which is then stripped to leave text such as "present  required
        // required".
        const std::size_t begin = at + 3 + name.size();
        const std::string rest = out.substr(begin, out.find('\n', begin) - begin);
        return rest.substr(rest.find_first_not_of(' '));
    }

    fs::path SampleWithout(const std::string& attribute) {
        std::string xml = ReadBytes(kCrypto / "sample_config.xml");
        const std::size_t at = xml.find(" " + attribute + "=\"");
        // EXPECT is used because googletest's ASSERT macros need a function that returns void.
        EXPECT_NE(at, std::string::npos) << attribute;
        // The inner search finds the opening quote and the outer one the closing quote, so the
        // erased span runs from the leading space through the closing quote. For ` a="1"` found at
        // 0 the closing quote is at 5, and 6 characters go.
        xml.erase(at, xml.find('"', xml.find('"', at) + 1) + 1 - at);
        WriteBytes(folder / "without.xml", xml);
        return folder / "without.xml";
    }

    engine::test::TempFolder folder;
};

TEST_F(ConfigCommandsTest, EncryptedFileDecryptsBackThroughTheTool) {
    // The passphrase file's newline is not part of the passphrase.
    for (const char* newline : {"", "\n", "\r\n"}) {
        // PrintToString escapes the line ending, so the trace shows which variant failed.
        SCOPED_TRACE(testing::PrintToString(newline));
        WriteBytes(folder / "pass.txt", std::string("0123456789abcdef") + newline);
        std::ostringstream err;
        // Encrypt must fail rather than create the output's folder. Each round removes `out` at
        // its end so that the next one meets this case again.
        ASSERT_EQ(
            ConfigCommands::Encrypt(FromFile(folder / "pass.txt"), kCrypto / "sample_config.xml",
                                    folder / "out/copy.enc", err),
            1);  // no such folder
        fs::create_directories(folder / "out");
        ASSERT_EQ(
            ConfigCommands::Encrypt(FromFile(folder / "pass.txt"), kCrypto / "sample_config.xml",
                                    folder / "out/copy.enc", err),
            0)
            << err.str();
        const std::string xml = ReadBytes(kCrypto / "sample_config.xml");
        // Decrypting directly with the bare 16 characters proves that the newline was dropped. A
        // round trip through the tool alone would also pass if both directions kept it.
        EXPECT_EQ(StringCipher::Decrypt(ReadBytes(folder / "out/copy.enc"), "0123456789abcdef"),
                  xml);
        const Outcome back = Decrypt(FromFile(folder / "pass.txt"), folder / "out/copy.enc");
        EXPECT_EQ(back.code, 0) << back.err;
        EXPECT_EQ(back.out, xml);
        fs::remove_all(folder / "out");
    }
}

TEST_F(ConfigCommandsTest, EncryptRefusesTextThatIsNotUtf8AndWarnsOnBadXml) {
    WriteBytes(folder / "pass.txt", kSamplePassphrase);
    // The byte 0xe9 follows the 11 characters of `<config a="`, so its offset counted from 0 is
    // 11. In UTF-8 it would open a three-byte sequence, but a quote comes next.
    WriteBytes(folder / "latin1.xml", "<config a=\"\xe9\"/>");
    std::ostringstream err;
    EXPECT_EQ(ConfigCommands::Encrypt(FromFile(folder / "pass.txt"), folder / "latin1.xml",
                                      folder / "latin1.enc", err),
              1);
    EXPECT_NE(err.str().find("not UTF-8 text (byte 11)"), std::string::npos) << err.str();
    // A refused input must not leave an output file behind.
    EXPECT_FALSE(fs::exists(folder / "latin1.enc"));

    // A document type declaration draws a warning, not a refusal: the command returns 0 and the
    // text is encrypted unchanged.
    WriteBytes(folder / "doctype.xml", "<!DOCTYPE c><c/>");
    err.str("");
    EXPECT_EQ(ConfigCommands::Encrypt(FromFile(folder / "pass.txt"), folder / "doctype.xml",
                                      folder / "doctype.enc", err),
              0);
    EXPECT_NE(err.str().find("warning"), std::string::npos) << err.str();
    EXPECT_EQ(StringCipher::Decrypt(ReadBytes(folder / "doctype.enc"), kSamplePassphrase),
              "<!DOCTYPE c><c/>");
}

TEST_F(ConfigCommandsTest, DecryptsTheSampleWithItsPassphraseFile) {
    const Outcome run =
        Decrypt(FromFile(kCrypto / "passphrase.txt"), kCrypto / "sample_config.enc");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, ReadBytes(kCrypto / "sample_config.xml"));
    EXPECT_EQ(run.err, "");
}

TEST_F(ConfigCommandsTest, DecryptFailuresNameTheReasonButNeverThePassphrase) {
    // A lone newline counts as an empty passphrase once the line ending is dropped.
    WriteBytes(folder / "empty.txt", "\n");
    struct Case {
        fs::path passphraseFile;
        const char* file;
        const char* reason;
    };
    // The cases cover the passphrase, the encrypted data and the paths. The blank file name makes
    // the path the sample folder itself, which exists but is not a regular file.
    const Case cases[] = {
        {kCrypto / "sample_wrong_pass.txt", "sample_config.enc", "wrong passphrase"},
        {kCrypto / "sample_wrong_pass_lenient.txt", "sample_config.enc", "wrong passphrase"},
        {kCrypto / "passphrase.txt", "sample_truncated.enc", "not a multiple of 32"},
        {kCrypto / "passphrase.txt", "sample_badb64.enc", "'*' (0x2a) at offset 662"},
        {kCrypto / "passphrase.txt", "sample_short.enc", "40 bytes"},
        {kCrypto / "passphrase.txt", "missing.enc", "missing.enc: no such file"},
        {kCrypto / "passphrase.txt", "", "not a regular file"},
        {folder / "missing.txt", "sample_config.enc", "passphrase file"},
        {folder / "empty.txt", "sample_config.enc", "empty.txt: empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passphraseFile.filename().string() + " / " + c.file);
        const Outcome run = Decrypt(FromFile(c.passphraseFile), kCrypto / c.file);
        EXPECT_EQ(run.code, 1);
        // No part of a failed decryption may reach the output stream.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // The case with a missing passphrase file has nothing to read back and search for.
        if (fs::exists(c.passphraseFile)) {
            const std::string secret = ReadBytes(c.passphraseFile);
            // Skips the file that holds just a newline, since a newline may well occur in a
            // message without giving anything away.
            if (secret.size() > 1) {
                EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
            }
        }
    }
}

TEST_F(ConfigCommandsTest, PassphraseDefaultsToTheSetting) {
    const Outcome good =
        Decrypt(FromSettings(R"({"config_passphrase": "Kr7#pLq2Zx9!vB4m", "network": "wifi"})"),
                kCrypto / "sample_config.enc");
    EXPECT_EQ(good.code, 0) << good.err;
    EXPECT_EQ(good.out, ReadBytes(kCrypto / "sample_config.xml"));

    engine::Settings::ResetForTests();
    // The file's own value could not open the sample, so success here proves that the override
    // wins over it.
    ConfigCommands::PassphraseSource overridden = FromSettings(R"({"config_passphrase": "x"})");
    overridden.runtime.settingOverrides.push_back("config_passphrase=Kr7#pLq2Zx9!vB4m");
    EXPECT_EQ(Decrypt(overridden, kCrypto / "sample_config.enc").code, 0);

    struct Case {
        const char* settings;
        const char* reason;
    };
    // In order: no such key, a number where text is needed, a wrong text, and a trailing comma
    // that makes the JSON invalid. The number has 16 digits and the wrong text 16 characters, so
    // length is not what sets them apart from the right one.
    const Case cases[] = {
        {R"({"network": "wifi"})", "\"config_passphrase\" (the passphrase) is not set"},
        {R"({"config_passphrase": 1234567890123456})", "\"config_passphrase\" must be a text"},
        {R"({"config_passphrase": "wrong-but-16-chr"})", "wrong passphrase"},
        {R"({"config_passphrase": "Kr7#pLq2Zx9!vB4m",})", "settings.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        engine::Settings::ResetForTests();
        const Outcome run = Decrypt(FromSettings(c.settings), kCrypto / "sample_config.enc");
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("wrong-but-16-chr"), std::string::npos) << run.err;
    }
}

TEST_F(ConfigCommandsTest, CheckListsEveryAttributeInTheTableOrder) {
    const Outcome local = Check(FromFile(kCrypto / "passphrase.txt"), kCrypto / "sample_config.xml",
                                ConfigCommands::Reader::Local);
    EXPECT_EQ(local.code, 0) << local.err;
    // A selection of names, not the whole table. Rows are listed for absent attributes too, so a
    // name need not occur in the sample to be found here.
    const char* order[] = {
        "AdmobBanner", "BackFillEnabled",       "PackageA",         "PackageE",
        "UnityAdID",   "ShowNewVersionDialog",  "AdMobAppID",       "_bannerAdUnitId",
        "_NativeAdID", "AdcolonyAppID_Android", "SnapAndroidAppID", "xmlURL"};
    std::size_t previous = 0;
    for (const char* name : order) {
        const std::size_t at = local.out.find("\n  " + std::string(name) + " ");
        ASSERT_NE(at, std::string::npos) << name << "\n" << local.out;
        // Growing offsets prove the order, whatever other rows stand between these.
        EXPECT_GT(at, previous) << name;
        previous = at;
    }
    // The columns are presence in the file, the local reader's rule and the remote reader's rule.
    // "AdmobBanner" is missing yet the check returns 0, because the local reader does not read it.
    EXPECT_EQ(Row(local.out, "xmlURL"), "present  required  required");
    EXPECT_EQ(Row(local.out, "AdmobBanner"), "missing  not read  required");
    EXPECT_EQ(Row(local.out, "AdcolonyBannerID"), "missing  optional  optional");

    // Plain XML is checked for the remote reader unless told otherwise; the sample is a local
    // copy, so the remote reader's identifiers are missing.
    const Outcome remote =
        Check(FromFile(kCrypto / "passphrase.txt"), kCrypto / "sample_config.xml");
    EXPECT_EQ(remote.code, 1);
    EXPECT_NE(remote.err.find("lacks \"AdmobBanner\", required by the remote reader"),
              std::string::npos)
        << remote.err;
    EXPECT_EQ(remote.err.find("UnityAdID"), std::string::npos) << remote.err;
}

TEST_F(ConfigCommandsTest, CheckOpensAnEncryptedCopyAndUsesTheLocalRules) {
    // This copy holds the same text that fails as plain XML under the remote rules. It passes here
    // because an encrypted copy is held to the local rules by default.
    const Outcome run = Check(FromFile(kCrypto / "passphrase.txt"), kCrypto / "sample_config.enc");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("encrypted copy, root <config>, 1 \"IDs\" element(s), checked for the "
                           "local reader"),
              std::string::npos)
        << run.out;

    const Outcome wrong =
        Check(FromFile(kCrypto / "sample_wrong_pass.txt"), kCrypto / "sample_config.enc");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.err.find("wrong passphrase"), std::string::npos) << wrong.err;
    EXPECT_EQ(wrong.err.find(ReadBytes(kCrypto / "sample_wrong_pass.txt")), std::string::npos);

    // With neither a passphrase file nor the setting, the message has to name the setting that
    // would supply one.
    const Outcome unset = Check(FromSettings("{}"), kCrypto / "sample_config.enc");
    EXPECT_EQ(unset.code, 1);
    EXPECT_NE(unset.err.find("no passphrase to open it as an encrypted copy: the setting "
                             "\"config_passphrase\""),
              std::string::npos)
        << unset.err;
}

TEST_F(ConfigCommandsTest, CheckFailsOnAMissingRequiredAttributeOrABadDocument) {
    const auto source = FromFile(kCrypto / "passphrase.txt");
    // Taking out one attribute that the local reader requires is enough to fail, and the message
    // gives the element's number and its position in the file.
    const Outcome missing =
        Check(source, SampleWithout("_NativeAdID"), ConfigCommands::Reader::Local);
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(Row(missing.out, "_NativeAdID"), "missing  required  required");
    EXPECT_NE(missing.err.find("\"IDs\" element 1 (line 3, column 3) lacks \"_NativeAdID\""),
              std::string::npos)
        << missing.err;

    // An optional one may be missing.
    EXPECT_EQ(Check(source, SampleWithout("AdMobAppID"), ConfigCommands::Reader::Local).code, 0);

    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text breaks a different rule. `Ids` shows that element names are matched by case. The
    // unclosed `<c>` is reported at column 20, the last character of that text. "hello, world" is
    // not XML, so it is also tried as an encrypted copy and the message covers both attempts.
    const Case cases[] = {
        {"<!DOCTYPE c><c><IDs/></c>", "document type declaration"},
        {"<c><IDs xmlURL=\"a\" xmlURL=\"b\"/></c>", "attribute \"xmlURL\" twice"},
        {"<c><Ids xmlURL=\"a\"/></c>", "no \"IDs\" element under the root <c>"},
        {"<c><IDs xmlURL=\"a\"/>", "bad.xml: XML error at line 1, column 20"},
        {"hello, world", "neither plain XML nor an encrypted copy that opens: not an encrypted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteBytes(folder / "bad.xml", c.text);
        const Outcome run = Check(source, folder / "bad.xml", ConfigCommands::Reader::Local);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

TEST_F(ConfigCommandsTest, CheckTellsApartEveryIdsElementAndUnknownAttributes) {
    // The first element satisfies the local reader and adds `xmlUrl`, which differs from `xmlURL`
    // in case alone; the second has just `UnityAdID`. One element's attributes must not make up
    // for those lacking in the other.
    WriteBytes(folder / "two.xml",
               "<c>\n<IDs UnityAdID=\"1\" _bannerAdUnitId=\"b\" _BigBannerAdUnitId=\"b\" "
               "_interstitialOnSelectionId=\"i\" _interstitialOnGpEndId=\"i\" "
               "_interstitialOnExit=\"i\" _VideoOnRewardId=\"v\" _NativeAdID=\"n\" "
               "xmlURL=\"u\" xmlUrl=\"typo\"/>\n<IDs UnityAdID=\"2\"/>\n</c>");
    const Outcome run = Check(FromFile(kCrypto / "passphrase.txt"), folder / "two.xml",
                              ConfigCommands::Reader::Local);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Row(run.out, "xmlUrl"), "present  unknown, ignored by both readers");
    // An unknown attribute is listed but is no error, so the first element must not appear among
    // the messages.
    EXPECT_EQ(run.err.find("element 1"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"IDs\" element 2 (line 3, column 1) lacks \"xmlURL\""),
              std::string::npos)
        << run.err;
}

TEST_F(ConfigCommandsTest, ScrambleTwiceGivesTheTextBack) {
    std::ostringstream once, twice, err;
    // Scrambling is its own inverse, so the same command serves both directions.
    ASSERT_EQ(ConfigCommands::Scramble("ca-app-pub-3940256099942544", once, err), 0);
    std::string scrambled = once.str();
    ASSERT_TRUE(scrambled.ends_with('\n'));
    // The newline is added by the command and is not part of the scrambled text; left on, it would
    // be fed into the second pass.
    scrambled.pop_back();
    // Without this check, a command that returned its input unchanged would pass the round trip.
    EXPECT_NE(scrambled, "ca-app-pub-3940256099942544");
    ASSERT_EQ(ConfigCommands::Scramble(scrambled, twice, err), 0);
    EXPECT_EQ(twice.str(), "ca-app-pub-3940256099942544\n");

    std::ostringstream out;
    // Four characters is the longest text that is refused, and nothing is written to the output
    // for it.
    EXPECT_EQ(ConfigCommands::Scramble("abcd", out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("4 characters or fewer"), std::string::npos);
}

}  // namespace
