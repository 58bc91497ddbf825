#include "tools/sounds/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace sounds {

using engine::AudioClip;

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    // Uniform in [-1, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float range(float lo, float hi) { return lo + (next() + 1.0f) * 0.5f * (hi - lo); }

private:
    std::uint32_t state_;
};

// A buffer that sounds are mixed into at given times.
struct Track {
    explicit Track(double seconds) : s(static_cast<std::size_t>(std::lround(seconds * kRate))) {}
    std::vector<float> s;

    std::size_t at(double seconds) const {
        return std::min(s.size(), static_cast<std::size_t>(std::max(0.0, seconds) * kRate));
    }
    // Adds fn(t) for t in seconds since `start`, over `length` seconds.
    template <class Fn>
    void add(double start, double length, Fn fn) {
        const std::size_t a = at(start);
        const std::size_t b = at(start + length);
        for (std::size_t i = a; i < b; ++i)
            s[i] += fn(static_cast<float>(i - a) / kRate);
    }
};

float decay(float t, float seconds) {
    return std::exp(-t / seconds);
}

// A soft-edged note: quick attack, exponential fall, silent by its end so loops stay clean.
float envelope(float t, float length, float fall) {
    const float attack = std::min(1.0f, t / 0.008f);
    const float release = std::clamp((length - t) / 0.02f, 0.0f, 1.0f);
    return attack * release * decay(t, fall);
}

float midiHz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// A mellow tone: a sine with a little of its octave and twelfth.
float voice(float hz, float t) {
    const float p = kTau * hz * t;
    return std::sin(p) + 0.3f * std::sin(2.0f * p) + 0.12f * std::sin(3.0f * p);
}

void lowPass(std::vector<float>& s, float cutoffHz) {
    const float a = 1.0f - std::exp(-kTau * cutoffHz / kRate);
    float y = 0.0f;
    for (float& v : s) {
        y += a * (v - y);
        v = y;
    }
}

void highPass(std::vector<float>& s, float cutoffHz) {
    std::vector<float> low = s;
    lowPass(low, cutoffHz);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] -= low[i];
}

// Scales the loudest sample to `peak`.
void normalize(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    if (m > 0.0f) {
        for (float& v : s)
            v *= peak / m;
    }
}

void click(Track& tr, Noise& n, double at, float hz, float level) {
    tr.add(at, 0.04, [&](float t) {
        return level * decay(t, 0.006f) * (0.6f * n.next() + std::sin(kTau * hz * t));
    });
}

std::vector<float> gunshot(Noise& n) {
    Track crack(0.6), body(0.6);
    crack.add(0.0, 0.6, [&](float t) { return n.next() * decay(t, 0.05f); });
    lowPass(crack.s, 3500.0f);
    body.add(0.0, 0.6, [&](float t) {
        // The thump's pitch sinks as it dies away.
        const float hz = 45.0f + 70.0f * decay(t, 0.04f);
        return 1.5f * std::sin(kTau * hz * t) * decay(t, 0.12f);
    });
    for (std::size_t i = 0; i < crack.s.size(); ++i)
        crack.s[i] += body.s[i];
    normalize(crack.s, 0.9f);
    return crack.s;
}

// A grenade: a deep noise burst that rolls off slowly, with a falling boom under it.
std::vector<float> explosion(Noise& n) {
    Track blast(1.8), boom(1.8);
    blast.add(0.0, 1.8, [&](float t) { return n.next() * decay(t, 0.35f); });
    lowPass(blast.s, 900.0f);
    boom.add(0.0, 1.8, [&](float t) {
        const float hz = 30.0f + 60.0f * decay(t, 0.15f);
        return 2.0f * std::sin(kTau * hz * t) * decay(t, 0.45f);
    });
    for (std::size_t i = 0; i < blast.s.size(); ++i)
        blast.s[i] += boom.s[i];
    normalize(blast.s, 0.95f);
    return blast.s;
}

