#pragma once

#include <cstdint>
#include <random>
#include <vector>

// Small synthesis toolkit of the sound generator: mono float signals at one sample rate.
namespace Vesk::AudioGen
{

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Signal = std::vector<float>;

std::size_t Samples(double seconds);
Signal Silence(double seconds);

// A seeded source of randomness, so that every run of the generator makes the same sounds.
class Random
{
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); }
    float Noise() { return Uniform(-1.0f, 1.0f); }
    int Integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }

private:
    std::mt19937 engine_;
};

// Second-order filter (the usual cookbook forms); Set may be called per sample to sweep.
class Biquad
{
public:
    enum class Type
    {
        LowPass,
        HighPass,
        BandPass,
    };
    void Set(Type type, float frequency, float q);
    float Process(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole smoothing low-pass.
class OnePole
{
public:
    explicit OnePole(float frequency);
    float Process(float x);

private:
    float a_;
    float z_ = 0;
};

void LowPass(Signal& s, float frequency, float q = 0.707f);
void HighPass(Signal& s, float frequency, float q = 0.707f);
void BandPass(Signal& s, float frequency, float q);

// A room of stone: comb and all-pass reverberation mixed in (mix 0..1, size 0..1).
void Reverb(Signal& s, float mix, float size, float damping = 0.4f);

// Scales the signal so that its largest sample is peak.
void Normalize(Signal& s, float peak);
// Adds from into into, starting at the time, scaled; into grows when needed.
void Mix(Signal& into, const Signal& from, double atSeconds, float gain = 1.0f);
void Gain(Signal& s, float gain);
// Short linear ramps at both ends so that nothing clicks.
void Declick(Signal& s, double inSeconds = 0.002, double outSeconds = 0.01);

// Exponential decay envelope: 1 at t = 0, 1/e at t = tau.
float Decay(double t, double tau);
// 0 to 1 in attack seconds, then a decay with tau.
float AttackDecay(double t, double attack, double tau);

// A plucked string (Karplus-Strong), brightness 0..1.
Signal Pluck(float frequency, double seconds, Random& random, float brightness = 0.5f, float decay = 0.996f);
// A drum: a sine whose pitch falls from start to end, with a noise skin.
Signal Drum(float startHz, float endHz, double seconds, double tau, float noise, Random& random);
// A struck bell or chime from partial ratios.
Signal Bell(float frequency, double seconds, double tau, const std::vector<float>& ratios, float brightness = 0.5f);
// A burst of filtered noise: bandpass around the frequency, attack then decay.
Signal NoiseBurst(double seconds, float frequency, float q, double attack, double tau, Random& random);
// Tiny grains of gravel or crackle spread over a span with falling density.
Signal Grains(double seconds, int count, float lowHz, float highHz, Random& random, double grainTau = 0.004);
// A pad note: detuned saws through a low-pass, slow attack and release, over its length.
Signal PadNote(float frequency, double seconds, double attack, double release, float cutoff, Random& random);

// A seamless loop of loopSeconds from a continuous texture rendered longer than the loop: the part past
// the loop's end is cross-faded into its start.
Signal CrossfadeLoop(const Signal& continuous, double loopSeconds, double fadeSeconds);
// A seamless loop from events placed within the loop: whatever rings past its end is folded onto its
// start, as the previous pass would leave it.
Signal FoldLoop(const Signal& events, double loopSeconds);

float NoteHz(int midi);

// Frequency rounded so that a whole number of periods fills the loop (a seamless drone).
float LoopHz(float frequency, double loopSeconds);

} // namespace Vesk::AudioGen
