// The cross-promotion icons: names from entries, the download into the cache over real HTTP,
// what is shown for each set of pictures, the animation cycle in real time, failures while a
// picture is shown, refused cache names and the per-class statics.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/data/FieldJson.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ads/MiniADdIcon2_script.h"
#include "game/ads/MiniADdIcon5_script.h"
#include "tests/game/ads/IconTestScene.h"

namespace icon_test {
namespace {

// With a '/' and a '.' in the entry, the name is what follows the last '/', cut at that segment's
// last '.': "b.c.d.png" gives "b.c.d". If either character is missing from the entry, it comes
// back whole, extension included. Two classes run the same table because each has its own copy of
// the function.
TEST(IconFileName, NamesTheGameByTheEntrysLastSegment) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://cdn.example.com/icons/com.example.game.png", "com.example.game"},
        {"https://h.example/a/b.c.d.png", "b.c.d"},
        {"http://cdn.example.com/icons/game", "game"},  // no '.' in the segment: all of it
        {"http://cdn.example.com/icons/", ""},
        {"https://h.example/x/.png", ""},
        {"com.example.game", "com.example.game"},  // no '/': the entry itself
        {"com.example.game.png", "com.example.game.png"},
        {"http://localhost/icons/game", "http://localhost/icons/game"},  // no '.' at all
        {"", ""},
    };
    for (const auto& [entry, name] : cases) {
        EXPECT_EQ(Icon::getFileName(entry), name) << entry;
        EXPECT_EQ(MiniADdIcon5_script::getFileName(entry), name) << entry;
    }
}

class IconTest : public IconScene {};

