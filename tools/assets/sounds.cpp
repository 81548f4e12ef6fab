// Sound recipes: small oscillators, envelopes, FM and noise, and a step sequencer for the
// looping music. Loops are rendered on a circular buffer (a note that rings past the end
// continues at the start), so the loop point is as smooth as any other moment.
#include "builder.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pellorin::assets {
namespace {

// Turns a sound's file name into finished samples. The name is looked up in a recipe table, a
// Track of the entry's length is created, and the recipe mixes notes, glides and noise into its
// buffer by addition, so the order of those calls hardly matters. What follows them does: music
// gets its echo only once all notes are in, and the final scaling to a peak level comes last.
// Random choices come from generators seeded with constants in this code, and each render starts
// its own.
constexpr double kTwoPi = 6.283185307179586;

// Equal temperament around note 69 at 440 Hz: each 12 steps double or halve the result, so 57
// gives 220 Hz.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

enum class Voice { Pluck, Bell, Flute, Square, Sine, Wood, Marimba };

// Holds one clip while it is mixed. The loop flag decides what happens to sound past the end: a
// loop wraps it to the start, an effect drops it.
class Track {
public:
    // The sample count must not be negative, because it is cast to an unsigned size, and the rate
    // must be positive, because times are divided by it.
    Track(long samples, int rate, bool loop) : buf_(static_cast<size_t>(samples), 0.0f), rate_(rate), loop_(loop) {}

    double seconds() const { return double(buf_.size()) / rate_; }
    std::vector<float>& samples() { return buf_; }

