#pragma once
// A small synthesiser for the game's sound effects: oscillators, noise,
// envelopes, pitch glides, filters, echo and a little reverb, all in floating
// point on mono buffers, and a writer of 16-bit PCM wave files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

// A mono sound at its own sample rate, samples nominally within -1 to 1.
struct TSound {
    int Rate = 22050;
    std::vector<float> S;
    TSound() = default;
    TSound(int rate, double seconds);
    size_t Frames() const { return S.size(); }
    double Seconds() const { return double(S.size()) / Rate; }
    double Time(size_t i) const { return double(i) / Rate; }
};

// The one noise source: a fixed seed per recipe makes every build the same.
class TRng {
public:
    explicit TRng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next();
    float Uniform() { return float(Next() >> 40) / float(1 << 24); } // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }              // [-1, 1)

private:
    uint64_t state_;
};

// Phase-accumulating oscillator; the frequency may change every sample.
// Saw and square are band-limited at their edges so high sweeps do not fizz.
class TOsc {
public:
    explicit TOsc(double phase = 0) : phase_(phase) {}
    float Sine(double freq, int rate);
    float Triangle(double freq, int rate);
    float Saw(double freq, int rate);
    float Square(double freq, int rate, double duty = 0.5);

private:
    double Advance(double freq, int rate);
    double phase_ = 0, step_ = 0;
};

// State-variable filter (trapezoidal form): stable under fast cutoff sweeps.
class TFilter {
public:
    struct Out {
        float Low, Band, High;
    };
    Out Run(float x, double cutoff, double resonance, int rate);
    float Low(float x, double cutoff, double resonance, int rate) {
        return Run(x, cutoff, resonance, rate).Low;
    }
    float Band(float x, double cutoff, double resonance, int rate) {
        return Run(x, cutoff, resonance, rate).Band;
    }
    float High(float x, double cutoff, double resonance, int rate) {
        return Run(x, cutoff, resonance, rate).High;
    }

private:
    double ic1_ = 0, ic2_ = 0;
};

// Envelopes and glides over time t in seconds.
float Decay(double t, double tau);                      // exp(-t / tau)
float AttackDecay(double t, double attack, double tau); // linear rise, then exponential fall
float Adsr(double t, double attack, double decay, double sustain, double release, double length);
double Glide(double t, double from, double to, double time); // exponential pitch glide, then holds
double Lerp(double a, double b, double t);
double NoteFrequency(int midiNote);

// Whole-buffer effects.
void Echo(TSound& s, double delay, double feedback, double mix);
void Reverb(TSound& s, double room, double damping, double mix);
void Saturate(TSound& s, double drive);
void RemoveDc(TSound& s);
void FadeIn(TSound& s, double seconds);
void FadeOut(TSound& s, double seconds);
void Normalise(TSound& s, double peak);
// Adds src into dst from the given time on, growing dst when src runs past its end.
void MixInto(TSound& dst, const TSound& src, double at, double gain);

double Peak(const TSound& s);
double Rms(const TSound& s);

// RIFF WAVE, PCM, 16-bit signed, mono: the fmt chunk, then the data chunk right after it.
bool WriteWav16(const std::string& path, const TSound& s);

} // namespace sfx
