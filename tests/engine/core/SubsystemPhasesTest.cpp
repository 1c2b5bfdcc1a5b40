#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Runtime.h"

using namespace Engine;

namespace {
std::vector<std::string> phases;

// Callbacks for some phases only; the render one throws on the first frame.
class Busy final : public Subsystem {
  public:
    void OnPollEvents() override { phases.push_back("busy.poll"); }
    void OnDelayedCalls() override { phases.push_back("busy.delayed"); }
    void OnRender() override {
        phases.push_back("busy.render");
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("render failed");
        }
    }
    void OnFrameEnd() override { phases.push_back("busy.end"); }
    bool thrown = false;
};

class Drawing final : public Subsystem {
  public:
    void OnRender() override { phases.push_back("drawing.render"); }
};
}  // namespace

// A phase calls the subsystems that have a callback for it, in the order they came, every
// frame; one that threw is called again the next frame.
TEST(SubsystemPhases, EachPhaseCallsItsSubsystemsInOrderEveryFrame) {
    Runtime::Reset();
    phases.clear();
    Runtime::Get<Busy>();
    Runtime::Get<Drawing>();
    Runtime::Run(2);
    const std::vector<std::string> frame = {"busy.poll", "busy.delayed", "busy.render",
                                            "drawing.render", "busy.end"};
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(phases, expected);
    Runtime::Reset();
}

namespace {
class Joiner final : public Subsystem {
  public:
    void OnDelayedCalls() override { phases.push_back("joiner.delayed"); }
    void OnFrameEnd() override { phases.push_back("joiner.end"); }
};

// Brings in another subsystem from inside its next delayed call once armed.
class Host final : public Subsystem {
  public:
    void OnDelayedCalls() override {
        phases.push_back("host.delayed");
        if (armed) {
            armed = false;
            Runtime::Get<Joiner>();
        }
    }
    bool armed = false;
};
}  // namespace

// One that comes during a phase is called in it after the one that brought it, and in every
// phase of its own from then on, as are those that lacked none before it came.
TEST(SubsystemPhases, OneAddedDuringAPhaseJoinsItAtOnce) {
    Runtime::Reset();
    phases.clear();
    Runtime::Get<Host>();
    Runtime::Get<Drawing>();
    Runtime::Run(1);  // the phases have found who lacks what
    phases.clear();
    Runtime::Get<Host>().armed = true;
    Runtime::Run(2);
    EXPECT_EQ(phases, (std::vector<std::string>{"host.delayed", "joiner.delayed", "drawing.render",
                                                "joiner.end", "host.delayed", "joiner.delayed",
                                                "drawing.render", "joiner.end"}));
    Runtime::Reset();
}