    // One note. The envelope always starts and ends at zero so no note clicks.
    void note(double start, double duration, double hz, double amp, Voice voice) {
        // Times are in seconds. Even the shortest attack, 4 ms, covers about 176 samples at 44100
        // Hz.
        const double attack = voice == Voice::Flute ? 0.05 : voice == Voice::Square ? 0.01 : 0.004;
        const double release = voice == Voice::Flute || voice == Voice::Sine ? 0.08 : 0.03;
        // Struck voices sound past their written length and overlap the next note. A Pluck of 0.5
        // s rings for 0.8 s, and with the 0.03 s release it takes up 0.83 s of buffer.
        const double ring = (voice == Voice::Pluck || voice == Voice::Bell || voice == Voice::Marimba) ? duration * 1.6
                                                                                                         : duration;
        const double total = ring + release;
        const long first = std::lround(start * rate_);
        const long count = std::lround(total * rate_);
        // Phase is summed step by step instead of being computed from t, so a change of frequency
        // bends the wave without a jump.
        double phase = 0, modPhase = 0;
        for (long i = 0; i < count; ++i) {
            double t = double(i) / rate_;
            double env;
            // The decays count from the end of the attack, where they equal 1, so the envelope has
            // no step there. Their floors keep short notes audible: a Pluck of 0.2 s would get a
            // time constant of 0.09 s but uses 0.12 s.
            if (t < attack)
                env = t / attack;
            else if (voice == Voice::Pluck || voice == Voice::Marimba)
                env = std::exp(-(t - attack) / (voice == Voice::Marimba ? 0.12 : std::max(0.12, duration * 0.45)));
            else if (voice == Voice::Bell)
                env = std::exp(-(t - attack) / std::max(0.2, duration * 0.7));
            else if (voice == Voice::Wood)
                env = std::exp(-(t - attack) / 0.025);
            else
                env = 1.0;
            // Multiplies whatever level the decay has left, so a note that is still sounding
            // reaches zero instead of being cut off.
            if (t > ring) env *= std::max(0.0, 1.0 - (t - ring) / release);
            double f = hz;
            // Vibrato sets in after 0.15 s at 5 Hz, with a depth of 0.4 percent: 440 Hz moves
            // between about 438.2 and 441.8 Hz.
            if (voice == Voice::Flute && t > 0.15) f *= 1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t);
            // The phase is not wrapped to one turn. Whole multiples of it would survive that, but
            // the 2.7 * phase partial of Wood would jump at each wrap.
            phase += kTwoPi * f / rate_;
            double s;
            switch (voice) {
                case Voice::Pluck:
                    s = std::sin(phase) + 0.45 * std::sin(2 * phase) * std::exp(-t * 6) + 0.2 * std::sin(3 * phase) * std::exp(-t * 9);
                    break;
                case Voice::Bell: {
                    // The modulator runs at 3.5 times the note's frequency, which puts partials
                    // between the harmonics and sounds metallic. Its index falls from 2.2 to about
                    // 0.81 after 0.25 s, so the strike is bright and the tail close to a plain
                    // sine.
                    modPhase += kTwoPi * f * 3.5 / rate_;
                    double index = 2.2 * std::exp(-t * 4);
                    s = std::sin(phase + index * std::sin(modPhase));
                    break;
                }
                case Voice::Flute: s = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase); break;
                case Voice::Square: {
                    s = 0;
                    // Builds the square from odd harmonics at 1/k strength and leaves out those
                    // near half the sample rate, which would alias. At 44100 Hz the limit is 19845
                    // Hz, so a 3000 Hz note keeps its 5th harmonic (15000) and loses its 7th
                    // (21000).
                    for (int k = 1; k <= 9; k += 2)
                        if (k * f < rate_ * 0.45) s += std::sin(k * phase) / k;
                    s *= 0.9;
                    break;
                }
                case Voice::Wood: s = std::sin(phase) + 0.4 * std::sin(2.7 * phase); break;
                case Voice::Marimba: s = std::sin(phase) + 0.25 * std::sin(4 * phase) * std::exp(-t * 20); break;
                // Only Sine gets here; every other voice has its own case.
                default: s = std::sin(phase); break;
            }
            // Overlapping notes may add up to more than 1.0 here; finish() brings the sum down to
            // the wanted peak.
            add(first + i, static_cast<float>(s * env * amp));
        }
    }

    // A tone whose pitch glides exponentially from hz0 to hz1.
    void glide(double start, double duration, double hz0, double hz1, double amp, Voice voice, double vibrato = 0) {
        const long first = std::lround(start * rate_);
        const long count = std::lround(duration * rate_);
        double phase = 0;
        for (long i = 0; i < count; ++i) {
            double t = double(i) / rate_, u = t / duration;
            // Both frequencies must be above zero. Equal times give equal ratios, so halfway from
            // 280 to 820 Hz the pitch is about 479 Hz, not 550. The vibrato is a fraction of the
            // pitch: 0.02 means 2 percent either way, 9 times a second.
            double f = hz0 * std::pow(hz1 / hz0, u) * (1.0 + vibrato * std::sin(kTwoPi * 9 * t));
            phase += kTwoPi * f / rate_;
            // A 6 ms rise and a 40 ms fall keep the ends at zero, while the last factor sinks
            // steadily to half level over the glide.
            double env = std::min(1.0, t / 0.006) * std::min(1.0, (duration - t) / 0.04) * (1.0 - 0.5 * u);
            // Only Square has its own shape here; any other voice is rendered as a plain sine.
            double s = voice == Voice::Square ? (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5)
                                              : std::sin(phase);
            add(first + i, static_cast<float>(s * env * amp));
        }
    }

    // Low-passed noise burst.
    void noise(double start, double duration, double amp, double smoothing, uint32_t seed, double decay = 0.05) {
        // The generator is local and seeded by the caller, so a burst does not depend on what was
        // rendered before it.
        Rng rng(seed);
        const long first = std::lround(start * rate_);
        const long count = std::lround(duration * rate_);
        double y = 0;
        for (long i = 0; i < count; ++i) {
            double t = double(i) / rate_;
            // One-pole low-pass: y moves the fraction smoothing of the way towards each new random
            // value. Small values sound dull, as 0.08 in thud(), and larger ones crisp, as 0.7 in
            // tick().
            y += (rng.range(-1, 1) - y) * smoothing;
            double env = std::min(1.0, t / 0.002) * std::exp(-t / decay) * std::min(1.0, (duration - t) / 0.01);
            add(first + i, static_cast<float>(y * env * amp));
        }
    }

    // Two soft repeats of the whole track, delay seconds apart; on a loop they wrap around.
    void echo(double delay, double gain) {
        // The taps must read an untouched copy. Reading buf_ while it is being written would feed
        // echoes into later echoes.
        const std::vector<float> dry = buf_;
        const long n = static_cast<long>(buf_.size()), d = std::lround(delay * rate_);
        // An empty buffer has to leave here, since the wrap below takes a remainder by n.
        if (n == 0 || d <= 0) return;
        for (long i = 0; i < n; ++i) {
            long i1 = i - d, i2 = i - 2 * d;
            // A C++ remainder keeps the sign of a negative index, hence the added n. With n =
            // 1000, d = 300 and i = 100, i1 is -200 and reads sample 800, and i2 is -500 and reads
            // sample 500.
            float tap1 = loop_ ? dry[static_cast<size_t>(((i1 % n) + n) % n)] : (i1 >= 0 ? dry[i1] : 0.0f);
            float tap2 = loop_ ? dry[static_cast<size_t>(((i2 % n) + n) % n)] : (i2 >= 0 ? dry[i2] : 0.0f);
            buf_[static_cast<size_t>(i)] += static_cast<float>(gain * tap1 + gain * 0.45 * tap2);
        }
    }

    // Scales to a peak level; effects get short fades so the clip edges are silent.
    void finish(double peak) {
        // A silent track keeps top at 0 and is left unscaled, which avoids a division by zero.
        float top = 0;
        for (float s : buf_) top = std::max(top, std::fabs(s));
        if (top > 0) {
            float k = static_cast<float>(peak / top);
            for (float& s : buf_) s *= k;
        }
        // Loops are not faded, because a fade would be heard as a dip on every pass.
        if (!loop_) {
            // A short fade-in, and a longer fade-out so a note still ringing at the end dies away.
            const size_t fadeIn = std::min<size_t>(buf_.size() / 4, static_cast<size_t>(rate_ * 0.004));
            // The caps of a quarter and an eighth of the clip stop the two fades from overlapping.
            // A clip of 0.4 s fades out over 0.05 s instead of 0.15 s. The very last sample is
            // multiplied by 0.
            const size_t fadeOut = std::min<size_t>(buf_.size() / 8, static_cast<size_t>(rate_ * 0.15));
            for (size_t i = 0; i < fadeIn; ++i) buf_[i] *= float(i) / fadeIn;
            for (size_t i = 0; i < fadeOut; ++i) buf_[buf_.size() - 1 - i] *= float(i) / fadeOut;
        }
    }

