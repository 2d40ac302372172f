/*
 * Checks the encrypt hook that InstallConfigHooks puts into the shared ScenarioHooks: it takes the
 * passphrase from the settings, fills the output string and returns no error, or returns a text
 * that says what is wrong. The fixture puts the earlier hook back afterwards and resets the
 * settings on both sides of a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/runner/ScenarioHooks.h"
#include "app/runtime/ConfigHooks.h"
#include "engine/services/Settings.h"
#include "game/ads/StringCipher.h"

namespace {

class ConfigHooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Settings::ResetForTests();
        saved = ScenarioHooks::Installed().encrypt;
        InstallConfigHooks();
    }
    void TearDown() override {
        ScenarioHooks::Installed().encrypt = saved;
        engine::Settings::ResetForTests();
    }

    decltype(ScenarioHooks::encrypt) saved;
};

TEST_F(ConfigHooksTest, EncryptsWithTheConfiguredPassphrase) {
    engine::Settings::Override("config_passphrase", "0123456789abcdef");
    const std::string plain = "<config><IDs xmlURL=\"http://127.0.0.1/x.xml\"/></config>";
    std::string sealed;
    ASSERT_EQ(ScenarioHooks::Installed().encrypt(plain, sealed), std::nullopt);
    EXPECT_EQ(StringCipher::Decrypt(sealed, "0123456789abcdef"), plain);
    EXPECT_EQ(StringCipher::Decrypt(sealed, "0123456789abcdeF"), "");
}

TEST_F(ConfigHooksTest, ExplainsWhyItCannotEncrypt) {
    // A marker that is checked after the three failures, so an error path that wrote any output
    // would show.
    std::string sealed = "untouched";
    auto error = ScenarioHooks::Installed().encrypt("<c/>", sealed);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("\"config_passphrase\" (the passphrase) is not set"), std::string::npos)
        << *error;

    engine::Settings::Override("config_passphrase", 42);
    error = ScenarioHooks::Installed().encrypt("<c/>", sealed);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("must be a text"), std::string::npos) << *error;

    engine::Settings::Override("config_passphrase", "0123456789abcdef");
    // The byte 0xff cannot occur in valid UTF-8, so the text is refused although the passphrase is
    // now usable.
    error = ScenarioHooks::Installed().encrypt("<c a=\"\xff\"/>", sealed);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("not valid UTF-8"), std::string::npos) << *error;
    // The error text must not reveal the passphrase.
    EXPECT_EQ(error->find("0123456789abcdef"), std::string::npos) << *error;
    EXPECT_EQ(sealed, "untouched");
}

}  // namespace
