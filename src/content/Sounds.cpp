/*
 * Synthesises every sound effect and both music loops in code. Each builder makes a buffer of
 * samples from sweeps, noise or timed notes, shapes it with filters and decays, and sets its level
 * last, after any mixing has changed the sum. MakeSounds runs the builders once and wraps each
 * buffer in a named clip.
 */
#include "content/Sounds.h"

#include <vector>

#include "platform/audio/Synth.h"

namespace content {

namespace {
// Used both to generate samples and to label the clips; if the two differed, pitch and length
// would shift.
constexpr int kRate = 22050;

std::vector<float> Chop() {
  auto knock = tl::Synth::Sweep(220, 90, 0.16f, kRate, tl::Waveform::Triangle, 0.9f);
  tl::Synth::ApplyDecay(knock, 0.03f, kRate);
  auto crack = tl::Synth::Noise(0.12f, kRate, 7, 0.6f);
  tl::Synth::LowPass(crack, 2500, kRate);
  tl::Synth::ApplyDecay(crack, 0.02f, kRate);
  // The burst is mixed into the sweep, the longer of the two at 0.16 against 0.12.
  tl::Synth::Mix(knock, crack);
  tl::Synth::Normalize(knock, 0.8f);
  return knock;
}

std::vector<float> Step() {
  auto s = tl::Synth::Noise(0.08f, kRate, 3, 0.5f);
  tl::Synth::LowPass(s, 900, kRate);
  tl::Synth::ApplyDecay(s, 0.015f, kRate);
  tl::Synth::Normalize(s, 0.4f);
  return s;
}

std::vector<float> Coin() {
  std::vector<tl::SynthNote> notes = {{tl::Synth::NoteFrequency(88), 0, 0.07f, 0.8f},
                                      {tl::Synth::NoteFrequency(93), 0.07f, 0.2f, 0.8f}};
  auto s = tl::Synth::Melody(notes, 0.3f, kRate, tl::Waveform::Square, {0.002f, 0.05f, 0.4f, 0.1f});
  tl::Synth::LowPass(s, 5000, kRate);
  tl::Synth::Normalize(s, 0.5f);
  return s;
}

// Notes start 0.12 apart but last 0.3, so they overlap into a chord; the last ends at 0.66,
// leaving room to fade before 0.9.
std::vector<float> Meeting() {
  std::vector<tl::SynthNote> notes;
  const int tune[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    notes.push_back({tl::Synth::NoteFrequency(tune[i]), 0.12f * static_cast<float>(i), 0.3f, 0.7f});
  auto s = tl::Synth::Melody(notes, 0.9f, kRate, tl::Waveform::Triangle);
  tl::Synth::Normalize(s, 0.6f);
  return s;
}

// Coins pouring into the purse: a quick run of high blips.
std::vector<float> Sell() {
  std::vector<tl::SynthNote> notes;
  // The table and the loop's count of 6 must change together. The last blip runs from 0.225 to
  // 0.305, within the 0.4 passed below.
  const int run[] = {84, 88, 91, 96, 91, 96};
  for (int i = 0; i < 6; ++i)
    notes.push_back(
        {tl::Synth::NoteFrequency(run[i]), 0.045f * static_cast<float>(i), 0.08f, 0.6f});
  auto s =
      tl::Synth::Melody(notes, 0.4f, kRate, tl::Waveform::Square, {0.002f, 0.04f, 0.3f, 0.06f});
  tl::Synth::LowPass(s, 6000, kRate);
  tl::Synth::Normalize(s, 0.45f);
  return s;
}

// A bigger tool: a rising sweep under a bright major chord.
std::vector<float> Upgrade() {
  auto sweep = tl::Synth::Sweep(200, 700, 0.25f, kRate, tl::Waveform::Triangle, 0.6f);
  tl::Synth::ApplyDecay(sweep, 0.12f, kRate);
  // The chord enters at 0.18, before the sweep ends at 0.25, so the two join without a gap.
  std::vector<tl::SynthNote> chord = {{tl::Synth::NoteFrequency(72), 0.18f, 0.35f, 0.5f},
                                      {tl::Synth::NoteFrequency(76), 0.18f, 0.35f, 0.5f},
                                      {tl::Synth::NoteFrequency(79), 0.18f, 0.35f, 0.5f}};
  auto s =
      tl::Synth::Melody(chord, 0.6f, kRate, tl::Waveform::Triangle, {0.005f, 0.1f, 0.5f, 0.15f});
  tl::Synth::Mix(s, sweep);
  tl::Synth::Normalize(s, 0.55f);
  return s;
}

// A bonus: a sparkling two-octave arpeggio.
std::vector<float> Bonus() {
  std::vector<tl::SynthNote> notes;
  // Six notes 0.06 apart: the last starts at 0.3 and ends at 0.48, within the 0.6 buffer.
  const int arp[] = {79, 83, 86, 91, 95, 98};
  for (int i = 0; i < 6; ++i)
    notes.push_back(
        {tl::Synth::NoteFrequency(arp[i]), 0.06f * static_cast<float>(i), 0.18f, 0.55f});
  auto s = tl::Synth::Melody(notes, 0.6f, kRate, tl::Waveform::Sine, {0.003f, 0.06f, 0.4f, 0.1f});
  tl::Synth::Normalize(s, 0.5f);
  return s;
}

// A gentle looping tune: a bass note per beat and a melody over it.
std::vector<float> Music(const int* melody, int count, int root, float beat) {
  // Sixteen steps of 0.3 give a loop of 4.8, and sixteen of 0.25 give 4.
  const float length = beat * static_cast<float>(count);
  std::vector<tl::SynthNote> lead, bass;
  for (int i = 0; i < count; ++i) {
    // Zero marks a rest: the step still takes its time but adds no note.
    if (melody[i] > 0)
      lead.push_back(
          {tl::Synth::NoteFrequency(melody[i]), beat * static_cast<float>(i), beat * 0.9f, 0.5f});
    // The bass sounds on even steps and moves every four: with root 43, steps 0 and 2 play 43,
    // steps 4 and 6 play 48, then it repeats. A length of 1.8 beats stops each note just before
    // the next.
    if (i % 2 == 0)
      bass.push_back({tl::Synth::NoteFrequency(root + ((i / 4) % 2 ? 5 : 0)),
                      beat * static_cast<float>(i), beat * 1.8f, 0.6f});
  }
  auto s =
      tl::Synth::Melody(lead, length, kRate, tl::Waveform::Triangle, {0.01f, 0.1f, 0.5f, 0.08f});
  auto b = tl::Synth::Melody(bass, length, kRate, tl::Waveform::Sine, {0.01f, 0.2f, 0.6f, 0.1f});
  tl::Synth::Mix(s, b, 0.8f);
  tl::Synth::Normalize(s, 0.35f);
  return s;
}
}  // namespace

SoundSet MakeSounds() {
  SoundSet s;
  s.chop = tl::Synth::ToClip("chop", Chop(), kRate);
  s.step = tl::Synth::ToClip("step", Step(), kRate);
  s.coin = tl::Synth::ToClip("coin", Coin(), kRate);
  s.meeting = tl::Synth::ToClip("meeting", Meeting(), kRate);
  s.sell = tl::Synth::ToClip("sell", Sell(), kRate);
  s.upgrade = tl::Synth::ToClip("upgrade", Upgrade(), kRate);
  s.bonus = tl::Synth::ToClip("bonus", Bonus(), kRate);
  // Music reads as many entries as the count it is given, so the 16 passed below must match the
  // array sizes.
  static const int forest[16] = {67, 0, 71, 72, 74, 0, 72, 71, 69, 0, 67, 69, 71, 0, 67, 0};
  static const int rainbow[16] = {76, 79, 83, 79, 81, 84, 88, 84, 79, 83, 86, 83, 81, 79, 76, 0};
  s.forestMusic = tl::Synth::ToClip("forest-music", Music(forest, 16, 43, 0.3f), kRate);
  s.rainbowMusic = tl::Synth::ToClip("rainbow-music", Music(rainbow, 16, 48, 0.25f), kRate);
  return s;
}

}  // namespace content
