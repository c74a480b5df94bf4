/*
 * Generates and shapes mono float buffers, then stores them as 16-bit wave files. Oscillators,
 * noise and filters yield one sample per call and carry their state to the next, so each voice
 * needs its own object and calls in time order. Envelopes and glides depend only on the time
 * passed in. The effects rewrite a whole buffer in place, so their order matters: a gain change
 * after Normalise moves the peak again. Samples may exceed 1 in between, as only the writer clamps
 * them.
 */
#include "sfx/Synth.h"

#include "common/Bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <system_error>

namespace sfx {

namespace {

constexpr double Pi = std::numbers::pi;

// Correction of a saw or square edge spread over one sample on each side.
double PolyBlep(double t, double dt) {
    // A stopped oscillator has no edge to smooth, and dt is a divisor below.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        // Runs from -1 at the edge to 0 one step later; the branch below climbs from 0 to 1 just
        // before it. Subtracted from a saw, this puts the sample at phase 0 on 0, midway through
        // the jump.
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

using tools::Put16;
using tools::Put32;
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

} // namespace

TSound::TSound(int rate, double seconds)
    : Rate(rate), S(size_t(std::lround(std::max(0.0, seconds) * rate)), 0.0f) {}

// A zero state would stay zero for ever; the + 1 in the constructor keeps seed 0 clear of that.
uint64_t TRng::Next() {
    // xorshift64*: small, fast and the same on every machine.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

double TOsc::Advance(double freq, int rate) {
    // At most half a cycle per sample, the highest pitch the rate can carry. The step is kept
    // because Saw and Square use it as the width of their edge correction.
    step_ = std::clamp(freq / rate, 0.0, 0.5);
    double p = phase_;
    // The caller gets the phase from before the step, so the first sample sits on the starting
    // phase.
    phase_ += step_;
    phase_ -= std::floor(phase_);
    return p;
}

float TOsc::Sine(double freq, int rate) {
    return float(std::sin(2 * Pi * Advance(freq, rate)));
}

float TOsc::Triangle(double freq, int rate) {
    double p = Advance(freq, rate);
    return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

float TOsc::Saw(double freq, int rate) {
    double p = Advance(freq, rate);
    return float(2 * p - 1 - PolyBlep(p, step_));
}

float TOsc::Square(double freq, int rate, double duty) {
    double p = Advance(freq, rate);
    duty = std::clamp(duty, 0.05, 0.95);
    double v = p < duty ? 1.0 : -1.0;
    v += PolyBlep(p, step_);
    // Phase since the falling edge, wrapped to stay positive: with duty 0.25 and p 0.1 it is 0.85.
    // The rising edge at 0 adds its correction, this one subtracts it.
    double q = p - duty;
    if (q < 0) q += 1;
    v -= PolyBlep(q, step_);
    return float(v);
}

// Each call advances the two integrator states by one sample. Low, Band and High all come through
// here, so take several outputs of one sample from a single Run.
TFilter::Out TFilter::Run(float x, double cutoff, double resonance, int rate) {
    // The tangent below blows up at half the sample rate, so the cutoff stops short of it.
    cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
    const double g = std::tan(Pi * cutoff / rate);
    // Resonance 0 gives damping 2 and the cap of 0.98 gives 0.04, so some damping remains.
    const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98); // damping
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {float(v2), float(v1), float(x - k * v1 - v2)};
}

float Decay(double t, double tau) {
    return t < 0 ? 0.0f : float(std::exp(-t / tau));
}

float AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    // With a zero attack this branch is skipped, so nothing divides by zero.
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / tau));
}

float Adsr(double t, double attack, double decay, double sustain, double release, double length) {
    if (t < 0 || t >= length) return 0;
    double v;
    if (t < attack)
        v = t / attack;
    else if (t < attack + decay)
        v = 1 - (1 - sustain) * (t - attack) / decay;
    else
        v = sustain;
    // The release is the last part of length, not added after it, and scales whatever level the
    // earlier stages reached. With length 1, release 0.2 and sustain 0.6, t = 0.9 gives 0.3.
    const double releaseStart = length - release;
    if (t > releaseStart && release > 0) v *= std::max(0.0, (length - t) / release);
    return float(v);
}

