/*
 * Carries out the configuration tool's commands: encrypting and decrypting a file, checking its
 * attributes and scrambling an identifier. The first three get their passphrase from
 * ObtainPassphrase, though Check asks for it only when the file is not plain XML. Each command
 * writes its result to a file or to `out`, puts errors and warnings on `err`, and returns 0 on
 * success or 1 on failure. Attribute checks rest on the rule table of OmbrexAds, which gives
 * separate requirements for the local and the remote reader.
 */
#include "app/config/ConfigCommands.h"

#include <algorithm>
#include <exception>
#include <iomanip>
#include <ostream>
#include <set>
#include <variant>
#include <vector>

#include "app/runtime/ConfigHooks.h"
#include "app/runtime/FileText.h"
#include "app/runtime/GameRuntime.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/Settings.h"
#include "engine/services/XmlDocument.h"
#include "engine/services/crypto/Utf8.h"
#include "game/ads/AdIDs.h"
#include "game/ads/OmbrexAds.h"
#include "game/ads/ScrambleId.h"
#include "game/ads/StringCipher.h"

namespace fs = std::filesystem;

namespace {

using Use = VeyAdSdk::OmbrexAds::AttributeUse;
using AttributeRule = VeyAdSdk::OmbrexAds::AttributeRule;

// setw pads but never cuts, so a longer name pushes the rest of its row to the right.
constexpr int kNameWidth = 42;
constexpr std::string_view kTempPrefix = ".canyon-config.tmp";

std::string_view UseText(Use use) {
    switch (use) {
        case Use::Required:
            return "required";
        case Use::Optional:
            return "optional";
        case Use::NotRead:
            return "not read";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new enumerator is not handled.
    return "";
}

// Error texts name the file or the setting, never what they hold.
std::optional<std::string> ObtainPassphrase(const ConfigCommands::PassphraseSource& source,
                                            std::string& passphrase) {
    // A passphrase file takes precedence, and the settings are then not loaded at all.
    if (source.file) {
        std::string text;
        if (auto error = ReadFileText(*source.file, text))
            return "passphrase file " + *error;
        // Removes one line ending, in this order so that both "abc\n" and "abc\r\n" become "abc".
        // Further newlines count as part of the passphrase: "abc\n\n" keeps one.
        if (text.ends_with('\n'))
            text.pop_back();
        if (text.ends_with('\r'))
            text.pop_back();
        // Tested after the trimming, so a file holding a lone newline is empty too.
        if (text.empty())
            return "passphrase file " + source.file->string() + ": empty";
        passphrase = std::move(text);
        return std::nullopt;
    }
    // The settings have to be loaded before ReadConfiguredPassphrase can look the value up.
    if (auto error = GameRuntime::LoadSettings(source.runtime))
        return error;
    if (auto error = ReadConfiguredPassphrase(passphrase)) {
        return *error + "; give --passphrase-file or set it in the settings";
    }
    return std::nullopt;
}

// Looks only at the first character after an optional UTF-8 byte order mark and white space. "\n
// <a" counts as XML even if it is malformed; text that is empty or all blanks does not.
bool LooksLikeXml(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

// Prints two groups: first each attribute in the rules, present or missing, then those found in
// the element that no rule names. `known` collects the rule names in the first pass so that the
// second can skip them.
void ListAttributes(const engine::XmlDocument::Element& ids, std::ostream& out) {
    out << "  " << std::left << std::setw(kNameWidth) << "attribute" << std::setw(9) << "here"
        << std::setw(10) << "local"
        << "remote\n";
    std::set<std::string_view> known;
    for (const AttributeRule& rule : VeyAdSdk::OmbrexAds::AttributeRules()) {
        known.insert(rule.name);
        const bool present = ids.GetAttribute(rule.name).has_value();
        out << "  " << std::setw(kNameWidth) << rule.name << std::setw(9)
            << (present ? "present" : "missing") << std::setw(10) << UseText(rule.local)
            << UseText(rule.remote) << '\n';
    }
    for (const auto& attribute : ids.Attributes()) {
        if (known.contains(attribute.name))
            continue;
        out << "  " << std::setw(kNameWidth) << attribute.name << std::setw(9) << "present"
            << "unknown, ignored by both readers\n";
    }
    // std::left stays set on a stream, unlike setw, so the usual alignment is put back for the
    // caller.
    out << std::right;
}

}  // namespace

// Conditions the game would object to are only warned about, while unreadable input, invalid UTF-8
// or a cipher failure ends the command. The output file is not touched until the sealed text has
// been decrypted again and compared.
int ConfigCommands::Encrypt(const PassphraseSource& source, const fs::path& in, const fs::path& out,
                            std::ostream& err) {
    std::string passphrase;
    if (auto error = ObtainPassphrase(source, passphrase)) {
        err << "encrypt: " << *error << '\n';
        return 1;
    }
    std::string plain;
    if (auto error = ReadFileText(in, plain)) {
        err << "encrypt: " << *error << '\n';
        return 1;
    }
    if (auto bad = engine::crypto::Utf8::FindInvalid(plain)) {
        err << "encrypt: " << in.string() << ": not UTF-8 text (byte " << *bad << ")\n";
        return 1;
    }
    std::string xmlError;
    // The parsed document is thrown away; only success matters here. What gets encrypted is the
    // text exactly as read.
    if (!engine::XmlDocument::Parse(plain, &xmlError)) {
        err << "warning: " << in.string()
            << ": the game will not read this configuration: " << xmlError
            << "; encrypted anyway\n";
    }
    // Only a warning, so a copy can still be made with a passphrase of another form.
    if (!VeyAdSdk::AdIDs::IsGoodPassphrase(passphrase)) {
        err << "warning: the passphrase is not " << VeyAdSdk::AdIDs::kPassphraseLength
            << " printable ASCII characters, which the game expects\n";
    }

    std::string sealed;
    // Turns an exception from the cipher into an error line that names the input file, and into
    // status 1.
    try {
        sealed = StringCipher::Encrypt(plain, passphrase);
    } catch (const std::exception& e) {
        err << "encrypt: " << in.string() << ": " << e.what() << '\n';
        return 1;
    }
    // A copy the game cannot open would only show up at the next start: check it here.
    if (StringCipher::Decrypt(sealed, passphrase) != plain) {
        err << "encrypt: " << in.string() << ": the encrypted text does not decrypt back\n";
        return 1;
    }
    std::string writeError;
    // Reached only after the round trip succeeded, so an earlier failure leaves an existing output
    // file as it was.
    if (!engine::AtomicFile::Replace(out, kTempPrefix, sealed, writeError)) {
        err << "encrypt: " << out.string() << ": " << writeError << '\n';
        return 1;
    }
    return 0;
}

int ConfigCommands::Decrypt(const PassphraseSource& source, const fs::path& in, std::ostream& out,
                            std::ostream& err) {
    std::string passphrase;
    if (auto error = ObtainPassphrase(source, passphrase)) {
        err << "decrypt: " << *error << '\n';
        return 1;
    }
    std::string sealed;
    if (auto error = ReadFileText(in, sealed)) {
        err << "decrypt: " << *error << '\n';
        return 1;
    }
    // The result holds either the plain text or an error. Errors go to `err`, so redirected output
    // never mixes the two.
    auto result = StringCipher::DecryptOrError(sealed, passphrase);
    if (auto* error = std::get_if<StringCipher::Error>(&result)) {
        err << "decrypt: " << in.string() << ": " << error->message << '\n';
        return 1;
    }
    // No newline is added, so the output is the decrypted text alone.
    out << std::get<std::string>(result);
    // Tests the stream itself, so a write it reports as failed gives 1.
    return out ? 0 : 1;
}

// Opens the file as plain XML or as an encrypted copy, settles which reader's rules apply, lists
// the attributes of every "IDs" element and then reports the missing ones. The listing goes to
// `out` even when the check fails.
int ConfigCommands::Check(const PassphraseSource& source, const fs::path& file, Reader reader,
                          std::ostream& out, std::ostream& err) {
    const std::string name = file.string();
    std::string text;
    if (auto error = ReadFileText(file, text)) {
        err << "check: " << *error << '\n';
        return 1;
    }
    std::string xmlError;
    // Parsing comes first, so a well-formed plain file needs no passphrase.
    std::optional<engine::XmlDocument> document = engine::XmlDocument::Parse(text, &xmlError);
    bool encrypted = false;
    if (!document && LooksLikeXml(text)) {
        // Base64 has no '<': this was meant as plain XML.
        err << "check: " << name << ": " << xmlError << '\n';
        return 1;
    }
    if (!document) {
        std::string passphrase;
        if (auto error = ObtainPassphrase(source, passphrase)) {
            err << "check: " << name << ": not plain XML, and no passphrase to open it as an "
                << "encrypted copy: " << *error << '\n';
            return 1;
        }
        // Only text that neither parsed nor looked like XML gets here, which is why the message
        // rules out both forms.
        auto result = StringCipher::DecryptOrError(text, passphrase);
        if (auto* error = std::get_if<StringCipher::Error>(&result)) {
            err << "check: " << name
                << ": neither plain XML nor an encrypted copy that opens: " << error->message
                << '\n';
            return 1;
        }
        // The decrypted text must parse as well, because the attribute checks below work on the
        // document and not on the text.
        document = engine::XmlDocument::Parse(std::get<std::string>(result), &xmlError);
        if (!document) {
            err << "check: " << name
                << ": decrypted, but the configuration inside is refused: " << xmlError << '\n';
            return 1;
        }
        encrypted = true;
    }

    // Resolves the automatic choice: an encrypted copy is held to the local reader's rules, plain
    // XML to the remote reader's. An explicit choice is left alone, so either kind of file can be
    // checked against either reader.
    if (reader == Reader::ByFile)
        reader = encrypted ? Reader::Local : Reader::Remote;
    const bool local = reader == Reader::Local;
    const engine::XmlDocument::Element root = document->Root();
    const std::vector<engine::XmlDocument::Element> idsElements = root.Children("IDs");
    out << name << ": " << (encrypted ? "encrypted copy" : "plain XML") << ", root <" << root.Name()
        << ">, " << idsElements.size() << " \"IDs\" element(s), checked for the "
        << (local ? "local" : "remote") << " reader\n";
    // Without this test the loop would run zero times and the file would pass with nothing
    // checked.
    if (idsElements.empty()) {
        err << "check: " << name << ": no \"IDs\" element under the root <" << root.Name()
            << ">: the readers would take nothing from it\n";
        return 1;
    }

    // Problems are collected instead of ending the check at the first, so one run names every
    // missing attribute in every element.
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < idsElements.size(); ++i) {
        const engine::XmlDocument::Element& ids = idsElements[i];
        // Elements are numbered from 1 in messages, so index 0 is reported as element 1.
        const std::string where = "\"IDs\" element " + std::to_string(i + 1) + " (line " +
                                  std::to_string(ids.Line()) + ", column " +
                                  std::to_string(ids.Column()) + ")";
        out << where << ":\n";
        ListAttributes(ids, out);
        for (const AttributeRule& rule : VeyAdSdk::OmbrexAds::AttributeRules()) {
            // Every "IDs" element must satisfy the rules by itself: if two elements each hold half
            // of the required attributes, both are reported. Only presence counts; the values are
            // not examined.
            const Use use = local ? rule.local : rule.remote;
            if (use == Use::Required && !ids.GetAttribute(rule.name)) {
                problems.push_back(where + " lacks \"" + std::string(rule.name) + "\"");
            }
        }
    }
    if (!problems.empty()) {
        for (const std::string& problem : problems) {
            err << "check: " << name << ": " << problem << ", required by the "
                << (local ? "local" : "remote") << " reader\n";
        }
        return 1;
    }
    out << name << ": every attribute the " << (local ? "local" : "remote")
        << " reader requires is present\n";
    return 0;
}

// ScrambleId refuses a text by returning no value. That becomes an error line and status 1, with
// nothing written to `out`.
int ConfigCommands::Scramble(std::string_view text, std::ostream& out, std::ostream& err) {
    std::optional<std::string> scrambled = VeyAdSdk::ScrambleId(text);
    if (!scrambled) {
        err << "scramble: \"" << text
            << "\" has 4 characters or fewer; such an identifier cannot be scrambled\n";
        return 1;
    }
    out << *scrambled << '\n';
    return 0;
}
