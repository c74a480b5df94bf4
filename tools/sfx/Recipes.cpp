#include "sfx/Recipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {

namespace {

constexpr int Fx = 22050;  // effects: plays exactly at every mix rate the game offers
constexpr int Amb = 11025; // the soft, dark ambient layers need no more

constexpr double Pi = std::numbers::pi;

// Every sound ends on silence and peaks where its loudness belongs: the mixer
// adds up to eight voices and divides by three.
TSound Finish(TSound s, double peak, double fade = 0.01) {
    RemoveDc(s);
    FadeOut(s, fade);
    Normalise(s, peak);
    return s;
}

// A falling-pitch laser: the pitch glides down while a filter closes.
TSound Zap(uint64_t seed, double length, double from, double to, double detune, double bright) {
    TSound s(Fx, length);
    TRng rng(seed);
    TOsc a, b(0.3), sub;
    TFilter f;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double fr = Glide(t, from, to, length * 0.8);
        float x = 0.55f * a.Square(fr, Fx, 0.3 + 0.2 * t / length) + 0.35f * b.Saw(fr * detune, Fx) +
                  0.3f * sub.Sine(fr * 0.5, Fx);
        x += 0.25f * rng.Bipolar() * Decay(t, 0.008);
        x = f.Low(x, Glide(t, bright, 600, length), 0.35, Fx);
        s.S[i] = x * AttackDecay(t, 0.003, length * 0.35);
    }
    FadeOut(s, 0.02); // parts are layered, so each must end on silence itself
    return s;
}

// Filtered-noise explosion with a low thump: cutoff and level fall together.
TSound Boom(uint64_t seed, double length, double cutFrom, double cutTo, double tau, double thumpFrom,
            double thumpTo, double crackle) {
    TSound s(Fx, length);
    TRng rng(seed);
    TFilter f1, f2, f3;
    TOsc thump;
    double brown = 0;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float white = rng.Bipolar();
        brown = std::clamp(brown * 0.985 + white * 0.12, -1.0, 1.0);
        double cut = Glide(t, cutFrom, cutTo, length * 0.7);
        float n = f2.Low(f1.Low(float(0.6 * white + 0.9 * brown), cut, 0.1, Fx), cut * 1.3, 0.1, Fx);
        // Sparse clicks make it crunch rather than hiss; they darken with the blast.
        float click = rng.Uniform() < crackle * Decay(t, tau * 0.6) ? rng.Bipolar() * 3.0f : 0.0f;
        n += f3.Low(click, std::min(9000.0, cut * 2.5), 0.1, Fx);
        float body = n * AttackDecay(t, 0.004, tau);
        float th = thump.Sine(Glide(t, thumpFrom, thumpTo, 0.35), Fx) * AttackDecay(t, 0.002, 0.16);
        s.S[i] = body * 1.4f + th * 0.9f;
    }
    FadeOut(s, 0.05);
    return s;
}

TSound SingleLaser() {
    return Finish(Zap(11, 0.16, 1900, 320, 1.0, 7000), 0.80);
}

TSound DualLaser() {
    TSound a = Zap(12, 0.19, 1500, 240, 1.012, 6000);
    TSound b = Zap(13, 0.19, 1180, 190, 0.994, 5000);
    MixInto(a, b, 0.012, 0.8);
    return Finish(a, 0.82);
}

TSound Spread() {
    // Three bolts a little apart in pitch and time, with an electric crackle.
    TSound s(Fx, 0.28);
    TSound parts[3] = {Zap(14, 0.22, 2400, 500, 1.0, 8000), Zap(15, 0.22, 1800, 380, 1.01, 7000),
                       Zap(16, 0.22, 1300, 260, 0.99, 6000)};
    for (int i = 0; i < 3; ++i) MixInto(s, parts[i], 0.02 * i, 0.6);
    TRng rng(17);
    TFilter f;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float crack = f.Band(rng.Bipolar(), Glide(t, 5000, 1200, 0.25), 0.6, Fx);
        s.S[i] += crack * 0.5f * Decay(t, 0.07);
    }
    return Finish(s, 0.80);
}

