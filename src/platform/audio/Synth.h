#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tl {

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is a level in [0, 1].
struct SynthEnvelope {
  float attack = 0.01f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

// One note of a melody: frequency in Hz (0 for a rest), start and length in seconds.
struct SynthNote {
  float frequency = 0;
  float start = 0;
  float length = 0;
  float amplitude = 1;
};

// Small building blocks for sounds made in code. Signals are float samples in [-1, 1] at a
// given rate; ToClip turns one into 16-bit PCM. Everything is deterministic (noise is seeded),
// so the same content sounds the same on every run.
class Synth {
 public:
  static std::vector<float> Tone(float frequency, float seconds, int rate,
                                 Waveform wave = Waveform::Sine, float amplitude = 1);
  // Frequency glides from `from` to `to` over the length (exponentially, as the ear hears it).
  static std::vector<float> Sweep(float from, float to, float seconds, int rate,
                                  Waveform wave = Waveform::Sine, float amplitude = 1);
  static std::vector<float> Noise(float seconds, int rate, uint64_t seed, float amplitude = 1);
  static std::vector<float> Silence(float seconds, int rate);

  // Attack-decay-sustain over the signal, with the release ending at its last sample.
  static void ApplyEnvelope(std::vector<float>& signal, const SynthEnvelope& envelope, int rate);
  // Exponential fade: the level halves every `halfLife` seconds.
  static void ApplyDecay(std::vector<float>& signal, float halfLife, int rate);
  // One-pole low-pass; softens noise into thuds and rustles.
  static void LowPass(std::vector<float>& signal, float cutoff, int rate);
  // Adds `signal` scaled by `gain` into `into` starting at sample `offset`, growing `into`.
  static void Mix(std::vector<float>& into, const std::vector<float>& signal, float gain = 1,
                  std::size_t offset = 0);
  // Notes rendered one after another into exactly `seconds`; a tail that runs past the end
  // wraps to the start, so the result loops without a click.
  static std::vector<float> Melody(const std::vector<SynthNote>& notes, float seconds, int rate,
                                   Waveform wave = Waveform::Sine,
                                   const SynthEnvelope& envelope = {});
  // Scales the signal so its loudest sample is `peak` (a silent signal stays silent).
  static void Normalize(std::vector<float>& signal, float peak = 0.9f);

  static float NoteFrequency(int midiNote);  // 69 is A4, 440 Hz
  static std::size_t Samples(float seconds, int rate);
  static std::vector<int16_t> ToPcm(const std::vector<float>& signal);  // clamps to [-1, 1]
  static std::shared_ptr<AudioClip> ToClip(std::string name, const std::vector<float>& signal,
                                           int rate);
};

}  // namespace tl
