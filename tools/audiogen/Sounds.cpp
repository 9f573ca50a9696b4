/*
 * Describes the game's sound bank as recipes, each joining an event path to a function that
 * synthesizes the signal when it is called. One-shot sounds layer sweeps, drums, noise bursts and
 * grains with Mix and often end in Reverb. Looping sounds take one of two routes: continuous noise
 * is rendered longer than the loop and goes through CrossfadeLoop, while notes and other events
 * are placed in time, reverberated and then wrapped by FoldLoop. Drones are tuned to the loop and
 * added after that step. The helpers draw from one Random in turn, so adding or moving a call
 * changes the later sounds of that recipe.
 */
#include "Sounds.hpp"

#include <algorithm>
#include <cmath>

namespace Vesk::AudioGen
{
namespace
{

// Noise through a band-pass whose centre follows a curve, shaped by an envelope.
Signal Sweep(double seconds, const std::function<float(double)>& hz, float q,
             const std::function<float(double)>& envelope, Random& random)
{
    Signal s(Samples(seconds), 0.0f);
    Biquad band;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        // The centre is set again for each sample while the filter keeps its history, so the band
        // moves without clicks.
        band.Set(Biquad::Type::BandPass, hz(t), q);
        // The envelope is applied after the filter, so the filter's own ringing cannot blur the
        // attack. There is no Declick here: the curve passed in has to start and end near zero, or
        // the caller must treat the ends.
        s[i] = band.Process(random.Noise()) * envelope(t);
    }
    return s;
}

// A sine whose pitch glides exponentially from one frequency to another over the glide time.
Signal Glide(double seconds, float fromHz, float toHz, double glide, double tau)
{
    Signal s(Samples(seconds), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        const double u = std::min(1.0, t / glide);
        // Equal times give equal musical intervals. From 420 to 200 Hz over 0.4 s the pitch at 0.2
        // s is about 290 Hz, not the 310 of a straight line. After the glide time u stays at 1 and
        // the pitch holds. Both frequencies and the glide time must be above zero.
        const double f = fromHz * std::pow(toHz / fromHz, u);
        phase += 2.0 * Pi * f / Rate;
        s[i] = static_cast<float>(std::sin(phase)) * Decay(t, tau);
    }
    Declick(s, 0.002, 0.02);
    return s;
}

// Random short clicks: the crackle of a flame or of burning silk.
Signal Crackle(double seconds, int count, Random& random, float lowHz = 2000.0f, float highHz = 6000.0f)
{
    Signal s(Samples(seconds), 0.0f);
    for (int c = 0; c < count; ++c)
    {
        // Clicks are spread evenly, unlike those of Grains, so a caller wanting the crackle to die
        // down has to add an envelope. Stopping at 95% leaves most clicks room to finish.
        const double at = random.Uniform(0.0f, static_cast<float>(seconds * 0.95));
        Signal click = NoiseBurst(0.012, random.Uniform(lowHz, highHz), 1.5f, 0.0002, 0.0015, random);
        Mix(s, click, at, random.Uniform(0.2f, 1.0f));
    }
    // Mix may have grown the signal for a late click, so the length is set back to what was asked
    // for.
    s.resize(Samples(seconds));
    return s;
}

// A foot on stone: a dull thud, a gritty scrape and a few grains.
Signal Step(Random& random, float weight)
{
    Signal s = Silence(0.2);
    // Weight scales only the thud; the scrape and the grains keep their level, so a lighter step
    // sounds grittier and not just quieter.
    Mix(s, Drum(140.0f, 70.0f, 0.12, 0.03, 0.3f, random), 0.0, 0.8f * weight);
    Signal scrape = NoiseBurst(0.12, 1400.0f, 0.9f, 0.003, 0.025, random);
    Mix(s, scrape, 0.004, 0.9f);
    Mix(s, Grains(0.12, 6, 2500.0f, 5500.0f, random), 0.01, 0.35f);
    s.resize(Samples(0.2));
    return s;
}

// A whispering voice: breathy syllables with changing vowels, in phrases.
Signal WhisperVoice(double seconds, Random& random, float formantScale, float pace)
{
    // Syllables start before seconds but may end after it. The longest is 0.34 / pace, about 0.57
    // s at the slowest pace used here, 0.6, so the extra second holds it. The result is therefore
    // longer than requested, and looping callers must fold it.
    Signal s = Silence(seconds + 1.0);
    double t = random.Uniform(0.0f, 0.4f);
    int inPhrase = 0;
    while (t < seconds)
    {
        // Pace divides lengths and pauses alike, so a value below 1 slows the whole voice.
        const double length = random.Uniform(0.14f, 0.34f) / pace;
        const float f1 = random.Uniform(350.0f, 800.0f) * formantScale;
        const float f2 = random.Uniform(1000.0f, 2400.0f) * formantScale;
        Signal syllable(Samples(length), 0.0f);
        Biquad one, two, hiss;
        // Two narrow bands over the same breath noise act as the two main resonances of a mouth.
        // New centres for each syllable are what change the vowel.
        one.Set(Biquad::Type::BandPass, f1, 5.0f);
        two.Set(Biquad::Type::BandPass, f2, 7.0f);
        hiss.Set(Biquad::Type::HighPass, 3500.0f, 0.7f);
        const bool sibilant = random.Uniform(0.0f, 1.0f) < 0.4f;
        for (std::size_t i = 0; i < syllable.size(); ++i)
        {
            const double u = static_cast<double>(i) / syllable.size();
            // The squared sine is zero at the start and falls close to zero at the end, so
            // syllables can be mixed in anywhere without a Declick.
            const float envelope = static_cast<float>(std::pow(std::sin(Pi * u), 2.0));
            const float noise = random.Noise();
            float v = one.Process(noise) * 0.7f + two.Process(noise) * 0.9f;
            // An "s" or "sh" opens some syllables.
            const float sibilance = sibilant ? 0.5f * static_cast<float>(std::max(0.0, 1.0 - u * 3.5)) : 0.02f;
            // In a sibilant syllable the hiss starts at 0.5 and is gone at u = 1 / 3.5, about 29%
            // of the way through. Other syllables carry a constant 0.02 of it.
            v += hiss.Process(noise) * sibilance;
            syllable[i] = v * envelope;
        }
        Mix(s, syllable, t, random.Uniform(0.5f, 1.0f));
        t += length + random.Uniform(0.02f, 0.12f) / pace;
        // The limit is drawn again after each syllable, so a phrase has at least 3 and at most 7
        // syllables, with shorter ones more likely than a single draw would make them.
        if (++inPhrase >= random.Integer(3, 7))
        {
            inPhrase = 0;
            t += random.Uniform(0.4f, 1.1f) / pace;
        }
    }
    return s;
}

// A low drone of two sines beating slowly against each other, seamless over the loop.
Signal Drone(double loopSeconds, float hz, float beat, float level)
{
    Signal s(Samples(loopSeconds), 0.0f);
    // Both tones are rounded to whole cycles per loop, which also rounds the beat. At 55 Hz with a
    // beat of 0.5 over 6 s they make 330 and 333 cycles, so the beat stays 0.5 Hz. A beat much
    // smaller than 1 / loopSeconds could round away.
    const float a = LoopHz(hz, loopSeconds), b = LoopHz(hz + beat, loopSeconds);
    // The swell has to close with the loop too: over 6 s the wanted 0.25 Hz is 1.5 cycles and
    // becomes 2, or 0.33 Hz.
    const float lfo = LoopHz(0.25f, loopSeconds);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        const double swell = 0.75 + 0.25 * std::sin(2.0 * Pi * lfo * t);
        // The three sines can add up to 1.85 times level at the top of the swell; leave room for
        // that when choosing a level.
        s[i] = level * static_cast<float>(swell * (std::sin(2.0 * Pi * a * t) + 0.6 * std::sin(2.0 * Pi * b * t) +
                                                   0.25 * std::sin(2.0 * Pi * 2.0 * a * t)));
    }
    return s;
}

