#pragma once

#include "engine/EngineTypes.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {

/// CoreTest with the engine's types and a particle system that a renderer wants, emptied
/// before and after each test.
class ParticleTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineTypes();
        ParticleSystem::ResetForTests();
        ParticleSystem::SetWanted(true);
    }
    void TearDown() override {
        ParticleSystem::ResetForTests();
        CoreTest::TearDown();
    }
};

}  // namespace engine::test
