#pragma once

#include <optional>
#include <string>

/// Sets the scenario runner's `encrypt` hook (ScenarioHooks): a `files` entry
/// {"encrypt": source} is encrypted with the setting "config_passphrase", as the game's
/// encrypted local copy is. The hook reads the setting when it runs, so the settings must be
/// loaded by then.
void InstallConfigHooks();

/// The passphrase of the encrypted local copy from the setting "config_passphrase". On failure
/// returns an error text that names the setting (never its value) and leaves `passphrase` as it
/// was.
std::optional<std::string> ReadConfiguredPassphrase(std::string& passphrase);
