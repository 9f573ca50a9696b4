/*
 * Synthesizes plucks, drums, bells, noise and pads as sample vectors, and filters, mixes,
 * reverberates and loops such vectors. Generators size their result with Samples, fill it sample
 * by sample and return it; the processing functions change the caller's signal in place, and Mix
 * and Reverb may also change its length. Filter memory lives in the Biquad and OnePole objects, so
 * separate sounds need separate filters. Random numbers come from the caller's generator, so the
 * order of calls decides the result.
 */
#include "Dsp.hpp"

#include <algorithm>
#include <cmath>

namespace Vesk::AudioGen
{

// Rounds to the nearest sample: 0.0005 s is 11.025 samples and gives 11. Seconds must not be
// negative, because the result is unsigned.
std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * Rate)); }

Signal Silence(double seconds) { return Signal(Samples(seconds), 0.0f); }

// Replaces only the coefficients and keeps the sample history, which is what lets a sweep call it
// in mid-signal without restarting the filter.
void Biquad::Set(Type type, float frequency, float q)
{
    // The upper limit is 9922.5 Hz, a little under half the sample rate, where the formulas stop
    // being usable.
    frequency = std::clamp(frequency, 10.0f, Rate * 0.45f);
    const double w = 2.0 * Pi * frequency / Rate;
    // A larger q gives a smaller alpha and a narrower resonance; q must be above zero.
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    double b0, b1, b2;
    const double a0 = 1.0 + alpha;
    switch (type)
    {
    case Type::LowPass:
        b0 = (1.0 - c) / 2.0;
        b1 = 1.0 - c;
        b2 = b0;
        break;
    case Type::HighPass:
        b0 = (1.0 + c) / 2.0;
        b1 = -(1.0 + c);
        b2 = b0;
        break;
    default:
        // This form has gain 1 at the centre for any q, so narrowing the band lets less noise
        // through and makes it quieter.
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2.0 * c / a0);
    a2_ = static_cast<float>((1.0 - alpha) / a0);
}

