#pragma once

/// The 3D pass's one shader family. Its switches pick the variant:
/// - none: lit world surfaces (sun, hemisphere ambient, haze, tone mapping);
/// - SHADOWS with it: the sun's shadow map is read, 3x3 PCF;
/// - SHADOW_CASTER: depth only, into the shadow map;
/// - SKY: the full-screen gradient sky with the sun's disc, behind the world.
/// Colours in are sRGB; lighting is linear; the output is tone-mapped and sRGB again.
class WorldShaderFamily {
  public:
    static const char* Source();
};