TSound MegaLaser() {
    // The boss's sweeping beams: a charge-up whine, then a thick buzzing beam.
    TSound s(Fx, 2.7);
    TRng rng(21);
    TOsc whine, b1, b2(0.25), b3(0.5), lfo;
    TFilter f, nf;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float charge = whine.Sine(Glide(t, 300, 2400, 0.35), Fx) * Adsr(t, 0.05, 0.1, 0.6, 0.15, 0.4);
        double wob = 1 + 0.03 * lfo.Sine(7.5, Fx);
        float beam = 0.5f * b1.Saw(110 * wob, Fx) + 0.4f * b2.Saw(166 * wob, Fx) + 0.3f * b3.Square(221, Fx);
        beam = f.Low(beam, 900 + 700 * std::sin(2 * Pi * 1.7 * t), 0.55, Fx);
        float hiss = nf.Band(rng.Bipolar(), 3000, 0.6, Fx) * 0.15f;
        float env = Adsr(t - 0.25, 0.06, 0.2, 0.75, 0.6, 2.45);
        s.S[i] = charge * 0.45f + (beam + hiss) * env;
    }
    Saturate(s, 1.3);
    return Finish(s, 0.85, 0.05);
}

TSound WeaponHitSound() {
    // A shot taken on the shields: a metallic smack over a dull thud.
    TSound s(Fx, 0.32);
    TRng rng(31);
    TFilter f;
    TOsc thud, ring1, ring2;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float n = f.Band(rng.Bipolar(), Glide(t, 2600, 900, 0.2), 0.5, Fx) * Decay(t, 0.045);
        float th = thud.Sine(Glide(t, 190, 55, 0.15), Fx) * AttackDecay(t, 0.002, 0.07);
        float ring = (ring1.Sine(1230, Fx) + 0.6f * ring2.Sine(1887, Fx)) * Decay(t, 0.05) * 0.3f;
        s.S[i] = n * 1.2f + th + ring;
    }
    return Finish(s, 0.78);
}

TSound BossHitSound() {
    // A clang off heavy armour: inharmonic partials ringing down.
    TSound s(Fx, 0.45);
    TRng rng(41);
    static const double partials[5] = {287, 641, 1013, 1517, 2203};
    static const double taus[5] = {0.16, 0.11, 0.08, 0.05, 0.03};
    TOsc osc[5];
    TFilter f;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float x = 0;
        for (int k = 0; k < 5; ++k)
            x += osc[k].Sine(partials[k] * (1 - 0.02 * t), Fx) * Decay(t, taus[k]) / (1 + k * 0.4f);
        x += f.High(rng.Bipolar(), 3000, 0.2, Fx) * Decay(t, 0.01) * 0.8f;
        s.S[i] = x;
    }
    Saturate(s, 1.3);
    return Finish(s, 0.80);
}

TSound Crunch() {
    // The player's ship breaking up: a long crunching blast with a second burst.
    TSound s = Boom(51, 1.9, 5000, 160, 0.45, 110, 32, 0.02);
    TSound second = Boom(52, 1.2, 3000, 140, 0.3, 80, 30, 0.03);
    MixInto(s, second, 0.18, 0.7);
    Saturate(s, 2.2);
    Echo(s, 0.11, 0.3, 0.25);
    return Finish(s, 0.90, 0.2);
}

TSound Crunch2() {
    // An alien destroyed: short, crunchy, bright at first.
    TSound s = Boom(61, 0.75, 4200, 260, 0.15, 140, 45, 0.05);
    Saturate(s, 2.0);
    return Finish(s, 0.85, 0.1);
}

TSound Pop() {
    // The small fly bursting: a wet pop.
    TSound s(Fx, 0.22);
    TRng rng(71);
    TOsc o;
    TFilter f;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float body = o.Sine(Glide(t, 900, 140, 0.08), Fx) * AttackDecay(t, 0.001, 0.04);
        float n = f.Low(rng.Bipolar(), Glide(t, 6000, 800, 0.1), 0.2, Fx) * Decay(t, 0.025);
        s.S[i] = body + n * 0.6f;
    }
    return Finish(s, 0.80);
}

TSound MediumBoomSound() {
    TSound s = Boom(81, 1.7, 2600, 110, 0.38, 75, 30, 0.015);
    Saturate(s, 1.6);
    Reverb(s, 0.5, 0.4, 0.3);
    return Finish(s, 0.90, 0.3);
}