// Needs the two previous inputs and outputs. The older value is shifted before the newer one is
// overwritten, or both would become the same sample.
float Biquad::Process(float x)
{
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// The share of the remaining distance covered per sample: at 1800 Hz it is 1 - exp(-0.513), about
// 0.40.
OnePole::OnePole(float frequency) : a_(static_cast<float>(1.0 - std::exp(-2.0 * Pi * frequency / Rate))) {}

float OnePole::Process(float x)
{
    z_ += a_ * (x - z_);
    return z_;
}

namespace
{
void Filter(Signal& s, Biquad::Type type, float frequency, float q)
{
    // A new filter for each call starts from silence, so nothing rings over from another signal.
    Biquad filter;
    filter.Set(type, frequency, q);
    for (float& v : s)
        v = filter.Process(v);
}
} // namespace

void LowPass(Signal& s, float frequency, float q) { Filter(s, Biquad::Type::LowPass, frequency, q); }
void HighPass(Signal& s, float frequency, float q) { Filter(s, Biquad::Type::HighPass, frequency, q); }
void BandPass(Signal& s, float frequency, float q) { Filter(s, Biquad::Type::BandPass, frequency, q); }

void Reverb(Signal& s, float mix, float size, float damping)
{
    // Four damped combs in parallel, two all-passes in series; the tail is kept by growing the signal.
    const double tailSeconds = 0.6 + 2.4 * size;
    const std::size_t length = s.size() + Samples(tailSeconds);
    // The dry copy is padded with zeros so that the combs go on ringing after the input has ended.
    Signal dry = s;
    dry.resize(length, 0.0f);
    const int combDelays[4] = {1116, 1188, 1277, 1356};
    // With size in 0..1 this stays between 0.70 and 0.96. At 1 or more the echoes would not die
    // away.
    const float feedback = 0.70f + 0.26f * size;
    Signal wet(length, 0.0f);
    for (int delay : combDelays)
    {
        // Delays are given for 44100 Hz and scaled to Rate and size: 1116 at size 0.3 becomes 362
        // + 1 samples. The added one keeps the line from being empty.
        const std::size_t d = static_cast<std::size_t>(delay * (0.5 + 0.5 * size) * Rate / 44100.0) + 1;
        std::vector<float> line(d, 0.0f);
        std::size_t at = 0;
        float low = 0.0f;
        for (std::size_t i = 0; i < length; ++i)
        {
            const float out = line[at];
            // A low-pass inside the feedback path: each trip round the line loses more treble, so
            // later echoes are duller.
            low = out * (1.0f - damping) + low * damping;
            line[at] = dry[i] + low * feedback;
            at = (at + 1) % d;
            wet[i] += out * 0.25f;
        }
    }
    for (int delay : {556, 441})
    {
        // Runs in series, since the second pass reads the wet signal the first has just rewritten.
        // It spreads the combs' regular echoes.
        const std::size_t d = static_cast<std::size_t>(delay * Rate / 44100.0) + 1;
        std::vector<float> line(d, 0.0f);
        std::size_t at = 0;
        for (std::size_t i = 0; i < length; ++i)
        {
            const float buffered = line[at];
            const float out = -wet[i] + buffered;
            line[at] = wet[i] + buffered * 0.5f;
            at = (at + 1) % d;
            wet[i] = out;
        }
    }
    s.resize(length);
    for (std::size_t i = 0; i < length; ++i)
        s[i] = dry[i] * (1.0f - mix) + wet[i] * mix;
    // Drop the silent end of the tail.
    std::size_t last = s.size();
    while (last > 0 && std::fabs(s[last - 1]) < 1e-4f)
        --last;
    // Keeps at least one sample, even for a silent input.
    s.resize(std::max<std::size_t>(last, 1));
}

void Normalize(Signal& s, float peak)
{
    float largest = 0.0f;
    for (float v : s)
        largest = std::max(largest, std::fabs(v));
    // A silent signal is left alone, which avoids dividing by zero.
    if (largest > 0.0f)
        Gain(s, peak / largest);
}

// A negative time counts as 0. The two signals must be different objects, because growing into
// would change from as well.
void Mix(Signal& into, const Signal& from, double atSeconds, float gain)
{
    const std::size_t start = Samples(std::max(0.0, atSeconds));
    if (into.size() < start + from.size())
        into.resize(start + from.size(), 0.0f);
    for (std::size_t i = 0; i < from.size(); ++i)
        into[start + i] += from[i] * gain;
}

void Gain(Signal& s, float gain)
{
    for (float& v : s)
        v *= gain;
}

// Ramps are cut to the signal's length, and a zero-length ramp skips its loop and so its division.
// The outermost samples become exactly 0.
void Declick(Signal& s, double inSeconds, double outSeconds)
{
    const std::size_t in = std::min(Samples(inSeconds), s.size());
    const std::size_t out = std::min(Samples(outSeconds), s.size());
    for (std::size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

float Decay(double t, double tau) { return t < 0.0 ? 0.0f : static_cast<float>(std::exp(-t / tau)); }

float AttackDecay(double t, double attack, double tau)
{
    if (t < 0.0)
        return 0.0f;
    // With an attack of 0 this branch is not reached, so nothing divides by zero.
    if (t < attack)
        return static_cast<float>(t / attack);
    return Decay(t - attack, tau);
}

// Brightness sets how often the starting noise is smoothed: 0.35 gives int(2.6), so 2 passes.
Signal Pluck(float frequency, double seconds, Random& random, float brightness, float decay)
{
    Signal s(Samples(seconds), 0.0f);
    // The pitch is rounded to a whole number of samples: 293.66 Hz gives a period of 75, which
    // sounds at 294 Hz. The minimum of 2 leaves a neighbour to average with.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(Rate / frequency));
    std::vector<float> line(period);
    for (float& v : line)
        v = random.Noise();
    // Soften the excitation for a darker string.
    for (int pass = 0; pass < static_cast<int>((1.0f - brightness) * 4.0f); ++pass)
        for (std::size_t i = 1; i < period; ++i)
            line[i] = 0.5f * (line[i] + line[i - 1]);
    std::size_t at = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const std::size_t next = (at + 1) % period;
        const float out = line[at];
        // Averaging neighbours drains high harmonics first, as on a real string; decay below 1
        // shortens the ring as a whole.
        line[at] = decay * 0.5f * (line[at] + line[next]);
        at = next;
        s[i] = out;
    }
    Declick(s, 0.001, 0.05);
    return s;
}

Signal Drum(float startHz, float endHz, double seconds, double tau, float noise, Random& random)
{
    Signal s(Samples(seconds), 0.0f);
    double phase = 0.0;
    OnePole skin(1800.0f);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        const double f = endHz + (startHz - endHz) * std::exp(-t / 0.04);
        // Phase is accumulated because the pitch moves; multiplying the current frequency by t
        // would bend it wrongly.
        phase += 2.0 * Pi * f / Rate;
        const float body = static_cast<float>(std::sin(phase)) * Decay(t, tau);
        const float hiss = skin.Process(random.Noise()) * noise * Decay(t, 0.02);
        s[i] = body + hiss;
    }
    Declick(s, 0.001, 0.02);
    return s;
}

Signal Bell(float frequency, double seconds, double tau, const std::vector<float>& ratios, float brightness)
{
    Signal s(Samples(seconds), 0.0f);
    for (std::size_t k = 0; k < ratios.size(); ++k)
    {
        const double f = frequency * ratios[k];
        // Partials too close to half the sample rate are left out, as they would alias to false
        // pitches.
        if (f > Rate * 0.45)
            continue;
        const float level = static_cast<float>(std::pow(brightness, static_cast<double>(k)));
        // Higher partials die sooner: with tau 0.7 the second lasts 0.39 and the third 0.27.
        const double partialTau = tau / (1.0 + 0.8 * k);
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            const double t = static_cast<double>(i) / Rate;
            s[i] += level * static_cast<float>(std::sin(2.0 * Pi * f * t)) * Decay(t, partialTau);
        }
    }
    Declick(s, 0.002, 0.05);
    return s;
}

