/*
 * The fixture class resets process-wide state, points the writable folder and settings at
 * temporary ones and builds a new world before a test runs. A test then chooses where pictures
 * come from: Serve starts a loopback server and routes requests to it, Cache puts files straight
 * into the writable folder, and Offline switches the network setting. Configure fills the ad
 * package list before icon objects are created with ImageIcon. Frame stepping drives the world,
 * and ShownOn reads the result back through Classify, which recognises a picture by its colour.
 * Teardown drains requests first, because the world and the server must outlive them.
 */
#pragma once

// A fresh world, writable folder and settings for the cross-promotion icon tests, the three
// pictures of one promoted game as small PNGs of distinct colours, a loopback server that can
// serve them, and frame stepping that waits for the network like a device would.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/TestServer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "engine/services/WebFetch.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/ads/MiniADdIcon_script.h"
#include "game/ads/OmbrexAds.h"
#include "game/ads/ScreenFader.h"
#include "tests/engine/services/PngTestWriter.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/GameTestReset.h"
#include "tests/support/LogCount.h"

namespace icon_test {

using engine::test::LogCount;

using engine::test::PngTestWriter;
using Icon = MiniADdIcon_script;

inline constexpr double kDt = 1.0 / 60;
inline constexpr const char* kName = "com.example.game";

/// The three pictures, told apart by the red, green and blue of their first pixel.
enum class Shown { None, Base, Frame1, Frame2, Other };

// Builds a 2x2 opaque picture at 8 bits a channel. One row holds the same pixel twice and is used
// for both lines, so reading pixel (0, 0) is enough to tell the colour.
inline PngTestWriter::Bytes Picture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const PngTestWriter::Bytes row = {r, g, b, 255, r, g, b, 255};
    return PngTestWriter::Make(2, 2, 8, PngTestWriter::kRgba, {row, row});
}
// Encoded once on first use and kept for the whole run, so the returned reference stays valid
// across tests.
inline const PngTestWriter::Bytes& BasePng() {
    static const PngTestWriter::Bytes png = Picture(255, 0, 0);
    return png;
}
inline const PngTestWriter::Bytes& Frame1Png() {
    static const PngTestWriter::Bytes png = Picture(0, 255, 0);
    return png;
}
inline const PngTestWriter::Bytes& Frame2Png() {
    static const PngTestWriter::Bytes png = Picture(0, 0, 255);
    return png;
}

// A null or zero-width texture counts as nothing shown. The match is exact and includes alpha, so
// (255, 0, 0, 255) is Base while (254, 0, 0, 255) would be Other.
inline Shown Classify(const engine::Texture* texture) {
    if (!texture || texture->Width() == 0)
        return Shown::None;
    const auto pixel = texture->Pixel(0, 0);
    if (pixel == std::array<std::uint8_t, 4>{255, 0, 0, 255})
        return Shown::Base;
    if (pixel == std::array<std::uint8_t, 4>{0, 255, 0, 255})
        return Shown::Frame1;
    if (pixel == std::array<std::uint8_t, 4>{0, 0, 255, 255})
        return Shown::Frame2;
    return Shown::Other;
}

