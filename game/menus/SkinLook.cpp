#include "game/menus/SkinLook.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/services/DebugLog.h"

namespace {

// "Name=Other" -> "Name"; "" when the entry is not a swap.
std::string SwappedMaterial(const std::string& swap) {
    const size_t equals = swap.find('=');
    if (equals == 0 || equals == std::string::npos || equals + 1 == swap.size())
        return {};
    return swap.substr(0, equals);
}

}  // namespace

std::string SkinLook::Where() const {
    return "SkinLook on \"" + (Object() ? Object()->Name() : std::string()) + "\"";
}

void SkinLook::OnEnabled() {
    engine::MeshFilter* look = Look.Get();
    if (!look) {
        engine::DebugLog::Log(Where() + ": no Look to dress; the skin is not shown");
        return;
    }
    for (const std::string& swap : Swaps) {
        const std::string material = SwappedMaterial(swap);
        if (material.empty()) {
            engine::DebugLog::Log(Where() + ": \"" + swap +
                                  "\" is not a swap (\"Material=Other\"); skipped");
            continue;
        }
        std::vector<std::string>& swaps = look->materialSwaps;
        const auto same = std::find_if(swaps.begin(), swaps.end(), [&](const std::string& s) {
            return SwappedMaterial(s) == material;
        });
        if (same != swaps.end())
            *same = swap;
        else
            swaps.push_back(swap);
    }
}

void SkinLook::Register() {
    engine::TypeRegistry::Register<SkinLook>("SkinLook")
        .Field("Look", &SkinLook::Look)
        .Field("Swaps", &SkinLook::Swaps);
}
