/*
 * Gives physics tests a fresh world for each test, short builders for objects with colliders and
 * bodies, and a component that turns physics callbacks into text. SetUp registers the types,
 * clears the shared error count and callback record, then creates the world and installs the
 * physics. A test builds its scene, advances it with StepPhysics and compares the recorded
 * strings, or reads the last event kept by a recorder. The record is shared by all recorders, so
 * entries from several objects appear in one list in the order they happened.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/PhysicsEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/CallbackRecorder.h"
#include "tests/support/FrameStepper.h"

namespace engine::test {

/// Records its physics callbacks as "label:enter:Other", "label:stay:Other",
/// "label:exit:Other", "label:contact:Other" (Other: the other collider's
/// object); the last events are kept, and a hook can act from inside.
class PhysicsRecorder : public Behaviour {
  public:
    std::string label = "rec";
    TriggerEvent lastTrigger;
    ContactEvent lastContact;
    // Runs at the end of OnTriggerEnter only, after the entry is recorded and lastTrigger is set,
    // so the hook can read both. Left empty, it is skipped.
    std::function<void(PhysicsRecorder&)> onEnter;

    static void Register() {
        TypeRegistry::Register<PhysicsRecorder>("PhysicsRecorder")
            .Field("label", &PhysicsRecorder::label);
    }
    static PhysicsRecorder* AddTo(SceneObject& object, std::string label) {
        auto* r = object.AddComponent<PhysicsRecorder>();
        r->label = std::move(label);
        return r;
    }

    void OnTriggerEnter(const TriggerEvent& e) override {
        Note("enter", e.otherObject);
        lastTrigger = e;
        if (onEnter)
            onEnter(*this);
    }
    // Stay events are recorded but leave lastTrigger alone, so it still holds the latest enter or
    // exit.
    void OnTriggerStay(const TriggerEvent& e) override { Note("stay", e.otherObject); }
    void OnTriggerExit(const TriggerEvent& e) override {
        Note("exit", e.otherObject);
        lastTrigger = e;
    }
    void OnContactEnter(const ContactEvent& e) override {
        Note("contact", e.otherObject);
        lastContact = e;
    }

  private:
    void Note(const char* what, const ObjectRef& other) {
        // An empty reference is written as "?", so an event without a live object still leaves an
        // entry.
        CallbackRecorder::Record(label + ":" + what + ":" + (other ? other->Name() : "?"));
    }
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A fresh World with the physics installed, per test.
class PhysicsTest : public ::testing::Test {
  protected:
    // Registration comes before the world exists, and the error count and record are cleared
    // because they are global and would carry over from an earlier test.
    void SetUp() override {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        PhysicsRecorder::Register();
        ResetEngineErrorCount();
        CallbackRecorder::Clear();
        world = std::make_unique<World>();
        physics = &PhysicsWorld::Install(*world);
    }

    void TearDown() override {
        // The world goes first, so anything its destruction records is cleared along with the
        // rest.
        world.reset();
        CallbackRecorder::Clear();
    }

  public:
    // Public, so the cases of a table can build with them.
    SceneObject* Object(const std::string& name, Vector3 position, SceneObject* parent = nullptr) {
        SceneObject* o = world->CreateObject(name, parent);
        // The position is in world space even with a parent, so a child's place does not depend on
        // where its parent stands.
        o->GetTransform().SetPosition(position);
        return o;
    }
    SphereCollider* Sphere(SceneObject* o, float radius, bool trigger = false) {
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->isTrigger = trigger;
        return c;
    }
    BoxCollider* Box(SceneObject* o, Vector3 size, bool trigger = false) {
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->isTrigger = trigger;
        return c;
    }
    // Direction 0, 1 or 2 lays the capsule along x, y or z. The height counts both caps: a radius
    // of 0.5 and a height of 3 put the cap centers at -1 and 1.
    CapsuleCollider* Capsule(SceneObject* o, float radius, float height, int direction = 1) {
        auto* c = o->AddComponent<CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetDirection(direction);
        return c;
    }
    Rigidbody* Body(SceneObject* o, bool kinematic = false, bool gravity = true) {
        auto* b = o->AddComponent<Rigidbody>();
        b->isKinematic = kinematic;
        b->useGravity = gravity;
        return b;
    }

    /// Runs 1/60 s frames until `count` more physics steps have run.
    void StepPhysics(int count = 1) {
        long target = physics->StepCount() + count;
        // A 1/60 s frame is shorter than a 0.02 s step, so some frames run no step. The guard
        // allows 8 frames for one step; if the steps never come, as at time scale zero, the loop
        // ends and the assertion fails instead of hanging.
        for (int guard = 0; physics->StepCount() < target && guard < count * 4 + 4; ++guard) {
            world->Step(kFrameStep);
        }
        ASSERT_EQ(physics->StepCount(), target);
    }

    std::unique_ptr<World> world;
    // Belongs to the current world and is not deleted here. A test that replaces the world must
    // set this again.
    PhysicsWorld* physics = nullptr;
};

}  // namespace engine::test
