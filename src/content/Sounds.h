#pragma once
#include "platform/audio/AudioClip.h"

namespace content {

// The game's sounds, synthesised at start.
struct SoundSet {
  tl::AudioClipRef chop, step, coin, meeting, forestMusic, rainbowMusic;
  tl::AudioClipRef sell, upgrade, bonus;
};
SoundSet MakeSounds();

}  // namespace content
