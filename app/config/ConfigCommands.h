#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/runtime/RuntimeOptions.h"

/// The commands of canyon-config, runnable in-process. Each returns the exit code: 0 done,
/// 1 failed, with a message on `err` that names the file and the reason. The passphrase is a
/// secret: no output and no message ever holds it.
class ConfigCommands {
  public:
    /// Where the passphrase comes from: `file` when given (one trailing newline, "\n" or
    /// "\r\n", is not part of it), else the setting "config_passphrase", read like the game
    /// reads its settings (the settings file of `runtime` and its overrides) when first needed.
    struct PassphraseSource {
        std::optional<std::filesystem::path> file;
        RuntimeOptions runtime;
    };

    /// Whose rules `Check` applies: the local reader's (the encrypted local copy), the remote
    /// reader's (the remote document and the plain fallback copy), or by the file: local when
    /// it was encrypted, remote when plain.
    enum class Reader { ByFile, Local, Remote };

    /// Encrypts the UTF-8 text of `in` into `out` (replaced whole). A text that is not a
    /// document the readers accept is encrypted anyway, with a warning.
    static int Encrypt(const PassphraseSource& source, const std::filesystem::path& in,
                       const std::filesystem::path& out, std::ostream& err);

    /// Writes the plain text of the encrypted copy `in` to `out`, exactly.
    static int Decrypt(const PassphraseSource& source, const std::filesystem::path& in,
                       std::ostream& out, std::ostream& err);

    /// Reads `file` as plain XML or, failing that, as an encrypted copy, and lists for every
    /// "IDs" element each attribute of the configuration table, in the table's order: present
    /// or missing, and required, optional or not read by either reader. Fails on an XML error,
    /// a document without "IDs" elements, or a missing attribute that `reader` requires.
    static int Check(const PassphraseSource& source, const std::filesystem::path& file,
                     Reader reader, std::ostream& out, std::ostream& err);

    /// Writes the identifier scramble of `text` (its own inverse) and a newline.
    static int Scramble(std::string_view text, std::ostream& out, std::ostream& err);
};
