/*
 * Turns an ad kind into the lowercase word used in event records.
 */
#include "platform/ads/AdTypes.h"

namespace tl {

const char* AdKindName(AdKind kind) {
  return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

}  // namespace tl