private:
    // The one place where generators write to the buffer. The index must not be negative, which
    // holds as long as sounds start at time 0 or later.
    void add(long index, float value) {
        if (buf_.empty()) return;
        if (loop_) {
            // In a loop of 1000 samples, index 1005 lands on 5. The remainder also copes with a
            // note longer than the whole loop.
            index %= static_cast<long>(buf_.size());
        } else if (index >= static_cast<long>(buf_.size())) {
            return;
        }
        buf_[static_cast<size_t>(index)] += value;
    }

    // The length is fixed at construction and defines seconds(), from which many recipes derive
    // their timing.
    std::vector<float> buf_;
    int rate_;
    bool loop_;
};

// Major pentatonic degrees (do re mi sol la) in semitones, over several octaves.
double pentatonic(int base, int degree) {
    static const int kSteps[] = {0, 2, 4, 7, 9};
    // Rounds the octave down for negative degrees too, which keeps the table index within 0 to 4.
    // Degree -2 gives octave -1 and step 3, so base - 5; degree 7 gives octave 1 and step 2, so
    // base + 16.
    int octave = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
    int within = degree - octave * 5;
    return base + 12 * octave + kSteps[within];
}

// The two lists run in parallel and must have equal length, since beats is read at each index of
// degrees. Lengths are in beats, not seconds.
struct Phrase {
    std::vector<int> degrees;
    std::vector<double> beats;
};

void playPhrase(Track& t, const Phrase& p, int base, double beat, double start, double amp, Voice v) {
    double at = start;
    for (size_t i = 0; i < p.degrees.size(); ++i) {
        // A degree of -100 or below is a rest: nothing is played, but the time below still moves
        // on.
        if (p.degrees[i] > -100) t.note(at, p.beats[i] * beat, midiToHz(pentatonic(base, p.degrees[i])), amp, v);
        at += p.beats[i] * beat;
    }
}

// ---------------------------------------------------------------- effects

void click(Track& t, double hz, double amp) {
    t.note(0.0, 0.03, hz, amp, Voice::Marimba);
    t.noise(0.0, 0.02, amp * 0.4, 0.5, 7, 0.004);
}

// Two buzzes with a short gap, the second starting at the pitch where the first ended: 180 Hz
// falls to 169.2 and then to 153. The variant changes only the vibrato depth of the second.
void buzz(Track& t, double hz, int variant) {
    double len = t.seconds();
    t.glide(0.0, len * 0.45, hz, hz * 0.94, 0.6, Voice::Square, 0.02);
    t.glide(len * 0.5, len * 0.48, hz * 0.94, hz * 0.85, 0.6, Voice::Square, 0.02 + 0.005 * variant);
}