Signal NoiseBurst(double seconds, float frequency, float q, double attack, double tau, Random& random)
{
    Signal s(Samples(seconds), 0.0f);
    Biquad band;
    band.Set(Biquad::Type::BandPass, frequency, q);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        s[i] = band.Process(random.Noise()) * AttackDecay(t, attack, tau);
    }
    Declick(s, 0.0005, 0.01);
    return s;
}

Signal Grains(double seconds, int count, float lowHz, float highHz, Random& random, double grainTau)
{
    Signal s(Samples(seconds), 0.0f);
    for (int g = 0; g < count; ++g)
    {
        // Denser at the start, thinning out.
        const float u = random.Uniform(0.0f, 1.0f);
        // Squaring u crowds the grains forward: u = 0.5 lands at 22.5% of the span, so about half
        // start before that.
        const double at = seconds * u * u * 0.9;
        Signal grain = NoiseBurst(grainTau * 6.0, random.Uniform(lowHz, highHz), 2.0f, 0.0005, grainTau, random);
        Mix(s, grain, at, random.Uniform(0.3f, 1.0f) * (1.0f - 0.7f * u));
    }
    // Late grains may have made Mix grow the signal; this restores the promised length.
    s.resize(Samples(seconds));
    return s;
}

Signal PadNote(float frequency, double seconds, double attack, double release, float cutoff, Random& random)
{
    Signal s(Samples(seconds), 0.0f);
    const float detune[3] = {-0.006f, 0.0f, 0.0071f};
    double phases[3] = {random.Uniform(0, 1), random.Uniform(0, 1), random.Uniform(0, 1)};
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        float v = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            phases[k] += frequency * (1.0 + detune[k]) / Rate;
            // Keeps the phase in 0..1, which the saw formula needs.
            phases[k] -= std::floor(phases[k]);
            v += static_cast<float>(2.0 * phases[k] - 1.0);
        }
        const double t = static_cast<double>(i) / Rate;
        float envelope = 1.0f;
        if (t < attack)
            envelope = static_cast<float>(t / attack);
        // Multiplies instead of assigning, so a note too short for both ramps still gets both.
        if (t > seconds - release)
            envelope *= static_cast<float>(std::max(0.0, (seconds - t) / release));
        s[i] = v / 3.0f * envelope;
    }
    LowPass(s, cutoff);
    LowPass(s, cutoff * 1.5f);
    return s;
}

Signal CrossfadeLoop(const Signal& continuous, double loopSeconds, double fadeSeconds)
{
    const std::size_t loop = Samples(loopSeconds);
    const std::size_t fade = Samples(fadeSeconds);
    Signal out(loop, 0.0f);
    for (std::size_t i = 0; i < loop; ++i)
        out[i] = i < continuous.size() ? continuous[i] : 0.0f;
    // The first sample becomes continuous[loop], the one that follows the last sample of the loop,
    // so playback runs on across the seam. The fade must not be longer than the loop.
    for (std::size_t i = 0; i < fade && loop + i < continuous.size(); ++i)
    {
        const float in = static_cast<float>(i) / fade;
        // Equal-power: the two ends are unrelated noise.
        const float a = std::sqrt(in), b = std::sqrt(1.0f - in);
        out[i] = continuous[i] * a + continuous[loop + i] * b;
    }
    return out;
}

Signal FoldLoop(const Signal& events, double loopSeconds)
{
    const std::size_t loop = Samples(loopSeconds);
    Signal out(loop, 0.0f);
    // The modulo wraps tails of any length, even several loops long. In an 8 s loop, sound at 8.5
    // s lands at 0.5 s.
    for (std::size_t i = 0; i < events.size(); ++i)
        out[i % loop] += events[i];
    return out;
}

float NoteHz(int midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0)); }

float LoopHz(float frequency, double loopSeconds)
{
    // At least one cycle is kept: 0.19 Hz over 8 s is 1.52 cycles, rounded to 2, which gives 0.25
    // Hz.
    const double cycles = std::max(1.0, std::round(frequency * loopSeconds));
    return static_cast<float>(cycles / loopSeconds);
}

} // namespace Vesk::AudioGen
