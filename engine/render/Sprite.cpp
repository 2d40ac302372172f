/*
 * Makes sprites through one gate: FromTexture measures the texture and hands over to Create, which
 * checks the arguments in turn and throws on the first bad one before an object exists. The
 * constructor checks nothing itself, so a new way to make a sprite has to go through Create as
 * well.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// std::to_string gives six decimals, so 100 arrives as "100.000000", is cut to "100." and then
// loses the dot. Infinity and NaN have no dot and pass unchanged.
std::string Text(float value) {
    std::string text = std::to_string(value);
    // "2.500000" reads better as "2.5".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<const Texture> texture, Rect rect, Pivot pivot, float pixelsPerUnit)
    : texture(std::move(texture)), rect(rect), pivot(pivot), pixelsPerUnit(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, Rect rect,
                                       Pivot pivot, float pixelsPerUnit) {
    if (!texture)
        throw std::invalid_argument("sprite: no texture");
    // Comparisons with NaN are false, so without the finiteness tests a NaN would slip past the
    // range checks here and below.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height) || rect.width <= 0 || rect.height <= 0) {
        throw std::invalid_argument("sprite: rectangle " + Text(rect.width) + "x" +
                                    Text(rect.height) + " at (" + Text(rect.x) + ", " +
                                    Text(rect.y) + ") is empty or not finite");
    }
    // Touching the edge is allowed: x 96 with width 32 ends at 128, which fits a texture 128 wide,
    // while x 97 ends at 129 and throws.
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > static_cast<float>(texture->Width()) ||
        rect.y + rect.height > static_cast<float>(texture->Height())) {
        throw std::invalid_argument("sprite: rectangle " + Text(rect.width) + "x" +
                                    Text(rect.height) + " at (" + Text(rect.x) + ", " +
                                    Text(rect.y) + ") lies outside the " +
                                    std::to_string(texture->Width()) + "x" +
                                    std::to_string(texture->Height()) + " texture");
    }
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y))
        throw std::invalid_argument("sprite: pivot is not finite");
    if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0) {
        throw std::invalid_argument("sprite: pixels per unit must be positive, got " +
                                    Text(pixelsPerUnit));
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, Pivot pivot,
                                            float pixelsPerUnit) {
    // Checked here too, because the size is read before Create runs.
    if (!texture)
        throw std::invalid_argument("sprite: no texture");
    // A 0x0 texture gives an empty rectangle, which Create then refuses.
    const Rect whole{0, 0, static_cast<float>(texture->Width()),
                     static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole, pivot, pixelsPerUnit);
}

}  // namespace engine