// A dull knock: a falling mid tone that small speakers can play, over a low body.
void thud(Track& t) {
    t.glide(0.0, t.seconds() * 0.6, 330, 150, 0.6, Voice::Square);
    t.glide(0.0, t.seconds() * 0.9, 150, 60, 0.6, Voice::Sine);
    t.noise(0.0, 0.08, 0.35, 0.08, 3, 0.03);
}

void tick(Track& t, double hz) {
    t.note(0.0, 0.02, hz, 0.8, Voice::Wood);
    t.noise(0.0, 0.015, 0.3, 0.7, 11, 0.003);
}

void coin(Track& t, int base) {
    // The first bell rings beyond its written 0.07 s, so it overlaps the second one, five
    // semitones higher.
    t.note(0.0, 0.07, midiToHz(base), 0.6, Voice::Bell);
    t.note(0.07, 0.2, midiToHz(base + 5), 0.6, Voice::Bell);
}

// Rising jingle for a right answer; each variant takes its own notes and timbre.
void rightJingle(Track& t, int variant) {
    static const std::vector<Phrase> kPhrases = {
        {{0, 2, 4}, {0.5, 0.5, 1.5}},
        {{2, 4, 5, 7}, {0.35, 0.35, 0.35, 1.2}},
        {{4, 2, 4, 7}, {0.4, 0.3, 0.4, 1.2}},
        {{0, 4, 7}, {0.4, 0.4, 1.5}},
        {{5, 7, 9}, {0.35, 0.35, 1.4}},
    };
    static const Voice kVoices[] = {Voice::Bell, Voice::Marimba, Voice::Pluck, Voice::Bell, Voice::Pluck};
    static const int kBase[] = {72, 74, 69, 76, 67};
    // Any number picks a valid row by wrapping round: variant 5 is row 0 again. The three tables
    // share this index, so a new phrase needs an entry in each and a larger divisor.
    int i = std::abs(variant) % 5;
    playPhrase(t, kPhrases[i], kBase[i], 0.16, 0.0, 0.55, kVoices[i]);
    // The same tune an octave lower as a quiet sine gives the bright voices some body.
    playPhrase(t, kPhrases[i], kBase[i] - 12, 0.16, 0.0, 0.2, Voice::Sine);
}

// Falling, slightly bent phrase for a wrong answer.
void wrongJingle(Track& t, int variant) {
    static const double kStart[] = {62, 60, 57, 64, 59};
    int i = std::abs(variant) % 5;
    // The second tone lies 3 semitones below the first for even rows and 4 for odd ones; row 1
    // goes from 60 to 56.
    double a = midiToHz(kStart[i]), b = midiToHz(kStart[i] - 3 - (i % 2));
    double len = t.seconds();
    Voice v = i % 2 ? Voice::Square : Voice::Sine;
    t.glide(0.0, len * 0.4, a, a * 0.97, 0.45, v, 0.01);
    t.glide(len * 0.42, len * 0.56, b, b * 0.88, 0.45, v, 0.015);
}

// A short fanfare; variants differ in key, melody, rhythm and timbre.
void fanfare(Track& t, int variant, bool big) {
    static const std::vector<Phrase> kPhrases = {
        {{0, 2, 4, 7, 4, 7, 10}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 2.5}},
        {{4, 4, 7, 9, 7, 12}, {0.5, 0.5, 0.5, 0.5, 0.5, 2.5}},
        {{7, 5, 7, 9, 10}, {0.75, 0.25, 0.5, 0.5, 2.5}},
        {{0, 4, 2, 5, 4, 7}, {0.5, 0.5, 0.5, 0.5, 0.5, 2.5}},
        {{2, 4, 7, 9, 7, 9, 12}, {0.33, 0.33, 0.34, 0.5, 0.5, 0.5, 2.5}},
        {{5, 7, 9, 7, 10, 12}, {0.5, 0.25, 0.25, 0.5, 0.5, 2.5}},
    };
    static const Voice kVoices[] = {Voice::Bell, Voice::Pluck, Voice::Marimba, Voice::Bell, Voice::Pluck, Voice::Marimba};
    static const int kBase[] = {60, 62, 65, 67, 58, 63};
    int i = std::abs(variant) % 6;
    const Phrase& p = kPhrases[i];
    double total = 0;
    for (double b : p.beats) total += b;
    // Stretches the phrase to fill the clip except for the last 0.5 s, left for ringing. The first
    // phrase has 5.5 beats, so a clip of 3.25 s gives 0.5 s per beat. The clip must be longer than
    // 0.5 s, or the beat is not positive.
    double beat = (t.seconds() - 0.5) / total;
    playPhrase(t, p, kBase[i], beat, 0.0, 0.5, kVoices[i]);
    // Closing chord and a bass line under the tune.
    double end = (total - p.beats.back()) * beat;
    // The chord enters with the last melody note. Degrees 5, 7 and 9 lie 12, 16 and 21 semitones
    // above the base.
    for (int k : {0, 2, 4}) t.note(end, p.beats.back() * beat * 0.8, midiToHz(pentatonic(kBase[i], k + 5)), 0.18, Voice::Flute);
    t.note(0.0, end, midiToHz(kBase[i] - 12), 0.25, Voice::Pluck);
    t.note(end, p.beats.back() * beat * 0.8, midiToHz(kBase[i] - 12), 0.3, Voice::Pluck);
    // The big version adds a run of six bells, 0.09 s apart, two octaves up over the closing
    // chord.
    if (big)
        for (int k = 0; k < 6; ++k) t.note(end + k * 0.09, 0.2, midiToHz(pentatonic(kBase[i] + 24, k)), 0.15, Voice::Bell);
}

