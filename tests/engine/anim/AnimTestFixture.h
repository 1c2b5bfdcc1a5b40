#pragma once
// A fresh engine per test, on the virtual clock (60 frames per second, deltaTime 1/60).

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Runtime.h"

class AnimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::LogConsole::SetEchoToStderr(false);
        Engine::LogConsole::Clear();
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    static void Frames(int n) { Engine::Runtime::Run(n); }
};
