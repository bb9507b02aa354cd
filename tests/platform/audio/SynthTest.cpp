/*
 * Measures generated sound buffers for length, peak level, silence, repeatability and conversion
 * to 16-bit data. The buffers are float vectors at one shared rate, and the shaping steps edit
 * them in place, so a recipe first makes a buffer and then passes it through filter, envelope, mix
 * or normalize. The final test covers a clip built with an invalid rate and the log line that
 * results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace tl {
namespace {

constexpr int kRate = 22050;

// Starts from 0, so an empty buffer counts as silent, and takes absolute values so that negative
// swings count too.
float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(SynthTest, RecipesAreAudibleUnclippedAndOfTheRequestedLength) {
  struct Case {
    const char* name;
    float seconds;
    std::function<std::vector<float>()> make;
  };
  const Case cases[] = {
      {"square tone", 0.3f, [] { return Synth::Tone(330, 0.3f, kRate, Waveform::Square, 0.4f); }},
      {"saw sweep", 0.25f,
       [] { return Synth::Sweep(900, 1800, 0.25f, kRate, Waveform::Saw, 0.5f); }},
      {"thud", 0.2f,
       [] {
         auto s = Synth::Noise(0.2f, kRate, 7);
         Synth::LowPass(s, 400, kRate);
         Synth::ApplyDecay(s, 0.03f, kRate);
         Synth::Normalize(s, 0.8f);
         return s;
       }},
      {"two-tone chime", 0.4f,
       [] {
         auto s = Synth::Tone(Synth::NoteFrequency(83), 0.1f, kRate, Waveform::Triangle);
         auto b = Synth::Tone(Synth::NoteFrequency(88), 0.3f, kRate, Waveform::Triangle);
         Synth::ApplyEnvelope(b, {0.005f, 0.05f, 0.6f, 0.2f}, kRate);
         // The 0.3 s note enters at 0.1 s, past the end of the first one, so mixing has to
         // lengthen the buffer to the 0.4 s expected below.
         Synth::Mix(s, b, 0.7f, Synth::Samples(0.1f, kRate));
         Synth::Normalize(s);
         return s;
       }},
      {"looping melody", 2.0f,
       [] {
         std::vector<SynthNote> notes;
         // Notes start every 0.25 s but last 0.4 s, so neighbours overlap. The last runs from 1.75
         // to 2.15 s, past the 2 s loop, yet the length must stay 2 s.
         for (int i = 0; i < 8; ++i)
           notes.push_back({Synth::NoteFrequency(60 + (i * 5) % 12), static_cast<float>(i) * 0.25f,
                            0.4f, 0.3f});
         return Synth::Melody(notes, 2.0f, kRate, Waveform::Sine, {});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> s = c.make();
    EXPECT_EQ(s.size(), Synth::Samples(c.seconds, kRate));
    EXPECT_GT(Peak(s), 0.1f);
    EXPECT_LE(Peak(s), 1.0f);
  }
}

TEST(SynthTest, EnvelopeStartsAndEndsAtSilence) {
  // A square wave has constant magnitude, so the peak and a single mid-note sample show the
  // envelope's level directly.
  auto s = Synth::Tone(200, 0.5f, kRate, Waveform::Square);
  Synth::ApplyEnvelope(s, {0.05f, 0.1f, 0.5f, 0.1f}, kRate);
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_NEAR(s.back(), 0.0f, 1e-6);
  EXPECT_NEAR(Peak(s), 1.0f, 0.01f);
  // Sustain level in the middle of the note.
  EXPECT_NEAR(std::fabs(s[Synth::Samples(0.3f, kRate)]), 0.5f, 0.01f);
}

TEST(SynthTest, MelodyTailWrapsIntoTheStartOfTheLoop) {
  // A note that starts just before the end must continue at the start, or the loop clicks.
  const auto s =
      Synth::Melody({{440, 0.9f, 0.3f, 1}}, 1.0f, kRate, Waveform::Sine, {0.001f, 0, 1, 0.001f});
  ASSERT_EQ(s.size(), Synth::Samples(1.0f, kRate));
  // The note covers 0.9 to 1.2 s of a 1 s loop, so its tail fills 0 to 0.2 s. This window lies
  // inside the tail; the next, 0.25 to 0.85 s, lies between tail and note and must be exactly
  // silent.
  EXPECT_GT(Peak({s.begin(), s.begin() + Synth::Samples(0.15f, kRate)}), 0.9f);
  EXPECT_EQ(
      Peak({s.begin() + Synth::Samples(0.25f, kRate), s.begin() + Synth::Samples(0.85f, kRate)}),
      0.0f);
}

TEST(SynthTest, NoiseIsReproducibleFromItsSeed) {
  EXPECT_EQ(Synth::Noise(0.05f, kRate, 3), Synth::Noise(0.05f, kRate, 3));
  EXPECT_NE(Synth::Noise(0.05f, kRate, 3), Synth::Noise(0.05f, kRate, 4));
}

TEST(SynthTest, PcmClampsAndClipKeepsItsSamples) {
  const auto pcm = Synth::ToPcm({0.0f, 1.5f, -2.0f, 0.5f});
  // Full scale is 32767 on both sides, so -2 clamps to -32767, and 0.5 gives 16383.5, rounded to
  // 16384.
  EXPECT_EQ(pcm, (std::vector<int16_t>{0, 32767, -32767, 16384}));
  auto clip = Synth::ToClip("c", Synth::Tone(100, 0.5f, kRate), kRate);
  EXPECT_EQ(clip->Name(), "c");
  EXPECT_EQ(clip->SampleRate(), kRate);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
}

TEST(AudioClipTest, BadSampleRateIsReportedAndReplaced) {
  Log::SetEcho(false);
  // Taken before the call, so that only lines logged from here on are counted.
  std::size_t cursor = Log::Count();
  auto clip = AudioClip::FromSamples("bad", {1, 2, 3}, 0);
  auto lines = Log::Since(cursor);
  Log::SetEcho(true);
  EXPECT_EQ(clip->SampleRate(), 44100);
  ASSERT_EQ(lines.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(lines[0].rfind("error: ", 0), 0u);
  EXPECT_NE(AudioClip::FromSamples("a", {}, 1)->Id(), clip->Id());
}

}  // namespace
}  // namespace tl