void sadPhrase(Track& t, int variant) {
    static const std::vector<Phrase> kPhrases = {
        {{4, 3, 2, 1, 0}, {0.5, 0.5, 0.5, 0.5, 2.0}},
        {{7, 5, 4, 2}, {0.6, 0.6, 0.6, 2.2}},
        {{5, 4, 2, 0, -1}, {0.5, 0.5, 0.5, 0.5, 2.0}},
        {{3, 2, 0, -2}, {0.7, 0.5, 0.7, 2.1}},
    };
    static const int kBase[] = {62, 60, 64, 57};
    int i = std::abs(variant) % 4;
    const Phrase& p = kPhrases[i];
    double total = 0;
    for (double b : p.beats) total += b;
    // Fitted to the clip as in fanfare(), but with a tail of 0.3 s: the first phrase has 4 beats,
    // so 2.3 s gives 0.5 s per beat.
    double beat = (t.seconds() - 0.3) / total;
    playPhrase(t, p, kBase[i], beat, 0.0, 0.5, i % 2 ? Voice::Flute : Voice::Pluck);
    t.note(0.0, total * beat * 0.9, midiToHz(kBase[i] - 12), 0.2, Voice::Sine);
}

void jump(Track& t) { t.glide(0.0, t.seconds(), 280, 820, 0.6, Voice::Square); }

void death(Track& t) {
    // The two glides meet at 520 Hz and share the clip 35 to 65, so the slow start tips into a
    // long fall without a leap in pitch.
    t.glide(0.0, t.seconds() * 0.35, 660, 520, 0.5, Voice::Square, 0.03);
    t.glide(t.seconds() * 0.35, t.seconds() * 0.65, 520, 110, 0.5, Voice::Square, 0.05);
}

void sparkle(Track& t, int base) {
    // The last bell starts at 0.45 s and, with ring and release, ends at 0.88 s; in a shorter clip
    // its tail is cut and faded by finish().
    for (int k = 0; k < 7; ++k) t.note(k * 0.075, 0.25, midiToHz(pentatonic(base, k)), 0.4, Voice::Bell);
}

void chime(Track& t) {
    t.note(0.0, 0.3, midiToHz(79), 0.5, Voice::Bell);
    t.note(0.12, 0.4, midiToHz(84), 0.45, Voice::Bell);
}

// The remaining part of the clip, after a brief release, stays silent, which separates the beeps
// if the clip is repeated.
void beep(Track& t) { t.note(0.0, t.seconds() * 0.6, 988, 0.5, Voice::Sine); }

// ---------------------------------------------------------------- music

struct MusicStyle {
    // The bass starts an octave below this. A base of 60 puts its lowest root at 48, about 131 Hz,
    // while 55 would already fall to 98 Hz.
    int base;           // MIDI note of the key's tonic
    // Must be a positive multiple of 4: the tempo is divided by it, and the melody is laid down in
    // whole four-bar phrases.
    int bars;           // bars of 4 beats in the loop
    Voice lead;
    Voice bassVoice;
    bool percussion;
    // Decides melody, rhythms, rests and variations, so changing it yields another tune.
    uint32_t seed;
    int progression;    // index into the chord progressions
};

