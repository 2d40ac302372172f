#pragma once

#include <vector>

#include "engine/ui/OverlayViews.h"
#include "frontend/UiLayout.h"

class Painter2D;

/// Draws the engine's overlay views (the ad SDK's banners and full-screen ads) above the
/// interface: a banner as a small panel with its label, a full-screen view covering the
/// game with its title, its detail line and its close control. While a full-screen view
/// shows, clicks and Escape go to it, never to the game.
class AdOverlay {
  public:
    /// Runs nobody watches (scenarios) press a full-screen view's close control by
    /// themselves after this.
    static constexpr double kUnattendedCloseSeconds = 2;

    explicit AdOverlay(bool unattended) : unattended(unattended) {}

    /// Moves the views' clocks on by `dt` and takes the views to draw.
    void Update(double dt);
    /// A full-screen view is on top.
    bool Showing() const;
    /// A click while a full-screen view shows goes to it (true); on its close control it
    /// closes it.
    bool Click(const UiLayout& layout, float x, float y);
    /// Escape closes a full-screen view that has a close control; true when it did.
    bool Back();

    void Draw(Painter2D& painter, const UiLayout& layout) const;

  private:
    /// The full-screen view on top, or null.
    const engine::OverlayViews::View* FullScreen() const;
    void Close(int id);

    bool unattended;
    std::vector<engine::OverlayViews::View> views;
};