// A chord of pad notes held for its span.
void PadChord(Signal& into, const std::vector<int>& notes, double at, double seconds, float level, Random& random,
              float cutoff = 900.0f)
{
    // The level is shared among the notes, so a chord of four is not louder than a triad by its
    // count alone. Attack and release follow the span: a 4.6 s chord rises for 1.61 s and falls
    // for 1.84 s.
    for (int note : notes)
        Mix(into, PadNote(NoteHz(note), seconds, seconds * 0.35, seconds * 0.4, cutoff, random), at,
            level / notes.size());
}

// Water falling from a cave roof: a short rising "plink".
Signal Drip(Random& random)
{
    const float base = random.Uniform(900.0f, 1600.0f);
    // The pitch rises for 30 ms while the sound fades with a time constant of 25 ms, so the top of
    // the rise is already faint.
    return Glide(0.12, base, base * random.Uniform(1.6f, 2.2f), 0.03, 0.025);
}

// Stone grinding against stone: rough low noise with an uneven rhythm.
Signal Grind(double seconds, float centre, Random& random)
{
    Signal s(Samples(seconds), 0.0f);
    Biquad band;
    band.Set(Biquad::Type::BandPass, centre, 1.2f);
    OnePole roughness(18.0f);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // Noise smoothed at 18 Hz wanders slowly around zero, and its absolute value gives
        // irregular bumps. The 0.4 keeps the stone sounding between them. The ends are left raw,
        // so callers shape them with Envelope or CrossfadeLoop.
        const float rough = 0.4f + 1.6f * std::fabs(roughness.Process(random.Noise() * 3.0f));
        s[i] = band.Process(random.Noise()) * rough;
    }
    return s;
}

// Takes the signal by value, so a freshly made one can be passed straight in and the caller's own
// copy is not altered.
Signal Envelope(Signal s, const std::function<float(double)>& envelope)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= envelope(static_cast<double>(i) / Rate);
    return s;
}

// A smooth hump: 0 at the start, 1 at half of total, and 0 again from total onwards because the
// ratio is clamped. A total shorter than the signal thus leaves a silent end for other layers to
// use.
float Bellish(double t, double total) { return static_cast<float>(std::pow(std::sin(Pi * std::clamp(t / total, 0.0, 1.0)), 2.0)); }

// ---- player

Signal Jump(Random& r)
{
    // The band climbs from 600 to 2000 Hz in 0.15 s and then holds, so the rise in pitch is over
    // while the noise is still fading.
    Signal s = Sweep(
        0.35, [](double t) { return static_cast<float>(600.0 + 1400.0 * std::min(1.0, t / 0.15)); }, 1.2f,
        [](double t) { return AttackDecay(t, 0.02, 0.08); }, r);
    Mix(s, Drum(120.0f, 70.0f, 0.12, 0.04, 0.2f, r), 0.0, 0.6f);
    Reverb(s, 0.15f, 0.3f);
    return s;
}

Signal Footsteps(Random& r)
{
    Signal s = Step(r, 1.0f);
    Reverb(s, 0.12f, 0.3f);
    return s;
}

Signal PlatformSteps(Random& r)
{
    // The step is lighter than in Footsteps, leaving room for the ring of the slab mixed in below.
    Signal s = Step(r, 0.8f);
    // The platform's stone slab rings a little under the foot.
    Mix(s, Bell(310.0f, 0.3, 0.08, {1.0f, 2.43f, 4.1f}, 0.5f), 0.002, 0.35f);
    Reverb(s, 0.15f, 0.3f);
    return s;
}

Signal Landing(Random& r)
{
    Signal s = Drum(95.0f, 45.0f, 0.4, 0.1, 0.6f, r);
    Signal dust = NoiseBurst(0.25, 700.0f, 0.8f, 0.002, 0.05, r);
    Mix(s, dust, 0.0, 0.9f);
    // The grit enters 50 ms after the impact, so it reads as debris settling and does not blur the
    // thud.
    Mix(s, Grains(0.3, 14, 1800.0f, 5000.0f, r), 0.05, 0.3f);
    Reverb(s, 0.18f, 0.35f);
    return s;
}

Signal SwingTorch(Random& r)
{
    // Pitch and loudness peak together at 0.225 s, half of 0.45: the band goes from 400 up to 1500
    // Hz and back as the hump rises and falls.
    Signal s = Sweep(
        0.5, [](double t) { return static_cast<float>(400.0 + 1100.0 * std::sin(Pi * std::min(1.0, t / 0.45))); },
        1.5f, [](double t) { return Bellish(t, 0.45); }, r);
    Mix(s, Crackle(0.5, 10, r), 0.0, 0.25f);
    Reverb(s, 0.15f, 0.3f);
    return s;
}

