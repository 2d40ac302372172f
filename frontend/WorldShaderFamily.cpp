#include "frontend/WorldShaderFamily.h"

namespace {

const char* kSource = R"(
uniform mat4 viewProj;
uniform vec3 cameraPos;
uniform vec3 toSun;
uniform vec3 sunColour;     // linear, with intensity
uniform vec3 skyZenith;     // linear
uniform vec3 skyHorizon;    // linear
uniform vec3 groundBounce;  // linear: the light the ground throws back up
uniform float exposure;
uniform float hazeDensity;

#ifdef VERTEX
#ifdef SKY
out vec2 ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
#else
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 instanceModel;  // 2..5
layout(location = 6) in vec4 instanceColour;
#ifdef SKINNED
layout(location = 7) in vec4 skinJoints;
layout(location = 8) in vec4 skinWeights;
uniform mat4 joints[MAX_JOINTS];
// The vertex's joints' matrices mixed by weight: the bend of the pose, in the model's space.
mat4 ModelMatrix() {
    ivec4 j = ivec4(skinJoints + 0.5);
    mat4 skin = skinWeights.x * joints[j.x] + skinWeights.y * joints[j.y] +
                skinWeights.z * joints[j.z] + skinWeights.w * joints[j.w];
    return instanceModel * skin;
}
#else
mat4 ModelMatrix() { return instanceModel; }
#endif
#ifdef SHADOW_CASTER
void main() {
    gl_Position = viewProj * ModelMatrix() * vec4(position, 1.0);
}
#else
out vec3 worldPos;
out vec3 worldNormal;
out vec3 localPos;
out vec3 localNormal;
out vec4 colour;
#ifdef SHADOWS
uniform mat4 shadowMatrix;
uniform float shadowWorldTexel;  // one texel, in metres
out vec3 shadowPos;
#endif
void main() {
    mat4 model = ModelMatrix();
    vec4 w = model * vec4(position, 1.0);
    worldPos = w.xyz;
    // A pose has no shear (a skin's blend of turns has next to none): dividing by each
    // axis' squared scale turns normals as the inverse transpose would, without an inverse
    // per vertex.
    mat3 m = mat3(model);
    vec3 squaredScale = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    worldNormal = m * (normal / max(squaredScale, vec3(1e-12)));
    localPos = position;
    localNormal = normal;
    colour = instanceColour;
#ifdef SHADOWS
    // Looked up a texel or two out along the normal (more where the sun grazes), so a
    // surface does not shadow itself. Affine, so interpolating it is exact.
    vec3 n = normalize(worldNormal);
    float facing = max(dot(n, toSun), 0.0);
    vec3 p = w.xyz + n * shadowWorldTexel * (1.0 + 1.5 * (1.0 - facing));
    shadowPos = (shadowMatrix * vec4(p, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = viewProj * w;
}
#endif
#endif
#endif

#ifdef FRAGMENT
out vec4 outColour;

// Gamma 2 stands in for sRGB's curve: a square and a square root cost the software
// renderer far less than pow, and the difference does not show.
vec3 ToLinear(vec3 c) { return c * c; }
// ACES filmic curve (Narkowicz's fit), then back to the display's gamma.
vec3 ToDisplay(vec3 c) {
    c *= exposure;
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
    return sqrt(c);
}
// The sky seen along `dir`, also the colour distant things fade to.
vec3 SkyColour(vec3 dir) {
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(skyHorizon, skyZenith, sqrt(up));
    if (dir.y < 0.0) c = mix(skyHorizon, groundBounce * 1.6, min(-dir.y * 3.0, 1.0) * 0.5);
    // A wide glow and a tight one round the sun.
    float s = max(dot(dir, toSun), 0.0);
    float s2 = s * s;
    float s4 = s2 * s2;
    float s16 = s4 * s4;
    s16 *= s16;
    float s64 = s16 * s16;
    s64 *= s64;
    c += sunColour * (0.06 * s4 * s2 + 0.12 * s64);
    return c;
}

#ifdef SKY
in vec2 ndc;
uniform mat4 cameraRotation;
uniform float tanHalfFov;
uniform float aspect;
void main() {
    vec3 view = normalize(vec3(ndc.x * tanHalfFov * aspect, ndc.y * tanHalfFov, 1.0));
    vec3 dir = normalize(mat3(cameraRotation) * view);
    vec3 c = SkyColour(dir);
    float disc = smoothstep(0.99985, 0.99992, dot(dir, toSun));
    c += sunColour * disc * 6.0;
    outColour = vec4(ToDisplay(c), 1.0);
}
#elif defined(SHADOW_CASTER)
void main() {}
#else
in vec3 worldPos;
in vec3 worldNormal;
in vec3 localPos;
in vec3 localNormal;
in vec4 colour;
uniform bool useTexture;
uniform bool sprite;
uniform bool ground;
uniform bool unlit;
uniform sampler2D picture;
uniform vec4 uvRect;
#ifdef SHADOWS
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;  // one texel, in the map's 0..1
uniform float shadowDistance;
in vec3 shadowPos;
// The lit fraction of the sun at this point.
float SunVisible(float fromEye) {
    if (fromEye >= shadowDistance) return 1.0;
    vec3 s = shadowPos;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    // Four bilinear comparisons half a texel apart: a 3x3 tent for four fetches.
    float h = 0.5 * shadowTexel;
    float z = s.z - 0.0005;
    float lit = 0.25 * (texture(shadowMap, vec3(s.xy + vec2(-h, -h), z)) +
                        texture(shadowMap, vec3(s.xy + vec2(h, -h), z)) +
                        texture(shadowMap, vec3(s.xy + vec2(-h, h), z)) +
                        texture(shadowMap, vec3(s.xy + vec2(h, h), z)));
    // Fades out towards the map's far edge rather than stopping on a line.
    float fade = clamp((fromEye - shadowDistance * 0.8) / (shadowDistance * 0.2), 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
#endif
void main() {
    vec4 c = colour;  // linear when lit, as given when not
    vec4 texel = vec4(1.0);
    if (ground) {
        vec2 cell = floor(worldPos.xz / 4.0);
        float check = mod(cell.x + cell.y, 2.0);
        c.rgb *= 0.95 + 0.05 * check;
    }
    if (useTexture) {
        vec2 uv;
        if (sprite) {
            uv = vec2(localPos.x + 0.5, 0.5 - localPos.y);
        } else {
            // The face's dominant axis picks the projection.
            vec3 a = abs(localNormal);
            uv = a.x > a.y && a.x > a.z ? localPos.zy : (a.y > a.z ? localPos.xz : localPos.xy);
            uv = vec2(uv.x + 0.5, 0.5 - uv.y);
        }
        texel = texture(picture, uvRect.xy + uv * uvRect.zw);
        if (c.a * texel.a < 0.01) discard;
    }
    if (sprite || unlit) {
        outColour = c * texel;
        return;
    }
    vec3 albedo = c.rgb * ToLinear(texel.rgb);
    c.a *= texel.a;
    vec3 n = normalize(worldNormal);
    // Wrapped Lambert: the terminator softens a little, as under a dusty sky.
    float facing = dot(n, toSun);
    float sun = clamp((facing + 0.15) / 1.15, 0.0, 1.0);
    vec3 toEye = cameraPos - worldPos;
    float dist = length(toEye);
#ifdef SHADOWS
    if (sun > 0.0) sun *= SunVisible(dist);
#endif
    // Hemisphere ambient: the sky's light from above, the sand's bounce from below. The
    // sky's share is paled by the bright horizon, so shadows read cool but not blue.
    vec3 skyLight = mix(skyZenith, skyHorizon, 0.35);
    vec3 ambient = mix(groundBounce, skyLight, n.y * 0.5 + 0.5);
    vec3 lit = albedo * (sunColour * sun + ambient);
    float haze = 1.0 - exp(-max(dist - 10.0, 0.0) * hazeDensity);
    if (haze > 0.002) lit = mix(lit, SkyColour(-toEye / max(dist, 0.001)), haze);
    outColour = vec4(ToDisplay(lit), c.a);
}
#endif
#endif
)";

}  // namespace

const char* WorldShaderFamily::Source() {
    return kSource;
}

std::vector<std::string> WorldShaderFamily::Skinned(std::vector<std::string> switches) {
    switches.push_back("SKINNED");
    switches.push_back("MAX_JOINTS " + std::to_string(kMaxJoints));
    return switches;
}