void music(Track& t, const MusicStyle& s) {
    // Semitones above the bass tonic, one per bar, repeating every four bars.
    static const int kProgressions[][4] = {{0, 9, 5, 7}, {0, 7, 9, 4}, {0, 5, 7, 0}, {9, 5, 0, 7}};
    // Each rhythm adds up to 4 beats. A new one must too, or the melody would drift away from the
    // bass.
    static const std::vector<std::vector<double>> kRhythms = {
        {1, 1, 1, 1}, {0.5, 0.5, 1, 1, 1}, {1.5, 0.5, 1, 1}, {1, 0.5, 0.5, 2}, {2, 1, 1}, {0.5, 0.5, 0.5, 0.5, 2}};
    // One generator serves all choices in sequence, so adding, removing or reordering a draw
    // changes everything drawn after it.
    Rng rng(s.seed);
    // The clip length sets the tempo: 8 bars in 16 s give 0.5 s per beat, and the loop always
    // holds a whole number of bars.
    const double beat = t.seconds() / (s.bars * 4);
    const int* prog = kProgressions[s.progression % 4];
    // Two four-bar phrases, A and B; the loop plays A B A' B' (or A B for short loops).
    std::vector<std::vector<std::pair<int, double>>> phrases;
    for (int ph = 0; ph < 2; ++ph) {
        int degree = 5 + rng.below(3);
        std::vector<std::pair<int, double>> notes;
        for (int bar = 0; bar < 4; ++bar) {
            const std::vector<double>& rhythm = kRhythms[rng.below(static_cast<int>(kRhythms.size()))];
            for (size_t k = 0; k < rhythm.size(); ++k) {
                int step = rng.below(5) - 2;
                // The melody is a random walk in small steps; the clamp keeps it in singable
                // range.
                degree = std::clamp(degree + step, 3, 10);
                bool lastOfPhrase = bar == 3 && k + 1 == rhythm.size();
                if (lastOfPhrase) degree = ph == 0 ? 7 : 5;  // open cadence, then home
                // The closing note is never a rest, so each phrase ends on its cadence.
                bool rest = !lastOfPhrase && rng.below(7) == 0;
                notes.push_back({rest ? -1000 : degree, rhythm[k]});
            }
        }
        phrases.push_back(notes);
    }
    double at = 0;
    for (int bar = 0; bar < s.bars; bar += 4) {
        const auto& phrase = phrases[(bar / 4) % 2];
        // True only from the ninth bar on. An 8-bar loop plays A B unchanged, and a 12-bar loop
        // plays A B A'.
        bool variation = (bar / 8) % 2 == 1;
        double pos = at;
        for (const auto& [degree, beats] : phrase) {
            if (degree > -100) {
                int d = variation && rng.below(3) == 0 ? degree + 1 : degree;
                // Taking off 2 turns the stored 3 to 10 into 1 to 8, or 9 after a variation, so
                // the tune lies 2 to 21 semitones above the base.
                t.note(pos, beats * beat * 0.95, midiToHz(pentatonic(s.base, d - 2)), 0.32, s.lead);
            }
            pos += beats * beat;
        }
        at += 4 * 4 * beat;
    }
    for (int bar = 0; bar < s.bars; ++bar) {
        double start = bar * 4 * beat;
        // Bass and pad stay above 100 Hz so phone speakers still carry them.
        int root = s.base - 12 + prog[bar % 4];
        t.note(start, beat * 1.8, midiToHz(root), 0.3, s.bassVoice);
        // Beat three takes the fifth, 7 semitones above the root.
        t.note(start + 2 * beat, beat * 1.8, midiToHz(root + 7), 0.22, s.bassVoice);
        // Quiet pad: a chord held through the bar.
        bool minor = prog[bar % 4] == 9 || prog[bar % 4] == 4;
        // Roots 9 and 4 take a minor third, which keeps the chord in the major key: 9 gives 9, 12
        // and 16, where 16 is 4 an octave up.
        for (int iv : {0, minor ? 3 : 4, 7}) t.note(start, beat * 3.7, midiToHz(root + 12 + iv), 0.05, Voice::Sine);
        if (s.percussion)
            for (int b = 0; b < 4; ++b) {
                t.note(start + b * beat, 0.03, b % 2 ? 900 : 620, b % 2 ? 0.1 : 0.14, Voice::Wood);
                // An extra soft tap falls half a beat after the second and fourth beats.
                if (b % 2) t.note(start + (b + 0.5) * beat, 0.03, 1100, 0.05, Voice::Wood);
            }
    }
}

// ---------------------------------------------------------------- recipe table

using SoundFn = std::function<void(Track&, int)>;

// Each entry sets either render or style. A style also makes the clip a loop, and render is then
// not called.
struct SoundRecipe {
    const char* base;
    // When true, the name must carry a number above zero, which is handed to render to choose a
    // variant.
    bool numbered;
    double peak;
    SoundFn render;
    const MusicStyle* style;  // set for music loops
};