Signal LanternLight(Random& r)
{
    Signal s = NoiseBurst(0.04, 4500.0f, 1.0f, 0.001, 0.01, r);
    Signal whoomp(Samples(0.7), 0.0f);
    Biquad low;
    for (std::size_t i = 0; i < whoomp.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        // Opening the low-pass from 200 to 2000 Hz over 0.12 s makes the flame bloom. The filter
        // lives outside the loop, so its history carries on from sample to sample.
        low.Set(Biquad::Type::LowPass, static_cast<float>(200.0 + 1800.0 * std::min(1.0, t / 0.12)), 0.9f);
        whoomp[i] = low.Process(r.Noise()) * AttackDecay(t, 0.07, 0.2);
    }
    // Starts 30 ms in, when the short igniting click has mostly faded, so the two are heard as
    // cause and effect.
    Mix(s, whoomp, 0.03, 1.2f);
    Mix(s, Crackle(0.6, 14, r), 0.08, 0.3f);
    Reverb(s, 0.2f, 0.4f);
    return s;
}

Signal LanternExtinguish(Random& r)
{
    // The centre drops by a constant ratio: 1400 Hz, 700 at 0.25 s, 350 at 0.5 s, and then it
    // holds.
    Signal s = Sweep(
        0.7, [](double t) { return static_cast<float>(1400.0 * std::pow(0.25, std::min(1.0, t / 0.5))); }, 1.0f,
        [](double t) { return AttackDecay(t, 0.01, 0.15); }, r);
    Signal hiss = NoiseBurst(0.6, 5000.0f, 0.8f, 0.005, 0.12, r);
    Mix(s, hiss, 0.0, 0.4f);
    Mix(s, Glide(0.5, 420.0f, 200.0f, 0.4, 0.15), 0.02, 0.15f);
    Reverb(s, 0.22f, 0.4f);
    return s;
}

Signal OutOfJuice(Random& r)
{
    Signal s = Silence(0.6);
    // The gaps shrink from 0.11 to 0.09 to 0.07 s while the level falls 1, 0.7, 0.49, 0.34, like a
    // flame failing to catch. The falling tone follows at 0.3 s, just after the last puff.
    const double puffs[4] = {0.0, 0.11, 0.2, 0.27};
    float level = 1.0f;
    for (double at : puffs)
    {
        Mix(s, NoiseBurst(0.07, 900.0f, 1.0f, 0.003, 0.015, r), at, level);
        level *= 0.7f;
    }
    Mix(s, Glide(0.35, 300.0f, 110.0f, 0.3, 0.12), 0.3, 0.5f);
    Reverb(s, 0.2f, 0.35f);
    return s;
}

Signal WebDestroy(Random& r)
{
    Signal s = Crackle(0.7, 60, r, 1500.0f, 7000.0f);
    // Crackle spreads its clicks evenly, so this envelope is what makes the burning flare up and
    // die away.
    s = Envelope(s, [](double t) { return AttackDecay(t, 0.03, 0.25); });
    Signal sizzle = NoiseBurst(0.7, 3200.0f, 1.2f, 0.02, 0.2, r);
    // The silk tears in flutters.
    for (std::size_t i = 0; i < sizzle.size(); ++i)
        sizzle[i] *= static_cast<float>(0.6 + 0.4 * std::sin(2.0 * Pi * 37.0 * i / Rate));
    // By now the sizzle has been modulated 37 times a second between 0.2 and 1.0 of its level,
    // which gives it the torn texture.
    Mix(s, sizzle, 0.0, 0.5f);
    Reverb(s, 0.15f, 0.3f);
    return s;
}

Signal Gasp(Random& r)
{
    const double total = 0.75;
    Signal s(Samples(total), 0.0f);
    Biquad one, two, breath;
    one.Set(Biquad::Type::BandPass, 800.0f, 4.0f);
    two.Set(Biquad::Type::BandPass, 1250.0f, 5.0f);
    breath.Set(Biquad::Type::HighPass, 1800.0f, 0.7f);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        // A sharp intake of breath: quick rise, short hold, falling away.
        const float envelope = t < 0.06 ? static_cast<float>(t / 0.06) : Decay(t - 0.06, 0.16);
        const float noise = r.Noise();
        float v = one.Process(noise) * 1.2f + two.Process(noise) + breath.Process(noise) * 0.06f;
        // A faint voice under the breath glides from 230 to 290 Hz in 0.1 s. The phase is summed
        // because the pitch moves, and the same phase doubled supplies the octave above.
        phase += 2.0 * Pi * (230.0 + 60.0 * std::min(1.0, t / 0.1)) / Rate;
        // The voice has its own faster decay on top of the shared envelope, so the gasp turns into
        // pure breath.
        v += static_cast<float>(std::sin(phase) + 0.4 * std::sin(2.0 * phase)) * 0.06f * Decay(t, 0.12);
        s[i] = v * envelope;
    }
    // Comes before the reverb, which would otherwise repeat any click at the ends as an echo.
    Declick(s);
    LowPass(s, 5000.0f);
    Reverb(s, 0.15f, 0.3f);
    return s;
}

// Uses no randomness; the unnamed parameter is there so that the function fits the recipe's
// signature.
Signal Checkpoint(Random&)
{
    Signal s = Silence(1.6);
    // A rising fifth and then the octave: 440, about 659 and 880 Hz, struck 0.13 s apart and left
    // to ring over one another.
    const int notes[3] = {69, 76, 81};
    for (int k = 0; k < 3; ++k)
        Mix(s, Bell(NoteHz(notes[k]), 1.4, 0.7, {1.0f, 2.0f, 3.01f, 4.2f}, 0.35f), 0.13 * k, 0.5f);
    Reverb(s, 0.35f, 0.6f);
    return s;
}

Signal CrumblyLand(Random& r)
{
    Signal s = Drum(80.0f, 50.0f, 0.3, 0.08, 0.5f, r);
    // The longer grain decay of 0.006 gives 36 ms grains in place of the default 24 ms, which
    // sound more like lumps than dust.
    Mix(s, Grains(0.75, 45, 900.0f, 4500.0f, r, 0.006), 0.03, 0.6f);
    Mix(s, NoiseBurst(0.5, 500.0f, 0.8f, 0.01, 0.12, r), 0.02, 0.5f);
    Reverb(s, 0.2f, 0.4f);
    return s;
}

// ---- enemy

Signal Whispers(Random& r)
{
    const double loop = 8.0;
    Signal voices = Silence(loop);
    // Three voices with different mouth sizes and paces. Each draws its own pauses, so their
    // phrases drift against one another and the loop has few silent gaps.
    Mix(voices, WhisperVoice(loop, r, 1.0f, 1.0f), 0.0, 0.8f);
    Mix(voices, WhisperVoice(loop, r, 0.85f, 0.8f), 0.0, 0.7f);
    Mix(voices, WhisperVoice(loop, r, 1.2f, 1.2f), 0.0, 0.5f);
    HighPass(voices, 250.0f);
    LowPass(voices, 5000.0f);
    // The reverb has to come before the fold. It lengthens the signal, and FoldLoop then lays that
    // tail over the start; reverberating the finished loop would leave an audible seam.
    Reverb(voices, 0.35f, 0.6f);
    return FoldLoop(voices, loop);
}

