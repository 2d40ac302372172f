#pragma once

#include "kit/KitTypes.h"
#include "kit/character/CharacterKitHooks.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {

/// CoreTest with the kit's types registered and no game hooks installed.
class KitTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterKitTypes();
        CharacterKitHooks::ResetForTests();
    }

    void TearDown() override {
        CharacterKitHooks::ResetForTests();  // hooks may capture the test's locals
        CoreTest::TearDown();
    }
};

}  // namespace engine::test
