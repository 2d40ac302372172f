#include "engine/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ModelAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/render/JointAttachment.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VignetteAndChromaticAberration.h"
#include "engine/render/WorldBar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MapMarker.h"
#include "engine/ui/MiniMap.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Waypoint.h"

namespace engine {

void RegisterEngineTypes() {
    UiRect::Register();
    Text::Register();
    Button::Register();
    Image::Register();
    Canvas::Register();
    TouchControl::Register();
    AudioSource::Register();
    Animator::Register();
    ModelAnimation::Register();
    Camera::Register();
    RegisterPhysicsTypes();
    GreyscaleEffect::Register();
    BlurEffect::Register();
    VignetteAndChromaticAberration::Register();
    Light::Register();
    Material::Register();
    MeshFilter::Register();
    JointAttachment::Register();
    Renderer::Register();
    MeshRenderer::Register();
    SpriteRenderer::Register();
    ParticleEmitter::Register();
    CameraShake::Register();
    WorldBar::Register();
    Waypoint::Register();
    MiniMap::Register();
    MapMarker::Register();
}

}  // namespace engine
