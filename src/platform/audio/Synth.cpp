/*
 * Builds sounds as plain float sample vectors and turns them into 16-bit clips at the end. The
 * generators size their output through Samples, the shaping functions change a signal in place,
 * and Melody joins a tone, an envelope and wrap-around mixing. No state is kept between calls, so
 * each step of one sound must be given the same rate. Mixing may push samples past 1; they are
 * clamped only in ToPcm.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace tl {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Only the sine starts at 0. Square starts at 1, triangle and saw at -1, so without an attack
// those begin with a jump.
float WaveAt(Waveform wave, float phase) {  // phase in [0, 1)
  switch (wave) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Triangle: return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    case Waveform::Saw: return 2 * phase - 1;
  }
  return 0;
}

// Keeps the divisions by rate below away from zero and negative rates.
int SafeRate(int rate) { return rate > 0 ? rate : 44100; }

}  // namespace

std::size_t Synth::Samples(float seconds, int rate) {
  // Written as a negated test so that NaN also gives 0 samples; `seconds <= 0` would let it
  // through to the rounding.
  if (!(seconds > 0)) return 0;
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * SafeRate(rate)));
}

std::vector<float> Synth::Tone(float frequency, float seconds, int rate, Waveform wave,
                               float amplitude) {
  // Equal ends make the ratio 1, so the frequency stays constant.
  return Sweep(frequency, frequency, seconds, rate, wave, amplitude);
}

std::vector<float> Synth::Sweep(float from, float to, float seconds, int rate, Waveform wave,
                                float amplitude) {
  rate = SafeRate(rate);
  const std::size_t n = Samples(seconds, rate);
  std::vector<float> out(n);
  // The ratio needs two positive ends; otherwise the result is silence of the full length.
  if (from <= 0 || to <= 0) return out;
  const double ratio = static_cast<double>(to) / from;
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = amplitude * WaveAt(wave, static_cast<float>(phase));
    // Runs from 0 at the first sample to 1 at the last; a single sample would divide by zero.
    const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
    // From 220 to 880 Hz the ratio is 4, so halfway (t = 0.5) the frequency is 220 * 2 = 440.
    // Adding up small phase steps keeps the wave continuous while the frequency changes.
    phase += from * std::pow(ratio, t) / rate;
    phase -= std::floor(phase);
  }
  return out;
}

std::vector<float> Synth::Noise(float seconds, int rate, uint64_t seed, float amplitude) {
  // A private generator: content must not move the game's random sequence.
  Random rng(seed);
  std::vector<float> out(Samples(seconds, rate));
  for (float& s : out) s = amplitude * rng.Range(-1.0f, 1.0f);
  return out;
}

std::vector<float> Synth::Silence(float seconds, int rate) {
  return std::vector<float>(Samples(seconds, rate), 0.0f);
}

void Synth::ApplyEnvelope(std::vector<float>& signal, const SynthEnvelope& e, int rate) {
  rate = SafeRate(rate);
  const double n = static_cast<double>(signal.size());
  const double a = std::max(0.0f, e.attack) * static_cast<float>(rate);
  const double d = std::max(0.0f, e.decay) * static_cast<float>(rate);
  const double r = std::max(0.0f, e.release) * static_cast<float>(rate);
  const double sustain = std::clamp(e.sustain, 0.0f, 1.0f);
  // A signal shorter than the release begins part-way down the fade: 100 samples with a 400-sample
  // release start at 99/400 of their level.
  const double releaseStart = std::max(0.0, n - r);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const double t = static_cast<double>(i);
    double level;
    // A zero attack or decay never enters its branch, so neither division meets a zero.
    if (t < a)
      level = t / a;
    else if (t < a + d)
      level = 1.0 - (1.0 - sustain) * (t - a) / d;
    else
      level = sustain;
    // Multiplies whatever level the earlier stages gave, so a release may overlap attack or decay.
    // The factor reaches 0 exactly at the last sample.
    if (t >= releaseStart && r > 0) level *= std::max(0.0, (n - 1 - t) / r);
    signal[i] = static_cast<float>(signal[i] * level);
  }
}

void Synth::ApplyDecay(std::vector<float>& signal, float halfLife, int rate) {
  if (!(halfLife > 0)) return;
  // The factor for one sample: applied halfLife * rate times, it multiplies out to 0.5.
  const double k = std::pow(0.5, 1.0 / (static_cast<double>(halfLife) * SafeRate(rate)));
  double level = 1;
  for (float& s : signal) {
    s = static_cast<float>(s * level);
    level *= k;
  }
}

void Synth::LowPass(std::vector<float>& signal, float cutoff, int rate) {
  if (!(cutoff > 0)) return;
  const double dt = 1.0 / SafeRate(rate);
  const double rc = 1.0 / (kTwoPi * cutoff);
  // The share of the gap to the input closed per sample, between 0 and 1. At 44100 Hz a cutoff of
  // 1000 gives about 0.125; a lower cutoff gives less and smooths more.
  const double alpha = dt / (rc + dt);
  double y = 0;
  for (float& s : signal) {
    y += alpha * (s - y);
    s = static_cast<float>(y);
  }
}

void Synth::Mix(std::vector<float>& into, const std::vector<float>& signal, float gain,
                std::size_t offset) {
  // An offset past the end leaves zeros in the gap. Adding 100 samples at offset 50 to a signal of
  // 120 grows it to 150.
  if (into.size() < offset + signal.size()) into.resize(offset + signal.size(), 0.0f);
  for (std::size_t i = 0; i < signal.size(); ++i) into[offset + i] += gain * signal[i];
}

std::vector<float> Synth::Melody(const std::vector<SynthNote>& notes, float seconds, int rate,
                                 Waveform wave, const SynthEnvelope& envelope) {
  rate = SafeRate(rate);
  std::vector<float> out(Samples(seconds, rate), 0.0f);
  // Also guards the modulo below against a zero size.
  if (out.empty()) return out;
  for (const SynthNote& note : notes) {
    // Skipping a rest loses no time, because each note carries its own start.
    if (note.frequency <= 0 || note.length <= 0) continue;
    std::vector<float> tone = Tone(note.frequency, note.length, rate, wave, note.amplitude);
    ApplyEnvelope(tone, envelope, rate);
    std::size_t at = Samples(note.start, rate) % out.size();
    for (float s : tone) {
      out[at] += s;
      // A note longer than the whole loop goes round more than once and adds onto itself.
      if (++at == out.size()) at = 0;
    }
  }
  return out;
}

void Synth::Normalize(std::vector<float>& signal, float peak) {
  float loudest = 0;
  for (float s : signal) loudest = std::max(loudest, std::fabs(s));
  // A silent or empty signal has no peak to divide by.
  if (loudest <= 0) return;
  const float k = peak / loudest;
  for (float& s : signal) s *= k;
}

float Synth::NoteFrequency(int midiNote) {
  // Twelve steps double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

std::vector<int16_t> Synth::ToPcm(const std::vector<float>& signal) {
  std::vector<int16_t> out(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float s = std::clamp(signal[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps both signs symmetric: -1 becomes -32767, and -32768 is not used.
    out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  return out;
}

std::shared_ptr<AudioClip> Synth::ToClip(std::string name, const std::vector<float>& signal,
                                         int rate) {
  return AudioClip::FromSamples(std::move(name), ToPcm(signal), rate);
}

}  // namespace tl