Signal EndWhispers(Random& r)
{
    const double loop = 6.0;
    Signal voices = Silence(loop);
    Mix(voices, WhisperVoice(loop, r, 0.7f, 0.7f), 0.0, 0.8f);
    Mix(voices, WhisperVoice(loop, r, 0.6f, 0.6f), 0.0, 0.6f);
    HighPass(voices, 180.0f);
    LowPass(voices, 3500.0f);
    Reverb(voices, 0.4f, 0.7f);
    Signal s = FoldLoop(voices, loop);
    // Added after the fold because the drone already fits the loop exactly. Sent through the
    // reverb, its tail would be folded back and thicken the start.
    Mix(s, Drone(loop, 55.0f, 0.5f, 0.15f), 0.0);
    return s;
}

Signal SpiderStep(Random& r)
{
    Signal s = Silence(0.1);
    // Two clicks 18 ms apart, the second lower and softer, suggest several legs touching down and
    // not one foot.
    Mix(s, NoiseBurst(0.02, 3200.0f, 4.0f, 0.0003, 0.003, r), 0.0, 1.0f);
    Mix(s, NoiseBurst(0.02, 2600.0f, 4.0f, 0.0003, 0.003, r), 0.018, 0.7f);
    Mix(s, Drum(300.0f, 180.0f, 0.04, 0.008, 0.1f, r), 0.0, 0.3f);
    Reverb(s, 0.15f, 0.2f);
    return s;
}

Signal SpiderSwipe(Random& r)
{
    // The hump ends at 0.16 s although the signal lasts 0.3 s, so the rush is over quickly. The
    // gritty grains begin at 0.12 s, as it dies, and mark the end of the stroke.
    Signal s = Sweep(
        0.3, [](double t) { return static_cast<float>(800.0 + 2600.0 * std::min(1.0, t / 0.12)); }, 1.8f,
        [](double t) { return Bellish(t, 0.16); }, r);
    Mix(s, Grains(0.12, 10, 3000.0f, 7000.0f, r, 0.002), 0.12, 0.6f);
    Reverb(s, 0.15f, 0.3f);
    return s;
}

Signal SpiderBurrow(Random& r)
{
    Signal s = Silence(0.9);
    float level = 1.0f;
    // Six digging strokes start every 0.12 s from 0.05 to 0.65 s. Each is at 0.8 of the one
    // before, so the last plays at about 0.33, as if the spider were going deeper.
    for (int k = 0; k < 6; ++k)
    {
        Signal scrape = NoiseBurst(0.1, r.Uniform(500.0f, 900.0f), 0.9f, 0.01, 0.03, r);
        Mix(s, scrape, 0.05 + k * 0.12, level);
        Mix(s, Grains(0.1, 5, 1500.0f, 4000.0f, r), 0.06 + k * 0.12, 0.3f * level);
        level *= 0.8f;
    }
    Mix(s, Drum(70.0f, 45.0f, 0.6, 0.2, 0.0f, r), 0.0, 0.3f);
    Reverb(s, 0.15f, 0.3f);
    return s;
}

Signal SpiderBurrowOut(Random& r)
{
    // The reverse of burrowing: the full impact comes at once, and the long rain of grains starts
    // 80 ms later.
    Signal s = Drum(90.0f, 50.0f, 0.4, 0.1, 0.8f, r);
    Mix(s, NoiseBurst(0.4, 1100.0f, 0.7f, 0.004, 0.07, r), 0.0, 1.0f);
    Mix(s, Grains(0.7, 40, 1200.0f, 5000.0f, r, 0.005), 0.08, 0.5f);
    Reverb(s, 0.2f, 0.4f);
    return s;
}

Signal WormIdle(Random& r)
{
    const double loop = 4.0;
    // A wet, low churning under the ground...
    Signal churn(Samples(loop + 0.5), 0.0f);
    // Filter memory for the whole churn: one filter colours the noise, and the much slower one
    // varies its loudness a few times a second.
    OnePole brown(120.0f);
    OnePole wobble(3.0f);
    for (std::size_t i = 0; i < churn.size(); ++i)
        churn[i] = brown.Process(r.Noise()) * (0.6f + 2.0f * std::fabs(wobble.Process(r.Noise() * 4.0f)));
    LowPass(churn, 300.0f);
    // Low-passed noise ends up at a level that is hard to foresee, so it is set to a known peak
    // here. Doing it before the crossfade gives both sides of the seam the same gain.
    Normalize(churn, 0.3f);
    // The churn was rendered 0.5 s longer than the loop, exactly what this fade uses up. Change
    // the two numbers together.
    Signal s = CrossfadeLoop(churn, loop, 0.5);
    // ...with slimy bubbles rising through it.
    Signal bubbles = Silence(loop);
    for (int k = 0; k < 18; ++k)
    {
        const float f = r.Uniform(180.0f, 420.0f);
        // A bubble starts at 3.9 s at the latest and lasts 0.1 s, so only the reverb added below
        // reaches past the loop and needs folding. Each bubble rises by an octave.
        Mix(bubbles, Glide(0.1, f, f * 2.0f, 0.06, 0.03), r.Uniform(0.0f, 3.9f), r.Uniform(0.4f, 0.9f));
    }
    LowPass(bubbles, 1500.0f);
    Reverb(bubbles, 0.2f, 0.3f);
    Mix(s, FoldLoop(bubbles, loop), 0.0);
    return s;
}

