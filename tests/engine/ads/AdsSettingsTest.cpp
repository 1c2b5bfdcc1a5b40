/*
 * Checks how advertising settings are read from JSON: members given in the text replace the
 * defaults, the others keep them, and a mistake ends in a DataError whose text says where it is.
 * The inline texts go through Settings::Parse together with the name "ads.json", which the
 * messages carry. LoadFile is tried on a path that does not exist and on the settings in the
 * content directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"
#include "engine/ads/AdSettings.h"

using namespace Engine;
using namespace Engine::Ads;

TEST(AdsSettings, MembersGivenOverrideTheDefaultsAndTheRestStay) {
    const Settings s = Settings::Parse(R"({
        "seed": 42, "currency": "EUR",
        "rewarded": {"fill": 0.25, "latency": [0.5, 2], "failure": "Empty.", "duration": 8,
                     "rewardAfter": 6, "reward": {"amount": 3, "type": "gems"},
                     "value": 0.01, "presentFailRate": 0.5, "presentFailure": "Expired."},
        "appOpen": {"latency": 3}
    })",
                                       "ads.json");
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.currency, "EUR");
    const KindSettings& r = s.For(Kind::Rewarded);
    EXPECT_EQ(r.fill, 0.25);
    EXPECT_EQ(r.latency.min, 0.5);
    EXPECT_EQ(r.latency.max, 2);
    EXPECT_EQ(r.failure, "Empty.");
    EXPECT_EQ(r.duration, 8);
    EXPECT_EQ(r.RewardAfter(), 6);
    EXPECT_EQ(r.reward.amount, 3);
    EXPECT_EQ(r.reward.type, "gems");
    // A lone number is accepted for this range too; 0.01 becomes its min.
    EXPECT_EQ(r.value.min, 0.01);
    EXPECT_EQ(r.presentFailRate, 0.5);
    EXPECT_EQ(r.presentFailure, "Expired.");
    const KindSettings& o = s.For(Kind::AppOpen);
    // A lone number stands for a range with equal ends, so 3 gives min 3 and max 3.
    EXPECT_EQ(o.latency.min, 3);
    EXPECT_EQ(o.latency.max, 3);
    EXPECT_EQ(o.RewardAfter(), o.duration);  // left out: the whole duration
    // Compared with a default-constructed Settings, so changing the default does not break this
    // test.
    EXPECT_EQ(s.initLatency, Settings{}.initLatency);
    EXPECT_EQ(s.For(Kind::Banner).fill, 1);
}

TEST(AdsSettings, MistakesNameTheFileThePlaceAndWhatWasExpected) {
    struct {
        const char* text;
        // Only a part of the message, looked up with find, so a case may leave out the file name
        // or the list of members.
        const char* expected;
    } cases[] = {
        {R"({"interstitial": {"fill": 1.5}})",
         "ads.json: at /interstitial/fill: expected a share from 0 to 1"},
        {R"({"rewarded": {"latency": [2, 1]}})", "at /rewarded/latency: expected seconds"},
        {R"({"rewarded": {"latency": [1]}})",
         "at /rewarded/latency: expected seconds: a number from 0, or [min, max]"},
        {R"({"banner": {"latency": "fast"}})", "at /banner/latency: expected seconds"},
        {R"({"rewarded": {"duration": 4, "rewardAfter": 5}})",
         "at /rewarded/rewardAfter: expected at most the duration"},
        {R"({"appOpen": {"fil": 1}})",
         "at /appOpen/fil: unknown member \"fil\": expected one of fill, latency"},
        {R"({"interstitals": {}})", "unknown member \"interstitals\""},
        {R"({"seed": -1})", "at /seed: expected a whole number"},
        {R"({"seed": 1.5})", "at /seed: expected a whole number"},
        {R"({"rewarded": {"reward": {"amount": 1, "kind": "x"}}})",
         "at /rewarded/reward/kind: unknown member"},
        {R"({"currency": ""})", "at /currency: expected a currency code"},
        {R"([1, 2])", "expected an object of advertising settings"},
        {R"({"banner": {)", "ads.json: line 1"},
    };
    for (auto& c : cases) {
        try {
            Settings::Parse(c.text, "ads.json");
            // Reached only if Parse returns. ADD_FAILURE does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.text << "\n  gave: " << e.what();
        }
    }
    // A file that cannot be read raises the same exception type as a bad text, so callers need one
    // handler.
    EXPECT_THROW(Settings::LoadFile("/nonexistent/ads.json"), DataError);
}

// The settings the game ships with read without a complaint.
TEST(AdsSettings, ShippedSettingsRead) {
    const Settings s = Settings::LoadFile(std::string(HIDESEEK_CONTENT_DIR) + "/ads.json");
    EXPECT_GT(s.For(Kind::Rewarded).duration, 0);
    EXPECT_FALSE(s.seed);  // the run's seed decides
}
