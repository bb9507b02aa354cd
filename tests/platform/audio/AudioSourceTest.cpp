/*
 * Checks audio sources against the audio system in two ways: by the records it keeps of clips set
 * and sounds started, and by the samples it renders. The silent backend serves the tests of
 * records and of estimated playing time, while the loopback backend lets a test pull the mix with
 * Render and measure its peak. Sources sit on scene objects, so being active, enabled or part of a
 * template decides whether they sound. Volume and pause changes are eased in, so levels are read
 * only after some output has been thrown away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tl {
namespace {

AudioClipRef ToneClip(const std::string& name, float seconds, float amplitude = 0.5f) {
  // The rate used to generate the samples and the rate stored with the clip must agree for the
  // clip to last the requested seconds. At the default amplitude a sample peaks near 16000, far
  // above the 2000 the tests ask for.
  return Synth::ToClip(name, Synth::Tone(440, seconds, 44100, Waveform::Sine, amplitude), 44100);
}

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  // Widening to int gives the lowest sample, -32768, a positive counterpart. An empty buffer
  // yields 0.
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// The mixer eases gain changes in over a few blocks, so listen only once that has settled.
int SettledPeak(AudioSystem& audio) {
  // Each call uses up 4 x 1024 + 2048 = 6144 frames of whatever is playing, so clips measured
  // several times have to be long or looping.
  for (int i = 0; i < 4; ++i) audio.Render(1024);
  return Peak(audio.Render(2048));
}

// 16-bit output is dithered: true silence reads as a least significant bit or two.
constexpr int kSilence = 2;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // The echo switch is shared by the whole process, so it is turned back on for tests that follow.
  void TearDown() override { Log::SetEcho(true); }
};

TEST_F(AudioSourceTest, EveryBackendOpensWithOneLogLineAndNoError) {
  // Device may be a real card, the null driver the test runner selects, or nothing at all:
  // each must cost exactly one plain line.
  for (AudioBackend backend :
       {AudioBackend::Silent, AudioBackend::Device, AudioBackend::Loopback}) {
    SCOPED_TRACE(AudioBackendName(backend));
    std::size_t cursor = Log::Count();
    {
      // The inner scope destroys the system before the log is read, so lines written on shutdown
      // count towards the one allowed.
      AudioSystem audio(backend);
      // Device is left out because it may end up on another backend where no card can be opened.
      if (backend != AudioBackend::Device) {
        EXPECT_EQ(audio.Backend(), backend);
      }
    }
    auto lines = Log::Since(cursor);
    ASSERT_EQ(lines.size(), 1u);
    // Requiring this prefix at position 0 also rules out an error line.
    EXPECT_EQ(lines[0].rfind("audio: ", 0), 0u) << lines[0];
  }
}

TEST_F(AudioSourceTest, PlaysAreRecordedWithSourceAndClipNames) {
  Scene scene;
  auto* audio = scene.AddSystem<AudioSystem>(AudioBackend::Silent);
  auto* music = scene.CreateObject("Music")->Add<AudioSource>();
  auto* fx = scene.CreateObject("Effects")->Add<AudioSource>();
  music->SetClip(ToneClip("forest", 1));
  music->loop = true;
  // Begin starts this source, which accounts for the first "play" record without a call to Play.
  music->playOnEnable = true;
  scene.Begin();

  fx->PlayOneShot(ToneClip("hit", 0.1f));
  fx->PlayOneShot(ToneClip("hit", 0.1f), 0.5f);
  // Muting does not stop a play from being recorded; the record carries the mute state instead.
  fx->SetMute(true);
  fx->PlayOneShot(ToneClip("pickup", 0.1f));
  music->SetClip(ToneClip("night", 1));
  music->SetClip(music->Clip());  // the same clip again is not a change
  music->Play();

  struct Expect {
    const char* source;
    const char* clip;
    bool oneShot;
    bool muted;
    const char* action;
  };
  const Expect expected[] = {
      {"Music", "forest", false, false, "clip"},  // set while building the scene
      {"Music", "forest", false, false, "play"},  // play on enable
      {"Effects", "hit", true, false, "oneshot"},   {"Effects", "hit", true, false, "oneshot"},
      {"Effects", "pickup", true, true, "oneshot"}, {"Music", "night", false, false, "clip"},
      {"Music", "night", false, false, "play"},
  };
  // Taking the records also empties the log, as the second take at the end confirms.
  auto records = audio->TakeRecords();
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].source, expected[i].source);
    EXPECT_EQ(records[i].clip, expected[i].clip);
    EXPECT_EQ(records[i].oneShot, expected[i].oneShot);
    EXPECT_EQ(records[i].muted, expected[i].muted);
    EXPECT_EQ(records[i].action, expected[i].action);
  }
  EXPECT_TRUE(audio->TakeRecords().empty());
}

TEST_F(AudioSourceTest, AnUntakenLogDropsItsOldestHalfAndKeepsTheRestInOrder) {
  AudioSystem audio(AudioBackend::Silent);
  constexpr std::size_t kMax = AudioSystem::kMaxRecords;
  // Numbered clip names show which records survived and in what order.
  auto record = [](std::size_t i) { return PlayRecord{"Effects", "c" + std::to_string(i)}; };
  // A full log makes room for the next record by dropping its oldest half; the error is
  // logged the first time only. Each take starts the log over.
  const struct {
    // For the second row, the log is full at kMax and drops kMax / 2 for the next record. It is
    // full again at kMax + kMax / 2, and the three plays beyond that force a second drop, making
    // kMax in all. The last row drops half once, with no error because that was already logged.
    std::size_t plays, dropped, errors;
  } takes[] = {{kMax, 0, 0}, {kMax + kMax / 2 + 3, kMax, 1}, {5, 0, 0}, {kMax + 1, kMax / 2, 0}};
  for (const auto& take : takes) {
    SCOPED_TRACE(take.plays);
    std::size_t cursor = Log::Count();
    for (std::size_t i = 0; i < take.plays; ++i) audio.AddRecord(record(i));
    const auto records = audio.TakeRecords();
    ASSERT_EQ(records.size(), take.plays - take.dropped);
    for (std::size_t i = 0; i < records.size(); ++i)
      ASSERT_EQ(records[i].clip, record(take.dropped + i).clip) << i;
    EXPECT_EQ(Log::Since(cursor).size(), take.errors);
  }
  EXPECT_TRUE(audio.TakeRecords().empty());
}

TEST_F(AudioSourceTest, QuietPlacesPlayAndRecordNothing) {
  Scene scene;
  auto* audio = scene.AddSystem<AudioSystem>(AudioBackend::Silent);
  SceneObject* tmpl = scene.CreateTemplate("Template");
  auto* onTemplate = tmpl->Add<AudioSource>();
  auto* hidden = scene.CreateObject("Hidden")->Add<AudioSource>();
  auto* disabled = scene.CreateObject("Disabled")->Add<AudioSource>();
  auto* empty = scene.CreateObject("Empty")->Add<AudioSource>();
  scene.Begin();
  hidden->Object().SetActive(false);
  disabled->SetEnabled(false);
  // Throws away whatever the setup recorded, so only the calls below are counted.
  audio->TakeRecords();

  AudioClipRef clip = ToneClip("beep", 0.2f);
  for (AudioSource* s : {onTemplate, hidden, disabled}) {
    s->PlayOneShot(clip);
    s->SetClip(clip);
    s->Play();
  }
  empty->Play();                // no clip
  empty->PlayOneShot(nullptr);  // reported once, never a crash
  empty->PlayOneShot(nullptr);
  // A clip change is state worth seeing even where nothing plays; templates are not sounds.
  auto records = audio->TakeRecords();
  // The two records come from SetClip on the hidden and the disabled source. Their plays, the
  // template's calls and the source without a clip add nothing.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].source, "Hidden");
  EXPECT_EQ(records[1].source, "Disabled");
  for (const auto& r : records) EXPECT_EQ(r.action, "clip");
  EXPECT_FALSE(hidden->IsPlaying());
  EXPECT_EQ(audio->ActiveVoices(), 0u);
}

TEST_F(AudioSourceTest, SilentBackendEstimatesPlayingFromClipLength) {
  Scene scene;
  scene.AddSystem<AudioSystem>(AudioBackend::Silent);
  auto* once = scene.CreateObject("Once")->Add<AudioSource>();
  auto* looped = scene.CreateObject("Looped")->Add<AudioSource>();
  once->SetClip(ToneClip("short", 0.5f));
  looped->SetClip(ToneClip("short", 0.5f));
  looped->loop = true;
  scene.Begin();
  once->Play();
  looped->Play();
  scene.SetTimeScale(0);  // sound runs on unscaled time
  // 20 frames are 0.33 s of the 0.5 s clip; the next 20 make 0.67 s, past its end. A looping
  // source has no end to reach and plays until stopped.
  for (int i = 0; i < 20; ++i) scene.Step(1 / 60.f);
  EXPECT_TRUE(once->IsPlaying());
  for (int i = 0; i < 20; ++i) scene.Step(1 / 60.f);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_TRUE(looped->IsPlaying());
  looped->Stop();
  EXPECT_FALSE(looped->IsPlaying());
}

TEST_F(AudioSourceTest, TemplateCopiesHaveVoicesOfTheirOwn) {
  Scene scene;
  auto* audio = scene.AddSystem<AudioSystem>(AudioBackend::Loopback);
  SceneObject* tmpl = scene.CreateTemplate("Emitter");
  auto* src = tmpl->Add<AudioSource>();
  src->SetClip(ToneClip("hum", 2));
  src->loop = true;
  scene.Begin();
  // The copies take over the clip and the loop flag but must not share a voice, or stopping one
  // would silence the other.
  auto* a = scene.Instantiate(*tmpl, nullptr)->Get<AudioSource>();
  auto* b = scene.Instantiate(*tmpl, nullptr)->Get<AudioSource>();
  a->Play();
  b->Play();
  audio->Render(512);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_EQ(audio->ActiveVoices(), 2u);
  a->Stop();
  audio->Render(512);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  // Destroying the object of a playing source has to release its voice by the end of the next
  // step. With the other copy already stopped, none is left.
  scene.Destroy(b->Object().Ref());
  scene.Step(1 / 60.f);
  EXPECT_EQ(audio->ActiveVoices(), 0u);
}

TEST_F(AudioSourceTest, MutedSourceRendersSilenceAndUnmutedOneSounds) {
  struct Case {
    const char* name;
    bool muted;
    bool oneShot;
  };
  for (const Case& c : {Case{"clip", false, false}, Case{"clip muted", true, false},
                        Case{"one-shot", false, true}, Case{"one-shot muted", true, true}}) {
    SCOPED_TRACE(c.name);
    Scene scene;
    auto* audio = scene.AddSystem<AudioSystem>(AudioBackend::Loopback);
    // The checks for silence mean something only if this backend really renders, so the test stops
    // here otherwise.
    ASSERT_EQ(audio->Backend(), AudioBackend::Loopback);
    auto* loud = scene.CreateObject("Source")->Add<AudioSource>();
    scene.Begin();
    // Muted before anything plays, so this covers sounds that start muted; the next test mutes
    // sounds already running.
    loud->SetMute(c.muted);
    AudioClipRef clip = ToneClip("tone", 1);
    if (c.oneShot) {
      loud->PlayOneShot(clip);
    } else {
      loud->SetClip(clip);
      loud->Play();
    }
    const int peak = SettledPeak(*audio);
    if (c.muted)
      EXPECT_LE(peak, kSilence);
    else
      EXPECT_GT(peak, 2000);
  }
}

TEST_F(AudioSourceTest, MutingAndPausingSilenceWhatIsAlreadyPlaying) {
  Scene scene;
  auto* audio = scene.AddSystem<AudioSystem>(AudioBackend::Loopback);
  auto* music = scene.CreateObject("Music")->Add<AudioSource>();
  auto* fx = scene.CreateObject("Effects")->Add<AudioSource>();
  music->SetClip(ToneClip("music", 2));
  music->loop = true;
  scene.Begin();
  music->Play();
  fx->PlayOneShot(ToneClip("long", 2));
  fx->PlayOneShot(ToneClip("long", 2));  // overlapping copies on one source
  // One voice for the looping clip and one for each one-shot, as a second one-shot does not
  // replace the first.
  EXPECT_EQ(audio->ActiveVoices(), 3u);

  music->SetMute(true);
  fx->SetMute(true);
  EXPECT_LE(SettledPeak(*audio), kSilence);

  // The music stays muted from here on, so any sound heard below comes from the one-shots.
  fx->SetMute(false);
  EXPECT_GT(SettledPeak(*audio), 2000);

  audio->SetPaused(true);
  EXPECT_LE(SettledPeak(*audio), kSilence);
  EXPECT_EQ(audio->ActiveVoices(), 3u);  // held, not ended
  audio->SetPaused(false);
  EXPECT_GT(SettledPeak(*audio), 2000);

  // The one-shots are unmuted and running again at this point, so only the master mute can account
  // for the silence.
  audio->SetMasterMute(true);
  EXPECT_LE(SettledPeak(*audio), kSilence);
}

TEST_F(AudioSourceTest, VolumeFieldTakesEffectOnTheNextFrame) {
  Scene scene;
  auto* audio = scene.AddSystem<AudioSystem>(AudioBackend::Loopback);
  auto* src = scene.CreateObject("Source")->Add<AudioSource>();
  src->SetClip(ToneClip("tone", 2, 0.8f));
  // Looping keeps the tone going through both measurements, so the second is not lowered by the
  // clip ending.
  src->loop = true;
  scene.Begin();
  src->Play();
  const int full = SettledPeak(*audio);
  src->volume = 0.25f;
  // volume is a plain field with no setter to pass the change on, so the step is what carries it
  // to the playing voice.
  scene.Step(1 / 60.f);
  const int quarter = SettledPeak(*audio);
  // Comparing the two peaks cancels out the clip's own amplitude and any fixed gain in the mixer.
  EXPECT_NEAR(static_cast<double>(quarter) / full, 0.25, 0.05);
}

}  // namespace
}  // namespace tl