Signal WormAttack(Random& r)
{
    const double total = 0.9;
    Signal s(Samples(total), 0.0f);
    double phase = 0.0;
    Biquad low;
    low.Set(Biquad::Type::LowPass, 700.0f, 1.2f);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        // Starts near 98 Hz and sinks within a few tenths of a second to 68 Hz, wavering by 10 Hz
        // seven times a second.
        const double f = 68.0 + 10.0 * std::sin(2.0 * Pi * 7.0 * t) + 30.0 * std::exp(-t / 0.1);
        // Phase is counted in cycles here, not radians, and wrapped to 0..1, because the saw below
        // is read directly from it.
        phase += f / Rate;
        phase -= std::floor(phase);
        const float saw = static_cast<float>(2.0 * phase - 1.0);
        // The noise is opened and closed 31 times a second, too fast to hear as separate pulses,
        // and so becomes a rattle in the throat.
        const float growl = r.Noise() * static_cast<float>(0.5 + 0.5 * std::sin(2.0 * Pi * 31.0 * t));
        // Saw and noise pass through one low-pass together, which blends them into a single voice
        // before the envelope.
        s[i] = low.Process(saw * 0.8f + growl * 0.5f) * AttackDecay(t, 0.05, 0.3);
    }
    Mix(s, NoiseBurst(0.4, 900.0f, 0.7f, 0.003, 0.08, r), 0.0, 0.6f);
    Mix(s, Grains(0.5, 25, 1200.0f, 4000.0f, r), 0.05, 0.4f);
    Declick(s);
    Reverb(s, 0.2f, 0.4f);
    return s;
}

Signal TorchExtinguish(Random& r)
{
    Signal s = NoiseBurst(0.8, 5200.0f, 0.7f, 0.01, 0.22, r);
    Mix(s, Crackle(0.5, 20, r), 0.0, 0.35f);
    Mix(s, NoiseBurst(0.2, 350.0f, 0.8f, 0.005, 0.05, r), 0.0, 0.8f);
    Reverb(s, 0.25f, 0.45f);
    return s;
}

// ---- menu

Signal PauseMenu(Random&)
{
    // Two low bells a fifth apart, near 147 and 220 Hz, struck together with the upper one at half
    // level.
    Signal s = Bell(NoteHz(50), 1.0, 0.45, {1.0f, 2.0f, 2.99f, 4.1f}, 0.3f);
    Mix(s, Bell(NoteHz(57), 1.0, 0.4, {1.0f, 2.0f, 3.0f}, 0.25f), 0.0, 0.5f);
    Reverb(s, 0.3f, 0.5f);
    return s;
}

Signal ButtonHover(Random& r)
{
    // Kept very short, with a decay of 25 ms and little reverb, so that moving quickly across
    // several buttons does not pile up sound.
    Signal s = Bell(1180.0f, 0.1, 0.025, {1.0f, 2.0f}, 0.2f);
    Mix(s, NoiseBurst(0.01, 4000.0f, 2.0f, 0.0002, 0.001, r), 0.0, 0.3f);
    Reverb(s, 0.12f, 0.2f);
    return s;
}

Signal ButtonPress(Random& r)
{
    // The string's decay of 0.99 is well below the 0.997 used for music, so the note stops soon
    // after the press.
    Signal s = Pluck(NoteHz(62), 0.3, r, 0.4f, 0.99f);
    Mix(s, Drum(180.0f, 90.0f, 0.08, 0.02, 0.4f, r), 0.0, 0.6f);
    Reverb(s, 0.15f, 0.3f);
    return s;
}

// ---- music

// Plucks of notes at beat times: each pair is (beat, MIDI note).
void Plucks(Signal& into, const std::vector<std::pair<double, int>>& notes, double beat, float level, Random& r,
            double ring = 1.6)
{
    // Times are multiplied by beat, so passing 1.0 means that the pairs are in seconds. A note may
    // ring past the loop's end, so the result must go through FoldLoop.
    for (auto [at, note] : notes)
        Mix(into, Pluck(NoteHz(note), ring, r, 0.35f, 0.997f), at * beat, level);
}

Signal MenuMusic(Random& r)
{
    const double loop = 16.0;
    Signal events = Silence(loop);
    // D minor, B flat, G minor, A: four bars of four seconds.
    PadChord(events, {50, 53, 57}, 0.0, 4.6, 0.5f, r);
    // Each chord lasts 4.6 s but the next enters after 4, so they overlap while one fades and the
    // other swells. The last ends at 16.6 s, and the fold carries its 0.6 s under the first chord.
    PadChord(events, {46, 50, 53}, 4.0, 4.6, 0.5f, r);
    PadChord(events, {43, 46, 50}, 8.0, 4.6, 0.5f, r);
    PadChord(events, {45, 49, 52}, 12.0, 4.6, 0.5f, r);
    Plucks(events,
           {{0.5, 62}, {2.0, 65}, {3.0, 69}, {5.0, 70}, {6.5, 65}, {8.5, 67}, {10.0, 70}, {11.0, 62}, {13.0, 64},
            {14.0, 61}, {15.0, 57}},
           1.0, 0.35f, r);
    Reverb(events, 0.4f, 0.8f);
    Signal s = FoldLoop(events, loop);
    // The drone's D, near 73 Hz, runs unbroken under all four chords and hides the loop point.
    Mix(s, Drone(loop, NoteHz(38), 0.3f, 0.18f), 0.0);
    return s;
}

Signal AnimaticMusic(Random& r)
{
    const double loop = 12.0;
    Signal events = Silence(loop);
    // A slow heartbeat under a held dark chord.
    for (int k = 0; k < 8; ++k)
    {
        // Eight pairs 1.5 s apart fill the 12 s exactly, so the pulse keeps time across the seam.
        // The second, softer beat follows 0.28 s later.
        Mix(events, Drum(60.0f, 42.0f, 0.6, 0.18, 0.1f, r), k * 1.5, 0.6f);
        Mix(events, Drum(55.0f, 40.0f, 0.5, 0.15, 0.1f, r), k * 1.5 + 0.28, 0.4f);
    }
    // Both chords are held for 6.5 s in slots of 6, so each reaches half a second into the other,
    // the second by way of the fold. The cutoff of 600 Hz keeps them darker than the default 900.
    PadChord(events, {38, 45, 50, 53}, 0.0, 6.5, 0.35f, r, 600.0f);
    PadChord(events, {37, 44, 49, 52}, 6.0, 6.5, 0.35f, r, 600.0f);
    // A faint high shimmer.
    for (int k = 0; k < 6; ++k)
        Mix(events, Bell(NoteHz(81 + (k % 3) * 3), 2.0, 0.9, {1.0f, 2.76f}, 0.2f), 1.0 + k * 2.0, 0.08f);
    // The last shimmer is struck at 11 s and rings for 2 s, so its end and this reverb both pass
    // the 12 s mark and are wrapped by the fold.
    Reverb(events, 0.45f, 0.85f);
    Signal s = FoldLoop(events, loop);
    Mix(s, Drone(loop, NoteHz(26), 0.2f, 0.2f), 0.0);
    return s;
}