TEST_F(IconTest, WaitsForItsEntryThenDownloadsCachesAndAnimates) {
    Serve(AllThreeRoutes());
    engine::SceneObject* icon = ImageIcon();
    // Half a second's worth of frames or so with no entry set: the icon must neither draw nor ask
    // the server for anything.
    Frames(30);
    // No configuration yet: the icon waits and shows nothing.
    EXPECT_FALSE(Icon::checkurl);
    EXPECT_FALSE(icon->GetComponent<engine::Image>()->Enabled());
    EXPECT_TRUE(WebTrace().empty());

    Configure(EntryOnServer());
    // checkall turns true when all three pictures have been dealt with, whether they arrived or
    // not, so the separate flags are checked as well.
    ASSERT_TRUE(RunUntil([] { return Icon::checkall; }));
    EXPECT_EQ(Icon::tempaddpackage, EntryOnServer());
    EXPECT_EQ(Icon::url, EntryOnServer());
    // The store link is built from the name in the entry, not from the address the picture came
    // from.
    EXPECT_EQ(Icon::miniicon_url, "market://details?id=com.example.game");
    EXPECT_TRUE(Icon::miconok && Icon::icon1ok && Icon::icon2ok);
    // The cache must hold the exact bytes the server sent, not a picture that was decoded and
    // written again.
    EXPECT_EQ(engine::test::ReadBytes(home / "com.example.game.png"), AsText(BasePng()));
    EXPECT_EQ(engine::test::ReadBytes(home / "com.example.game.1.png"), AsText(Frame1Png()));
    EXPECT_EQ(engine::test::ReadBytes(home / "com.example.game.2.png"), AsText(Frame2Png()));
    const std::vector<nlohmann::json> web = WebTrace();
    // One request for each picture. The base icon comes from the entry's own address, while the
    // two frames come from the server's "moreadicons" folder under the same name with ".1" and
    // ".2" added.
    ASSERT_EQ(web.size(), 3u);
    EXPECT_EQ(web[1]["url"], server->BaseAddress() + "/moreadicons/com.example.game.1.png");

    Frames(2);
    ASSERT_EQ(ShownOn(*icon), Shown::Base);
    const auto& sprite = *icon->GetComponent<engine::Image>()->spriteAsset;
    EXPECT_EQ(sprite.GetRect(), (engine::Sprite::Rect{0, 0, 2, 2}));
    EXPECT_EQ(sprite.GetPivot(), (engine::Sprite::Pivot{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite.PixelsPerUnit(), 128);
    // The component keeps hold of the very sprite that is on show, not an equal copy.
    EXPECT_EQ(icon->GetComponent<Icon>()->tempaddsprite.get(), &sprite);
    // The first frame is due about 5.5 s after the base icon, so a limit of 8 leaves room for slow
    // frames.
    ASSERT_TRUE(RunUntil([&] { return ShownOn(*icon) == Shown::Frame1; }, 8));
    EXPECT_EQ(LogCount("gb0"), 1);
    EXPECT_EQ(LogCount("gb1"), 1);

    // Called directly, as a press on the icon would do. The link it opens is read from the last
    // trace entry.
    icon->GetComponent<Icon>()->OnMiniaddicon();
    ASSERT_FALSE(engine::Trace::Entries().empty());
    EXPECT_EQ(engine::Trace::Entries().back()["kind"], "link");
    EXPECT_EQ(engine::Trace::Entries().back()["url"], "market://details?id=com.example.game");
}

TEST_F(IconTest, AnimationCycleRunsInRealTimeFromTheCacheOffline) {
    CacheAllThree();
    Offline();
    Configure("http://cdn.example.com/icons/com.example.game.png");
    engine::SceneObject* icon = ImageIcon();
    // With game time stopped, the cycle can advance only if its waits are counted in real time.
    world->SetTimeScale(0);

    // Each change of picture and each fade line, with the real time it came at.
    std::vector<std::pair<double, std::string>> events;
    Shown last = Shown::None;
    // Marks how much of the log has been copied, so that a line is recorded once, with the time of
    // the frame in which it appeared.
    size_t logSeen = 0;
    float lowestAlpha = 1;
    // Indexed by the value of Shown, so the order here has to follow that enum.
    const char* names[] = {"none", "base", "frame1", "frame2", "other"};
    // One cycle lasts 12 s. Running to 21 s covers the second "gb1" at 17.5 s with time to spare,
    // which proves that the animation repeats.
    while (world->RealTime() < 21) {
        Frame();
        const auto& log = engine::DebugLog::Entries();
        // Log lines are added before the picture is compared. When both happen in one frame the
        // line comes first, which is why "gb1" stands before "frame1" at 5.5 s in the expected
        // list.
        for (; logSeen < log.size(); ++logSeen)
            events.emplace_back(world->RealTime(), log[logSeen]);
        const Shown now = ShownOn(*icon);
        if (now != last)
            events.emplace_back(world->RealTime(), names[static_cast<int>(now)]);
        last = now;
        lowestAlpha = std::min(lowestAlpha, icon->GetComponent<engine::Image>()->color.a);
    }
    ASSERT_GE(events.size(), 8u);
    // Times are measured from the first event, the base icon appearing, so the frames spent on
    // loading do not shift the comparison.
    const double start = events[0].first;
    // The base icon holds for 4 s, then 1.5 s of fading lead to frame one. That gives way to frame
    // two at 9.5 s, and the base icon returns at 12 s, from where the same steps repeat 12 s
    // later.
    const std::vector<std::pair<double, std::string>> expected = {
        {0, "base"},     {4.0, "gb0"},   {5.5, "gb1"},  {5.5, "frame1"},
        {9.5, "frame2"}, {12.0, "base"}, {16.0, "gb0"}, {17.5, "gb1"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].second, expected[i].second) << i;
        // Waits end on whole frames, so a few frame lengths of drift are allowed, but not more.
        EXPECT_NEAR(events[i].first - start, expected[i].first, 2.5 * kDt) << events[i].second;
    }
    EXPECT_EQ(world->GameTime(), 0);
    EXPECT_TRUE(WebTrace().empty()) << "everything came from the cache";
    EXPECT_LT(lowestAlpha, 0.5f) << "the fader darkened the icon between pictures";
}

TEST_F(IconTest, BaseIconAloneShowsTheSingleIconAndKeepsIt) {
    Cache("com.example.game.png", BasePng());
    Offline();
    Configure("http://cdn.example.com/icons/com.example.game.png");
    engine::SceneObject* icon = ImageIcon();
    // Longer than a full 12 s cycle: an animation wrongly started here would have logged "gb0"
    // after 4 s.
    Seconds(15);
    EXPECT_TRUE(Icon::miconok);
    EXPECT_FALSE(Icon::icon1ok || Icon::icon2ok);
    // Both frames failed to load, yet the check as a whole counts as finished.
    EXPECT_TRUE(Icon::checkall);
    EXPECT_EQ(ShownOn(*icon), Shown::Base);
    EXPECT_EQ(LogCount("gb0"), 0);
}

TEST_F(IconTest, SingleIconStaysUntilReenabledAfterTheFramesArrive) {
    nlohmann::json routes = AllThreeRoutes();
    // Holds back the first frame so that the base icon, already cached, is shown while the frames
    // are still missing.
    routes["/moreadicons/com.example.game.1.png"]["delay_ms"] = 300;
    Serve(routes);
    Cache("com.example.game.png", BasePng());
    Configure(EntryOnServer());
    engine::SceneObject* icon = ImageIcon();
    Frames(3);
    EXPECT_EQ(ShownOn(*icon), Shown::Base) << "shown at once, the frames still coming";
    EXPECT_FALSE(Icon::icon1ok);
    ASSERT_TRUE(RunUntil([] { return Icon::icon2ok; }));
    // The frames are now in the cache, but the choice between single icon and animation was made
    // when the icon was shown. Eight seconds would be enough to see the first fade.
    Seconds(8);
    EXPECT_EQ(LogCount("gb0"), 0);
    EXPECT_EQ(ShownOn(*icon), Shown::Base);

    // Switching the object off and on makes it choose again, and this time all three pictures are
    // there. The fade line is due after 4 s and frame one 1.5 s later, which the two limits allow
    // for.
    icon->SetActive(false);
    Frames(1);
    icon->SetActive(true);
    ASSERT_TRUE(RunUntil([] { return LogCount("gb0") == 1; }, 6));
    ASSERT_TRUE(RunUntil([&] { return ShownOn(*icon) == Shown::Frame1; }, 3));
}

// Compare BaseIconAloneShowsTheSingleIconAndKeepsIt: a base icon without any frames is shown, but
// a base icon with just the first frame is neither a single icon nor a full animation, so the
// object stays blank.
TEST_F(IconTest, FrameOneWithoutFrameTwoShowsNothing) {
    nlohmann::json routes = AllThreeRoutes();
    routes.erase("/moreadicons/com.example.game.2.png");  // answered 404
    Serve(routes);
    Configure(EntryOnServer());
    engine::SceneObject* icon = ImageIcon();
    ASSERT_TRUE(RunUntil([] { return Icon::checkall; }));
    EXPECT_TRUE(Icon::miconok && Icon::icon1ok);
    EXPECT_FALSE(Icon::icon2ok);
    EXPECT_TRUE(Cached("com.example.game.1.png"));
    EXPECT_FALSE(Cached("com.example.game.2.png"));
    Seconds(8);
    EXPECT_EQ(ShownOn(*icon), Shown::None);
    EXPECT_FALSE(icon->GetComponent<engine::Image>()->Enabled());
    // No sequence is left running, so the icon has given up for good and is not still waiting for
    // the second frame.
    EXPECT_EQ(world->Sequences().Count(), 0u);
}

TEST_F(IconTest, ABodyThatIsNotAPictureIsNotCached) {
    nlohmann::json routes = AllThreeRoutes();
    // The request succeeds but delivers a web page. Success of the request alone must not be
    // enough to set the flag or write the cache file.
    routes["/icons/com.example.game.png"] = {{"body_file", "page.html"}};
    Serve(routes);
    Configure(EntryOnServer());
    ImageIcon();
    ASSERT_TRUE(RunUntil([] { return Icon::checkall; }));
    EXPECT_FALSE(Icon::miconok);
    EXPECT_FALSE(Cached("com.example.game.png"));
    // One bad picture does not stop the other two from being fetched.
    EXPECT_TRUE(Icon::icon1ok && Icon::icon2ok);
}

TEST_F(IconTest, AFailedFetchWhileShowingDeactivatesTheIcon) {
    struct Case {
        const char* name;
        bool allThree;
        const char* spoiled;  // cache file made unusable before it is shown
        double showsAt;       // seconds into the display when that picture is taken
    };
    // The times match the animation cycle: frame one is taken from the cache at 5.5 s and frame
    // two at 9.5 s. Zero stands for the single icon, which is read as soon as it is shown.
    const Case cases[] = {
        {"SingleIconFromAnUnreadableCacheFile", false, "com.example.game.png", 0},
        {"AnimationFrameOneGoneFromTheCache", true, "com.example.game.1.png", 5.5},
        {"AnimationFrameTwoGoneFromTheCache", true, "com.example.game.2.png", 9.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the round before and starts a new world by hand, because the test framework does
        // this once for the whole test and not for each case. The cache files are removed as well,
        // so every case starts from an empty cache.
        TearDown();
        SetUp();
        for (const auto& file : HomeFiles()) std::filesystem::remove(home / file);
        // Without a network, a file that is missing or unreadable cannot be fetched again, so the
        // display has to fail.
        Offline();
        if (c.allThree) {
            CacheAllThree();
        } else {
            Cache("com.example.game.png", BasePng());
        }
        Configure("http://cdn.example.com/icons/com.example.game.png");
        engine::SceneObject* icon = ImageIcon();
        // Spoiled before any frame has run, so the icon meets the bad file on its first read.
        if (c.showsAt == 0) {
            engine::test::WriteBytes(home / c.spoiled, "not a png");
        }
        ASSERT_TRUE(RunUntil([] { return Icon::checkall; }, 1));
        if (c.showsAt > 0) {
            // The file is removed after the check has passed and the base icon is showing. The
            // flags still say that the picture is there, and the failure comes when the animation
            // asks for it.
            ASSERT_TRUE(RunUntil([&] { return ShownOn(*icon) == Shown::Base; }, 1));
            std::filesystem::remove(home / c.spoiled);
            // Stops 0.2 s short of the moment the picture is needed, when the icon must still be
            // active. The half second below then passes that moment: for frame one, 5.3 s and 5.8
            // s around 5.5 s.
            Seconds(c.showsAt - 0.2);
            EXPECT_TRUE(icon->ActiveSelf());
        }
        Seconds(0.5);
        EXPECT_FALSE(icon->ActiveSelf());
    }
}

TEST_F(IconTest, AnUnreadableCacheFileIsReportedAndFetchedAgain) {
    Serve(AllThreeRoutes());
    // The file exists but is no picture. Unlike in the test before, the server can be reached, so
    // the icon recovers by downloading and overwrites the bad file.
    engine::test::WriteBytes(home / "com.example.game.png", "garbage");
    Configure(EntryOnServer());
    engine::SceneObject* icon = ImageIcon();
    ASSERT_TRUE(RunUntil([&] { return ShownOn(*icon) != Shown::None; }));
    EXPECT_EQ(ShownOn(*icon), Shown::Base);
    EXPECT_EQ(engine::test::ReadBytes(home / "com.example.game.png"), AsText(BasePng()));
    ASSERT_FALSE(engine::DebugLog::Entries().empty());
    const std::string& line = engine::DebugLog::Entries().front();
    // Searching backwards from position 0 can match only at the start of the line, so this tests
    // the beginning and leaves the rest of the message open.
    EXPECT_EQ(line.rfind("MiniADdIcon_script: cached icon \"com.example.game.png\" unreadable", 0),
              0u)
        << line;
}

// The cache name is the entry's game name plus ".png", and it comes from outside the game. A
// refused name must stop the icon before it touches the disk or the network.
TEST_F(IconTest, CacheNamesThatAreNotPlainFileNamesAreRefused) {
    // With its extension this makes a name of 214 characters, which is refused for its length, as
    // it holds nothing but letters and a dot.
    const std::string tooLong(210, 'a');
    // The second text is what the log shows, where a backslash is written as \x5C. An entry ending
    // in "/.png" has an empty game name, so the extension is all that remains.
    const std::pair<std::string, std::string> cases[] = {
        // entry path (on the server), the cache name the log line shows
        {"/icons/..\\..\\evil.png", "..\\x5C..\\x5Cevil.png"},
        {"/icons/prefs.json.png", "prefs.json.png"},
        {"/icons/.png", ".png"},
        {"/icons/" + tooLong + ".png", tooLong + ".png"},
    };
    const std::pair<std::string, std::string> bare[] = {
        {"a\\b", "a\\x5Cb.png"},           // no '/': the whole entry is the name
        {"icons/game", "icons/game.png"},  // a '/' but no '.': likewise
    };
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& c : cases) all.push_back(c);
    for (const auto& c : bare) all.push_back(c);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].first);
        TearDown();
        SetUp();
        Serve(AllThreeRoutes());
        // Entries from the first table become full addresses on the test server. Those from the
        // second are used as they stand, since a server address in front would add the '/' and '.'
        // that they are meant to lack.
        const std::string entry =
            i < std::size(cases) ? server->BaseAddress() + all[i].first : all[i].first;
        Configure(entry);
        engine::SceneObject* icon = ImageIcon();
        Seconds(1);
        // The entry was accepted as present but the check never finishes, so the icon stays
        // hidden.
        EXPECT_TRUE(Icon::checkurl);
        EXPECT_FALSE(Icon::checkall);
        EXPECT_EQ(ShownOn(*icon), Shown::None);
        EXPECT_TRUE(HomeFiles().empty()) << "nothing written";
        EXPECT_TRUE(WebTrace().empty()) << "nothing fetched";
        // A single line after a whole second of frames: the refusal is logged once and not
        // repeated in every frame.
        ASSERT_EQ(engine::DebugLog::Entries().size(), 1u);
        EXPECT_EQ(engine::DebugLog::Entries()[0], "MiniADdIcon_script: icon cache name \"" +
                                                      all[i].second +
                                                      "\" refused: not a plain file name");
    }
}

