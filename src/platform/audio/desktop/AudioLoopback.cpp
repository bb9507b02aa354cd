// The loopback device: OpenAL Soft's extension renders the mix into memory, with no sound card.
#include <AL/alext.h>

#include "platform/audio/AudioDevice.h"

namespace tl {

// Looks up the extension's functions at run time, then opens a device and a context. Each failure
// after the device opens closes it and sets device_ back to null, so a false return leaves no
// half-open device.
bool AudioDevice::OpenLoopback(int rate) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  // Kept as an untyped pointer; Render casts it back to this function's type before calling.
  renderSamples_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !renderSamples_) return false;
  device_ = open(nullptr);
  if (!device_) return false;
  // Render hands over a buffer of interleaved 16-bit stereo, so no other format will do.
  if (!supported(device_, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
    alcCloseDevice(device_);
    device_ = nullptr;
    return false;
  }
  // Key and value pairs, ended by the 0.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_FREQUENCY,
                          rate,
                          0};
  context_ = alcCreateContext(device_, attrs);
  if (!context_) {
    alcCloseDevice(device_);
    device_ = nullptr;
    return false;
  }
  rate_ = rate;
  backend_ = AudioBackend::Loopback;
  Bind();
  return true;
}

std::vector<int16_t> AudioDevice::Render(int frames) {
  if (backend_ != AudioBackend::Loopback || frames <= 0) return {};
  Bind();
  // Two values per frame: 512 frames need 1024 samples, while the render call counts in frames.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(device_, out.data(), frames);
  return out;
}

}  // namespace tl