Signal EndAnimaticMusic(Random& r)
{
    const double loop = 12.0;
    Signal events = Silence(loop);
    // D, G, A, D: the light comes back.
    PadChord(events, {50, 54, 57}, 0.0, 3.5, 0.5f, r, 1200.0f);
    // Chords of 3.5 s enter every 3 s, overlapping by half a second. The cutoff of 1200 Hz is
    // twice that of AnimaticMusic, which makes the same kind of pad sound open.
    PadChord(events, {43, 50, 55}, 3.0, 3.5, 0.5f, r, 1200.0f);
    PadChord(events, {45, 52, 57}, 6.0, 3.5, 0.5f, r, 1200.0f);
    PadChord(events, {50, 54, 57, 62}, 9.0, 3.5, 0.5f, r, 1200.0f);
    Plucks(events, {{0.0, 66}, {1.0, 69}, {2.0, 74}, {3.0, 71}, {4.0, 67}, {5.0, 74}, {6.0, 73}, {7.0, 69},
                    {8.0, 76}, {9.0, 74}, {10.0, 78}, {11.0, 81}},
           1.0, 0.3f, r);
    Reverb(events, 0.4f, 0.8f);
    return FoldLoop(events, loop);
}

Signal EndCredits(Random& r)
{
    const double loop = 16.0;
    // A third of a second. The steps below use two of these, about 0.67 s, so six steps take 4 s
    // and fill one bar. Changing the tempo alone would break that fit with the 4 s bars and the 16
    // s loop.
    const double beat = 60.0 / 90.0 / 2.0; // eighth notes at 90 beats a minute
    Signal events = Silence(loop);
    // F, C, D minor, B flat, with a gentle arpeggio.
    const std::vector<std::vector<int>> chords = {{53, 57, 60}, {48, 52, 55}, {50, 53, 57}, {46, 50, 53}};
    for (int bar = 0; bar < 4; ++bar)
    {
        PadChord(events, chords[bar], bar * 4.0, 4.5, 0.4f, r, 1000.0f);
        const auto& c = chords[bar];
        // The chord is played an octave up, over itself and back, ending two octaves above its
        // first note. For the first bar the notes are 65, 69, 72, 69, 72, 77.
        const int pattern[6] = {c[0] + 12, c[1] + 12, c[2] + 12, c[1] + 12, c[2] + 12, c[0] + 24};
        for (int step = 0; step < 6; ++step)
            Mix(events, Pluck(NoteHz(pattern[step]), 1.2, r, 0.35f, 0.996f), bar * 4.0 + step * beat * 2.0, 0.25f);
    }
    Reverb(events, 0.4f, 0.75f);
    return FoldLoop(events, loop);
}

Signal LevelMusic(Random& r)
{
    const double loop = 16.0;
    Signal events = Silence(loop);
    // Sparse A minor pentatonic figures and a distant bell over an A drone.
    Plucks(events, {{0.0, 57}, {0.5, 60}, {1.0, 64}, {4.0, 62}, {4.5, 64}, {5.0, 67}, {8.0, 57}, {8.5, 60},
                    {9.0, 64}, {9.75, 69}, {12.0, 67}, {12.5, 64}, {13.0, 62}, {14.5, 60}},
           1.0, 0.3f, r, 2.0);
    // The bells are placed at 6 and 14 s, between the plucked figures or near their end. The
    // second rings for 3 s, past the loop's end, and the fold brings the rest round to the start.
    Mix(events, Bell(NoteHz(45), 3.0, 1.2, {1.0f, 2.76f, 5.4f}, 0.3f), 6.0, 0.25f);
    Mix(events, Bell(NoteHz(52), 3.0, 1.2, {1.0f, 2.76f, 5.4f}, 0.3f), 14.0, 0.2f);
    Reverb(events, 0.5f, 0.85f);
    Signal s = FoldLoop(events, loop);
    // Two drones a fifth apart, near 55 and 82 Hz, with the upper one much softer. Their beats
    // differ, so they swell against each other slowly.
    Mix(s, Drone(loop, NoteHz(33), 0.25f, 0.2f), 0.0);
    Mix(s, Drone(loop, NoteHz(40), 0.35f, 0.08f), 0.0);
    return s;
}

Signal EnemyDrums(Random& r)
{
    const double loop = 8.0;
    const double beat = 0.5; // 120 beats a minute
    Signal events = Silence(loop);
    // Two bars of a heavy tom pattern (in beats).
    const double low[] = {0.0, 1.5, 2.0, 3.5, 4.0, 5.5, 6.0, 6.75, 7.0, 7.5};
    const double high[] = {1.0, 3.0, 5.0, 7.25, 8.5, 9.0, 11.0, 13.0, 15.0, 15.5};
    // Even the last stroke, 7.5 + 8 = 15.5, is under 16, so all of the present pattern is played.
    // The check only matters if an entry of 8 or more is added.
    for (int bar = 0; bar < 2; ++bar)
        for (double at : low)
            if (at + bar * 8.0 < 16.0)
                Mix(events, Drum(85.0f, 48.0f, 0.7, 0.2, 0.3f, r), (at + bar * 8.0) * beat, 0.9f);
    for (double at : high)
        Mix(events, Drum(160.0f, 110.0f, 0.4, 0.1, 0.4f, r), at * beat, 0.45f);
    Reverb(events, 0.3f, 0.7f);
    Signal s = FoldLoop(events, loop);
    Mix(s, Drone(loop, NoteHz(26), 0.4f, 0.12f), 0.0);
    return s;
}

// ---- soundscapes

Signal CaveSounds(Random& r)
{
    const double loop = 12.0;
    // The breathing of the cave: deep rumble and a faint moving air band.
    Signal air(Samples(loop + 1.0), 0.0f);
    OnePole rumble(90.0f);
    Biquad band;
    // At 0.3 Hz this filter changes over seconds, which gives the air its slow breathing.
    OnePole drift(0.3f);
    for (std::size_t i = 0; i < air.size(); ++i)
    {
        // One slow value drives both the pitch and the loudness of the air band, so the air gets
        // brighter as it gets stronger. It does not go below 0.5, which keeps the centre at 600 Hz
        // or higher.
        const float moving = 0.5f + 2.0f * std::fabs(drift.Process(r.Noise() * 6.0f));
        band.Set(Biquad::Type::BandPass, 500.0f + 200.0f * moving, 2.0f);
        air[i] = rumble.Process(r.Noise()) * 1.5f + band.Process(r.Noise()) * 0.05f * moving;
    }
    LowPass(air, 900.0f);
    // Fixes the level of the filtered noise before the loop is cut, so the drips mixed in later
    // keep a known balance with it.
    Normalize(air, 0.35f);
    Signal s = CrossfadeLoop(air, loop, 1.0);
    // Water dripping somewhere in the dark.
    Signal drips = Silence(loop);
    for (int k = 0; k < 11; ++k)
        Mix(drips, Drip(r), r.Uniform(0.0f, static_cast<float>(loop - 0.2)), r.Uniform(0.15f, 0.5f));
    // A drip starts at 11.8 s at the latest and lasts 0.12 s, so it ends within the loop. The long
    // reverb does not, which is why the drips are folded separately from the crossfaded air.
    Reverb(drips, 0.55f, 0.9f);
    Mix(s, FoldLoop(drips, loop), 0.0);
    return s;
}