// The recipes below point to these styles, so they must live as long as the table. Each has its
// own seed, so loops that share a progression still differ in tune.
const MusicStyle kMenuMusic{67, 8, Voice::Pluck, Voice::Pluck, false, 101, 0};
const MusicStyle kChooserMusic{65, 8, Voice::Marimba, Voice::Pluck, true, 202, 1};
const MusicStyle k655Gate{64, 8, Voice::Flute, Voice::Pluck, false, 303, 2};
const MusicStyle k655Game{67, 12, Voice::Marimba, Voice::Pluck, true, 404, 0};
const MusicStyle k656Gate{62, 8, Voice::Pluck, Voice::Sine, false, 505, 3};
const MusicStyle k656Game{60, 8, Voice::Flute, Voice::Pluck, false, 606, 1};
const MusicStyle k657Gate{69, 8, Voice::Bell, Voice::Pluck, false, 707, 2};
const MusicStyle k657Game{65, 12, Voice::Pluck, Voice::Pluck, true, 808, 3};
const MusicStyle k658Gate{63, 8, Voice::Marimba, Voice::Sine, false, 909, 0};
const MusicStyle k658Game{66, 8, Voice::Pluck, Voice::Pluck, true, 1010, 1};

// The offsets added to n spread the variants between games: number 1 picks wrong-answer row 0 for
// game655, row 2 for game656 and row 3 for game657, while game658 always uses row 4.
const SoundRecipe kSounds[] = {
    {"bgmusic_menu", false, 0.4, nullptr, &kMenuMusic},
    {"bgmusic_gate", false, 0.4, nullptr, &kChooserMusic},
    {"game655_bgmusic_gate", false, 0.4, nullptr, &k655Gate},
    {"game655_bgmusic_game", false, 0.38, nullptr, &k655Game},
    {"game656_bgmusic_gate", false, 0.4, nullptr, &k656Gate},
    {"game656_bgmusic_game", false, 0.38, nullptr, &k656Game},
    {"game657_bgmusic_gate", false, 0.4, nullptr, &k657Gate},
    {"game657_bgmusic_game", false, 0.38, nullptr, &k657Game},
    {"game658_bgmusic_gate", false, 0.4, nullptr, &k658Gate},
    {"game658_bgmusic_game", false, 0.38, nullptr, &k658Game},
    {"ef_btn", false, 0.7, [](Track& t, int) { click(t, 1320, 0.8); }, nullptr},
    {"ef_gamebtn", false, 0.7, [](Track& t, int) { click(t, 990, 0.8); }, nullptr},
    {"game655_buttonclick", false, 0.7, [](Track& t, int) { click(t, 1175, 0.8); }, nullptr},
    {"ef_wrong", false, 0.6, [](Track& t, int) { buzz(t, 180, 0); }, nullptr},
    {"game655_wrong", false, 0.6, [](Track& t, int) { buzz(t, 160, 1); }, nullptr},
    {"game656_wrong", false, 0.6, [](Track& t, int) { buzz(t, 200, 2); }, nullptr},
    {"game657_wrong", false, 0.6, [](Track& t, int) { buzz(t, 170, 3); }, nullptr},
    {"game658_wrong", false, 0.6, [](Track& t, int) { buzz(t, 190, 4); }, nullptr},
    {"ef_error", false, 0.8, [](Track& t, int) { thud(t); }, nullptr},
    {"ef_clock", false, 0.7, [](Track& t, int) { tick(t, 1400); t.note(0.25, 0.02, 1000, 0.6, Voice::Wood); }, nullptr},
    {"game657_ticking_clock", false, 0.7, [](Track& t, int) { tick(t, 1600); t.note(0.25, 0.02, 1150, 0.6, Voice::Wood); }, nullptr},
    {"game655_time_warn", false, 0.6, [](Track& t, int) { beep(t); }, nullptr},
    {"game655_msg_tishi", false, 0.6, [](Track& t, int) { chime(t); }, nullptr},
    {"game655_ef_jump", false, 0.55, [](Track& t, int) { jump(t); }, nullptr},
    {"game655_ef_eat", false, 0.65, [](Track& t, int) { coin(t, 76); }, nullptr},
    {"game655_ef_add", false, 0.65, [](Track& t, int) { coin(t, 83); }, nullptr},
    {"game656_money", false, 0.65, [](Track& t, int) { coin(t, 81); }, nullptr},
    {"game657_money", false, 0.65, [](Track& t, int) { coin(t, 79); }, nullptr},
    {"game658_money", false, 0.65, [](Track& t, int) { coin(t, 84); }, nullptr},
    {"game655_ef_die", false, 0.6, [](Track& t, int) { death(t); }, nullptr},
    {"game655_ef_win", false, 0.7, [](Track& t, int) { fanfare(t, 4, false); }, nullptr},
    {"game655_info", false, 0.6, [](Track& t, int) { sparkle(t, 79); }, nullptr},
    {"game655_answer_right", true, 0.7, [](Track& t, int n) { rightJingle(t, n - 1); }, nullptr},
    {"game656_answer_right", false, 0.7, [](Track& t, int) { rightJingle(t, 3); }, nullptr},
    {"game658_answer_right", false, 0.7, [](Track& t, int) { rightJingle(t, 4); }, nullptr},
    {"game657_round_right", true, 0.7, [](Track& t, int n) { rightJingle(t, n + 1); }, nullptr},
    {"game655_answer_wrong", true, 0.6, [](Track& t, int n) { wrongJingle(t, n - 1); }, nullptr},
    {"game656_answer_wrong", true, 0.6, [](Track& t, int n) { wrongJingle(t, n + 1); }, nullptr},
    {"game657_round_wrong", true, 0.6, [](Track& t, int n) { wrongJingle(t, n + 2); }, nullptr},
    {"game658_answer_wrong", false, 0.6, [](Track& t, int) { wrongJingle(t, 4); }, nullptr},
    {"game655_game_success", false, 0.75, [](Track& t, int) { fanfare(t, 0, false); }, nullptr},
    {"game655_game_finish", false, 0.75, [](Track& t, int) { fanfare(t, 1, true); }, nullptr},
    {"game656_gate_success", true, 0.75, [](Track& t, int n) { fanfare(t, n, false); }, nullptr},
    {"game657_game_success", true, 0.75, [](Track& t, int n) { fanfare(t, n + 1, false); }, nullptr},
    {"game658_gate_success", true, 0.75, [](Track& t, int n) { fanfare(t, n + 2, false); }, nullptr},
    {"game655_game_fail", false, 0.6, [](Track& t, int) { sadPhrase(t, 0); }, nullptr},
    {"game657_game_fail", false, 0.6, [](Track& t, int) { sadPhrase(t, 1); }, nullptr},
    {"game658_gate_fail", true, 0.6, [](Track& t, int n) { sadPhrase(t, n + 1); }, nullptr},
};

