/*
 * Keeps the voices of each AudioSource, one main voice and a list of one-shots, and drives them
 * through the AudioDevice. Play and PlayOneShot bring the settings up to date and start a voice;
 * AnimatePhase then runs once per step to pick up changed settings, end finished voices and from
 * time to time purge buffers. A voice with an OpenAL source ends when the device says so, and one
 * without is timed by a countdown, so the silent backend behaves alike. Play records go into a
 * ring that TakeRecords empties.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <limits>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tl {

namespace {

// Negative volumes count as 0, while values above 1 pass through.
float SourceGain(const AudioSource& source) {
  return source.Mute() ? 0.0f : std::max(0.0f, source.volume);
}

}  // namespace

AudioSystem::AudioSystem(AudioBackend backend, int loopbackRate)
    : device_(std::make_unique<AudioDevice>(backend, loopbackRate)) {
  // Gives the listener the starting master volume without waiting for a setter call.
  ApplyListenerGain();
}

// Hands the sources back while the device still exists; members are destroyed only after this
// body.
AudioSystem::~AudioSystem() {
  for (auto& entry : voices_) {
    EndVoice(entry.second.main);
    for (Voice& v : entry.second.oneShots) EndVoice(v);
  }
}

std::unique_ptr<AudioSystem> AudioSystem::Create(AudioBackend backend) {
  return std::make_unique<AudioSystem>(backend);
}

AudioBackend AudioSystem::Backend() const { return device_->Backend(); }
int AudioSystem::OutputRate() const { return device_->Rate(); }
std::vector<int16_t> AudioSystem::Render(int frames) { return device_->Render(frames); }

// ---- voices --------------------------------------------------------------------------------

bool AudioSystem::StartVoice(Voice& voice, float gain, bool loop) {
  // The caller must have set voice.clip. The countdown is filled in even on a live device, as a
  // voice that gets no buffer falls back to it. Infinity stays infinite however much is
  // subtracted, so a loop does not run out. False means only that no source was left.
  voice.playing = true;
  voice.left = loop ? std::numeric_limits<double>::infinity() : voice.clip->Length();
  if (!device_->Live()) return true;
  const ALuint buffer = device_->BufferFor(voice.clip);
  if (buffer == 0) {  // an empty clip: nothing to hear, and nothing older either
    if (voice.al != 0) device_->FreeSource(voice.al);
    voice.al = 0;
    return true;
  }
  if (voice.al == 0) voice.al = device_->NewSource();
  if (voice.al == 0) return false;
  device_->Bind();
  // OpenAL rejects a new buffer on a playing or paused source, and a restarted main voice reuses
  // the source it already has.
  alSourceStop(voice.al);
  alSourcei(voice.al, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(voice.al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(voice.al, AL_GAIN, gain * voice.volumeScale);
  alSourcePlay(voice.al);
  // Holds a voice started during a pause at its beginning; SetPaused(false) resumes it because its
  // state is then AL_PAUSED.
  if (paused_) alSourcePause(voice.al);
  return true;
}

// Can be called again on an ended voice, since al is 0 by then and nothing is freed twice. The
// source lets go of its buffer before the clip reference is dropped, so a purge does not meet a
// buffer still in use.
void AudioSystem::EndVoice(Voice& voice) {
  if (voice.al != 0) device_->FreeSource(voice.al);
  voice.al = 0;
  voice.playing = false;
  voice.left = 0;
  voice.clip.reset();
}

bool AudioSystem::VoiceSounding(const Voice& voice) const {
  if (!voice.playing) return false;
  if (voice.al == 0 || !device_->Live()) return voice.left > 0;
  device_->Bind();
  ALint state = AL_STOPPED;
  alGetSourcei(voice.al, AL_SOURCE_STATE, &state);
  // Paused counts as sounding; otherwise AdvanceVoice would end the voices of a paused game.
  return state == AL_PLAYING || state == AL_PAUSED;
}

void AudioSystem::AdvanceVoice(Voice& voice, float dt) {
  if (!voice.playing) return;
  if (voice.al != 0) {
    if (!VoiceSounding(voice)) EndVoice(voice);
    return;
  }
  // A clip of 0.5 seconds at steps of 0.2 leaves 0.3, then 0.1, then -0.1, and ends on the third
  // step.
  voice.left -= dt;
  if (voice.left <= 0) EndVoice(voice);
}

void AudioSystem::SyncSettings(const AudioSource& source, Voices& v, bool force) {
  const float gain = SourceGain(source);
  const int loop = source.loop ? 1 : 0;
  if (!force && gain == v.appliedGain && loop == v.appliedLoop) return;
  const bool loopChanged = loop != v.appliedLoop;
  v.appliedGain = gain;
  v.appliedLoop = loop;
  if (loopChanged && v.main.playing && v.main.clip) {
    // Turning looping off lets the clip run out where it is; on, it never ends.
    v.main.left = loop ? std::numeric_limits<double>::infinity() : v.main.clip->Length();
  }
  if (!device_->Live()) return;
  device_->Bind();
  if (v.main.al != 0) {
    alSourcef(v.main.al, AL_GAIN, gain * v.main.volumeScale);
    alSourcei(v.main.al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  for (const Voice& o : v.oneShots)
    if (o.al != 0) alSourcef(o.al, AL_GAIN, gain * o.volumeScale);
}

void AudioSystem::Play(AudioSource& source) {
  AudioClipRef clip = source.Clip();
  if (!clip) return;
  Voices& v = voices_[&source];
  // The voice holds its own reference, so the clip lives on while it plays, whatever the source is
  // given next.
  v.main.clip = std::move(clip);
  v.main.volumeScale = 1;
  // Forced so that appliedGain is current when StartVoice reads it, even for an entry created just
  // above.
  SyncSettings(source, v, true);
  // Without a free source the voice is ended, so IsPlaying does not report a sound that was
  // dropped.
  if (!StartVoice(v.main, v.appliedGain, source.loop)) EndVoice(v.main);
}

void AudioSystem::Stop(AudioSource& source, bool oneShotsToo) {
  // find, unlike the [] in Play, does not create an entry for a source that has not played.
  auto it = voices_.find(&source);
  if (it == voices_.end()) return;
  EndVoice(it->second.main);
  if (oneShotsToo) {
    for (Voice& o : it->second.oneShots) EndVoice(o);
    it->second.oneShots.clear();
  }
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale) {
  if (!clip) return;
  Voices& v = voices_[&source];
  SyncSettings(source, v, false);
  // New voices are appended and the cleanup in AnimatePhase keeps their order, so the front is the
  // oldest. Ending it before the new one starts also returns its OpenAL source to the pool for
  // reuse.
  if (v.oneShots.size() >= kMaxOneShotsPerSource) {
    // A burst of the same sound: the oldest copy is the least audible, so it makes room.
    EndVoice(v.oneShots.front());
    v.oneShots.erase(v.oneShots.begin());
  }
  Voice voice;
  voice.clip = clip;
  voice.volumeScale = std::max(0.0f, volumeScale);
  if (StartVoice(voice, v.appliedGain, false))
    v.oneShots.push_back(std::move(voice));
  else
    EndVoice(voice);
}

// A source without an entry needs nothing: its settings are read when it first plays.
void AudioSystem::Refresh(AudioSource& source) {
  auto it = voices_.find(&source);
  if (it != voices_.end()) SyncSettings(source, it->second, false);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  auto it = voices_.find(&source);
  return it != voices_.end() && VoiceSounding(it->second.main);
}

// The map is keyed by raw pointer and AnimatePhase dereferences the keys, so this must run before
// a source is destroyed.
void AudioSystem::Release(AudioSource& source) {
  auto it = voices_.find(&source);
  if (it == voices_.end()) return;
  EndVoice(it->second.main);
  for (Voice& o : it->second.oneShots) EndVoice(o);
  voices_.erase(it);
}

std::size_t AudioSystem::ActiveVoices() const {
  std::size_t n = 0;
  for (const auto& entry : voices_) {
    if (VoiceSounding(entry.second.main)) ++n;
    for (const Voice& o : entry.second.oneShots)
      if (VoiceSounding(o)) ++n;
  }
  return n;
}

// ---- frame ---------------------------------------------------------------------------------

void AudioSystem::AnimatePhase(Scene& scene) {
  // Sound runs in real time: a game paused by its time scale still hears its music.
  const float dt = paused_ ? 0.0f : scene.GetTime().unscaledDelta;
  for (auto& entry : voices_) {
    Voices& v = entry.second;
    // loop and volume are public fields that change without a call, so they are compared on each
    // step.
    SyncSettings(*entry.first, v, false);
    AdvanceVoice(v.main, dt);
    for (Voice& o : v.oneShots) AdvanceVoice(o, dt);
    v.oneShots.erase(std::remove_if(v.oneShots.begin(), v.oneShots.end(),
                                    [](const Voice& o) { return !o.playing; }),
                     v.oneShots.end());
  }
  // Checking the whole buffer cache is spread out to one step in 600.
  if (++framesSincePurge_ >= 600) {
    framesSincePurge_ = 0;
    device_->PurgeBuffers();
  }
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Voices without a device need no more than the flag, because AnimatePhase passes them a dt of 0
  // while paused.
  if (!device_->Live()) return;
  device_->Bind();
  auto apply = [&](const Voice& voice) {
    if (voice.al == 0) return;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.al, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(voice.al);
    // Only paused sources resume; playing a stopped one would start a finished sound again.
    if (!paused && state == AL_PAUSED) alSourcePlay(voice.al);
  };
  for (const auto& entry : voices_) {
    apply(entry.second.main);
    for (const Voice& o : entry.second.oneShots) apply(o);
  }
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyListenerGain();
}

void AudioSystem::SetMasterMute(bool mute) {
  // masterVolume_ is left alone, so unmuting brings back the earlier level.
  masterMute_ = mute;
  ApplyListenerGain();
}

void AudioSystem::ApplyListenerGain() {
  if (!device_->Live()) return;
  device_->Bind();
  alListenerf(AL_GAIN, masterMute_ ? 0.0f : masterVolume_);
}

// ---- records -------------------------------------------------------------------------------

void AudioSystem::AddRecord(PlayRecord record) {
  // A full ring gives up its older half at once by moving the start forward. If kMaxRecords were
  // 8, a full ring starting at 6 would drop 4, start at (6 + 4) % 8 = 2, keep 4 and write next to
  // slot (2 + 4) % 8 = 6.
  if (recordsKept_ >= kMaxRecords) {
    if (droppedRecords_ == 0)
      Log::Error("audio: play records are not being taken; dropping the oldest");
    const std::size_t drop = kMaxRecords / 2;
    recordsStart_ = (recordsStart_ + drop) % kMaxRecords;
    recordsKept_ -= drop;
    droppedRecords_ += drop;
  }
  const std::size_t slot = (recordsStart_ + recordsKept_) % kMaxRecords;
  if (slot < records_.size()) {
    records_[slot] = std::move(record);
  } else {
    // Slots are first used in order, so this is the next one; all of them are made room for
    // at once, which no later record then pays for.
    if (records_.capacity() < kMaxRecords) records_.reserve(kMaxRecords);
    records_.push_back(std::move(record));
  }
  ++recordsKept_;
}

std::vector<PlayRecord> AudioSystem::TakeRecords() {
  std::vector<PlayRecord> out;
  out.reserve(recordsKept_);
  // Walks from the oldest record and wraps at the end, so the result is in the order the records
  // were added.
  for (std::size_t i = 0; i < recordsKept_; ++i)
    out.push_back(std::move(records_[(recordsStart_ + i) % kMaxRecords]));
  recordsStart_ = recordsKept_ = 0;  // the slots stay for the records to come
  return out;
}

}  // namespace tl