std::vector<float> emptyClick(Noise& n) {
    Track tr(0.1);
    click(tr, n, 0.0, 2200.0f, 1.0f);
    highPass(tr.s, 800.0f);
    normalize(tr.s, 0.6f);
    return tr.s;
}

// A slide of the bolt between two clicks; the reload has the magazine out and in before it.
std::vector<float> mechanism(Noise& n, bool withMagazine) {
    Track tr(withMagazine ? 1.0 : 0.45);
    double t0 = 0.0;
    if (withMagazine) {
        click(tr, n, 0.05, 900.0f, 0.8f);
        click(tr, n, 0.45, 700.0f, 1.0f);
        t0 = 0.55;
    }
    click(tr, n, t0 + 0.02, 1600.0f, 0.7f);
    tr.add(t0 + 0.05, 0.18, [&](float t) { return 0.25f * n.next() * std::sin(kTau * 2.7f * t); });
    click(tr, n, t0 + 0.25, 1300.0f, 1.0f);
    highPass(tr.s, 300.0f);
    normalize(tr.s, 0.7f);
    return tr.s;
}

std::vector<float> glassBreak(Noise& n) {
    Track tr(1.2);
    tr.add(0.0, 0.3, [&](float t) { return 0.8f * n.next() * decay(t, 0.04f); });
    // Shards: short bright rings scattered over the first part of the sound.
    for (int i = 0; i < 28; ++i) {
        const double at = i < 6 ? n.range(0.0f, 0.03f) : n.range(0.02f, 0.7f);
        const float hz = n.range(2500.0f, 7500.0f);
        const float level = n.range(0.15f, 0.5f) * (i < 6 ? 1.5f : 1.0f);
        const float fall = n.range(0.02f, 0.12f);
        tr.add(at, 0.4, [=](float t) { return level * std::sin(kTau * hz * t) * decay(t, fall); });
    }
    highPass(tr.s, 1200.0f);
    normalize(tr.s, 0.8f);
    return tr.s;
}

std::vector<float> buttonClick() {
    Track tr(0.07);
    tr.add(0.0, 0.07,
           [](float t) { return std::sin(kTau * 1250.0f * t) * envelope(t, 0.07f, 0.015f); });
    normalize(tr.s, 0.6f);
    return tr.s;
}

std::vector<float> typewriterTick(Noise& n) {
    Track tr(0.035);
    tr.add(0.0, 0.035, [&](float t) {
        return (n.next() + 0.5f * std::sin(kTau * 3200.0f * t)) * decay(t, 0.004f);
    });
    highPass(tr.s, 1500.0f);
    normalize(tr.s, 0.45f);
    return tr.s;
}

struct Note {
    double beat;
    double beats;
    int midi;
    float level;
};

// Notes laid on a beat grid; a loop's notes all end inside it so its end meets its start.
std::vector<float> sequence(const std::vector<Note>& notes, double bpm, double beats, float fall) {
    const double beat = 60.0 / bpm;
    Track tr(beats * beat);
    for (const Note& note : notes) {
        const float hz = midiHz(note.midi);
        const auto length = static_cast<float>(note.beats * beat);
        tr.add(note.beat * beat, length,
               [&](float t) { return note.level * voice(hz, t) * envelope(t, length, fall); });
    }
    return tr.s;
}

// Bass on every beat, a broken chord on the eighths, one chord a bar.
std::vector<Note> groove(const std::array<std::array<int, 3>, 4>& chords, int bars, bool busy) {
    std::vector<Note> notes;
    for (int bar = 0; bar < bars; ++bar) {
        const auto& ch = chords[static_cast<std::size_t>(bar) % chords.size()];
        for (int b = 0; b < 4; ++b) {
            notes.push_back({bar * 4.0 + b, busy ? 0.5 : 0.9, ch[0] - 24, 0.5f});
        }
        for (int e = 0; e < 8; ++e) {
            const int pick = (e % 4 == 3) ? 1 : e % 3;
            notes.push_back({bar * 4.0 + e * 0.5, 0.45, ch[static_cast<std::size_t>(pick)], 0.3f});
        }
    }
    return notes;
}

