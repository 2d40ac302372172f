#pragma once

#include <string>
#include <vector>

/// The 3D pass's one shader family. Its switches pick the variant:
/// - none: lit world surfaces (sun, hemisphere ambient, haze, tone mapping);
/// - SHADOWS with it: the sun's shadow map is read, 3x3 PCF;
/// - SHADOW_CASTER: depth only, into the shadow map;
/// - SKY: the full-screen gradient sky with the sun's disc, behind the world;
/// - SKINNED with the lit or caster variant: each vertex is bent by up to four of the
///   `joints` matrices (a skin's joint palette, kMaxJoints long) by its weights.
/// Colours in are sRGB; lighting is linear; the output is tone-mapped and sRGB again.
class WorldShaderFamily {
  public:
    static const char* Source();
    /// The longest joint palette a skinned draw takes (the people's 17, the deer's 18).
    static constexpr int kMaxJoints = 32;
    /// The switches of the skinned variant of a lit or caster variant.
    static std::vector<std::string> Skinned(std::vector<std::string> switches);
};
