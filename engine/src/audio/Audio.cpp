/*
 * Plays a fixed set of synthesised effects through SDL_mixer. Open brings up the device, learns
 * which rate and channel count it settled on and renders the effects in that form, so Play only
 * has to find a free channel and start a ready chunk. Without a device the program carries on
 * silently: Open returns false and Play still accepts known names. The state is one process-wide
 * struct, and Close must run before Open will render the effects again.
 */
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "audio/AudioInternal.h"
#include "audio/SoundSynth.h"

namespace Engine {
namespace {

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

struct Effect {
    std::string_view name;
    std::vector<int16_t> pcm;  // interleaved, in the device's channel count; owned here
    // Points into `pcm` without owning the samples. Being declared after it, the chunk is
    // destroyed first.
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

struct AudioState {
    bool open = false;
    bool warned = false;  // the missing-device warning is given once per process
    float master = 1.0f;
    std::vector<Effect> effects;
    std::set<std::string, std::less<>> unknownWarned;
};

AudioState& S() {
    static AudioState state;
    return state;
}

void WarnNoDevice(const std::string& why) {
    auto& s = S();
    if (s.warned) return;
    s.warned = true;
    LogConsole::Warning("Audio: no audio device (" + why + "); sound effects are off");
}

}  // namespace

void Desktop::ForgetAudioWarning() {
    S().warned = false;
}

bool Audio::Open() {
    auto& s = S();
    if (s.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WarnNoDevice(SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        WarnNoDevice(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another rate or channel count than requested, so the effects are
    // made from the values read back here.
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS || channels < 1) {
        WarnNoDevice("unsupported sample format");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    for (std::string_view name : Desktop::SynthEffectNames()) {
        const auto mono = Desktop::SynthesizeEffect(name, rate);
        Effect e{name, {}, nullptr};
        e.pcm.reserve(mono.size() * channels);
        for (float v : mono) {
            // Clamping before the cast keeps a sample beyond full scale from overflowing: 1.0
            // becomes 32767 and -1.0 becomes -32767.
            const auto sample = int16_t(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
            for (int c = 0; c < channels; ++c)
                e.pcm.push_back(sample);
        }
        e.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(e.pcm.data()),
                                        Uint32(e.pcm.size() * sizeof(int16_t))));
        // Moving the vector keeps its heap buffer in place, so the chunk's pointer into it stays
        // valid.
        s.effects.push_back(std::move(e));
    }
    s.open = true;
    return true;
}

void Audio::Close() {
    auto& s = S();
    if (!s.open) return;
    // Silences the channels before the chunks they may be playing are freed.
    Mix_HaltChannel(-1);
    s.effects.clear();  // chunks before the samples they point into
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool Audio::IsAvailable() {
    return S().open;
}

bool Audio::HasEffect(std::string_view effect) {
    const auto names = Desktop::SynthEffectNames();
    return std::find(names.begin(), names.end(), effect) != names.end();
}

const std::vector<std::string_view>& Audio::EffectNames() {
    static const std::vector<std::string_view> names(Desktop::SynthEffectNames().begin(),
                                                     Desktop::SynthEffectNames().end());
    return names;
}

// The result tells whether the name is known, not whether anything was heard: it is also true with
// no device open or with every channel busy.
bool Audio::Play(std::string_view effect, float volume) {
    auto& s = S();
    if (!HasEffect(effect)) {
        // The insert succeeds only the first time, so an unknown name requested every frame is
        // logged once.
        if (s.unknownWarned.insert(std::string(effect)).second)
            LogConsole::Warning("Audio: unknown sound effect \"" + std::string(effect) + "\"");
        return false;
    }
    if (!s.open) return true;
    for (auto& e : s.effects) {
        if (e.name != effect) continue;
        // The volume goes on a free channel before it starts; with every channel busy the
        // effect is dropped, as phones do.
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0) return true;
        // The product is clamped, not the volume alone: volume 2 with master 0.25 gives 0.5, which
        // is 64 of 128.
        Mix_Volume(channel, int(std::clamp(volume * s.master, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        Mix_PlayChannel(channel, e.chunk.get(), 0);
        return true;
    }
    return true;
}

// Applies from the next Play on; effects already sounding keep the volume they started with.
void Audio::SetMasterVolume(float volume) {
    S().master = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace Engine
