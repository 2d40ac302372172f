/*
 * Shows one family's level buttons, unlocked up to a stored count, and loads the scene of the
 * level pressed. Start brings the stored count into range and copies it to levelOpen; Update then
 * applies it to the buttons every frame and watches the back key. The level handlers all go
 * through OpenLevel, which takes the scene name from the Family given by the subclass.
 */
#include "game/menus/MissionFamilySelection.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/state/SceneNames.h"

void MissionFamilySelection::Start() {
    // The log line shows this raw value, before it is corrected below.
    const int32_t stored = engine::PrefStore::GetInt(family.key);
    if (!family.startLog.empty())
        engine::DebugLog::Log(std::string(family.startLog) + std::to_string(stored));
    // The two steps clamp the store itself, and each reads what the one before left there: 0
    // becomes 1, 7 becomes 4 and 3 stays. At least the first level is therefore open after Start.
    if (stored <= 0)
        engine::PrefStore::SetInt(family.key, 1);
    if (engine::PrefStore::GetInt(family.key) > kLevels)
        engine::PrefStore::SetInt(family.key, kLevels);
    levelOpen = engine::PrefStore::GetInt(family.key);
}

void MissionFamilySelection::Update() {
    // levelOpen is a registered field and may be negative. Cast directly, -1 would become a huge
    // size_t and open every entry in the list.
    const size_t open = static_cast<size_t>(std::max(levelOpen, 0));
    // The flag keeps this to one line per screen, as the check runs every frame.
    if (levelsContent.size() < open && !shortListReported) {
        shortListReported = true;
        engine::DebugLog::Log(std::string(Type().name) + " on \"" + Object()->Name() +
                              "\": levelsContent has " + std::to_string(levelsContent.size()) +
                              " entries for " + std::to_string(open) + " open levels");
    }
    // This loop only opens. Buttons past the count keep the state they already have, so they must
    // start out locked. With levelOpen at 2, entries 0 and 1 are touched.
    for (size_t i = 0; i < std::min(open, levelsContent.size()); ++i) {
        engine::SceneObject* level = levelsContent[i].Get();
        if (!level)
            continue;
        if (auto* button = level->GetComponent<engine::Button>())
            button->interactable = true;
        if (engine::SceneObject* lock = level->FirstChild())
            lock->SetActive(false);
    }

    if (engine::Input::GetKeyUp(engine::Key::Back)) {
        // The sound plays on every platform, but the key changes the scene only on Android.
        PlayButtonSound();
        if (engine::Application::IsAndroid())
            GetWorld().RequestScene(SceneNames::kAfterStartIndex);
    }
}

void MissionFamilySelection::PlayButtonSound() {
    if (auto* source = GetComponent<engine::AudioSource>())
        source->PlayOneShot(buttonSound);
}

void MissionFamilySelection::OnBtnBack() {
    PlayButtonSound();
    GetWorld().RequestScene(SceneNames::kTitleIndex);
}

// The index counts from 0 and must be below kLevels, as it is not checked here; the four handlers
// pass 0 to 3.
void MissionFamilySelection::OpenLevel(int32_t index) {
    PlayButtonSound();
    OnLoading();
    GetWorld().RequestScene(std::string(family.scenes[index]));
}

void MissionFamilySelection::OnBtnLevel1() {
    OpenLevel(0);
}
void MissionFamilySelection::OnBtnLevel2() {
    OpenLevel(1);
}
void MissionFamilySelection::OnBtnLevel3() {
    OpenLevel(2);
}
void MissionFamilySelection::OnBtnLevel4() {
    OpenLevel(3);
}

void MissionFamilySelection::OnLoading() {
    if (loading)
        loading->SetActive(true);
}

void MissionFamilySelection::Register() {
    using C = MissionFamilySelection;
    engine::TypeRegistry::Register<C>("MissionFamilySelection")
        .Field("loading", &C::loading)
        .Field("buttonSound", &C::buttonSound)
        .Field("levelOpen", &C::levelOpen)
        .Field("levelsContent", &C::levelsContent)
        .Handler("OnBtnBack", &C::OnBtnBack)
        .Handler("OnBtnLevel1", &C::OnBtnLevel1)
        .Handler("OnBtnLevel2", &C::OnBtnLevel2)
        .Handler("OnBtnLevel3", &C::OnBtnLevel3)
        .Handler("OnBtnLevel4", &C::OnBtnLevel4)
        .Handler("OnLoading", &C::OnLoading);
}