TSound NukeBoomSound() {
    // Played four times a tenth of a second apart, so it stays a shade quieter:
    // a sharp crack, then a deep rumble that rolls on for seconds.
    TSound s(Fx, 3.6);
    TRng rng(91);
    TFilter f1, f2, crackF;
    TOsc sub, roll;
    double brown = 0;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float white = rng.Bipolar();
        brown = std::clamp(brown * 0.995 + white * 0.08, -1.0, 1.0);
        double cut = Glide(t, 1400, 70, 2.2);
        float rumble = f2.Low(f1.Low(float(brown * 1.5 + white * 0.2), cut, 0.2, Fx), cut, 0.2, Fx);
        float rollAm = float(0.75 + 0.25 * roll.Sine(3.1 + 1.5 * t, Fx));
        float crack = crackF.High(white, 1200, 0.1, Fx) * Decay(t, 0.03);
        float s1 = sub.Sine(Glide(t, 55, 24, 1.5), Fx) * AttackDecay(t, 0.01, 0.9);
        s.S[i] = crack * 0.8f + rumble * 2.2f * rollAm * AttackDecay(t, 0.02, 1.1) + s1 * 0.8f;
    }
    Saturate(s, 1.8);
    Reverb(s, 0.8, 0.5, 0.35);
    return Finish(s, 0.70, 0.6);
}

TSound MissileSound() {
    // Launch: an ignition thump and a rising, then fading, rocket hiss.
    TSound s(Fx, 0.9);
    TRng rng(101);
    TFilter f, g;
    TOsc thump;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double centre = t < 0.25 ? Glide(t, 500, 3200, 0.25) : Glide(t - 0.25, 3200, 1400, 0.65);
        float hiss = f.Band(rng.Bipolar(), centre, 0.45, Fx) * AttackDecay(t, 0.04, 0.3);
        float roar = g.Low(rng.Bipolar(), 400, 0.2, Fx) * AttackDecay(t, 0.01, 0.2);
        float th = thump.Sine(Glide(t, 120, 50, 0.1), Fx) * AttackDecay(t, 0.002, 0.05);
        s.S[i] = hiss * 1.6f + roar * 1.2f + th * 0.7f;
    }
    return Finish(s, 0.78, 0.1);
}

TSound MineSound() {
    // An area mine let go: a thunk and two arming blips.
    TSound s(Fx, 0.4);
    TOsc thunk, blip;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float th = thunk.Sine(Glide(t, 220, 60, 0.08), Fx) * AttackDecay(t, 0.002, 0.05);
        float b = 0;
        if (t > 0.12 && t < 0.2) b = blip.Square(660, Fx, 0.4) * Adsr(t - 0.12, 0.003, 0.02, 0.6, 0.02, 0.08);
        if (t > 0.26 && t < 0.36) b = blip.Square(990, Fx, 0.4) * Adsr(t - 0.26, 0.003, 0.02, 0.6, 0.04, 0.1);
        s.S[i] = th + b * 0.35f;
    }
    return Finish(s, 0.75);
}

// A plucked, brassy synth note for the musical stings.
TSound SynthNote(double freq, double length, double attack, double brightness) {
    TSound s(Fx, length);
    TOsc a, b(0.33), c(0.66);
    TFilter f;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double vib = 1 + 0.004 * std::sin(2 * Pi * 5.5 * t) * std::min(1.0, t / 0.3);
        float x = 0.5f * a.Saw(freq * vib, Fx) + 0.4f * b.Saw(freq * 1.005 * vib, Fx) +
                  0.3f * c.Square(freq * 0.5, Fx, 0.5);
        double cut = freq * (1.5 + brightness * Adsr(t, attack, 0.3, 0.5, 0.2, length));
        x = f.Low(x, cut, 0.3, Fx);
        s.S[i] = x * Adsr(t, attack, 0.25, 0.7, std::min(0.4, length * 0.5), length);
    }
    return s;
}

TSound Bell(double freq, double length) {
    TSound s(Fx, length);
    TOsc a, b, c;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float x = a.Sine(freq, Fx) * Decay(t, 0.25) + 0.5f * b.Sine(freq * 2.76, Fx) * Decay(t, 0.09) +
                  0.3f * c.Triangle(freq * 2, Fx) * Decay(t, 0.15);
        s.S[i] = x * AttackDecay(t, 0.002, 10);
    }
    FadeOut(s, 0.05);
    return s;
}

