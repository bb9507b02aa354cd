/*
 * Builds sound clips whose rate is positive and whose id no other clip shares.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>

#include "platform/core/Log.h"

namespace tl {

namespace {
// Atomic, so clips made on different threads still get distinct ids.
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int rate)
    : name_(std::move(name)), samples_(std::move(samples)), rate_(rate), id_(nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int rate) {
  if (rate <= 0) {
    Log::Error("audio clip \"" + name + "\" has sample rate " + std::to_string(rate) +
               "; using 44100");
    rate = 44100;
  }
  // The constructor is private, which rules out make_shared here.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), rate));
}

// For example, 22050 samples at 44100 Hz last 0.5 seconds.
float AudioClip::Length() const {
  return static_cast<float>(samples_.size()) / static_cast<float>(rate_);
}

}  // namespace tl
