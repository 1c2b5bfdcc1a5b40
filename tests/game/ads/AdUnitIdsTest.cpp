// The advertisement unit identifiers: settings of the content, read where they are wrong.

#include <gtest/gtest.h>

#include "ads/AdUnitIds.h"
#include "engine/Json.h"

namespace {

using Game::AdUnitIds;

// Feeds JSON text straight to AdUnitIds::Parse, so this path serves only as the name expected in
// error messages. One complete text is the base: it is read back field by field, then bent in one
// place for most of the failing cases, each of which must throw a DataError.
constexpr const char* kSource = "resources/adunits.json";

// The change goes in before the last member, so it must bring its own leading comma, as in `,
// "bannerIdAndriod": "x"`; empty leaves exactly the ten keys.
std::string Complete(const std::string& change = "") {
    std::string text = R"({"rewardIdAndroid": "ra", "rewardIdIOS": "ri",
        "rewardInterstitialIdAndroid": "ria", "rewardInterstitialIdIOS": "rii",
        "bannerIdAndroid": "ba", "bannerIdIOS": "bi", "appOpenIdAndroid": "oa",
        "appOpenIdIOS": "oi", "interstitialIdAndroid": "ia")";
    return text + change + R"(, "interstitialIdIOS": "ii"})";
}

TEST(AdUnitIds, TenIdentifiersEachWhereItsKeySaysAndAWrongFileNamedWithItsPlace) {
    const AdUnitIds ids = AdUnitIds::Parse(Complete(), kSource);
    EXPECT_EQ(ids.rewardIdAndroid, "ra");
    EXPECT_EQ(ids.rewardInterstitialIdIOS, "rii");
    EXPECT_EQ(ids.bannerIdAndroid, "ba");
    EXPECT_EQ(ids.appOpenIdIOS, "oi");
    EXPECT_EQ(ids.interstitialIdAndroid, "ia");
    EXPECT_EQ(ids.interstitialIdIOS, "ii");

    struct Case {
        const char* name;
        std::string text;
        // A fragment of the error text, matched anywhere in it; only the first case also pins the
        // file name.
        const char* message;
    } cases[] = {
        {"not an object", "[]", "resources/adunits.json: at /: expected an object"},
        {"a member missing", R"({"rewardIdAndroid": "ra"})", "missing member \"rewardIdIOS\""},
        {"a misspelt key", Complete(R"(, "bannerIdAndriod": "x")"),
         "at /bannerIdAndriod: expected one of the ten unit identifiers"},
        {"not a string", Complete().replace(Complete().find("\"ba\""), 4, "7"),
         "at /bannerIdAndroid: expected a string"},
        {"empty", Complete().replace(Complete().find("\"oa\""), 4, "\"\""),
         "at /appOpenIdAndroid: expected a unit identifier, found an empty string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AdUnitIds::Parse(c.text, kSource);
            // Reached only when Parse accepts the bad text; the failure is non-fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const Engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