TSound IntroSting() {
    // A rising arpeggio that lands on a wide minor chord, over a low boom.
    TSound s(Fx, 3.2);
    const int arp[5] = {50, 57, 62, 65, 69}; // D3 A3 D4 F4 A4
    for (int k = 0; k < 5; ++k) MixInto(s, SynthNote(NoteFrequency(arp[k]), 0.3, 0.005, 5), 0.09 * k, 0.5);
    const int chord[5] = {38, 50, 57, 62, 64}; // D2 D3 A3 D4 E4
    for (int k = 0; k < 5; ++k) MixInto(s, SynthNote(NoteFrequency(chord[k]), 2.1, 0.06, 3.5), 0.5, 0.35);
    MixInto(s, Boom(111, 1.5, 500, 60, 0.3, 70, 35, 0.0), 0.5, 0.25); // a soft timpani under the chord
    Reverb(s, 0.85, 0.35, 0.45);
    return Finish(s, 0.85, 0.5);
}

TSound NewGame() {
    // Go: a filter sweep rushing upward, ending on a bright fifth.
    TSound s(Fx, 1.5);
    TOsc a, b, c;
    TFilter f;
    TRng rng(121);
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double fr = Glide(t, 110, 440, 0.7);
        float x = 0.5f * a.Saw(fr, Fx) + 0.4f * b.Saw(fr * 1.5, Fx) + 0.3f * c.Square(fr * 2.003, Fx);
        x += 0.08f * rng.Bipolar();
        x = f.Low(x, Glide(t, 300, 7000, 0.75), 0.7, Fx);
        s.S[i] = x * Adsr(t, 0.05, 0.3, 0.8, 0.5, 1.5);
    }
    const int hit[3] = {69, 76, 81}; // A4 E5 A5
    for (int k = 0; k < 3; ++k) MixInto(s, Bell(NoteFrequency(hit[k]), 0.8), 0.68, 0.35);
    Echo(s, 0.14, 0.35, 0.3);
    return Finish(s, 0.85, 0.2);
}

TSound Keypress() {
    TSound s(Fx, 0.04);
    TOsc o;
    TRng rng(131);
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        s.S[i] = o.Square(Glide(t, 2200, 1400, 0.03), Fx, 0.5) * Decay(t, 0.008) * 0.7f +
                 rng.Bipolar() * Decay(t, 0.002) * 0.4f;
    }
    return Finish(s, 0.55, 0.005);
}

TSound PowerupChime() {
    // Collected: a quick upward chime with a short echo.
    TSound s(Fx, 0.7);
    const int notes[4] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k) MixInto(s, Bell(NoteFrequency(notes[k]), 0.45), 0.06 * k, 0.5);
    TOsc sweep;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        s.S[i] += sweep.Triangle(Glide(t, 600, 2400, 0.25), Fx) * Adsr(t, 0.01, 0.1, 0.5, 0.1, 0.3) * 0.2f;
    }
    Echo(s, 0.09, 0.3, 0.3);
    return Finish(s, 0.80, 0.1);
}

// Ambient layers: slow, quiet and never abrupt; they come and go under the play.
TSound AmbientLow() {
    TSound s(Amb, 6.0);
    TOsc o[4] = {TOsc(0), TOsc(0.2), TOsc(0.5), TOsc(0.7)};
    const double freqs[4] = {55.0, 55.4, 82.4, 110.3};
    TFilter f;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float x = 0;
        for (int k = 0; k < 4; ++k) x += o[k].Saw(freqs[k], Amb) * (k == 3 ? 0.4f : 0.6f);
        x = f.Low(x, 260 + 180 * std::sin(2 * Pi * t / 6.0 - Pi / 2), 0.4, Amb);
        s.S[i] = x;
    }
    FadeIn(s, 1.8);
    return Finish(s, 0.32, 2.2);
}

TSound AmbientChord() {
    TSound s(Amb, 6.0);
    TRng rng(141);
    const int notes[4] = {45, 52, 57, 60}; // A2 E3 A3 C4
    TOsc o[8];
    TFilter wind;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float x = 0;
        for (int k = 0; k < 4; ++k) {
            double f = NoteFrequency(notes[k]);
            float swell = float(0.6 + 0.4 * std::sin(2 * Pi * (t / 5.0 + k * 0.25)));
            x += (o[2 * k].Sine(f, Amb) + 0.7f * o[2 * k + 1].Triangle(f * 1.003, Amb)) * swell * 0.3f;
        }
        x += wind.Band(rng.Bipolar(), 500 + 300 * std::sin(2 * Pi * t / 3.0), 0.9, Amb) * 0.12f;
        s.S[i] = x;
    }
    FadeIn(s, 2.0);
    Reverb(s, 0.7, 0.5, 0.3);
    return Finish(s, 0.30, 2.0);
}