class IconScene : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::test::ResetGameProcessState(prefs.Path());
        RegisterGameTypes();
        engine::Settings::ResetForTests();
        engine::Application::ResetForTests();
        engine::Application::SetWritableFolder(home.Path());
        // The platform override follows the settings reset, so the reset cannot undo it, and the
        // world is created last, when the state around it is in place.
        engine::Settings::Override(std::string(engine::Settings::kPlatform), "Android");
        world = std::make_unique<engine::World>();
    }

    void TearDown() override {
        // Requests still running may need the server, so they are drained before the world and the
        // server go away.
        WaitUntilIdle();
        world.reset();
        server.reset();
        engine::PrefStore::ResetForTests();
        engine::Settings::ResetForTests();
        engine::Application::ResetForTests();
        engine::TypeRegistry::ResetStatics();
    }

    /// Serves the three pictures (or the routes given) from a loopback server; the icon
    /// server setting points at it, without the trailing '/' the icons add themselves.
    void Serve(const nlohmann::json& routes) {
        // The page is not in AllThreeRoutes; a test names it in its own routes when it wants a
        // reply that arrives but does not hold a picture.
        engine::test::WriteBytes(served / "base.png", AsText(BasePng()));
        engine::test::WriteBytes(served / "f1.png", AsText(Frame1Png()));
        engine::test::WriteBytes(served / "f2.png", AsText(Frame2Png()));
        engine::test::WriteBytes(served / "page.html", "<html>not a picture</html>");
        server = std::make_unique<TestServer>(routes, served.Path());
        engine::Settings::Override(std::string(engine::Settings::kIconServer),
                                   server->BaseAddress());
    }
    // The base picture lives under /icons/, while the two frames live under /moreadicons/ with .1
    // and .2 before the extension.
    static nlohmann::json AllThreeRoutes() {
        return {{"/icons/com.example.game.png", {{"body_file", "base.png"}}},
                {"/moreadicons/com.example.game.1.png", {{"body_file", "f1.png"}}},
                {"/moreadicons/com.example.game.2.png", {{"body_file", "f2.png"}}}};
    }
    // Needs Serve to have run, because it dereferences the server pointer.
    std::string EntryOnServer() const { return server->BaseAddress() + "/icons/" + kName + ".png"; }

    static void Offline() {
        engine::Settings::Override(std::string(engine::Settings::kNetwork), "offline");
    }
    /// The configuration's entry for the first icon class.
    static void Configure(const std::string& entry, size_t slot = 0) {
        // at() throws std::out_of_range when the slot is beyond the list, so a wrong slot fails
        // the test instead of writing out of bounds.
        VeyAdSdk::OmbrexAds::arrpackages.at(slot) = entry;
    }
    void Cache(const std::string& file, const PngTestWriter::Bytes& bytes) const {
        engine::test::WriteBytes(home / file, AsText(bytes));
    }
    // Uses the file names com.example.game.png, com.example.game.1.png and com.example.game.2.png
    // directly in the writable folder, with no subfolders.
    void CacheAllThree() const {
        Cache(std::string(kName) + ".png", BasePng());
        Cache(std::string(kName) + ".1.png", Frame1Png());
        Cache(std::string(kName) + ".2.png", Frame2Png());
    }
    bool Cached(const std::string& file) const { return std::filesystem::exists(home / file); }
    std::vector<std::string> HomeFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(home.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    /// An icon on a UI image with a fader, as the menus carry them.
    template <class T = Icon>
    engine::SceneObject* ImageIcon(const std::string& name = "Icon") {
        engine::SceneObject* object = world->CreateObject(name);
        object->AddComponent<engine::Image>();
        object->AddComponent<ScreenFader>()->fadeSpeed = 1;
        object->AddComponent<T>();
        return object;
    }

    // A missing or disabled image, or one without a sprite, counts as None, so a test sees only
    // what the image would really draw.
    static Shown ShownOn(const engine::SceneObject& object) {
        const auto* image = object.GetComponent<engine::Image>();
        if (!image || !image->Enabled() || !image->spriteAsset)
            return Shown::None;
        return Classify(image->spriteAsset->GetTexture().get());
    }

    /// One frame; while a sequence waits on the network, give the worker some wall time.
    void Frame() {
        // The step always advances the world by the same frame time; the sleep adds wall time
        // only, so game timing does not depend on network speed.
        world->Step(kDt);
        if (world->Sequences().WaitingOnRequests() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Adding 0.5 rounds to the nearest frame, so a quotient such as 59.9999 for one second still
    // gives 60 frames rather than 59.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5)); }
    /// Frames until `done`, at most `maxSeconds` of frame time; false when it never held.
    template <class F>
    bool RunUntil(F done, double maxSeconds = 20) {
        // The default of 20 seconds allows about 1200 frames. The condition is tested after a
        // frame, so one frame runs even if it held beforehand.
        const int frames = static_cast<int>(maxSeconds / kDt);
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    static std::vector<nlohmann::json> WebTrace() {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& e : engine::Trace::Entries()) {
            if (e.value("kind", "") == "web")
                found.push_back(e);
        }
        return found;
    }

    // Polls every 5 ms for at most 10 seconds of wall time, then returns even if requests are
    // still running, so a stuck request cannot hang the run.
    static void WaitUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::WebFetch::InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // The iterator constructor keeps zero bytes, which PNG data contains.
    static std::string AsText(const PngTestWriter::Bytes& bytes) {
        return std::string(bytes.begin(), bytes.end());
    }

    // Members are destroyed in reverse order, so the world goes first, then the server, and the
    // folders they use are removed last.
    engine::test::TempFolder home;
    engine::test::TempFolder prefs;
    engine::test::TempFolder served;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<engine::World> world;
};

}  // namespace icon_test
