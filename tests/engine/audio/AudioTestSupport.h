#pragma once
// Shared by the audio tests: a throwaway folder, sound files written with libsndfile, and clips
// built in memory.

#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/log/Trace.h"
#include "tests/support/TempDir.h"
#include "tests/support/TraceEvents.h"

namespace audio_test {

using test_support::TempDir;

// A 440 Hz tone at half scale in every channel, written in `format` (SF_FORMAT_*). Throws when
// libsndfile cannot write it, so a broken fixture is never mistaken for a loader fault.
inline void writeTone(const std::string& path, int format, int sampleRate, int channels,
                      double seconds) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (f == nullptr) throw std::runtime_error(std::string("cannot write ") + path);
    const auto frames = static_cast<sf_count_t>(std::lround(seconds * sampleRate));
    std::vector<float> data(static_cast<std::size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        const float v = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) /
                                        static_cast<float>(sampleRate));
        for (int c = 0; c < channels; ++c)
            data[static_cast<std::size_t>(i * channels + c)] = v;
    }
    const sf_count_t wrote = sf_writef_float(f, data.data(), frames);
    sf_close(f);
    if (wrote != frames) throw std::runtime_error(std::string("short write to ") + path);
}

// Damage as found in the field, done to a file written by writeTone: `cut` drops the last
// bytes (a download or copy cut short), `pagesLost` breaks every Ogg page after the headers so
// none of the sound can be read. Either way libsndfile can no longer tell the length.
enum class OggDamage { Cut, PagesLost };
inline void damageOgg(const std::string& path, OggDamage damage) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (damage == OggDamage::Cut) {
        bytes.resize(bytes.size() - 1);
    } else {
        // The first two pages hold the stream headers; the sound starts on the third.
        std::size_t page = bytes.find("OggS", 1);
        page = bytes.find("OggS", page + 1);
        for (; page != std::string::npos; page = bytes.find("OggS", page + 1))
            bytes[page] = 'X';
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A loud mono tone of exactly `seconds` (at 44.1 kHz) held in memory.
inline std::shared_ptr<const engine::AudioClip> toneClip(double seconds,
                                                         std::string name = "tone") {
    const int rate = 44100;
    std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.8f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / rate);
    }
    return engine::AudioClip::fromFloat(std::move(name), rate, 1, s);
}

// The "sound" trace events emitted while it lives.
class SoundTrace {
public:
    // "started clip object" lines since the last take.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (const test_support::TraceEvent& e : events_.take()) {
            out.push_back(std::string(e.text("action")) + " " + std::string(e.text("clip")) + " " +
                          std::string(e.text("object")));
        }
        return out;
    }

private:
    test_support::TraceEvents events_{"sound"};
};

}  // namespace audio_test
