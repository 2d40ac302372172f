#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/GameStartScript.h"
#include "game/ads/Healthbar_NativeAd.h"
#include "game/ads/MiniADdIcon2_script.h"
#include "game/ads/MiniADdIcon3_script.h"
#include "game/ads/MiniADdIcon4_script.h"
#include "game/ads/MiniADdIcon5_script.h"
#include "game/ads/MiniADdIcon_script.h"
#include "game/ads/MiniAd_Hide.h"
#include "game/ads/NativeAdScene.h"
#include "game/ads/NetworkHandler.h"
#include "game/ads/OmbrexAds.h"
#include "game/ads/ScreenFader.h"
#include "game/ads/SlideShow.h"
#include "game/ads/UtilsVeySdk.h"
#include "game/ads/VEYNetworkHandlerDelegate.h"
#include "game/camera/CamDummyDelay.h"
#include "game/camera/CamFollow.h"
#include "game/camera/CamMovement.h"
#include "game/camera/MovementCamera.h"
#include "game/camera/PlayerCamRoot.h"
#include "game/camera/SpinnerScript.h"
#include "game/camera/TextAnmator.h"
#include "game/camera/camcontroller.h"
#include "game/camera/rotation.h"
#include "game/combat/Activedeer1.h"
#include "game/combat/Bullet_Anim.h"
#include "game/combat/CharterScript.h"
#include "game/combat/Chartertwoo.h"
#include "game/combat/ObjectiveCheckPoint.h"
#include "game/combat/Checkpoint.h"
#include "game/combat/CheckpointController.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Drulani_RocketColisionChecker.h"
#include "game/combat/GunHitStep.h"
#include "game/combat/HitEffect_Drulani.h"
#include "game/combat/HitFeedback.h"
#include "game/combat/Kq27_Gun_ZoomIn.h"
#include "game/combat/LastBulletHitt.h"
#include "game/combat/LookAtTargetController.h"
#include "game/combat/Objectscontt.h"
#include "game/combat/Ragggdolll.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "game/menus/CamRotat.h"
#include "game/menus/GCMainMenu.h"
#include "game/menus/IntroButtonsSounds_selvari.h"
#include "game/menus/KQ27_Main_Menu.h"
#include "game/menus/Kq27_Mission_Selection.h"
#include "game/menus/MissionFamilySelection.h"
#include "game/menus/MissionFifthSelection.h"
#include "game/menus/MissionFourSelection.h"
#include "game/menus/MissionThreeSelection.h"
#include "game/menus/MissionTwoSelection.h"
#include "game/menus/OptionsScreen.h"
#include "game/menus/SHow_Rvdo.h"
#include "game/menus/ShowLoadingPanel.h"
#include "game/menus/SkinLook.h"
#include "game/menus/TextureSelection.h"
#include "game/menus/permissionDialogue.h"
#include "game/menus/privacypolicy.h"
#include "game/mission/AssociatedObject.h"
#include "game/mission/KQ27_Mission_Handler.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/Level.h"
#include "game/mission/LevelIntro.h"
#include "game/mission/MissionAutopilot.h"
#include "game/mission/MissionKitHooks.h"
#include "game/mission/MissionResultSummary.h"
#include "game/mission/Objective.h"
#include "game/mission/ObjectiveGuide.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/mission/TimeController.h"
#include "game/state/GameStates.h"
#include "game/state/Game_Mode.h"
#include "game/state/GlobalScripts.h"
#include "game/state/ObjectiveTypes.h"
#include "kit/KitTypes.h"

void RegisterGameTypes() {
    RegisterKitTypes();
    engine::TypeRegistry::RegisterEnum<GameStates>("GameStates",
                                                   {{"None", 0}, {"Start", 1}, {"Paused", 2}});
    engine::TypeRegistry::RegisterEnum<ObjectiveTypes>("ObjectiveTypes",
                                                       {{"Secure", 0}, {"Kill", 1}, {"Rescue", 2}});
    GlobalScripts::Register();
    Game_Mode::Register();
    VeyAdSdk::AdIDs::Register();
    AdPlacements::Register();
    VeyAdSdk::UtilsVeySdk::Register();
    VeyAdSdk::OmbrexAds::Register();
    VeyAdSdk::VEYNetworkHandlerDelegate::Register();
    VeyAdSdk::NetworkHandler::Register();
    GameStartScript::Register();
    NativeAdScene::Register();
    MiniADdIcon_script::Register();
    MiniADdIcon2_script::Register();
    MiniADdIcon3_script::Register();
    MiniADdIcon4_script::Register();
    MiniADdIcon5_script::Register();
    ScreenFader::Register();
    MiniAd_Hide::Register();
    SlideShow::Register();
    Healthbar_NativeAd::Register();
    AssociatedObject::Register();
    Objective::Register();
    Level::Register();
    CamDummyDelay::Register();
    Pexari_ObjectiveHandler::Register();
    ObjectiveGuide::Register();
    KQ27_Mission_Handler::Register();
    LevelIntro::Register();
    Kq27_Game_Controller::Register();
    KQ27_Panels_Handler::Register();
    TimeController::Register();
    MissionResultSummary::Register();
    DamageManager::Register();
    Selvari_CharacterHealth::Register();
    HitEffect_Drulani::Register();
    Drulani_RocketColisionChecker::Register();
    KQ27_Main_Menu::Register();
    GCMainMenu::Register();
    Kq27_Mission_Selection::Register();
    MissionFamilySelection::Register();  // before the four families, which take it over
    MissionTwoSelection::Register();
    MissionThreeSelection::Register();
    MissionFourSelection::Register();
    MissionFifthSelection::Register();
    TextureSelection::Register();
    SkinLook::Register();
    OptionsScreen::Register();
    permissionDialogue::Register();
    privacypolicy::Register();
    ShowLoadingPanel::Register();
    IntroButtonsSounds_selvari::Register();
    SHow_Rvdo::Register();
    CamRotat::Register();
    CharterScript::Register();
    Chartertwoo::Register();
    Activedeer1::Register();
    CheckPoint::Register();
    Checkpoint::Register();
    LookAtTargetController::Register();
    CheckpointController::Register();
    camcontroller::Register();
    CamFollow::Register();
    CamMovement::Register();
    PlayerCamRoot::Register();
    MovementCamera::Register();
    rotation::Register();
    SpinnerScript::Register();
    TextAnmator::Register();
    Objectscontt::Register();
    Bullet_Anim::Register();
    LastBulletHitt::Register();
    Ragggdolll::Register();
    Kq27_Gun_ZoomIn::Register();
    HitFeedback::Register();
    GunHitStep::Install();
    HitFeedback::Install();  // round the hit step just set
    MissionKitHooks::Install();
    MissionAutopilot::Install();
}
