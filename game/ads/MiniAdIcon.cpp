/*
 * Downloads, caches and displays a cross-promotion icon made of a base picture and two optional
 * frames. Update polls Self::Slot() for the entry, then starts the download sequence, which sets
 * one availability flag per picture and finally checkall. Once checkall is set, Update starts
 * either a still picture or an endless cycle through all three. The entry and the flags are static
 * per icon class, so objects of one class share a single download, while each object runs its own
 * display. Display stages take pictures from the cache first and fetch only what is absent or
 * unreadable.
 */
#include "game/ads/MiniAdIcon.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Settings.h"
#include "engine/services/WebFetch.h"
#include "engine/services/WebRequest.h"
#include "engine/ui/Image.h"
#include "game/ads/MiniADdIcon2_script.h"
#include "game/ads/MiniADdIcon3_script.h"
#include "game/ads/MiniADdIcon4_script.h"
#include "game/ads/MiniADdIcon5_script.h"
#include "game/ads/MiniADdIcon_script.h"
#include "game/ads/ScreenFader.h"
#include "game/ads/UtilsVeySdk.h"

namespace {

constexpr std::string_view kFramesFolder = "moreadicons/";
constexpr const char* kIconShader = "Sprites/Default";
// Pictures are decoded into a texture made at this size, then take the picture's own.
constexpr int kTextureSide = 512;
constexpr float kPixelsPerUnit = 128;

constexpr double kBaseShowSeconds = 4.0;
constexpr double kFrameShowSeconds = 2.5;
constexpr double kDarkSeconds = 1.5;
constexpr float kFadeOutSpeed = 0.8f;
constexpr float kFadeInSpeed = 1.5f;

// Entries come from the network: escape what would garble a log line.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        // A line feed becomes \x0A and a double quote \x22. Bytes from 0x80 up pass unchanged, so
        // UTF-8 text stays readable.
        if (c < 0x20 || c == 0x7f || c == '\\' || c == '"') {
            // Holds the backslash, the x, two digits and the terminator.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The name goes into a URL path: keep the unreserved characters, encode the rest.
std::string PercentEncoded(std::string_view text) {
    std::string out;
    // Read as unsigned char: a negative char would be widened to an int and print more than two
    // hex digits. A space becomes %20.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char encoded[4];
            std::snprintf(encoded, sizeof encoded, "%%%02X", c);
            out += encoded;
        }
    }
    return out;
}

