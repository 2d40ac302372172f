/*
 * Turns a world's canvases into one flat, back-to-front list of widgets and answers hit tests on
 * that list. Collect gathers the canvases that show as layers, sorts them, and lets a single
 * Collector walk each canvas's object tree, appending widgets in paint order. ButtonAt reads the
 * same list from its end, so what is painted on top also gets the click. Both rely on list order:
 * a change to the walk or the sort moves clicks as well as pictures.
 */
#include "frontend/UiDrawList.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using Widget = UiDrawList::Widget;

struct Layer {
    const engine::Canvas* canvas;
    size_t sceneOrder;
};

// A canvas shows when it and every canvas above it is enabled, on an active object.
bool CanvasShows(const engine::Canvas& canvas) {
    if (!canvas.IsLive())
        return false;
    // IsLive has answered for the canvas itself, so the search starts at the parent. It is needed
    // because a nested canvas is walked as a separate layer and would otherwise stay visible under
    // a disabled outer one.
    for (const engine::SceneObject* o = canvas.Object()->Parent(); o; o = o->Parent()) {
        for (const auto* above : o->GetComponents<engine::Canvas>()) {
            if (!above->Enabled())
                return false;
        }
    }
    return true;
}

engine::Button* LiveButton(const engine::SceneObject& object) {
    auto* button = object.GetComponent<engine::Button>();
    return button && button->IsLive() ? button : nullptr;
}

// The nearest live button on `object` or above it.
engine::Button* ButtonOf(const engine::SceneObject* object) {
    for (const engine::SceneObject* o = object; o; o = o->Parent()) {
        if (engine::Button* button = LiveButton(*o))
            return button;
    }
    return nullptr;
}

class Collector {
  public:
    Collector(const UiLayout& layout, const UiDrawList::Pointer& pointer)
        : layout(layout), pointer(pointer) {}

    void Walk(const engine::Canvas& canvas) {
        const engine::SceneObject& top = *canvas.Object();
        // A canvas can sit below a button that belongs to an outer canvas. Starting with that
        // button lets clicks on this canvas's widgets still reach it; the canvas object's own
        // button is found by the walk itself.
        Walk(top, canvas, ButtonOf(top.Parent()));
    }

    std::vector<Widget> widgets;

  private:
    // `above` is the nearest live button over `object`, the one its clicks reach unless it
    // has its own.
    void Walk(const engine::SceneObject& object, const engine::Canvas& owner,
              engine::Button* above) {
        if (!object.ActiveInHierarchy())
            return;
        // A nested canvas is a layer of its own.
        if (const auto* nested = object.GetComponent<engine::Canvas>(); nested && nested != &owner)
            return;
        engine::Button* own = LiveButton(object);
        // The target is handed down the tree, so a label under a button sends its clicks to that
        // button, while a button nested in another takes over for its own subtree.
        engine::Button* target = own ? own : above;
        // Two buttons are passed on purpose: only the object's own button changes how its widgets
        // look, while the target may be an ancestor's.
        AddWidgets(object, own, target);
        // Children come after their parent's widgets, so they are painted over it and are hit
        // before it.
        for (const engine::SceneObject* child = object.FirstChild(); child;
             child = child->NextSibling()) {
            Walk(*child, owner, target);
        }
    }

    void AddWidgets(const engine::SceneObject& object, const engine::Button* button,
                    engine::Button* target) {
        const auto* image = object.GetComponent<engine::Image>();
        if (image && image->IsLive()) {
            Widget w = Base(UiDrawList::Kind::Image, image->rect, image->color, target);
            w.fillAmount = image->FillAmount();
            w.fill = image->fillMethod == engine::Image::FillMethod::Radial
                         ? UiDrawList::Fill::Radial
                         : UiDrawList::Fill::Horizontal;
            w.spriteName = image->sprite;
            w.sprite = image->spriteAsset;
            if (button) {
                w.look = LookOf(*button, w.rect);
                w.buttonHasImage = true;
            }
            widgets.push_back(std::move(w));
        } else if (button) {
            // A live button without a live image still needs something to see and to hit, so it
            // becomes a plain box.
            Widget w =
                Base(UiDrawList::Kind::Button, button->rect, UiDrawList::kButtonColor, target);
            w.look = LookOf(*button, w.rect);
            widgets.push_back(std::move(w));
        }
        // Text is added after the image or box of the same object, so a caption lands on top of
        // its background. Empty text adds no widget and so cannot take a click.
        const auto* text = object.GetComponent<engine::Text>();
        if (text && text->IsLive() && !text->text.empty()) {
            Widget w = Base(UiDrawList::Kind::Text, text->rect, text->color, target);
            w.text = text->text;
            w.fontPixels = static_cast<float>(text->fontSize) * layout.UniformScale();
            widgets.push_back(std::move(w));
        }
    }

    Widget Base(UiDrawList::Kind kind, const engine::UiRect& rect, engine::Color color,
                engine::Button* target) const {
        Widget w;
        w.kind = kind;
        w.rect = layout.Place(rect);
        w.color = color;
        w.target = engine::Ref<engine::Button>(target);
        return w;
    }

    UiDrawList::ButtonLook LookOf(const engine::Button& button,
                                  const UiLayout::PixelRect& rect) const {
        // This test comes first so that a button that cannot be clicked looks disabled even with
        // the pointer over it.
        if (!button.CanClick())
            return UiDrawList::ButtonLook::Disabled;
        // With the default Pointer nothing is present, so clickable buttons come out Normal.
        if (!pointer.present || !rect.Contains(pointer.x, pointer.y))
            return UiDrawList::ButtonLook::Normal;
        return pointer.down ? UiDrawList::ButtonLook::Pressed : UiDrawList::ButtonLook::Hovered;
    }

    // Held by reference, so the layout must outlive the collector; the pointer is copied.
    const UiLayout& layout;
    UiDrawList::Pointer pointer;
};

}  // namespace

std::vector<Widget> UiDrawList::Collect(const engine::World& world, const UiLayout& layout,
                                        const Pointer& pointer) {
    std::vector<Layer> layers;
    world.ForEachObject(
        [&](engine::SceneObject& object) {
            for (const auto* canvas : object.GetComponents<engine::Canvas>()) {
                if (CanvasShows(*canvas))
                    layers.push_back({canvas, layers.size()});
            }
        },
        false);
    // The sort must be stable: canvases with equal sortOrder keep the order the walk found them
    // in. Orders 5, 0, 5 become 0, first 5, second 5.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.canvas->sortOrder < b.canvas->sortOrder;
    });
    Collector collector(layout, pointer);
    for (const Layer& layer : layers) collector.Walk(*layer.canvas);
    // A member of a local object is not moved out by itself, so without std::move the whole list
    // would be copied.
    return std::move(collector.widgets);
}

engine::Button* UiDrawList::ButtonAt(const std::vector<Widget>& widgets, float x, float y) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        // The first hit ends the search even when its target is empty, so a panel without a button
        // blocks the buttons beneath it.
        if (it->rect.Contains(x, y))
            return it->target.Get();
    }
    return nullptr;
}
