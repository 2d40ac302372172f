#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/TimedSequence.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {
class Sprite;
class Texture;
class WebRequest;
}  // namespace engine

/// The one implementation of the five cross-promotion icon classes. Each class derives from
/// MiniAdIcon<itself>, so each gets its own statics: one download per promoted game per
/// process, whichever objects of that class exist. `Self` gives
///   static constexpr std::string_view kTypeName;  // its registered name
///   static std::string Slot();                    // its configuration entry ("" while none)
///
/// The entry is the address of the promoted game's base icon; the file name of that address
/// without its extension is the game's identifier, which names the cache files (name +
/// ".png", ".1.png", ".2.png" in the writable folder), the frame addresses on the icon server
/// (setting "icon_server" + "moreadicons/" + name + ".1.png" / ".2.png") and the store link.
/// Display and animation waits count real time, so icons keep moving while play is paused.
template <class Self>
class MiniAdIcon : public engine::Behaviour {
  public:
    // Shared by every object of one icon class.
    static inline std::string url;
    static inline std::string miniicon_url;
    static inline std::string tempaddpackage;
    static inline bool checkurl = false;
    static inline bool miconok = false;
    static inline bool icon1ok = false;
    static inline bool icon2ok = false;
    static inline bool checkall = false;

    engine::Mesh quadmesh;
    std::shared_ptr<const engine::Sprite> tempaddsprite;
    bool dontshow = false;
    std::string tempurl;
    bool checkshowadd = false;
    engine::Vector3 startpos;
    engine::Vector3 currentpos;
    int32_t checkcount = 0;

    void Start() override;
    void OnEnabled() override;
    void Update() override;

    /// The icon's tap: opens the promoted game's store page.
    void OnMiniaddicon();
    void setback();
    void setforth();
    void onmove();
    void setoriginalpos();

    /// Fills the cache and the class's flags.
    engine::TimedSequence Temp_atbackend_GetAddPackage();
    /// Shows the base icon and keeps it.
    engine::TimedSequence GetAddPackage();
    /// The animation cycle: base icon, fade, frame 1, fade, frame 2, and round again.
    engine::TimedSequence GetAddPackage0();
    engine::TimedSequence goblack();
    engine::TimedSequence GetAddPackage1();
    engine::TimedSequence goblack2();
    engine::TimedSequence GetAddPackage2();

    /// A wait of `delay` seconds of real time, whatever the time scale.
    static engine::detail::WaitAwaiter WaitForRealSeconds(float delay) {
        return engine::WaitRealSeconds(delay);
    }

    /// The promoted game's name in an entry: with both '/' and '.', the last path segment
    /// without its extension; otherwise the entry itself.
    static std::string getFileName(const std::string& entry);

    /// Registers the class under Self::kTypeName: fields, handlers, statics and their reset.
    static void Register();
    static void ResetForTests();

    // How far the position handlers move the icon from `currentpos`.
    static constexpr engine::Vector3 kBackOffset{0, 0, 1};
    static constexpr engine::Vector3 kOutOfViewOffset{10000, 0, 0};

  private:
    enum class Picture { Base, Frame1, Frame2 };

    // A picture being taken for display: from the cache, or a fetch under way.
    struct Take {
        Picture picture = Picture::Base;
        std::shared_ptr<engine::Texture> texture;
        std::shared_ptr<engine::WebRequest> request;
    };

    static std::string CacheFileName(Picture picture);
    static std::string Address(Picture picture);
    static bool IsCached(Picture picture);
    /// Refuses (with a log line) an entry whose cache names are not plain file names.
    static bool CacheNamesArePlain();
    /// Starts the fetch of `picture`; null (a failed fetch) when its address is not http(s).
    static std::shared_ptr<engine::WebRequest> Fetch(Picture picture);
    /// A fetched picture that decodes is cached and returned; null when the fetch failed or
    /// the body is not a picture.
    static std::shared_ptr<engine::Texture> Keep(const std::shared_ptr<engine::WebRequest>& request,
                                                 Picture picture);

    static Take BeginTake(Picture picture);
    static std::shared_ptr<engine::Texture> FinishTake(Take& take);
    /// Sets the flag that says `picture` is in the cache.
    static void MarkAvailable(Picture picture);
    /// Shows the taken picture; without one the icon's object goes off and it is false.
    bool ShowTaken(Take& take);

    void ShowPicture(const std::shared_ptr<const engine::Texture>& picture);
    // On the object's ScreenFader, when it has one.
    void FadeToBlack(float speed) const;
    void FadeToClear(float speed) const;
    void StartDisplay(engine::TimedSequence sequence);
    void MoveTo(engine::Vector3 position);

    // The display step now running, so that enabling again restarts rather than doubles it.
    engine::SequenceId display;
};