TSound AmbientHigh() {
    // An eerie high pad with a slow vibrato and a breath of noise.
    TSound s(Amb, 5.0);
    TRng rng(151);
    TOsc a, b, c;
    TFilter nf;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double vib = 1 + 0.006 * std::sin(2 * Pi * 4.2 * t);
        float x = 0.5f * a.Triangle(660 * vib, Amb) + 0.35f * b.Triangle(990 * vib * 1.002, Amb) +
                  0.3f * c.Sine(440 * (2 - vib), Amb);
        x *= float(0.7 + 0.3 * std::sin(2 * Pi * 0.5 * t));
        x += nf.Band(rng.Bipolar(), Glide(t, 800, 2400, 5.0), 0.7, Amb) * 0.25f;
        s.S[i] = x;
    }
    FadeIn(s, 1.5);
    Echo(s, 0.37, 0.4, 0.4);
    return Finish(s, 0.24, 1.8);
}

TSound AmbientThrob() {
    // A pulsing deep throb with a metallic shimmer above it.
    TSound s(Amb, 5.0);
    TOsc sub, pulse, sh1, sh2;
    TFilter f;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float beat = float(std::pow(0.5 + 0.5 * std::sin(2 * Pi * 1.6 * t), 3.0));
        float x =
            (sub.Sine(49, Amb) + 0.5f * f.Low(pulse.Saw(98, Amb), 300, 0.5, Amb)) * (0.3f + 0.7f * beat);
        x += (sh1.Sine(1571, Amb) + sh2.Sine(1789, Amb)) * 0.06f *
             float(0.5 + 0.5 * std::sin(2 * Pi * 0.3 * t));
        s.S[i] = x;
    }
    FadeIn(s, 1.2);
    return Finish(s, 0.32, 1.8);
}

TSound AmbientCall() {
    // A distant alien call: a slow falling glide through a vowel-like filter.
    TSound s(Amb, 5.0);
    TOsc o, o2;
    TFilter f1, f2;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double fr = t < 2.5 ? Glide(t, 330, 190, 2.5) : Glide(t - 2.5, 220, 150, 2.5);
        double vib = 1 + 0.01 * std::sin(2 * Pi * 5 * t);
        float x = o.Saw(fr * vib, Amb) * 0.6f + o2.Saw(fr * 1.5 * vib, Amb) * 0.3f;
        float vowel =
            f1.Band(x, 700 + 300 * std::sin(2 * Pi * t / 2.5), 0.8, Amb) + 0.6f * f2.Band(x, 1300, 0.8, Amb);
        float phrase = float(std::pow(std::sin(Pi * std::fmod(t, 2.5) / 2.5), 1.5));
        s.S[i] = vowel * phrase;
    }
    Reverb(s, 0.9, 0.45, 0.5);
    FadeIn(s, 0.3);
    return Finish(s, 0.26, 1.0);
}

// Alien weapons, named by the sprite file's sound lines.
TSound AlienShot1() {
    TSound s(Fx, 0.18);
    TOsc o, lfo;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double fr = Glide(t, 1300, 450, 0.16) * (1 + 0.06 * lfo.Sine(45, Fx));
        s.S[i] = o.Triangle(fr, Fx) * AttackDecay(t, 0.004, 0.06);
    }
    return Finish(s, 0.70);
}

TSound AlienShot2() {
    TSound s(Fx, 0.22);
    TOsc o, ring;
    TFilter f;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double fr = Glide(t, 750, 140, 0.2);
        float x = o.Square(fr, Fx, 0.25) * ring.Sine(fr * 1.41, Fx);
        s.S[i] = f.Low(x, 3500, 0.3, Fx) * AttackDecay(t, 0.003, 0.07);
    }
    return Finish(s, 0.70);
}

TSound AlienBomb() {
    // A bomb let go: a wobbling bloop falling away.
    TSound s(Fx, 0.32);
    TOsc o;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double fr = Glide(t, 420, 95, 0.3) * (1 + 0.08 * std::sin(2 * Pi * 18 * t));
        s.S[i] = (o.Sine(fr, Fx) + 0.25f * std::sin(float(4 * Pi * fr * t))) * AttackDecay(t, 0.005, 0.11);
    }
    return Finish(s, 0.72);
}