TEST_F(IconTest, OffAndroidTheBaseIconCannotBeFetched) {
    // Set before the entry is configured, as the platform decides whether the address and the
    // store link are filled in.
    engine::Settings::Override(std::string(engine::Settings::kPlatform), "Linux");
    Serve(AllThreeRoutes());
    Configure(EntryOnServer());
    engine::SceneObject* icon = ImageIcon();
    ASSERT_TRUE(RunUntil([] { return Icon::checkall; }));
    EXPECT_EQ(Icon::url, "");
    EXPECT_EQ(Icon::miniicon_url, "");
    EXPECT_FALSE(Icon::miconok);
    // The game name is still worked out from the entry, and the frames need no more than that
    // name.
    EXPECT_TRUE(Icon::icon1ok && Icon::icon2ok) << "the frames come from the icon server";
    Seconds(2);
    EXPECT_EQ(ShownOn(*icon), Shown::None);
    // The press is still recorded as a link, with an empty address.
    icon->GetComponent<Icon>()->OnMiniaddicon();
    EXPECT_EQ(engine::Trace::Entries().back()["url"], "");
}

TEST_F(IconTest, AnEntryThatIsNotAWebAddressIsNeverFetched) {
    // A package file that is a valid picture, to show the entry cannot reach it.
    engine::test::TempFolder data;
    // Placed exactly where "package:icons/com.example.game.png" would lead. If the entry were read
    // as a package address, the base icon would load and miconok would turn true.
    engine::test::WriteBytes(data / "icons" / "com.example.game.png", AsText(BasePng()));
    engine::Application::SetDataFolder(data.Path());
    Serve(AllThreeRoutes());
    for (const char* entry : {"com.example.game", "package:icons/com.example.game.png"}) {
        SCOPED_TRACE(entry);
        // Resetting the statics and the trace is enough between the two rounds, and it keeps the
        // same server running. The cached frames have to go too, or the second round would fetch
        // nothing.
        engine::TypeRegistry::ResetStatics();
        engine::Trace::Clear();
        for (const auto& file : HomeFiles()) std::filesystem::remove(home / file);
        Configure(entry);
        engine::SceneObject* icon = ImageIcon();
        ASSERT_TRUE(RunUntil([] { return Icon::checkall; }));
        EXPECT_FALSE(Icon::miconok);
        EXPECT_TRUE(Icon::icon1ok && Icon::icon2ok) << "the name still finds the frames";
        const std::vector<nlohmann::json> web = WebTrace();
        // The first request is already for frame one, so no attempt at the base icon came before
        // it.
        ASSERT_EQ(web.size(), 2u) << "only the two frames were fetched";
        EXPECT_EQ(web[0]["url"], server->BaseAddress() + "/moreadicons/com.example.game.1.png");
        // The icon is removed and a frame is run before the next round resets the statics that it
        // shares with its successor.
        world->Destroy(icon);
        Frames(1);
    }
}

