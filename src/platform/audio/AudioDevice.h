#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace tl {

// The OpenAL side of the audio system: the device and context, the source pool and one
// buffer per clip. When nothing could be opened it is not Live() and every call is a no-op.
class AudioDevice {
 public:
  AudioDevice(AudioBackend requested, int loopbackRate);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioBackend Backend() const { return backend_; }  // what actually opened
  bool Live() const { return context_ != nullptr; }
  int Rate() const { return rate_; }
  // Several systems (one per scene) may exist at once; every AL call goes through this first.
  void Bind();

  ALuint NewSource();  // 0 when the device has none left
  void FreeSource(ALuint source);
  ALuint BufferFor(const AudioClipRef& clip);  // 0 for an empty clip or on failure
  void PurgeBuffers();                         // drops buffers of clips nobody holds
  // Loopback only: `frames` stereo frames, interleaved; empty for any other backend.
  std::vector<int16_t> Render(int frames);

 private:
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint id = 0;
  };
  bool OpenDevice();
  bool OpenLoopback(int rate);
  void CheckError(const char* what);

  AudioBackend backend_ = AudioBackend::Silent;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  int rate_ = 0;
  void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT
  std::vector<ALuint> sources_;
  std::vector<ALuint> freeSources_;
  std::unordered_map<uint64_t, Buffer> buffers_;
  bool reportedError_ = false;
  bool reportedNoSources_ = false;
};

}  // namespace tl
