/*
 * Computes short sound effects by arithmetic, with no sound files. SynthesizeEffect matches the
 * name, sets up a Mixer with a buffer of the effect's length, adds tones and noise bursts at their
 * start times and takes out the result scaled to a chosen peak. Since Finish sets the loudness,
 * the gains of the voices only decide the balance between them. A new effect needs both an entry
 * in kNames and a branch in SynthesizeEffect.
 */
#include "audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Engine::Desktop {
namespace {

constexpr float kTwoPi = 6.28318530718f;

constexpr std::array<std::string_view, 9> kNames = {"click", "footstep", "coin", "caught", "rescue",
                                                    "tick",  "win",      "lose", "door"};

float NoteHz(int semitonesFromA4) {
    // Twelve semitones double the frequency: 3 gives about 523 Hz (C5), and -5 about 330 Hz (E4).
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// Builds an effect by adding voices into one buffer.
class Mixer {
  public:
    // The cast rounds down, so one extra sample keeps the buffer from falling short or being
    // empty.
    Mixer(int rate, float seconds) : rate_(rate), buf_(size_t(rate * seconds) + 1, 0.0f) {}

    // A tone from `start` lasting `length` s, frequency sliding from f0 to f1, with a short
    // attack and an exponential tail. shape: 0 sine, 1 triangle, 2 soft square.
    void Tone(float start, float length, float f0, float f1, float gain, int shape,
              float decay = 6.0f, float vibratoHz = 0, float vibratoDepth = 0) {
        const size_t from = size_t(start * rate_);
        const size_t count = size_t(length * rate_);
        float phase = 0;
        // A voice that runs past the end of the buffer is cut off there; the buffer does not grow.
        for (size_t i = 0; i < count && from + i < buf_.size(); ++i) {
            const float t = float(i) / rate_;
            const float k = t / length;
            float f = f0 + (f1 - f0) * k;
            if (vibratoHz > 0) f *= 1.0f + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
            // Adding up the phase keeps the wave continuous while the frequency slides. At 44100
            // Hz a 441 Hz tone advances 0.01 per sample, so a cycle takes 100 samples.
            phase += f / rate_;
            // Keeps the phase in 0 to 1, the range the triangle formula needs, and stops a growing
            // value from losing float precision.
            phase -= std::floor(phase);
            float v;
            switch (shape) {
                case 1:
                    // Runs from 1 at phase 0 down to -1 at phase 0.5 and back up.
                    v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                    break;
                case 2:
                    // tanh flattens the peaks of the sine towards a square without hard edges,
                    // which would add harsher overtones.
                    v = std::tanh(3.0f * std::sin(kTwoPi * phase)) * 0.8f;
                    break;
                default:
                    v = std::sin(kTwoPi * phase);
                    break;
            }
            buf_[from + i] += v * gain * Envelope(t, length, decay);
        }
    }

    // Noise through a one-pole low-pass (cutoff in Hz), for thuds and clicks.
    void Noise(float start, float length, float cutoffHz, float gain, float decay) {
        const size_t from = size_t(start * rate_);
        const size_t count = size_t(length * rate_);
        // The share of the gap to the new noise value closed at each sample: about 0.095 for a 700
        // Hz cutoff at 44100 Hz. A higher cutoff brings it nearer 1 and lets more of the noise
        // through.
        const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / rate_);
        float y = 0;
        for (size_t i = 0; i < count && from + i < buf_.size(); ++i) {
            const float t = float(i) / rate_;
            y += a * (NextNoise() - y);
            buf_[from + i] += y * gain * Envelope(t, length, decay);
        }
    }

    std::vector<float> Finish(float peak) {
        float m = 0;
        for (float v : buf_)
            m = std::max(m, std::fabs(v));
        // An all-zero buffer is left as it is, since there is no peak to divide by.
        if (m > 0)
            for (float& v : buf_)
                v *= peak / m;
        // Moves the samples out, so the mixer is used up after this call.
        return std::move(buf_);
    }

  private:
    static float Envelope(float t, float length, float decay) {
        // Ramps up over the first 4 ms, so a voice starts from zero without a click; at 2 ms the
        // factor is 0.5.
        const float attack = std::min(1.0f, t / 0.004f);
        const float release = std::min(1.0f, (length - t) / 0.01f);  // no click at the end
        // The decay is a rate per second: at 70 a voice falls to about half within 10 ms, at 2.5
        // it takes about 0.28 s.
        return attack * std::max(0.0f, release) * std::exp(-decay * t);
    }
    float NextNoise() {
        seed_ = seed_ * 1664525u + 1013904223u;
        // Uses the upper 24 bits, because the low bits of such a generator repeat in short cycles.
        // The result lies in [-1, 1).
        return float(seed_ >> 8) / float(1u << 23) - 1.0f;
    }

    int rate_;
    std::vector<float> buf_;
    uint32_t seed_ = 12345;
};

}  // namespace

