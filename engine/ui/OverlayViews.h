#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiRect.h"

namespace engine {

/// Views a platform layer shows above the game and its interface (the ad SDK's banners and
/// full-screen ads), on the 1280x720 reference frame. The layer installs its Source; a
/// window draws the views in order (the last on top), moves their clocks on by the time it
/// showed them and hands presses of their close controls back. Nothing moves the clocks in
/// a run without a window.
class OverlayViews {
  public:
    enum class Kind { Banner, FullScreen };

    struct View {
        /// Names the view to Close while it shows.
        int id = 0;
        Kind kind = Kind::Banner;
        UiRect rect;
        std::string title;
        std::string detail;
        /// Where its close control sits, if it has one.
        std::optional<UiRect> closeControl;
        /// Seconds it has been on the screen.
        double shownFor = 0;
    };

    class Source {
      public:
        virtual ~Source() = default;
        virtual std::vector<View> Views() const = 0;
        virtual void Advance(double seconds) = 0;
        virtual void Close(int id) = 0;
    };

    /// The layer whose views show; null for none.
    static void Install(Source* source);
    /// The views to draw now, bottom first; none without a source.
    static std::vector<View> Current();
    /// The views have been on the screen `seconds` longer.
    static void Advance(double seconds);
    /// The close control of view `id` was pressed.
    static void Close(int id);
};

}  // namespace engine
