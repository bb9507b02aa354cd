#pragma once

namespace tl {

// Where an AudioSystem sends its sound.
enum class AudioBackend {
  Device,    // the default output device; silent when there is none
  Silent,    // nothing is opened; plays are only recorded (headless runs)
  Loopback,  // mixes into memory on request, with no device or driver (tests)
};

const char* AudioBackendName(AudioBackend backend);

}  // namespace tl