std::span<const std::string_view> SynthEffectNames() {
    return kNames;
}

std::vector<float> SynthesizeEffect(std::string_view name, int rate) {
    if (name == "click") {
        Mixer m(rate, 0.06f);
        m.Tone(0, 0.05f, 1400, 900, 0.8f, 0, 70);
        m.Noise(0, 0.015f, 5000, 0.4f, 200);
        return m.Finish(0.5f);
    }
    if (name == "footstep") {
        Mixer m(rate, 0.12f);
        m.Noise(0, 0.11f, 700, 1.0f, 35);
        m.Tone(0, 0.08f, 140, 70, 0.6f, 0, 40);
        return m.Finish(0.35f);
    }
    if (name == "coin") {
        Mixer m(rate, 0.42f);
        m.Tone(0, 0.08f, NoteHz(14), NoteHz(14), 0.5f, 2, 4);      // B5
        // Starts 10 ms before the first note ends, so it comes in under that note's fade-out and
        // leaves no gap.
        m.Tone(0.07f, 0.34f, NoteHz(19), NoteHz(19), 0.5f, 2, 9);  // E6
        return m.Finish(0.45f);
    }
    if (name == "caught") {
        Mixer m(rate, 0.6f);
        m.Tone(0, 0.55f, 620, 160, 0.7f, 1, 2.5f, 14, 0.04f);
        m.Noise(0, 0.06f, 2500, 0.3f, 60);
        return m.Finish(0.6f);
    }
    if (name == "rescue") {
        Mixer m(rate, 0.55f);
        const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
        for (int i = 0; i < 4; ++i) {
            const float f = NoteHz(notes[i]);
            // Notes start 80 ms apart but last 120 ms, so they overlap. The last one is held from
            // 0.24 to 0.54 s, just inside the buffer.
            m.Tone(0.08f * i, i == 3 ? 0.3f : 0.12f, f, f, 0.5f, 1, 7);
        }
        return m.Finish(0.5f);
    }
    if (name == "tick") {
        Mixer m(rate, 0.05f);
        m.Tone(0, 0.04f, 1900, 1700, 0.8f, 0, 90);
        m.Noise(0, 0.01f, 6000, 0.3f, 300);
        return m.Finish(0.45f);
    }
    if (name == "win") {
        Mixer m(rate, 1.05f);
        const int notes[] = {3, 7, 10};  // C5 E5 G5, then a C major chord
        for (int i = 0; i < 3; ++i) {
            const float f = NoteHz(notes[i]);
            m.Tone(0.11f * i, 0.13f, f, f, 0.45f, 2, 5);
        }
        for (int semis : {15, 19, 22}) {
            const float f = NoteHz(semis);
            // The three voices start together where a fourth note would fall (3 * 0.11 s) and end
            // at 1.03 s, within the 1.05 s buffer.
            m.Tone(0.33f, 0.7f, f, f, 0.3f, 1, 3, 5, 0.004f);
        }
        return m.Finish(0.6f);
    }
    if (name == "lose") {
        Mixer m(rate, 1.25f);
        const int notes[] = {-2, -3, -4};  // G4 F#4 F4, then a long sagging E4
        for (int i = 0; i < 3; ++i) {
            const float f = NoteHz(notes[i]);
            m.Tone(0.25f * i, 0.24f, f, f * 0.98f, 0.5f, 2, 3);
        }
        // Slides down one semitone with a slow vibrato and ends at 1.25 s, exactly the length
        // given to the mixer.
        m.Tone(0.75f, 0.5f, NoteHz(-5), NoteHz(-6), 0.5f, 2, 2.5f, 6, 0.015f);
        return m.Finish(0.55f);
    }
    if (name == "door") {
        // A wooden knock, then a short creak of the hinge.
        Mixer m(rate, 0.32f);
        m.Noise(0, 0.07f, 450, 1.0f, 45);
        m.Tone(0, 0.06f, 180, 110, 0.5f, 0, 45);
        m.Tone(0.04f, 0.26f, 330, 250, 0.22f, 1, 6, 23, 0.06f);
        return m.Finish(0.4f);
    }
    return {};
}

}  // namespace Engine::Desktop
