#include "game/mission/MissionTally.h"

#include "engine/core/TypeRegistry.h"

int32_t MissionTally::hits = 0;
int32_t MissionTally::kills = 0;
MissionTally::Failure MissionTally::failure = MissionTally::Failure::None;

void MissionTally::Reset() {
    hits = 0;
    kills = 0;
    failure = Failure::None;
}

void MissionTally::NoteFailure(Failure reason) {
    if (failure == Failure::None)
        failure = reason;
}

void MissionTally::Register() {
    engine::TypeRegistry::RegisterStatic("MissionTally.hits", &hits);
    engine::TypeRegistry::RegisterStatic("MissionTally.kills", &kills);
    engine::TypeRegistry::RegisterReset("MissionTally", &Reset);
}