// Tries the whole stem against the unnumbered recipes first, so a name that merely ends in digits
// can have its own entry. The result points into the static table and must not be freed; it is
// null if nothing matches.
const SoundRecipe* findSound(const std::string& fileName, int& number) {
    std::string stem, base;
    splitNumberedName(fileName, stem, base, number);
    for (const SoundRecipe& r : kSounds)
        if (!r.numbered && stem == r.base) {
            number = 0;
            return &r;
        }
    if (number > 0)
        for (const SoundRecipe& r : kSounds)
            if (r.numbered && base == r.base) return &r;
    return nullptr;
}

}  // namespace

bool hasSoundRecipe(const std::string& fileName) {
    int number = 0;
    return findSound(fileName, number) != nullptr;
}

// An unknown name counts as not music.
bool isMusic(const std::string& fileName) {
    int number = 0;
    const SoundRecipe* r = findSound(fileName, number);
    return r && r->style;
}

// On failure error is set and samples is left alone; on success samples is replaced.
bool synthesizeSound(const MediaEntry& entry, std::vector<float>& samples, std::string& error) {
    int number = 0;
    const SoundRecipe* recipe = findSound(entry.name, number);
    if (!recipe) {
        error = "no sound recipe for " + entry.name;
        return false;
    }
    // For sounds, the entry's height is used as the sample rate.
    Track track(soundSampleCount(entry), entry.height, recipe->style != nullptr);
    if (recipe->style) {
        music(track, *recipe->style);
        // Must follow music(), since it repeats only what is already in the buffer. As the track
        // is a loop, echoes of the last notes come in at the start.
        track.echo(0.28, 0.22);
    }
    else
        recipe->render(track, number);
    // Comes last because the echo raises the level; scaling earlier would miss the peak.
    track.finish(recipe->peak);
    // Hands the buffer over without copying; the caller's old contents go away with the track.
    samples.swap(track.samples());
    return true;
}

}  // namespace pellorin::assets
