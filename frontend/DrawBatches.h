#pragma once

#include <string>
#include <vector>

#include "frontend/WorldDrawList.h"

/// The world's items grouped for drawing: items of one mesh and one look (texture, sprite,
/// lit or not) become one instanced draw, each instance keeping its own pose and colour.
/// Opaque groups come first, then posed skinned items (those with joint matrices), a draw
/// each, one after another so their program is switched to once; see-through items follow
/// one by one in the list's order, so blending stays as the list meant it.
class DrawBatches {
  public:
    struct Batch {
        std::string meshKey;
        std::vector<const WorldDrawList::Item*> items;  // all alike but for pose and colour
        bool seeThrough = false;
    };

    static std::vector<Batch> Group(const std::vector<const WorldDrawList::Item*>& items);
    /// The mesh an item is drawn with: soldiers' capsules of one proportion share one; a
    /// mesh named with a leading '#' (a model's primitive, a terrain band) is its own; any
    /// other non-primitive is drawn as a box.
    static std::string MeshKey(const WorldDrawList::Item& item);
    /// Blended rather than opaque: a sprite, an unlit overlay or a colour with alpha.
    static bool SeeThrough(const WorldDrawList::Item& item);
    /// Casts sun shadows: opaque, not flat (a plane or quad only shades itself) and not
    /// marked as casting none.
    static bool CastsShadow(const WorldDrawList::Item& item);
};
