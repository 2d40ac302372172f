#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/RunMarks.h"
#include "app/runner/Scenario.h"
#include "app/runner/Selector.h"
#include "app/runtime/GameRuntime.h"
#include "app/runtime/TemporaryFolder.h"
#include "kit/character/Autopilot.h"

class TestServer;

/// Runs one scenario headless with a fixed frame step. Exit status: 0 every
/// expectation held, 1 one failed (the message names the step and what was
/// seen), 2 the file or what it sets up is invalid, a scene it starts or restarts
/// at included.
class ScenarioRunner {
  public:
    ScenarioRunner(Scenario scenario, RuntimeOptions options);
    ~ScenarioRunner();

    int Run();
    /// What went wrong, or a one-line summary of a pass.
    const std::string& Message() const { return message; }
    long FramesRun() const { return frames; }
    /// `afterFrame` runs after every frame the runner steps, `atMark` at every "mark" step
    /// with its name: the window draws, takes its events and its screenshots there.
    void SetFrameObserver(std::function<void()> afterFrame,
                          std::function<void(const std::string&)> atMark = {}) {
        this->afterFrame = std::move(afterFrame);
        this->atMark = std::move(atMark);
    }

  private:
    std::optional<std::string> Prepare();
    std::optional<std::string> PrepareFiles();
    std::optional<std::string> WriteFile(const std::string& name, const nlohmann::json& source);
    void RunSteps(const nlohmann::json& steps, const std::string& path);
    void RunStep(const nlohmann::json& step, const std::string& path);
    void StepFrames(long count, double dt);
    bool RunUntil(const nlohmann::json& condition, double maxSeconds);
    void Call(const nlohmann::json& step);
    void Click(const nlohmann::json& step);
    void Send(const nlohmann::json& step);
    void Set(const nlohmann::json& values);
    void Teleport(const nlohmann::json& step);
    void Shoot(const nlohmann::json& step);
    struct Selection {
        Selector selector;
        std::vector<engine::SceneObject*> objects;
    };
    /// `text` as a selector (members allowed when `withMember`) and the objects it matches;
    /// a bad selector or no match fails the step, the text led by `prefix`.
    Selection Select(const std::string& text, bool withMember, const std::string& prefix = "",
                     const char* noun = "object");
    std::optional<std::string> Holds(const nlohmann::json& condition);
    [[noreturn]] void Fail(const std::string& text);

    Scenario scenario;
    RuntimeOptions options;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<TemporaryFolder> tempHome;
    std::unique_ptr<TemporaryFolder> tempData;
    std::unique_ptr<Autopilot> autopilot;  // plays before each frame while switched on
    RunMarks marks;
    std::string message;
    std::string currentStep;
    long frames = 0;
    bool quit = false;
    std::function<void()> afterFrame;
    std::function<void(const std::string&)> atMark;
};
