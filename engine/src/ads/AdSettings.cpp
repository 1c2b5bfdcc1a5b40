/*
 * Reads advertising settings from JSON and refuses whatever it does not know or cannot accept.
 * LoadFile reads the text, Parse turns it into Json, and FromJson walks the members, passing each
 * kind's object to ReadKind. Members left out keep the defaults of Settings. Errors go through
 * Json::Fail, which does not return, so code after a check can rely on it.
 */
#include "engine/ads/AdSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Json.h"

namespace Engine::Ads {
namespace {

// Both bounds are allowed. The finite test is needed because NaN compares false with either bound
// and would pass; `expected` is only wording for the error.
double NumberFrom(const Json& v, double min, double max, std::string_view expected) {
    if (!v.IsNumber()) v.Fail(std::string("expected ") + std::string(expected));
    const double d = v.AsDouble();
    if (!std::isfinite(d) || d < min || d > max)
        v.Fail(std::string("expected ") + std::string(expected));
    return d;
}

// Accepts 0 to 86400, one day.
double Seconds(const Json& v) {
    return NumberFrom(v, 0, 24 * 3600, "seconds: a number from 0");
}

double Share(const Json& v) {
    return NumberFrom(v, 0, 1, "a share from 0 to 1");
}

std::string Text(const Json& v) {
    if (!v.IsString()) v.Fail("expected a text");
    return v.AsString();
}

// A number, or [min, max] with min <= max.
Range RangeFrom(const Json& v, std::string_view unit) {
    const std::string expected = std::string(unit) + ": a number from 0, or [min, max]";
    if (v.IsNumber()) return Range::Fixed(NumberFrom(v, 0, 1e9, expected));
    if (!v.IsArray() || v.Size() != 2) v.Fail("expected " + expected);
    const double lo = NumberFrom(v.At(0), 0, 1e9, expected);
    const double hi = NumberFrom(v.At(1), 0, 1e9, expected);
    // Equal ends pass: [2, 2] is accepted, [1, 3] gives min 1 and max 3, and [3, 1] fails here.
    if (hi < lo) v.Fail("expected " + expected + " with min no greater than max");
    return {lo, hi};
}

// `known` is only text for the message, so a new member needs both a branch in the reader and its
// name in this list.
[[noreturn]] void Unknown(const Json& v, const std::string& key, std::string_view known) {
    v.Fail("unknown member \"" + key + "\": expected one of " + std::string(known));
}

// Writes over the settings already in k, so only the members present change.
void ReadKind(const Json& j, KindSettings& k) {
    if (!j.IsObject()) j.Fail("expected an object of settings for this kind");
    for (const std::string& key : j.Keys()) {
        const Json v = j[key];
        if (key == "fill") {
            k.fill = Share(v);
        } else if (key == "latency") {
            k.latency = RangeFrom(v, "seconds");
            // RangeFrom allows up to 1e9, so latency needs its own limit. Checking max is enough,
            // since min is never greater.
            if (k.latency.max > 24 * 3600) v.Fail("expected at most a day of latency");
        } else if (key == "failure") {
            k.failure = Text(v);
        } else if (key == "duration") {
            k.duration = NumberFrom(v, 0.1, 3600, "seconds: a number from 0.1 to 3600");
        } else if (key == "rewardAfter") {
            k.rewardAfter = Seconds(v);
        } else if (key == "reward") {
            if (!v.IsObject()) v.Fail("expected {\"amount\": N, \"type\": \"...\"}");
            // Either member may stand alone; the other keeps its default.
            for (const std::string& rk : v.Keys()) {
                if (rk == "amount")
                    k.reward.amount = NumberFrom(v[rk], 0, 1e9, "an amount from 0");
                else if (rk == "type")
                    k.reward.type = Text(v[rk]);
                else
                    Unknown(v[rk], rk, "amount, type");
            }
        } else if (key == "value") {
            k.value = RangeFrom(v, "a value in the currency");
        } else if (key == "presentFailRate") {
            k.presentFailRate = Share(v);
        } else if (key == "presentFailure") {
            k.presentFailure = Text(v);
        } else {
            Unknown(
                v, key,
                "fill, latency, failure, duration, rewardAfter, reward, value, presentFailRate, "
                "presentFailure");
        }
    }
    // Checked after the loop because the two members may come in either order, or duration may be
    // left at its default. With a duration of 5, a rewardAfter of 5 passes and 6 fails.
    if (k.rewardAfter && *k.rewardAfter > k.duration)
        j["rewardAfter"].Fail("expected at most the duration (" + Json(k.duration).Dump() + " s)");
}

}  // namespace

Settings Settings::FromJson(const Json& json) {
    if (!json.IsObject()) json.Fail("expected an object of advertising settings");
    Settings s;
    for (const std::string& key : json.Keys()) {
        const Json v = json[key];
        if (key == "seed") {
            s.seed =
                uint32_t(NumberFrom(v, 0, 4294967295.0, "a whole number from 0 to 4294967295"));
            // The range check lets 2.5 through and the cast cuts it to 2; this refuses it.
            if (!v.IsInteger()) v.Fail("expected a whole number from 0 to 4294967295");
            continue;
        }
        if (key == "initLatency") {
            s.initLatency = Seconds(v);
            continue;
        }
        if (key == "currency") {
            s.currency = Text(v);
            if (s.currency.empty()) v.Fail("expected a currency code such as \"USD\"");
            continue;
        }
        bool kind = false;
        // The names come from KindKey, and the kind's number is also its index in s.kinds.
        for (int i = 0; i < kKindCount && !kind; ++i)
            if (key == KindKey(Kind(i))) {
                ReadKind(v, s.kinds[size_t(i)]);
                kind = true;
            }
        if (!kind)
            Unknown(v, key,
                    "seed, initLatency, currency, banner, interstitial, rewarded, "
                    "rewardedInterstitial, appOpen");
    }
    return s;
}

Settings Settings::Parse(std::string_view text, std::string_view sourceName) {
    return FromJson(Json::Parse(text, sourceName));
}

Settings Settings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file.string() + ": cannot be read");
    std::ostringstream text;
    // An empty file sets the fail bit on `text` but leaves its string empty, so Parse then gets
    // empty text.
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace Engine::Ads
