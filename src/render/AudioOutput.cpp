/*
 * Opens SDL's audio device and feeds it from a mixer. Open starts the audio subsystem, opens the
 * device paused, builds the bank and mixer, and only then lets the callback run. From that point
 * Fill runs on SDL's audio thread and reads `m_mixer`, so Close must stop the device before
 * freeing it.
 */
#include "render/AudioOutput.h"

#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

namespace render {

namespace {

constexpr int kSamplesPerCallback = 1024; // about 23 ms at 44.1 kHz

} // namespace

AudioOutput::~AudioOutput() {
    Close();
}

bool AudioOutput::Open() {
    if (m_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("sound: no sound device (") + SDL_GetError() +
                             "); playing without sound");
        return false;
    }
    // Remembered separately from the device, so Close can undo a half-finished Open.
    m_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = engine::SoundBank::kDefaultSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kSamplesPerCallback;
    want.callback = &AudioOutput::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request; SDL converts the rest, so Fill can rely on
    // mono floats.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        engine::Log::Warning(std::string("sound: no sound device (") + SDL_GetError() +
                             "); playing without sound");
        Close();
        return false;
    }
    // The device starts paused: the callback runs only once the mixer is there.
    m_bank = std::make_unique<engine::SoundBank>(have.freq);
    m_mixer = std::make_unique<engine::Mixer>(*m_bank);
    m_device = device;
    SDL_PauseAudioDevice(m_device, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    engine::Log::Info(std::string("sound: playing through ") + (driver ? driver : "?") + " at " +
                      std::to_string(have.freq) + " Hz");
    return true;
}

void AudioOutput::Close() {
    if (m_device) SDL_CloseAudioDevice(m_device); // waits for a callback that is running
    m_device = 0;
    // The mixer was built on a reference to the bank, so it goes first.
    m_mixer.reset();
    m_bank.reset();
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
}

void AudioOutput::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    // With one channel a frame is one float: 4096 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float));
    if (out->m_mixer)
        out->m_mixer->Mix(samples, frames);
    else
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
}

} // namespace render