double Glide(double t, double from, double to, double time) {
    if (t <= 0) return from;
    if (t >= time) return to;
    // Equal times give equal ratios: 400 to 100 is at 200 halfway. Both ends must be above zero.
    return from * std::pow(to / from, t / time);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

double NoteFrequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

void Echo(TSound& s, double delay, double feedback, double mix) {
    const size_t d = size_t(std::lround(delay * s.Rate));
    if (d == 0) return;
    std::vector<float> line(d, 0.0f);
    size_t pos = 0;
    for (float& x : s.S) {
        // Read before being overwritten, so this slot holds the signal from d samples ago. The
        // buffer is not lengthened, so echoes past its end are cut off; leave room for them.
        float delayed = line[pos];
        line[pos] = float(x + delayed * feedback);
        x = float(x + delayed * mix);
        pos = (pos + 1) % d;
    }
}

void Reverb(TSound& s, double room, double damping, double mix) {
    // Four damped combs in parallel, then two all-passes: a small plate.
    static const double combTimes[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    static const double allpassTimes[2] = {0.0050, 0.0017};
    struct Comb {
        std::vector<float> Line;
        size_t Pos = 0;
        float Store = 0;
    };
    Comb combs[4];
    for (int i = 0; i < 4; ++i) combs[i].Line.assign(size_t(combTimes[i] * s.Rate * (0.6 + room)), 0.0f);
    std::vector<float> ap[2];
    size_t apPos[2] = {0, 0};
    for (int i = 0; i < 2; ++i) ap[i].assign(std::max<size_t>(1, size_t(allpassTimes[i] * s.Rate)), 0.0f);
    // Stays between 0.70 and 0.98, below 1, so the tail dies away.
    const float feedback = float(0.70 + 0.28 * std::clamp(room, 0.0, 1.0));
    for (float& x : s.S) {
        float in = x * 0.25f, out = 0;
        for (Comb& c : combs) {
            float y = c.Line[c.Pos];
            // A low-pass inside the loop: more damping makes high frequencies fade faster on each
            // pass.
            c.Store = float(y * (1 - damping) + c.Store * damping);
            c.Line[c.Pos] = in + c.Store * feedback;
            c.Pos = (c.Pos + 1) % c.Line.size();
            out += y;
        }
        for (int i = 0; i < 2; ++i) {
            float b = ap[i][apPos[i]];
            ap[i][apPos[i]] = out + b * 0.5f;
            out = b - out * 0.5f;
            apPos[i] = (apPos[i] + 1) % ap[i].size();
        }
        // The dry sound drops only to half at mix 1.
        x = float(x * (1 - mix * 0.5) + out * mix);
    }
}

void Saturate(TSound& s, double drive) {
    // Dividing by this maps full scale to full scale whatever the drive, which must not be zero.
    const double norm = std::tanh(drive);
    for (float& x : s.S) x = float(std::tanh(x * drive) / norm);
}

void RemoveDc(TSound& s) {
    // A gentle high-pass at about 20 Hz.
    const double r = 1.0 - 2 * Pi * 20.0 / s.Rate;
    double prevIn = 0, prevOut = 0;
    for (float& x : s.S) {
        double y = x - prevIn + r * prevOut;
        prevIn = x;
        prevOut = y;
        x = float(y);
    }
}

void FadeIn(TSound& s, double seconds) {
    const size_t n = std::min(s.S.size(), size_t(seconds * s.Rate));
    for (size_t i = 0; i < n; ++i) s.S[i] *= float(double(i) / double(n));
}

void FadeOut(TSound& s, double seconds) {
    const size_t n = std::min(s.S.size(), size_t(seconds * s.Rate));
    const size_t start = s.S.size() - n;
    for (size_t i = 0; i < n; ++i) {
        // A raised-cosine tail ends exactly on silence.
        double t = double(i + 1) / double(n);
        s.S[start + i] *= float(0.5 + 0.5 * std::cos(Pi * t));
    }
}

void Normalise(TSound& s, double peak) {
    const double p = Peak(s);
    if (p <= 0) return;
    const float g = float(peak / p);
    for (float& x : s.S) x *= g;
}

void MixInto(TSound& dst, const TSound& src, double at, double gain) {
    // Positions use dst's rate and src is not resampled, so both should share one rate.
    const size_t start = size_t(std::max(0.0, at) * dst.Rate);
    if (dst.S.size() < start + src.S.size()) dst.S.resize(start + src.S.size(), 0.0f);
    for (size_t i = 0; i < src.S.size(); ++i) dst.S[start + i] += float(src.S[i] * gain);
}

double Peak(const TSound& s) {
    double p = 0;
    for (float x : s.S) p = std::max(p, double(std::fabs(x)));
    return p;
}

double Rms(const TSound& s) {
    if (s.S.empty()) return 0;
    double acc = 0;
    for (float x : s.S) acc += double(x) * x;
    return std::sqrt(acc / double(s.S.size()));
}

bool WriteWav16(const std::string& path, const TSound& s) {
    const uint32_t dataBytes = uint32_t(s.S.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, 1); // mono
    Put32(b, uint32_t(s.Rate));
    Put32(b, uint32_t(s.Rate) * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float x : s.S) {
        // Clamping first stops an overshoot from wrapping to the opposite sign in 16 bits.
        long v = std::lround(std::clamp(double(x), -1.0, 1.0) * 32767.0);
        Put16(b, uint16_t(int16_t(v)));
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // An error here is not checked; if the folder is missing, fopen fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose comes first so the file is closed even after a short write, and a failed final flush
    // counts too.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

} // namespace sfx
