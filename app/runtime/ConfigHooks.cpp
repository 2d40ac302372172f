/*
 * Connects the scenario runner's encrypt hook to the cipher and the passphrase setting. Each call
 * of the hook fetches the passphrase anew through ReadConfiguredPassphrase and then encrypts, and
 * a failure at either stage comes back as an error text.
 */
#include "app/runtime/ConfigHooks.h"

#include <exception>

#include "app/runner/ScenarioHooks.h"
#include "engine/services/Settings.h"
#include "game/ads/StringCipher.h"

std::optional<std::string> ReadConfiguredPassphrase(std::string& passphrase) {
    const std::string name(engine::Settings::kConfigPassphrase);
    std::optional<nlohmann::json> value = engine::Settings::Get(name);
    if (!value)
        return "the setting \"" + name + "\" (the passphrase) is not set";
    if (!value->is_string())
        return "the setting \"" + name + "\" must be a text";
    std::string text = value->get<std::string>();
    if (text.empty())
        return "the setting \"" + name + "\" is empty";
    passphrase = std::move(text);
    return std::nullopt;
}

void InstallConfigHooks() {
    ScenarioHooks::Installed().encrypt = [](const std::string& plain,
                                            std::string& encrypted) -> std::optional<std::string> {
        std::string passphrase;
        if (auto error = ReadConfiguredPassphrase(passphrase))
            return "cannot encrypt: " + *error;
        // The hook reports failure through its return value, so a std::exception from the cipher
        // becomes a text here and does not unwind into the scenario runner.
        try {
            encrypted = StringCipher::Encrypt(plain, passphrase);
        } catch (const std::exception& e) {
            return std::string("cannot encrypt: ") + e.what();
        }
        return std::nullopt;
    };
}
