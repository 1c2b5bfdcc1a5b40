#pragma once
// The advertising service on a fresh runtime with scripted settings, and a log of what it
// told the game, each line stamped with the frame it arrived in.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ads/Banner.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/ads/Service.h"

namespace AdsTest {

using namespace Engine;
using namespace Engine::Ads;

class AdsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        LogConsole::SetEchoToStderr(false);
        LogConsole::Clear();
    }
    void TearDown() override { Runtime::Reset(); }

    // Every kind filled after exactly 1 s, shown for 3 s, paying 0.002 USD.
    static Settings Fixed() {
        Settings s;
        s.seed = 1;
        s.initLatency = 0.5;
        for (KindSettings& k : s.kinds) {
            k.fill = 1;
            k.latency = Range::Fixed(1);
            k.duration = 3;
            k.value = Range::Fixed(0.002);
        }
        return s;
    }

    // Seconds of the 60 fps virtual clock.
    static void Play(double seconds) { Runtime::Run(int(std::lround(seconds * 60))); }

    void Note(const std::string& what) {
        log.push_back(std::to_string(Time::frameCount()) + " " + what);
    }
    // Every event of `ad` into the log, prefixed with `name`.
    void Watch(Ad& ad, const std::string& name) {
        ad.onLoaded.Add([=, this] { Note(name + " loaded"); });
        ad.onLoadFailed.Add([=, this](const Error& e) { Note(name + " failed: " + e.message); });
        ad.onImpression.Add([=, this] { Note(name + " impression"); });
        ad.onPaid.Add([=, this](const PaidValue& v) {
            Note(name + " paid " + v.currencyCode + " " + std::to_string(v.valueMicros));
        });
        if (auto* f = dynamic_cast<FullScreenAd*>(&ad)) {
            f->onOpening.Add([=, this] { Note(name + " opening"); });
            f->onPresented.Add([=, this] { Note(name + " presented"); });
            f->onPresentFailed.Add(
                [=, this](const Error& e) { Note(name + " present failed: " + e.message); });
            f->onClosed.Add([=, this] { Note(name + " closed"); });
            f->onDismissed.Add([=, this] { Note(name + " dismissed"); });
        }
        if (auto* r = dynamic_cast<RewardingAd*>(&ad))
            r->onRewardEarned.Add([=, this](const Reward& w) {
                std::ostringstream amount;
                amount << w.amount;
                Note(name + " reward " + amount.str() + " " + w.type);
            });
    }
    std::string Log() const {
        std::string out;
        for (const std::string& line : log)
            out += line + "\n";
        return out;
    }

    std::vector<std::string> log;
};

}  // namespace AdsTest