bool IsWebAddress(std::string_view address) {
    auto startsWith = [&](std::string_view scheme) {
        if (address.size() < scheme.size())
            return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace

// Only an entry with both a slash and a dot is cut down: "icons/truck.big.png" gives "truck.big",
// as just the last extension goes, while a bare package name such as "com.example.game" comes back
// whole.
template <class Self>
std::string MiniAdIcon<Self>::getFileName(const std::string& entry) {
    if (entry.find('/') == std::string::npos || entry.find('.') == std::string::npos)
        return entry;
    const std::string segment = entry.substr(entry.rfind('/') + 1);
    const std::size_t dot = segment.rfind('.');
    return dot == std::string::npos ? segment : segment.substr(0, dot);
}

template <class Self>
void MiniAdIcon<Self>::Start() {
    engine::SceneObject& object = *Object();
    // The position at start is the base for every later move.
    currentpos = object.GetTransform().Position();
    dontshow = false;
    checkshowadd = true;
    auto* image = object.GetComponent<engine::Image>();
    auto* spriteRenderer = object.GetComponent<engine::SpriteRenderer>();
    // Nothing is drawn until a picture is ready.
    if (image)
        image->SetEnabled(false);
    if (spriteRenderer)
        spriteRenderer->SetEnabled(false);
    if (!image && !spriteRenderer && !object.GetComponent<engine::MeshFilter>()) {
        // Nothing to draw on: this object only helps to fill the cache.
        checkshowadd = false;
        // checkurl is static: if another object of this class has already taken the entry, Update
        // will not start a download for this one, so it starts here. Otherwise Update does it when
        // the entry arrives.
        if (checkurl)
            StartSequence(Temp_atbackend_GetAddPackage());
    }
    // Tells OnEnabled that Start has run.
    checkcount += 1;
}

template <class Self>
void MiniAdIcon<Self>::OnEnabled() {
    // Before the first Start there is no display to stop.
    if (checkcount < 1)
        return;
    // Disabling the behaviour alone leaves its steps running; the display starts over.
    StopSequence(display);
    // With dontshow cleared, the next Update chooses and starts the display afresh.
    dontshow = false;
}

template <class Self>
void MiniAdIcon<Self>::Update() {
    // Shared by the class, so only the first object to find a non-empty entry copies it and starts
    // the download; the others skip straight to the display test.
    if (!checkurl) {
        if (tempurl.empty()) {
            // Asked again on every Update while empty; a value found here is used on the next one.
            tempurl = Self::Slot();
            return;
        }
        tempaddpackage = tempurl;
        checkurl = true;
        // On other platforms neither the base address nor the store link is set here. Fetch
        // refuses an empty address, so the base picture can then come only from the cache.
        if (engine::Application::IsAndroid()) {
            url = tempaddpackage;
            miniicon_url = VeyAdSdk::UtilsVeySdk::StorePageLink(getFileName(tempaddpackage));
        }
        StartSequence(Temp_atbackend_GetAddPackage());
        return;
    }
    if (!checkall || !checkshowadd || dontshow)
        return;
    // The base alone gives a still picture, and all three give the cycle; the base with just one
    // frame starts neither. Setting dontshow keeps later Updates from starting a second display.
    if (miconok && !icon1ok && !icon2ok) {
        dontshow = true;
        StartDisplay(GetAddPackage());
    } else if (miconok && icon1ok && icon2ok) {
        dontshow = true;
        StartDisplay(GetAddPackage0());
    }
}

template <class Self>
void MiniAdIcon<Self>::OnMiniaddicon() {
    engine::Application::OpenURL(miniicon_url);
}

// This and the other moves start from currentpos, not from where the object is now, so repeated
// calls do not add up.
template <class Self>
void MiniAdIcon<Self>::setback() {
    MoveTo(currentpos + kBackOffset);
}

template <class Self>
void MiniAdIcon<Self>::setforth() {
    MoveTo(currentpos - kBackOffset);
}

template <class Self>
void MiniAdIcon<Self>::onmove() {
    MoveTo(currentpos + kOutOfViewOffset);
}

template <class Self>
void MiniAdIcon<Self>::setoriginalpos() {
    MoveTo(currentpos);
}

template <class Self>
void MiniAdIcon<Self>::MoveTo(engine::Vector3 position) {
    if (engine::SceneObject* object = Object())
        object->GetTransform().SetPosition(position);
}

// --- pictures and the cache -------------------------------------------------------------

template <class Self>
std::string MiniAdIcon<Self>::CacheFileName(Picture picture) {
    // Indexed by the value of Picture, so the order must follow the enum. An entry
    // "icons/truck.png" yields "truck.png", "truck.1.png" and "truck.2.png".
    static constexpr std::string_view kSuffixes[] = {".png", ".1.png", ".2.png"};
    return getFileName(tempaddpackage) + std::string(kSuffixes[static_cast<int>(picture)]);
}

template <class Self>
std::string MiniAdIcon<Self>::Address(Picture picture) {
    // The base picture is the entry's own address. Frames come from the icon server, with a slash
    // added if the setting lacks one: "truck" is looked up as "moreadicons/truck.1.png" below it.
    if (picture == Picture::Base)
        return url;
    std::string server = engine::Settings::GetString(engine::Settings::kIconServer);
    if (server.empty())
        return "";  // no icon server: the fetch fails
    if (server.back() != '/')
        server += '/';
    const char* suffix = picture == Picture::Frame1 ? ".1.png" : ".2.png";
    return server + std::string(kFramesFolder) + PercentEncoded(getFileName(tempaddpackage)) +
           suffix;
}

// Tests only that the file exists; whether it can be decoded shows later, in BeginTake.
template <class Self>
bool MiniAdIcon<Self>::IsCached(Picture picture) {
    return engine::Application::WritableFileExists(CacheFileName(picture));
}

template <class Self>
bool MiniAdIcon<Self>::CacheNamesArePlain() {
    // One refused name stops the whole set, so the download never handles part of it.
    for (Picture picture : {Picture::Base, Picture::Frame1, Picture::Frame2}) {
        const std::string name = CacheFileName(picture);
        if (!engine::Application::IsPlainFileName(name)) {
            engine::DebugLog::Log(std::string(Self::kTypeName) + ": icon cache name \"" +
                                  Printable(name) + "\" refused: not a plain file name");
            return false;
        }
    }
    return true;
}

template <class Self>
std::shared_ptr<engine::WebRequest> MiniAdIcon<Self>::Fetch(Picture picture) {
    const std::string address = Address(picture);
    // The entry comes from the network: it may name a web address, never a local file.
    if (!IsWebAddress(address))
        return nullptr;
    return engine::WebFetch::Get(address);
}

template <class Self>
std::shared_ptr<engine::Texture> MiniAdIcon<Self>::Keep(
    const std::shared_ptr<engine::WebRequest>& request, Picture picture) {
    // A null request is one that Fetch refused, and counts as a failed download.
    if (!request || request->Error())
        return nullptr;
    // A body that is not a picture (an error page sent as 200) must not poison the cache.
    auto texture = std::make_shared<engine::Texture>(kTextureSide, kTextureSide);
    if (!request->DecodeTexture(*texture))
        return nullptr;
    const std::string name = CacheFileName(picture);
    std::string error;
    // The bytes are stored as received, so that BeginTake can decode them again. A failed write is
    // only logged: the texture is still returned and the picture counts as available.
    if (!engine::Application::WriteWritableFile(name, request->Bytes(), &error)) {
        engine::DebugLog::Log(std::string(Self::kTypeName) + ": icon \"" + Printable(name) +
                              "\" not cached: " + Printable(error));
    }
    return texture;
}

// The result carries either a decoded texture or a request to wait for; the request may be null if
// Fetch refused the address, and FinishTake then returns null.
template <class Self>
typename MiniAdIcon<Self>::Take MiniAdIcon<Self>::BeginTake(Picture picture) {
    Take take;
    take.picture = picture;
    const std::string name = CacheFileName(picture);
    if (std::optional<std::vector<std::uint8_t>> bytes =
            engine::Application::ReadWritableFile(name)) {
        auto texture = std::make_shared<engine::Texture>(kTextureSide, kTextureSide);
        std::string error;
        if (texture->LoadImage(*bytes, &error)) {
            take.texture = std::move(texture);
            return take;
        }
        // An unreadable cache file is not fatal: the code falls through to a fetch, and Keep
        // writes over the file if the new picture decodes.
        engine::DebugLog::Log(std::string(Self::kTypeName) + ": cached icon \"" + Printable(name) +
                              "\" unreadable (" + Printable(error) + "), fetching it again");
    }
    take.request = Fetch(picture);
    return take;
}

// When the take carries a request, it must have been waited for before this call.
template <class Self>
std::shared_ptr<engine::Texture> MiniAdIcon<Self>::FinishTake(Take& take) {
    if (take.texture)
        return take.texture;
    return Keep(take.request, take.picture);
}

// --- the download ---------------------------------------------------------------------

template <class Self>
engine::TimedSequence MiniAdIcon<Self>::Temp_atbackend_GetAddPackage() {
    // A remote entry must never name a file outside the cache.
    if (!CacheNamesArePlain())
        co_return;

    // Each picture in turn: from the cache, or fetched together with the ones after it for as
    // long as each arrives. The last fetch of a chain (frame 2, either way) ends the check;
    // a chain broken at the base or frame 1 leaves it open.
    for (Picture step : {Picture::Base, Picture::Frame1, Picture::Frame2}) {
        if (IsCached(step)) {
            MarkAvailable(step);
            // A cached base opens the display at once. If frame 1 still has to be fetched, Update
            // meanwhile sees the base alone and starts the still picture, which stays until
            // OnEnabled clears dontshow.
            if (step != Picture::Frame1)
                checkall = true;
            continue;
        }
        // With an empty cache and frame 1 failing, step Base keeps the base and stops at frame 1,
        // step Frame1 tries that frame once more, and step Frame2 fetches frame 2 alone and sets
        // checkall.
        for (Picture picture = step;;
             picture = static_cast<Picture>(static_cast<int>(picture) + 1)) {
            auto request = Fetch(picture);
            co_await engine::WaitForRequest(request);
            // The texture itself is dropped: the download only fills the cache and the flags, and
            // the display loads the picture again.
            const bool kept = Keep(request, picture) != nullptr;
            if (kept)
                MarkAvailable(picture);
            // Set even when frame 2 failed, otherwise an icon with only a base picture would never
            // be shown.
            if (picture == Picture::Frame2)
                checkall = true;
            if (!kept || picture == Picture::Frame2)
                break;
        }
    }
}

// The conditional selects one of the three static flags, and the assignment sets the one selected.
template <class Self>
void MiniAdIcon<Self>::MarkAvailable(Picture picture) {
    (picture == Picture::Base ? miconok : picture == Picture::Frame1 ? icon1ok : icon2ok) = true;
}

// --- display --------------------------------------------------------------------------

template <class Self>
void MiniAdIcon<Self>::ShowPicture(const std::shared_ptr<const engine::Texture>& picture) {
    engine::SceneObject& object = *Object();
    // Only the first component found is used: a mesh, then an image, then a sprite renderer. The
    // latter two were disabled in Start and are enabled again here.
    if (auto* filter = object.GetComponent<engine::MeshFilter>()) {
        filter->mesh = quadmesh;
        if (auto* renderer = object.GetComponent<engine::Renderer>()) {
            engine::Material& material = renderer->GetMaterial();
            material.mainTexture = picture;
            material.shader = kIconShader;
        }
    } else if (auto* image = object.GetComponent<engine::Image>()) {
        image->SetEnabled(true);
        tempaddsprite = engine::Sprite::FromTexture(picture, {0.5f, 0.5f}, kPixelsPerUnit);
        image->spriteAsset = tempaddsprite;
    } else if (auto* spriteRenderer = object.GetComponent<engine::SpriteRenderer>()) {
        spriteRenderer->SetEnabled(true);
        tempaddsprite = engine::Sprite::FromTexture(picture, {0.5f, 0.5f}, kPixelsPerUnit);
        spriteRenderer->sprite = tempaddsprite;
        spriteRenderer->GetMaterial().shader = kIconShader;
    }
}

// The fader is optional; without one the pictures simply change.
template <class Self>
void MiniAdIcon<Self>::FadeToBlack(float speed) const {
    if (auto* fader = GetComponent<ScreenFader>())
        fader->FadeToBlack(speed);
}

template <class Self>
void MiniAdIcon<Self>::FadeToClear(float speed) const {
    if (auto* fader = GetComponent<ScreenFader>())
        fader->FadeToClear(speed);
}

// Each stage starts the next through here, so `display` refers to the current stage and OnEnabled
// can stop the cycle wherever it is.
template <class Self>
void MiniAdIcon<Self>::StartDisplay(engine::TimedSequence sequence) {
    display = StartSequence(std::move(sequence));
}

template <class Self>
bool MiniAdIcon<Self>::ShowTaken(Take& take) {
    std::shared_ptr<engine::Texture> picture = FinishTake(take);
    if (!picture) {
        // A picture that can't be had switches off the whole object, and the false result makes
        // the calling stage end without starting another.
        Object()->SetActive(false);
        return false;
    }
    ShowPicture(picture);
    return true;
}

template <class Self>
engine::TimedSequence MiniAdIcon<Self>::GetAddPackage() {
    Take take = BeginTake(Picture::Base);
    // There is no request when the picture came from the cache, so it is shown without waiting.
    if (take.request)
        co_await engine::WaitForRequest(take.request);
    if (!ShowTaken(take))
        co_return;
}

// First stage of the cycle. Loading aside, one round takes 4 + 1.5 + 2.5 + 1.5 + 2.5 = 12 seconds:
// base, dark, frame 1, dark, frame 2.
template <class Self>
engine::TimedSequence MiniAdIcon<Self>::GetAddPackage0() {
    Take take = BeginTake(Picture::Base);
    if (take.request)
        co_await engine::WaitForRequest(take.request);
    if (!ShowTaken(take))
        co_return;
    co_await WaitForRealSeconds(kBaseShowSeconds);
    FadeToBlack(kFadeOutSpeed);
    StartDisplay(goblack());
}

template <class Self>
engine::TimedSequence MiniAdIcon<Self>::goblack() {
    engine::DebugLog::Log("gb0");
    co_await WaitForRealSeconds(kDarkSeconds);
    engine::DebugLog::Log("gb1");
    StartDisplay(GetAddPackage1());
}

template <class Self>
engine::TimedSequence MiniAdIcon<Self>::GetAddPackage1() {
    // The fade back starts before the picture is taken, so it does not wait for a fetch.
    FadeToClear(kFadeInSpeed);
    Take take = BeginTake(Picture::Frame1);
    if (take.request)
        co_await engine::WaitForRequest(take.request);
    if (!ShowTaken(take))
        co_return;
    co_await WaitForRealSeconds(kFrameShowSeconds);
    FadeToBlack(kFadeOutSpeed);
    StartDisplay(goblack2());
}

template <class Self>
engine::TimedSequence MiniAdIcon<Self>::goblack2() {
    co_await WaitForRealSeconds(kDarkSeconds);
    StartDisplay(GetAddPackage2());
}

template <class Self>
engine::TimedSequence MiniAdIcon<Self>::GetAddPackage2() {
    FadeToClear(kFadeInSpeed);
    Take take = BeginTake(Picture::Frame2);
    if (take.request)
        co_await engine::WaitForRequest(take.request);
    if (!ShowTaken(take))
        co_return;
    co_await WaitForRealSeconds(kFrameShowSeconds);
    // Closes the loop. Unlike the other two changes, this one goes back to the base without a fade
    // or a dark pause.
    StartDisplay(GetAddPackage0());
}

// --- registration ---------------------------------------------------------------------

template <class Self>
void MiniAdIcon<Self>::ResetForTests() {
    // Resets what the class shares; the fields of existing objects, such as tempurl and dontshow,
    // keep their values.
    url.clear();
    miniicon_url.clear();
    tempaddpackage.clear();
    checkurl = false;
    miconok = false;
    icon1ok = false;
    icon2ok = false;
    checkall = false;
}

template <class Self>
void MiniAdIcon<Self>::Register() {
    using Icon = MiniAdIcon<Self>;
    const std::string name(Self::kTypeName);
    // For the download: its handle is not stored in `display`, so OnEnabled leaves it running.
    auto starts = [](engine::TimedSequence (Icon::*sequence)()) {
        return std::function<void(Self&)>(
            [sequence](Self& icon) { icon.StartSequence((icon.*sequence)()); });
    };
    // For display stages: going through StartDisplay lets OnEnabled stop a stage that was started
    // by name.
    auto shows = [](engine::TimedSequence (Icon::*sequence)()) {
        return std::function<void(Self&)>(
            [sequence](Self& icon) { icon.StartDisplay((icon.*sequence)()); });
    };
    engine::TypeRegistry::Register<Self>(name)
        .Field("quadmesh", &Icon::quadmesh)
        .Field("dontshow", &Icon::dontshow)
        .Field("tempurl", &Icon::tempurl)
        .Field("checkshowadd", &Icon::checkshowadd)
        .Field("startpos", &Icon::startpos)
        .Field("currentpos", &Icon::currentpos)
        .Field("checkcount", &Icon::checkcount)
        .Handler("OnMiniaddicon", &Icon::OnMiniaddicon)
        .Handler("setback", &Icon::setback)
        .Handler("setforth", &Icon::setforth)
        .Handler("onmove", &Icon::onmove)
        .Handler("setoriginalpos", &Icon::setoriginalpos)
        .Handler("Temp_atbackend_GetAddPackage", starts(&Icon::Temp_atbackend_GetAddPackage))
        .Handler("GetAddPackage", shows(&Icon::GetAddPackage))
        .Handler("GetAddPackage0", shows(&Icon::GetAddPackage0))
        .Handler("goblack", shows(&Icon::goblack))
        .Handler("GetAddPackage1", shows(&Icon::GetAddPackage1))
        .Handler("goblack2", shows(&Icon::goblack2))
        .Handler("GetAddPackage2", shows(&Icon::GetAddPackage2));
    // The type name as prefix keeps the icon classes' statics apart, as in
    // "MiniADdIcon2_script.url".
    engine::TypeRegistry::RegisterStatic(name + ".url", &url);
    engine::TypeRegistry::RegisterStatic(name + ".miniicon_url", &miniicon_url);
    engine::TypeRegistry::RegisterStatic(name + ".tempaddpackage", &tempaddpackage);
    engine::TypeRegistry::RegisterStatic(name + ".checkurl", &checkurl);
    engine::TypeRegistry::RegisterStatic(name + ".miconok", &miconok);
    engine::TypeRegistry::RegisterStatic(name + ".icon1ok", &icon1ok);
    engine::TypeRegistry::RegisterStatic(name + ".icon2ok", &icon2ok);
    engine::TypeRegistry::RegisterStatic(name + ".checkall", &checkall);
    engine::TypeRegistry::RegisterReset(name, &ResetForTests);
}

// The member definitions are in this source file and the icon headers declare their instantiations
// extern, so another icon class needs its own line here to link.
template class MiniAdIcon<MiniADdIcon_script>;
template class MiniAdIcon<MiniADdIcon2_script>;
template class MiniAdIcon<MiniADdIcon3_script>;
template class MiniAdIcon<MiniADdIcon4_script>;
template class MiniAdIcon<MiniADdIcon5_script>;