TEST_F(IconTest, SceneDataReachesTheFieldsAndEachClasssStatics) {
    engine::SceneObject* object = world->CreateObject("Icon");
    auto* icon = object->AddComponent<MiniADdIcon5_script>();
    // SetField returns no value on success and an error otherwise.
    EXPECT_EQ(engine::FieldJson::SetField(*icon, "quadmesh", "quad",
                                          engine::FieldJson::WorldResolver(*world)),
              std::nullopt);
    EXPECT_EQ(icon->quadmesh.Name(), "quad");
    // A mesh is given by plain name, so a path that climbs out of its folder is refused.
    EXPECT_NE(engine::FieldJson::SetField(*icon, "quadmesh", "../quad",
                                          engine::FieldJson::WorldResolver(*world)),
              std::nullopt);
    // Scenes call these by name and not through C++, so renaming a method or leaving it out of the
    // registration would break them without a compile error.
    for (const char* handler : {"OnMiniaddicon", "setback", "setforth", "onmove", "setoriginalpos",
                                "Temp_atbackend_GetAddPackage", "GetAddPackage", "GetAddPackage0",
                                "goblack", "GetAddPackage1", "goblack2", "GetAddPackage2"}) {
        EXPECT_NE(icon->Type().FindHandler(handler), nullptr) << handler;
    }
    const engine::StaticInfo* five =
        engine::TypeRegistry::FindStatic("MiniADdIcon5_script.checkall");
    const engine::StaticInfo* two =
        engine::TypeRegistry::FindStatic("MiniADdIcon2_script.checkall");
    ASSERT_NE(five, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(five->address, &MiniADdIcon5_script::checkall);
    // Different addresses prove that the two classes do not share one flag. With shared storage,
    // one icon's download would mark the other as ready.
    EXPECT_NE(five->address, two->address);
    // Changed and then reset to show that the registry knows this field as well and restores it to
    // empty.
    MiniADdIcon5_script::miniicon_url = "market://details?id=x";
    engine::TypeRegistry::ResetStatics();
    EXPECT_EQ(MiniADdIcon5_script::miniicon_url, "");
}

TEST_F(IconTest, EachClassKeepsItsOwnStaticsAndHelpersFillTheCache) {
    Cache("com.example.game.png", BasePng());
    Offline();
    // The second argument picks the icon class the entry is for: 0 is read by Icon and 1 by
    // MiniADdIcon2_script.
    Configure("http://cdn.example.com/icons/com.example.game.png", 0);
    Configure("http://cdn.example.com/icons/com.other.game.png", 1);
    engine::SceneObject* first = ImageIcon<Icon>("First");
    engine::SceneObject* second = ImageIcon<MiniADdIcon2_script>("Second");
    Frames(5);
    EXPECT_TRUE(Icon::miconok);
    // Just the first game's picture is in the cache and there is no network, so the second class
    // gets its link but no picture.
    EXPECT_FALSE(MiniADdIcon2_script::miconok);
    EXPECT_EQ(MiniADdIcon2_script::miniicon_url, "market://details?id=com.other.game");
    EXPECT_EQ(Icon::miniicon_url, "market://details?id=com.example.game");
    EXPECT_EQ(ShownOn(*first), Shown::Base);
    EXPECT_EQ(ShownOn(*second), Shown::None);

    // An object with nothing to draw on, started after the entry was taken over, runs the
    // download again for its class; it shows nothing itself.
    engine::SceneObject* helper = world->CreateObject("Helper");
    auto* helperIcon = helper->AddComponent<MiniADdIcon2_script>();
    // Added to the cache after the second class has already failed. Nothing looks at the file
    // again until the helper starts.
    Cache("com.other.game.png", BasePng());
    Frames(3);
    EXPECT_FALSE(helperIcon->checkshowadd);
    EXPECT_TRUE(MiniADdIcon2_script::miconok);
    EXPECT_TRUE(MiniADdIcon2_script::checkall);
    Frames(2);
    // The object that failed earlier now shows the icon, because it watches the static flag that
    // the helper has just set for the class.
    EXPECT_EQ(ShownOn(*second), Shown::Base);
}

TEST_F(IconTest, MeshAndSpriteRendererIconsGetThePicture) {
    CacheAllThree();
    Offline();
    Configure("http://cdn.example.com/icons/com.example.game.png");
    engine::SceneObject* quad = world->CreateObject("Quad");
    quad->AddComponent<engine::MeshFilter>();
    quad->AddComponent<engine::MeshRenderer>();
    // Assigned before the first frame, so the mesh is in place when the icon starts.
    quad->AddComponent<Icon>()->quadmesh = engine::Mesh(std::string_view("quad"));
    engine::SceneObject* flat = world->CreateObject("Flat");
    auto* spriteRenderer = flat->AddComponent<engine::SpriteRenderer>();
    // Starts from another shader, so that finding "Sprites/Default" at the end proves the icon
    // replaced it.
    spriteRenderer->GetMaterial().shader = "Unlit/Transparent";
    flat->AddComponent<Icon>();
    Frames(1);
    EXPECT_FALSE(spriteRenderer->Enabled()) << "nothing is drawn before a picture is ready";
    Frames(4);

    // The filter was added without a mesh. It takes the one named by quadmesh, as the quad would
    // otherwise have no shape to draw the picture on.
    EXPECT_EQ(quad->GetComponent<engine::MeshFilter>()->mesh.Name(), "quad");
    const engine::Material& material = quad->GetComponent<engine::MeshRenderer>()->GetMaterial();
    EXPECT_EQ(Classify(material.mainTexture.get()), Shown::Base);
    EXPECT_EQ(material.shader, "Sprites/Default");

    EXPECT_TRUE(spriteRenderer->Enabled());
    ASSERT_NE(spriteRenderer->sprite, nullptr);
    EXPECT_EQ(Classify(spriteRenderer->sprite->GetTexture().get()), Shown::Base);
    EXPECT_FLOAT_EQ(spriteRenderer->sprite->PixelsPerUnit(), 128);
    EXPECT_EQ(spriteRenderer->GetMaterial().shader, "Sprites/Default");
}

TEST_F(IconTest, PositionHandlersMoveRelativeToTheStartPosition) {
    Offline();
    engine::SceneObject* object = world->CreateObject("Icon");
    // Moved before the first frame, because that is when the icon records its start position in
    // currentpos.
    object->GetTransform().SetPosition({3, 4, 5});
    auto* icon = object->AddComponent<Icon>();
    Frames(1);
    EXPECT_EQ(icon->currentpos, (engine::Vector3{3, 4, 5}));
    // setback and setforth use the same offset with opposite signs. setoriginalpos comes last,
    // after onmove has taken the object out of view, so it has a real distance to undo.
    const std::pair<void (Icon::*)(), engine::Vector3> cases[] = {
        {&Icon::setback, engine::Vector3{3, 4, 5} + Icon::kBackOffset},
        {&Icon::setforth, engine::Vector3{3, 4, 5} - Icon::kBackOffset},
        {&Icon::onmove, engine::Vector3{3, 4, 5} + Icon::kOutOfViewOffset},
        {&Icon::setoriginalpos, engine::Vector3{3, 4, 5}},
    };
    for (const auto& [move, position] : cases) {
        (icon->*move)();
        (icon->*move)();  // twice: relative to the start, not to where it is
        EXPECT_EQ(object->GetTransform().Position(), position);
    }
}

}  // namespace
}  // namespace icon_test
