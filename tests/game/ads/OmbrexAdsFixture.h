/*
 * Support code for testing the two readers that copy ad configuration from XML into static fields
 * and preferences. EditAttribute derives a test document from a complete one by changing or
 * dropping one attribute, and ExpectOutcomesWithout then checks, against an ordered list of
 * Outcome records, which results a reader must still have produced. The fixture resets the static
 * state and opens the preference store in a folder of its own, because what the readers write
 * would otherwise leak into the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "engine/services/TextResources.h"
#include "engine/services/Trace.h"
#include "engine/services/XmlDocument.h"
#include "game/GameTypes.h"
#include "game/ads/AdIDs.h"
#include "game/ads/OmbrexAds.h"
#include "game/ads/UtilsVeySdk.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/GameTestReset.h"

namespace ombrex_test {

using VeyAdSdk::AdIDs;
using VeyAdSdk::OmbrexAds;

inline std::string ConfigFile(std::string_view name) {
    return engine::test::ReadBytes(std::string(CANYON_TEST_DATA) + "/config/" + std::string(name));
}

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again: a single `&` grows to five characters and no further. Apostrophes can stay because
// EditAttribute puts values in double quotes.
inline std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

/// The document rebuilt with attribute `name` of every "IDs" element set to `value`, or
/// removed when `value` is nothing (other elements are dropped).
inline std::string EditAttribute(const std::string& text, std::string_view name,
                                 const std::optional<std::string>& value) {
    std::optional<engine::XmlDocument> document = engine::XmlDocument::Parse(text);
    if (!document) {
        ADD_FAILURE() << "fixture does not parse";
        return "";
    }
    const std::string root = document->Root().Name();
    std::string out = "<" + root + ">\n";
    for (const engine::XmlDocument::Element& ids : document->Root().Children("IDs")) {
        out += "<IDs";
        bool seen = false;
        for (const engine::XmlDocument::Attribute& attribute : ids.Attributes()) {
            if (attribute.name != name) {
                out += " " + attribute.name + "=\"" + Escape(attribute.value) + "\"";
            } else if (value) {
                out += " " + attribute.name + "=\"" + Escape(*value) + "\"";
                seen = true;
            }
        }
        // Adds the attribute to an element that lacked it. Without `seen`, one that was already
        // replaced would appear twice, and a duplicate attribute makes the document unreadable.
        if (value && !seen)
            out += " " + std::string(name) + "=\"" + Escape(*value) + "\"";
        out += "/>\n";
    }
    return out + "</" + root + ">\n";
}

/// The value of `name` on the first "IDs" element of a fixture.
inline std::string FixtureValue(const std::string& text, std::string_view name) {
    // Failures come back as marker texts in angle brackets, so they show up in the comparison that
    // uses the value.
    std::optional<engine::XmlDocument> document = engine::XmlDocument::Parse(text);
    if (!document)
        return "<fixture does not parse>";
    std::vector<engine::XmlDocument::Element> ids = document->Root().Children("IDs");
    if (ids.empty())
        return "<no IDs>";
    return ids.front().GetAttribute(name).value_or("<absent>");
}

// The word "absent" keeps a preference that was never written apart from one written as 0.
inline std::string PrefInt(std::string_view key) {
    return engine::PrefStore::HasKey(key) ? std::to_string(engine::PrefStore::GetInt(key, -99))
                                          : "absent";
}
inline std::string PrefText(std::string_view key) {
    return engine::PrefStore::HasKey(key) ? engine::PrefStore::GetString(key, "<int>") : "absent";
}

/// One observable result of a reader: the attributes it comes from, how to read it, and its
/// value before any reading and after the complete fixture.
struct Outcome {
    std::string label;
    // Several names when one result draws on several attributes, as the joined package list does;
    // empty when no single attribute decides it.
    std::vector<std::string> needs;
    std::function<std::string()> read;
    std::string initial;
    std::string complete;
};

/// What a reader must have left when `removed` is missing from its document: with a required
/// attribute, every outcome before the first that needs it is complete and the rest initial;
/// with an optional one only the outcomes that need it stay initial.
inline void ExpectOutcomesWithout(const std::vector<Outcome>& outcomes, const std::string& removed,
                                  bool required) {
    // The list size means "not found yet". If the required "PackageC" is removed from the remote
    // document, the first outcome that needs it is the joined list at index 7, so indexes 0 to 6
    // must be complete and everything from 7 on initial.
    std::size_t stop = outcomes.size();
    if (required) {
        for (std::size_t i = 0; i < outcomes.size() && stop == outcomes.size(); ++i) {
            for (const std::string& need : outcomes[i].needs) {
                if (need == removed)
                    stop = i;
            }
        }
        ASSERT_LT(stop, outcomes.size()) << removed << " is needed by no outcome";
    }
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const Outcome& outcome = outcomes[i];
        bool needsRemoved = false;
        for (const std::string& need : outcome.needs) needsRemoved |= need == removed;
        // The order of the list matters only in the required case; an outcome with empty `needs`
        // counts as complete whenever the removed attribute is optional.
        const bool complete = required ? i < stop : !needsRemoved;
        EXPECT_EQ(outcome.read(), complete ? outcome.complete : outcome.initial)
            << "without \"" << removed << "\": " << outcome.label;
    }
}

// Captures the pointer, not the text, so each call sees the field's current value. The string must
// outlive the returned function.
inline std::function<std::string()> TextOf(const std::string* field) {
    return [field] { return *field; };
}

inline bool Contains(const std::vector<std::string>& entries, const std::string& entry) {
    for (const std::string& e : entries) {
        if (e == entry)
            return true;
    }
    return false;
}

/// Lines of the debug log that contain `part`.
inline std::vector<std::string> LogLinesWith(std::string_view part) {
    std::vector<std::string> lines;
    for (const std::string& entry : engine::DebugLog::Entries()) {
        if (entry.find(part) != std::string::npos)
            lines.push_back(entry);
    }
    return lines;
}

class OmbrexAdsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Settings::ResetForTests();
        RegisterGameTypes();
        engine::test::ResetGameProcessState(prefsFolder.Path());
        engine::TextResources::ResetForTests();
        // Saved so that a test may install its own writer; TearDown puts this one back.
        installedWriter = OmbrexAds::packageWriter;
    }
    void TearDown() override {
        OmbrexAds::packageWriter = installedWriter;
        engine::PrefStore::ResetForTests();
        engine::TextResources::ResetForTests();
        engine::Settings::ResetForTests();
        engine::TypeRegistry::ResetStatics();
        engine::DebugLog::Clear();
    }

    // As a member it outlives TearDown, so the preference store is reset while its folder still
    // exists.
    engine::test::TempFolder prefsFolder;
    OmbrexAds::PackageWriter installedWriter = nullptr;
};

}  // namespace ombrex_test
