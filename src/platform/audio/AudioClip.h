#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tl {

// A sound: mono 16-bit samples at a sample rate. Immutable once made, so one clip can be
// shared by any number of sources and uploaded to the device once.
class AudioClip {
 public:
  // A rate that is not positive is reported and replaced by 44100 Hz.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                int rate);

  const std::string& Name() const { return name_; }
  const std::vector<int16_t>& Samples() const { return samples_; }
  int SampleRate() const { return rate_; }
  float Length() const;                // seconds
  uint64_t Id() const { return id_; }  // unique for the life of the program

 private:
  AudioClip(std::string name, std::vector<int16_t> samples, int rate);
  std::string name_;
  std::vector<int16_t> samples_;
  int rate_;
  uint64_t id_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace tl
