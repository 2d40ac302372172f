#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/config/ConfigCommands.h"
#include "app/runtime/DataFolder.h"

int main(int argc, char** argv) {
    CLI::App app{
        "canyon-config: makes and checks the encrypted local copy of the advertising "
        "configuration.\nThe passphrase comes from --passphrase-file, else from the "
        "setting \"config_passphrase\"; it is never printed."};
    app.set_version_flag("--version", std::string("canyon-config ") + CANYON_VERSION);
    app.require_subcommand(1);
    app.fallthrough();

    ConfigCommands::PassphraseSource source;
    RuntimeOptions& runtime = source.runtime;
    const CLI::Option* data = app.add_option(
        "--data", runtime.dataFolder,
        "read-only data folder, for its settings (default: $CANYON_DATA, else beside the "
        "program: ../share/canyon-strike installed, the checkout's data/ built)");
    app.add_option("--settings", runtime.settingsFile,
                   "settings file (default: <data>/settings.json)");
    app.add_option("--set", runtime.settingOverrides, "override a setting: key=value")
        ->type_name("KEY=VALUE");
    auto addPassphraseFile = [&](CLI::App* command) {
        command->add_option("--passphrase-file", source.file,
                            "file holding the passphrase (one trailing newline is dropped)");
    };

    std::string in, out, file, text;
    CLI::App* encrypt = app.add_subcommand("encrypt", "encrypt the configuration IN into OUT");
    addPassphraseFile(encrypt);
    encrypt->add_option("IN", in, "plain configuration (UTF-8 XML)")->required();
    encrypt->add_option("OUT", out, "encrypted copy to write (replaced whole)")->required();

    CLI::App* decrypt = app.add_subcommand(
        "decrypt",
        "print the plain text of the encrypted copy IN; exit 1 with the reason when it "
        "does not decrypt");
    addPassphraseFile(decrypt);
    decrypt->add_option("IN", in, "encrypted copy")->required();

    std::string readerName;
    CLI::App* check = app.add_subcommand(
        "check",
        "list the configuration attributes of FILE (plain XML or an encrypted copy); "
        "exit 1 on an XML error or a missing required attribute");
    addPassphraseFile(check);
    check
        ->add_option("--reader", readerName,
                     "whose required attributes count: local or remote (default: local for an "
                     "encrypted copy, remote for plain XML)")
        ->check(CLI::IsMember({"local", "remote"}))
        ->type_name("local|remote");
    check->add_option("FILE", file, "configuration file")->required();

    CLI::App* scramble = app.add_subcommand(
        "scramble", "print the identifier scramble of TEXT (the same step encodes and decodes)");
    scramble->add_option("TEXT", text, "identifier, 5 characters or more")->required();

    CLI11_PARSE(app, argc, argv);
    // The settings are optional here: without a data folder the passphrase file must serve.
    if (data->count() == 0) {
        DataFolder::Found found =
            DataFolder::Locate(std::getenv("CANYON_DATA"), DataFolder::RunningProgram());
        if (!found.problem)
            runtime.dataFolder = found.folder;
    }
    if (*encrypt)
        return ConfigCommands::Encrypt(source, in, out, std::cerr);
    if (*decrypt)
        return ConfigCommands::Decrypt(source, in, std::cout, std::cerr);
    if (*check) {
        ConfigCommands::Reader reader = ConfigCommands::Reader::ByFile;
        if (readerName == "local")
            reader = ConfigCommands::Reader::Local;
        if (readerName == "remote")
            reader = ConfigCommands::Reader::Remote;
        return ConfigCommands::Check(source, file, reader, std::cout, std::cerr);
    }
    return ConfigCommands::Scramble(text, std::cout, std::cerr);
}