TSound AlienMissile() {
    TSound s(Fx, 0.5);
    TRng rng(161);
    TFilter f;
    TOsc o;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        float hiss = f.Band(rng.Bipolar(), Glide(t, 2500, 900, 0.45), 0.5, Fx) * AttackDecay(t, 0.02, 0.15);
        float tone = o.Saw(Glide(t, 900, 300, 0.4), Fx) * AttackDecay(t, 0.005, 0.08) * 0.4f;
        s.S[i] = hiss * 1.4f + tone;
    }
    return Finish(s, 0.72, 0.05);
}

TSound BossShot() {
    // A heavy plasma bolt: low, thick and a little distorted.
    TSound s(Fx, 0.38);
    TRng rng(171);
    TOsc a, b;
    TFilter f;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double fr = Glide(t, 520, 70, 0.3);
        float x =
            0.6f * a.Saw(fr, Fx) + 0.5f * b.Square(fr * 0.5, Fx, 0.4) + 0.3f * rng.Bipolar() * Decay(t, 0.05);
        x = f.Low(x, Glide(t, 5000, 400, 0.3), 0.4, Fx);
        s.S[i] = x * AttackDecay(t, 0.003, 0.12);
    }
    Saturate(s, 2.5);
    return Finish(s, 0.80);
}

TSound HomerTaunt1() {
    // The spinning homer's taunt: three warbling chirps.
    TSound s(Fx, 1.0);
    TOsc car, mod;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        double local = std::fmod(t, 0.3);
        double fr = Glide(local, 600, 1400, 0.2);
        // Frequency modulation at half the pitch gives the chirp its hollow buzz.
        float m = mod.Sine(fr * 0.5, Fx);
        float x = car.Sine(fr * (1 + 0.25 * m), Fx);
        s.S[i] = t < 0.9 ? x * Adsr(local, 0.01, 0.05, 0.6, 0.08, 0.25) : 0.0f;
    }
    Echo(s, 0.12, 0.3, 0.3);
    return Finish(s, 0.60, 0.05);
}

TSound HomerTaunt2() {
    // A falling, vowel-like laugh of four blips.
    TSound s(Fx, 1.2);
    TOsc o;
    TFilter f1, f2;
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = s.Time(i);
        int k = int(t / 0.22);
        double local = t - k * 0.22;
        double fr = 420 * std::pow(0.85, k) * (1 - 0.15 * local / 0.22);
        float x = o.Saw(fr, Fx);
        float v = f1.Band(x, 800, 0.85, Fx) + 0.7f * f2.Band(x, 1150, 0.85, Fx);
        s.S[i] = k < 4 ? v * Adsr(local, 0.01, 0.05, 0.7, 0.06, 0.18) : 0.0f;
    }
    Reverb(s, 0.5, 0.4, 0.25);
    return Finish(s, 0.60, 0.1);
}

} // namespace

const std::vector<TRecipe>& Recipes() {
    static const std::vector<TRecipe> recipes = {
        {"crunch", Crunch},
        {"crunch2", Crunch2},
        {"pop", Pop},
        {"BossHit", BossHitSound},
        {"MediumBoom", MediumBoomSound},
        {"NukeBoom", NukeBoomSound},
        {"megalaser", MegaLaser},
        {"missile", MissileSound},
        {"mine", MineSound},
        {"L1_SingleLaser", SingleLaser},
        {"L1_DualLaser", DualLaser},
        {"L1_Spread", Spread},
        {"WeaponHit", WeaponHitSound},
        {"newgame", NewGame},
        {"Keypress", Keypress},
        {"Intro1", IntroSting},
        {"Powerup", PowerupChime},
        {"BackgroundFirstLayer1", AmbientLow},
        {"BackgroundFirstLayer2", AmbientChord},
        {"BackgroundSecondLayer1", AmbientHigh},
        {"BackgroundSecondLayer2", AmbientThrob},
        {"BackgroundSecondLayer3", AmbientCall},
        {"AlienShot1", AlienShot1},
        {"AlienShot2", AlienShot2},
        {"AlienBomb", AlienBomb},
        {"AlienMissile", AlienMissile},
        {"BossShot", BossShot},
        {"HomerTaunt1", HomerTaunt1},
        {"HomerTaunt2", HomerTaunt2},
    };
    return recipes;
}

} // namespace sfx