// A low hum for a moving platform: a sine gliding linearly from startHz by slopeHz a second, swelling and
// fading over swell seconds, at half level.
Signal Hum(double seconds, double swell, double startHz, double slopeHz)
{
    Signal s(Samples(seconds), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        // Summing the phase makes the current pitch equal to startHz + slopeHz * t. With 60 and
        // 35, as in PlatformOpen, it reaches 91.5 Hz at 0.9 s.
        phase += 2.0 * Pi * (startHz + slopeHz * t) / Rate;
        s[i] = static_cast<float>(std::sin(phase)) * Bellish(t, swell) * 0.5f;
    }
    return s;
}

Signal PlatformOpen(Random& r)
{
    // Grinding and hum share the same 0.9 s hump, so they swell and stop as one machine. The
    // closing thud at 0.88 s falls just as they reach silence.
    Signal s = Envelope(Grind(1.0, 320.0f, r), [](double t) { return Bellish(t, 0.9); });
    Mix(s, Hum(1.0, 0.9, 60.0, 35.0), 0.0);
    Mix(s, Drum(150.0f, 90.0f, 0.2, 0.05, 0.5f, r), 0.88, 0.6f);
    Reverb(s, 0.25f, 0.5f);
    return s;
}

Signal PlatformsClose(Random& r)
{
    // Mirrors PlatformOpen: the hum falls from 95 to 61 Hz instead of rising, the grind is lower,
    // and the final drum is deeper and louder.
    Signal s = Envelope(Grind(0.9, 260.0f, r), [](double t) { return Bellish(t, 0.85); });
    Mix(s, Hum(0.9, 0.85, 95.0, -40.0), 0.0);
    Mix(s, Drum(90.0f, 45.0f, 0.35, 0.1, 0.7f, r), 0.8, 1.0f);
    Reverb(s, 0.25f, 0.5f);
    return s;
}

Signal PlatformsFall(Random& r)
{
    Signal s = Grains(0.5, 30, 800.0f, 4000.0f, r, 0.005);
    Signal whoosh = Sweep(
        0.6, [](double t) { return static_cast<float>(900.0 - 600.0 * std::min(1.0, t / 0.6)); }, 1.0f,
        [](double t) { return Bellish(t, 0.6) * 0.5f; }, r);
    // Timed as a fall: cracking first, the rush of air from 0.15 to 0.75 s, the impact at 0.7 s
    // and debris from 0.72 s. Moving one of these means moving those after it.
    Mix(s, whoosh, 0.15);
    Mix(s, Drum(75.0f, 40.0f, 0.5, 0.14, 1.0f, r), 0.7, 1.0f);
    Mix(s, Grains(0.5, 40, 1000.0f, 5000.0f, r, 0.006), 0.72, 0.6f);
    Reverb(s, 0.25f, 0.55f);
    return s;
}

Signal PlatformsMoving(Random& r)
{
    const double loop = 3.0;
    Signal s(Samples(loop), 0.0f);
    // Whole cycles per pass, 165 for the hum and 18 for the rattle, so these sines need no
    // crossfade. The octave of the hum fits as well.
    const float hum = LoopHz(55.0f, loop), rattle = LoopHz(6.0f, loop);
    Signal grind = Grind(loop + 0.4, 240.0f, r);
    // The grind is noise and cannot be tuned to the loop, so it is rendered 0.4 s longer and
    // cross-faded. It must be exactly loop long afterwards, since it is read by the same index as
    // s.
    Signal grindLoop = CrossfadeLoop(grind, loop, 0.4);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        const double mech = std::sin(2.0 * Pi * hum * t) + 0.5 * std::sin(2.0 * Pi * 2.0 * hum * t);
        const double pulse = 0.6 + 0.4 * std::sin(2.0 * Pi * rattle * t);
        s[i] = static_cast<float>(0.35 * mech + 0.5 * pulse * grindLoop[i]);
    }
    // A chain link knocks four times a pass.
    Signal clanks = Silence(loop);
    // Knocks fall at 0.1, 0.85, 1.6 and 2.35 s. The next pass brings one at 3.1 s, so the 0.75 s
    // rhythm carries on over the seam.
    for (int k = 0; k < 4; ++k)
        Mix(clanks, Bell(r.Uniform(500.0f, 560.0f), 0.3, 0.06, {1.0f, 2.7f, 5.1f}, 0.5f), k * 0.75 + 0.1, 0.25f);
    Mix(s, FoldLoop(clanks, loop), 0.0);
    return s;
}

Signal Wind(Random& r)
{
    const double loop = 8.0;
    // Gusts rise and fall with slow swells that repeat with the loop.
    const float g1 = LoopHz(0.19f, loop), g2 = LoopHz(0.45f, loop);
    Signal s(Samples(loop + 1.0), 0.0f);
    Biquad body, whistle;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        // Stays between 0.1 and 1.0, because the two swells together add or take away at most
        // 0.45. Both filter centres and the loudness rely on that range.
        const float gust = static_cast<float>(0.55 + 0.3 * std::sin(2.0 * Pi * g1 * t) +
                                              0.15 * std::sin(2.0 * Pi * g2 * t + 1.3));
        body.Set(Biquad::Type::BandPass, 300.0f + 500.0f * gust, 1.0f);
        // The high q turns the noise into a thin, almost pitched whistle. It follows the same gust
        // as the body and is also scaled by it, so it is heard mainly in the strong gusts.
        whistle.Set(Biquad::Type::BandPass, 700.0f + 700.0f * gust, 14.0f);
        const float noise = r.Noise();
        s[i] = (body.Process(noise) + whistle.Process(noise) * 1.6f * gust) * (0.25f + 0.75f * gust);
    }
    LowPass(s, 2500.0f);
    return CrossfadeLoop(s, loop, 1.0);
}

