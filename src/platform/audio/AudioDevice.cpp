/*
 * Owns the OpenAL device, its context, a pool of sources and a cache of uploaded clips. Opening
 * sets the context only on success, and the other methods test that pointer, so a failed or silent
 * device turns them into no-ops that return 0. Sources go from NewSource to the caller and back
 * through FreeSource for reuse, while buffers stay until PurgeBuffers finds their clip gone. Bind
 * comes before the AL calls because the current context is shared by all devices in the process.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/QuietLibraries.h"
#include "platform/core/Log.h"

namespace tl {

const char* AudioBackendName(AudioBackend backend) {
  switch (backend) {
    case AudioBackend::Device: return "device";
    case AudioBackend::Silent: return "silent";
    case AudioBackend::Loopback: return "loopback";
  }
  return "?";
}

AudioDevice::AudioDevice(AudioBackend requested, int loopbackRate) {
  // Exactly one line whatever happens: headless runs diff the log, and a machine without a
  // sound card is normal here, not an error.
  switch (requested) {
    case AudioBackend::Silent: Log::Write("audio: silent backend"); return;
    case AudioBackend::Device: {
      bool opened = false;
      {
        // The inner block ends this object's life before the result is logged.
        QuietLibraries quiet;
        opened = OpenDevice();
      }
      if (opened) {
        const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        Log::Write(std::string("audio: playing on ") + (name ? name : "the default device"));
      } else {
        Log::Note("audio: no sound device; running silent");
      }
      return;
    }
    case AudioBackend::Loopback:
      if (OpenLoopback(loopbackRate > 0 ? loopbackRate : 44100))
        Log::Write("audio: loopback device at " + std::to_string(rate_) + " Hz");
      else
        Log::Note("audio: loopback device unavailable; running silent");
      return;
  }
}

bool AudioDevice::OpenDevice() {
  // backend_ and rate_ are set only once both device and context exist. If the context fails, the
  // device is closed again and cleared, leaving the object in its silent state.
  device_ = alcOpenDevice(nullptr);
  if (!device_) return false;
  context_ = alcCreateContext(device_, nullptr);
  if (!context_) {
    alcCloseDevice(device_);
    device_ = nullptr;
    return false;
  }
  ALCint rate = 0;
  alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
  rate_ = rate;
  backend_ = AudioBackend::Device;
  Bind();
  return true;
}

AudioDevice::~AudioDevice() {
  if (!context_) return;
  // Another device's context may be current, and the deletions below would then act on its names.
  Bind();
  for (ALuint s : sources_) {
    alSourceStop(s);
    // OpenAL refuses to delete a buffer that is still attached to a source, so sources let go of
    // theirs first. sources_ lists pooled and handed-out sources alike.
    alSourcei(s, AL_BUFFER, 0);
  }
  if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  for (auto& entry : buffers_) alDeleteBuffers(1, &entry.second.id);
  // A context must not be current while it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void AudioDevice::Bind() {
  if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AudioDevice::CheckError(const char* what) {
  // Reading the error also clears it, so this happens even when the report is suppressed.
  const ALenum err = alGetError();
  if (err == AL_NO_ERROR || reportedError_) return;
  reportedError_ = true;  // one report is enough to find the fault; a flood hides it
  Log::Error(std::string("audio: OpenAL error ") + std::to_string(err) + " in " + what);
}

ALuint AudioDevice::NewSource() {
  if (!context_) return 0;
  Bind();
  // A pooled source keeps the position settings made at its creation; FreeSource has already reset
  // its buffer and looping.
  if (!freeSources_.empty()) {
    const ALuint s = freeSources_.back();
    freeSources_.pop_back();
    return s;
  }
  // Clears an older error, which would otherwise be taken for a failure of alGenSources.
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR || s == 0) {
    if (!reportedNoSources_) {
      reportedNoSources_ = true;
      Log::Error("audio: out of sound sources; further sounds are dropped");
    }
    return 0;
  }
  // The game's sound is not positional: every source sits on the listener.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0);
  CheckError("source setup");
  sources_.push_back(s);
  return s;
}

// Returns the source to the pool without deleting it. Callers must give it back once only, since
// the pool does not look for duplicates. Detaching the buffer lets PurgeBuffers delete it later.
void AudioDevice::FreeSource(ALuint source) {
  if (!context_ || source == 0) return;
  Bind();
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  alSourcei(source, AL_LOOPING, AL_FALSE);
  freeSources_.push_back(source);
}

ALuint AudioDevice::BufferFor(const AudioClipRef& clip) {
  if (!context_ || !clip || clip->Samples().empty()) return 0;
  // Keyed by id and not by address, because a new clip may be allocated where a dead one was.
  auto it = buffers_.find(clip->Id());
  if (it != buffers_.end()) return it->second.id;
  Bind();
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  const auto& samples = clip->Samples();
  alBufferData(id, AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    Log::Error("audio: could not upload clip \"" + clip->Name() + "\"");
    return 0;
  }
  // The cache holds the clip weakly, so having been played does not keep its samples in memory.
  buffers_[clip->Id()] = Buffer{clip, id};
  return id;
}

void AudioDevice::PurgeBuffers() {
  if (!context_) return;
  Bind();
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
  CheckError("buffer purge");
}

}  // namespace tl
