#pragma once

#include <epoxy/gl.h>

#include "frontend/UiLayout.h"

class Painter2D;
class TouchInput;

/// Draws the touch controls TouchInput works with: the stick as a ring with its knob where
/// the finger holds it, the buttons as round pads with their labels, lit while held. The
/// aim pad is not drawn: it is the free right half of the screen.
class TouchOverlay {
  public:
    TouchOverlay();
    ~TouchOverlay();
    TouchOverlay(const TouchOverlay&) = delete;
    TouchOverlay& operator=(const TouchOverlay&) = delete;

    void Draw(Painter2D& painter, const TouchInput& touch, float uniformScale) const;

  private:
    void DrawStick(Painter2D& painter, const UiLayout::PixelRect& rect, float x, float y,
                   bool held) const;

    GLuint disc = 0;  // white, soft-edged
    GLuint ring = 0;
};