std::vector<float> menuMusic() {
    // C, A minor, F, G; two rounds, 8 s at 120 beats a minute.
    const std::array<std::array<int, 3>, 4> chords{
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    auto s = sequence(groove(chords, 4, false), 120.0, 16.0, 0.35f);
    normalize(s, 0.5f);
    return s;
}

std::vector<float> gameMusic() {
    // A minor, F, D minor, E; faster and busier than the menu.
    const std::array<std::array<int, 3>, 4> chords{
        {{57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}}};
    auto s = sequence(groove(chords, 4, true), 140.0, 16.0, 0.2f);
    normalize(s, 0.45f);
    return s;
}

std::vector<float> levelComplete() {
    std::vector<Note> notes{{0.0, 0.5, 72, 0.6f}, {0.5, 0.5, 76, 0.6f}, {1.0, 0.5, 79, 0.6f},
                            {1.5, 2.5, 84, 0.7f}, {1.5, 2.5, 76, 0.4f}, {1.5, 2.5, 79, 0.4f},
                            {1.5, 2.5, 60, 0.5f}};
    auto s = sequence(notes, 150.0, 4.5, 0.6f);
    normalize(s, 0.7f);
    return s;
}

std::vector<float> levelFail() {
    std::vector<Note> notes{{0.0, 1.0, 67, 0.6f},
                            {1.0, 1.0, 66, 0.6f},
                            {2.0, 1.0, 65, 0.6f},
                            {3.0, 3.0, 64, 0.7f},
                            {3.0, 3.0, 52, 0.5f}};
    auto s = sequence(notes, 110.0, 6.0, 0.7f);
    normalize(s, 0.6f);
    return s;
}

// Played `rate` times as fast: higher and shorter above 1, deeper and longer below.
std::vector<float> resample(const std::vector<float>& in, float rate) {
    std::vector<float> out(static_cast<std::size_t>(static_cast<float>(in.size()) / rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float at = static_cast<float>(i) * rate;
        const auto a = static_cast<std::size_t>(at);
        const std::size_t b = std::min(a + 1, in.size() - 1);
        const float f = at - static_cast<float>(a);
        out[i] = in[a] * (1.0f - f) + in[b] * f;
    }
    return out;
}

// Cuts to `seconds`, fading the end out over its last `fade` seconds.
void cut(std::vector<float>& s, float seconds, float fade) {
    s.resize(std::min(s.size(), static_cast<std::size_t>(seconds * kRate)));
    const auto n = static_cast<std::size_t>(fade * kRate);
    for (std::size_t i = 0; i < n && i < s.size(); ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// A gun of its own: the shared shot with its own noise, played faster (smaller guns) or
// slower (bigger ones) and cut to its length.
std::vector<float> gunshotVariant(std::uint32_t seed, float rate, float seconds) {
    Noise n(seed);
    auto s = resample(gunshot(n), rate);
    cut(s, seconds, 0.05f);
    normalize(s, 0.9f);
    return s;
}

// A shotgun: two shots laid a few milliseconds apart, deep, with a long rumble.
std::vector<float> shotgun() {
    auto a = gunshotVariant(5, 0.7f, 0.8f);
    const auto b = gunshotVariant(9, 0.62f, 0.8f);
    const auto lag = static_cast<std::size_t>(0.006f * kRate);
    for (std::size_t i = lag; i < a.size() && i - lag < b.size(); ++i)
        a[i] += 0.8f * b[i - lag];
    normalize(a, 0.95f);
    return a;
}

// The bullet glances off: a short knock, then a whistle that falls away.
std::vector<float> ricochet(Noise& n) {
    std::vector<float> s(static_cast<std::size_t>(0.45f * kRate));
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 900.0f + 2600.0f * std::exp(-t / 0.12f);
        phase += kTau * hz / kRate;
        const float knock = n.next() * std::exp(-t / 0.008f);
        const float whistle =
            0.5f * std::sin(phase) * std::min(1.0f, t / 0.01f) * std::exp(-t / 0.15f);
        s[i] = knock + whistle;
    }
    normalize(s, 0.7f);
    return s;
}

// Air cut by a blade: noise that swells and fades, brightening as it goes.
std::vector<float> swish(Noise& n) {
    std::vector<float> s(static_cast<std::size_t>(0.3f * kRate));
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float a = 1.0f - std::exp(-kTau * (600.0f + 5000.0f * t) / kRate);
        low += a * (n.next() - low);
        s[i] = low * std::sin(3.14159265f * t / 0.3f);
    }
    normalize(s, 0.6f);
    return s;
}

// A foot on a hard floor: a low knock in a puff of filtered noise.
void step(Track& tr, Noise& n, double at, float level) {
    tr.add(at, 0.12, [&](float t) {
        return level *
               (0.5f * n.next() * decay(t, 0.02f) + std::sin(kTau * 85.0f * t) * decay(t, 0.035f));
    });
}

// Two steps `interval` seconds apart; the loop repeats them.
std::vector<float> steps(Noise& n, double interval, float level) {
    Track tr(2.0 * interval);
    step(tr, n, 0.0, level);
    step(tr, n, interval, level * 0.9f);
    lowPass(tr.s, 1800.0f);
    normalize(tr.s, level);
    return tr.s;
}

// Hands and feet on metal rungs.
std::vector<float> climbRungs(Noise& n) {
    Track tr(0.8);
    for (double at : {0.0, 0.4}) {
        tr.add(at, 0.2, [&](float t) {
            return (std::sin(kTau * 1250.0f * t) + 0.6f * std::sin(kTau * 1870.0f * t)) *
                       decay(t, 0.04f) +
                   0.3f * n.next() * decay(t, 0.01f);
        });
    }
    normalize(tr.s, 0.4f);
    return tr.s;
}

// The push off the floor: a short rustle.
std::vector<float> jumpOff(Noise& n) {
    Track tr(0.25);
    tr.add(0.0, 0.25, [&](float t) { return n.next() * std::sin(3.14159265f * t / 0.25f); });
    lowPass(tr.s, 900.0f);
    step(tr, n, 0.0, 0.6f);
    normalize(tr.s, 0.5f);
    return tr.s;
}

// Both feet coming down hard.
std::vector<float> landing(Noise& n) {
    Track tr(0.4);
    tr.add(0.0, 0.4, [&](float t) {
        return 0.6f * n.next() * decay(t, 0.04f) + std::sin(kTau * 60.0f * t) * decay(t, 0.08f);
    });
    lowPass(tr.s, 1200.0f);
    normalize(tr.s, 0.8f);
    return tr.s;
}

// A grunt of pain: a voiced tone that falls in pitch, breathy at its start.
std::vector<float> hurt(Noise& n, float hz, float seconds) {
    Track tr(seconds);
    float phase = 0.0f;
    tr.add(0.0, seconds, [&](float t) {
        phase += kTau * hz * (1.0f - 0.35f * t / seconds) / kRate;
        const float tone =
            std::sin(phase) + 0.5f * std::sin(2.0f * phase) + 0.25f * std::sin(3.0f * phase);
        return envelope(t, seconds, seconds * 0.4f) * (tone + 0.4f * n.next() * decay(t, 0.05f));
    });
    lowPass(tr.s, 1600.0f);
    normalize(tr.s, 0.7f);
    return tr.s;
}

constexpr std::array<std::string_view, static_cast<std::size_t>(SynthSound::Count)> kNames{
    "gunshot",
    "empty_click",
    "reload",
    "ready",
    "glass_break",
    "button_click",
    "typewriter_tick",
    "menu_music",
    "game_music",
    "level_complete",
    "level_fail",
    "explosion",
    "gunshot_pistol",
    "gunshot_revolver",
    "gunshot_smg",
    "gunshot_shotgun",
    "gunshot_rifle",
    "explosion_far",
    "miss",
    "knife_swish",
    "steps_walk",
    "steps_run",
    "steps_crouch",
    "climb",
    "jump",
    "land",
    "hurt1",
    "hurt2",
    "hurt3"};

}  // namespace

std::string_view synthSoundName(SynthSound sound) {
    return kNames[static_cast<std::size_t>(sound)];
}

std::shared_ptr<AudioClip> synthesizeClip(SynthSound sound, std::uint32_t seed) {
    Noise n(seed);
    std::vector<float> s;
    switch (sound) {
        case SynthSound::Gunshot:
            s = gunshot(n);
            break;
        case SynthSound::EmptyClick:
            s = emptyClick(n);
            break;
        case SynthSound::Reload:
            s = mechanism(n, true);
            break;
        case SynthSound::Ready:
            s = mechanism(n, false);
            break;
        case SynthSound::GlassBreak:
            s = glassBreak(n);
            break;
        case SynthSound::ButtonClick:
            s = buttonClick();
            break;
        case SynthSound::TypewriterTick:
            s = typewriterTick(n);
            break;
        case SynthSound::MenuMusic:
            s = menuMusic();
            break;
        case SynthSound::GameMusic:
            s = gameMusic();
            break;
        case SynthSound::LevelComplete:
            s = levelComplete();
            break;
        case SynthSound::LevelFail:
            s = levelFail();
            break;
        case SynthSound::Explosion:
            s = explosion(n);
            break;
        case SynthSound::GunshotPistol:
            s = gunshotVariant(2, 1.2f, 0.45f);
            break;
        case SynthSound::GunshotRevolver:
            s = gunshotVariant(3, 0.85f, 0.7f);
            break;
        case SynthSound::GunshotSmg:
            s = gunshotVariant(4, 1.4f, 0.3f);
            break;
        case SynthSound::GunshotShotgun:
            s = shotgun();
            break;
        case SynthSound::GunshotRifle:
            s = gunshotVariant(6, 0.75f, 0.8f);
            break;
        case SynthSound::ExplosionFar: {
            Noise far(seed + 1);
            s = resample(explosion(far), 0.85f);
            normalize(s, 0.9f);
            break;
        }
        case SynthSound::Miss:
            s = ricochet(n);
            break;
        case SynthSound::KnifeSwish:
            s = swish(n);
            break;
        case SynthSound::StepsWalk:
            s = steps(n, 0.5, 0.5f);
            break;
        case SynthSound::StepsRun:
            s = steps(n, 0.3, 0.65f);
            break;
        case SynthSound::StepsCrouch:
            s = steps(n, 0.8, 0.3f);
            break;
        case SynthSound::Climb:
            s = climbRungs(n);
            break;
        case SynthSound::Jump:
            s = jumpOff(n);
            break;
        case SynthSound::Land:
            s = landing(n);
            break;
        case SynthSound::Hurt1:
            s = hurt(n, 180.0f, 0.35f);
            break;
        case SynthSound::Hurt2:
            s = hurt(n, 150.0f, 0.45f);
            break;
        case SynthSound::Hurt3:
            s = hurt(n, 210.0f, 0.3f);
            break;
        case SynthSound::Count:
            break;
    }
    return AudioClip::fromFloat(std::string(synthSoundName(sound)), kRate, 1, s);
}

bool writeSynthSounds(const std::string& folder, std::string& error) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const auto sound = static_cast<SynthSound>(i);
        const auto clip = synthesizeClip(sound);
        if (!clip->saveWav(folder + "/" + std::string(kNames[i]) + ".wav", error)) return false;
    }
    return true;
}

}  // namespace sounds
