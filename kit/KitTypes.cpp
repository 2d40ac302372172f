#include "kit/KitTypes.h"

#include "engine/EngineTypes.h"
#include "kit/ads/AdColonyNetworkConfiguration.h"
#include "kit/ads/AdMediationSdk.h"
#include "kit/ads/AdSdkManager.h"
#include "kit/ads/AnalyticsSdk.h"
#include "kit/ads/UnityAdsNetworkConfiguration.h"
#include "kit/camera/SmoothFollowCamera.h"
#include "kit/character/AIController.h"
#include "kit/character/AwarenessMarker.h"
#include "kit/character/CharacterAnimation.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/CoverPoint.h"
#include "kit/character/Gun.h"
#include "kit/character/PatrolRoute.h"
#include "kit/character/WeaponReadout.h"
#include "kit/character/PlayerController.h"
#include "kit/character/ShotEffects.h"
#include "kit/character/ThirdPersonCamera.h"
#include "kit/pools/SpawnPool.h"
#include "kit/scene/ObjectivesWatcher.h"
#include "kit/scene/PauseControl.h"
#include "kit/scene/PlacedSound.h"
#include "kit/scene/PlatformText.h"
#include "kit/scene/SceneLink.h"
#include "kit/scene/WorldSounds.h"
#include "kit/weapons/Gunner.h"
#include "kit/weapons/Projectile.h"
#include "kit/weapons/RocketLauncher.h"

void RegisterKitTypes() {
    engine::RegisterEngineTypes();
    SceneLink::Register();
    ObjectivesWatcher::Register();
    PauseControl::Register();
    PlatformText::Register();
    WorldSounds::Register();
    PlacedSound::Register();
    CharacterMotor::Register();
    AIController::Register();
    CoverPoint::Register();
    PatrolRoute::Register();
    AwarenessMarker::Register();
    CharacterAnimation::Register();
    PlayerController::Register();
    ThirdPersonCamera::Register();
    Gun::Register();
    WeaponReadout::Register();
    ShotEffects::Register();
    Projectile::Register();
    RocketLauncher::Register();
    Gunner::Register();
    SmoothFollowCamera::Register();
    SpawnPool::Register();
    AdMediationSdk::Register();
    AnalyticsSdk::Register();
    AdSdkManager::Register();
    AdColonyNetworkConfiguration::Register();
    UnityAdsNetworkConfiguration::Register();
}