Signal WindGust(Random& r)
{
    // Loudness grows with the square of time up to 0.6 s and then decays; both halves equal 1 at
    // that point, so there is no jump. The pitch peaks a little later, at 0.75 s.
    Signal s = Sweep(
        1.6, [](double t) { return static_cast<float>(400.0 + 900.0 * Bellish(t, 1.5)); }, 1.3f,
        [](double t) { return t < 0.6 ? static_cast<float>(std::pow(t / 0.6, 2.0)) : Decay(t - 0.6, 0.3); }, r);
    Signal whistle = Sweep(
        1.6, [](double t) { return static_cast<float>(900.0 + 500.0 * Bellish(t, 1.5)); }, 15.0f,
        [](double t) { return Bellish(t, 1.5) * 0.8f; }, r);
    Mix(s, whistle, 0.0);
    // At 1.6 s the decay is still at about 0.036, so cutting the sound there would click without
    // this ramp.
    Declick(s);
    return s;
}

// One event of the bank; the members after the gain keep their defaults unless given.
SoundRecipe Event(std::string path, std::function<Signal(Random&)> make, bool loop, float gain, float fadeOut = 0.05f,
                bool is3D = false, float minDistance = 1.0f, float maxDistance = 1000.0f,
                std::vector<ParameterRecipe> parameters = {})
{
    // Strings, functions and parameters are taken by value and moved in, so the recipe owns what
    // it holds and the caller's arguments need not live on.
    SoundRecipe recipe;
    recipe.path = std::move(path);
    recipe.make = std::move(make);
    recipe.loop = loop;
    recipe.gain = gain;
    recipe.fadeOut = fadeOut;
    recipe.is3D = is3D;
    recipe.minDistance = minDistance;
    recipe.maxDistance = maxDistance;
    recipe.parameters = std::move(parameters);
    return recipe;
}

} // namespace

// Building the list synthesizes nothing; it only stores the functions. An event marked as looping
// must name a function whose end runs on into its start, since the flag does not make a seam
// disappear.
std::vector<SoundRecipe> GameSounds()
{
    // Shared gains, so the music tracks stay level with one another, and likewise the two ambient
    // loops.
    const float music = 0.6f, ambience = 0.5f;
    // Looping entries set fade-outs of 0.5 s or more, because they are stopped in mid-sound, while
    // the one-shots keep the default 0.05. The positional events are all loops and give their own
    // distances. The first whisper event repeats the default distances only because its parameter
    // list comes after them.
    std::vector<SoundRecipe> sounds = {
        Event("event:/SFX/player/jump", Jump, false, 0.7f),
        Event("event:/SFX/player/footsteps", Footsteps, false, 0.55f),
        Event("event:/SFX/player/On_Off_Platform_steps", PlatformSteps, false, 0.6f),
        Event("event:/SFX/player/Olvi_landing", Landing, false, 0.8f),
        Event("event:/SFX/player/Swing_torch", SwingTorch, false, 0.7f),
        Event("event:/SFX/player/Lantern_Light", LanternLight, false, 0.8f),
        Event("event:/SFX/player/Lantern_Extinguish", LanternExtinguish, false, 0.8f),
        Event("event:/SFX/player/Out_of_Juice", OutOfJuice, false, 0.8f),
        Event("event:/SFX/player/web_destroy", WebDestroy, false, 0.8f),
        Event("event:/SFX/player/Gasp", Gasp, false, 0.9f),
        Event("event:/SFX/player/Checkpoint", Checkpoint, false, 0.8f),
        Event("event:/SFX/player/Crumbly_Platform_Land", CrumblyLand, false, 0.8f),
        // The shadows drive the whispers: full volume is 10, so the curve tops out at a tenth.
        Event("event:/SFX/enemy/Whispers", Whispers, true, 1.0f, 1.0f, false, 1.0f, 1000.0f,
              {{"Whispers_of_death", 0.0f, 0.5f, 0.0f, {{0.0f, 0.0f}, {0.5f, 0.1f}}}}),
        Event("event:/SFX/enemy/End_Whispers", EndWhispers, true, 0.8f, 1.0f, true, 150.0f, 1200.0f),
        Event("event:/SFX/enemy/Spider_step", SpiderStep, false, 0.5f),
        Event("event:/SFX/enemy/Spider_swipe", SpiderSwipe, false, 0.8f),
        Event("event:/SFX/enemy/Spider_burrow", SpiderBurrow, false, 0.8f),
        Event("event:/SFX/enemy/Spider_burrow_out", SpiderBurrowOut, false, 0.8f),
        Event("event:/SFX/enemy/Worm_Idle", WormIdle, true, 0.8f, 0.5f, true, 100.0f, 900.0f),
        Event("event:/SFX/enemy/Worm_attack", WormAttack, false, 0.9f),
        Event("event:/SFX/enemy/torch_extinguish", TorchExtinguish, false, 0.7f),
        Event("event:/SFX/menu/Pause_menu", PauseMenu, false, 0.7f),
        Event("event:/SFX/menu/button_hover", ButtonHover, false, 0.5f),
        Event("event:/SFX/menu/button_press", ButtonPress, false, 0.7f),
        Event("event:/Music/Menu_Music", MenuMusic, true, music, 1.5f),
        Event("event:/Music/Animatic", AnimaticMusic, true, music, 1.5f),
        Event("event:/Music/End_Animatic", EndAnimaticMusic, true, music, 1.5f),
        Event("event:/Music/end_credits", EndCredits, true, music, 1.5f),
        Event("event:/Music/level_music01", LevelMusic, true, music, 1.5f),
        Event("event:/Music/Enemy_drums", EnemyDrums, true, music, 1.0f),
        Event("event:/Soundscapes/Cave_sounds", CaveSounds, true, ambience, 1.5f),
        Event("event:/Soundscapes/Platform_open", PlatformOpen, false, 0.7f),
        Event("event:/Soundscapes/Platforms_close", PlatformsClose, false, 0.7f),
        Event("event:/Soundscapes/Platforms_fall", PlatformsFall, false, 0.8f),
        Event("event:/Soundscapes/Platforms_moving", PlatformsMoving, true, 0.6f, 0.5f, true, 150.0f, 1000.0f),
        Event("event:/Soundscapes/Wind", Wind, true, ambience, 1.0f, true, 200.0f, 1400.0f),
        Event("event:/Soundscapes/Wind_gust", WindGust, false, 0.7f),
    };
    return sounds;
}

} // namespace Vesk::AudioGen
