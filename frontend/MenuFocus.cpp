#include "frontend/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace {

struct Centre {
    float x, y;
};

Centre CentreOf(const UiLayout::PixelRect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The widget a button is seen as: its own image, or its plain face.
bool IsFace(const UiDrawList::Widget& w) {
    return w.kind == UiDrawList::Kind::Button ||
           (w.kind == UiDrawList::Kind::Image && w.buttonHasImage);
}

// The gap between two spans on one axis; 0 when they overlap.
float Gap(float aStart, float aSize, float bStart, float bSize) {
    return std::max({0.0f, bStart - (aStart + aSize), aStart - (bStart + bSize)});
}

}  // namespace

std::vector<MenuFocus::Target> MenuFocus::Targets(const std::vector<UiDrawList::Widget>& widgets) {
    std::vector<Target> targets;
    for (const UiDrawList::Widget& w : widgets) {
        engine::Button* button = w.target.Get();
        if (!IsFace(w) || !button || !button->CanClick() || IndexOf(targets, button))
            continue;
        const Centre c = CentreOf(w.rect);
        if (UiDrawList::ButtonAt(widgets, c.x, c.y) != button)
            continue;  // covered: by a dialog, or by another button
        targets.push_back({button, w.rect});
    }
    return targets;
}

std::optional<size_t> MenuFocus::Nearest(const std::vector<Target>& targets, size_t from,
                                         MenuCommand direction) {
    const bool horizontal = direction == MenuCommand::Left || direction == MenuCommand::Right;
    const float sign = (direction == MenuCommand::Right || direction == MenuCommand::Down) ? 1 : -1;
    const UiLayout::PixelRect& a = targets[from].rect;
    const Centre ac = CentreOf(a);
    // A button in line (overlapping across the way) wins over any aslant; among those aslant,
    // being off to the side counts twice.
    std::optional<size_t> best;
    bool bestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < targets.size(); ++i) {
        if (i == from)
            continue;
        const UiLayout::PixelRect& b = targets[i].rect;
        const Centre bc = CentreOf(b);
        const float along = sign * (horizontal ? bc.x - ac.x : bc.y - ac.y);
        if (along < 1)
            continue;
        const float gap =
            horizontal ? Gap(a.y, a.height, b.y, b.height) : Gap(a.x, a.width, b.x, b.width);
        const float aside = std::abs(horizontal ? bc.y - ac.y : bc.x - ac.x);
        const bool inLine = gap == 0;
        const float score = along + 2 * gap + 0.1f * aside;
        if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            bestScore = score;
            bestInLine = inLine;
            best = i;
        }
    }
    return best;
}

std::vector<size_t> MenuFocus::ReadingOrder(const std::vector<Target>& targets) {
    std::vector<size_t> order(targets.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return CentreOf(targets[a].rect).y < CentreOf(targets[b].rect).y;
    });
    // Rows: a button whose centre lies within the first one's half height joins its row.
    std::vector<size_t> result;
    size_t rowStart = 0;
    while (rowStart < order.size()) {
        const UiLayout::PixelRect& first = targets[order[rowStart]].rect;
        const float limit = CentreOf(first).y + first.height / 2;
        size_t rowEnd = rowStart + 1;
        while (rowEnd < order.size() && CentreOf(targets[order[rowEnd]].rect).y < limit) ++rowEnd;
        std::vector<size_t> row(order.begin() + static_cast<std::ptrdiff_t>(rowStart),
                                order.begin() + static_cast<std::ptrdiff_t>(rowEnd));
        std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) {
            return CentreOf(targets[a].rect).x < CentreOf(targets[b].rect).x;
        });
        result.insert(result.end(), row.begin(), row.end());
        rowStart = rowEnd;
    }
    return result;
}

engine::Button* MenuFocus::Apply(MenuCommand command,
                                 const std::vector<UiDrawList::Widget>& widgets) {
    const std::vector<Target> targets = Targets(widgets);
    if (targets.empty())
        return nullptr;
    const std::optional<size_t> current = IndexOf(targets, focused.Get());
    if (!shown || !current) {
        shown = true;
        focused = current ? focused : engine::Ref<engine::Button>(targets.front().button);
        return nullptr;
    }
    std::optional<size_t> next;
    switch (command) {
        case MenuCommand::Press:
            return targets[*current].button;
        case MenuCommand::Next:
            next = Step(targets, *current, 1);
            break;
        case MenuCommand::Previous:
            next = Step(targets, *current, -1);
            break;
        default:
            next = Nearest(targets, *current, command);
            break;
    }
    if (next)
        focused = engine::Ref<engine::Button>(targets[*next].button);
    return nullptr;
}

std::optional<UiLayout::PixelRect> MenuFocus::Shown(
    const std::vector<UiDrawList::Widget>& widgets) {
    if (!shown)
        return std::nullopt;
    const std::vector<Target> targets = Targets(widgets);
    if (targets.empty())
        return std::nullopt;
    std::optional<size_t> current = IndexOf(targets, focused.Get());
    if (!current) {
        current = 0;
        focused = engine::Ref<engine::Button>(targets.front().button);
    }
    return targets[*current].rect;
}

engine::Button* MenuFocus::Focused() const {
    return focused.Get();
}

std::optional<size_t> MenuFocus::IndexOf(const std::vector<Target>& targets,
                                         const engine::Button* button) {
    if (!button)
        return std::nullopt;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].button == button)
            return i;
    }
    return std::nullopt;
}

std::optional<size_t> MenuFocus::Step(const std::vector<Target>& targets, size_t from, int step) {
    const std::vector<size_t> order = ReadingOrder(targets);
    const auto at = std::find(order.begin(), order.end(), from);
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    const std::ptrdiff_t position = at - order.begin();
    return order[static_cast<size_t>(((position + step) % n + n) % n)];
}
