// A browser draws only into its page's canvas: there is no context without one.
#include "platform/render/OffscreenContext.h"

namespace tl {

OffscreenContext::~OffscreenContext() { Destroy(); }

bool OffscreenContext::Create(int, int, std::string* error) {
  if (error) *error = "offscreen drawing is not available in a browser";
  return false;
}

void OffscreenContext::Destroy() {}

bool OffscreenContext::MakeCurrent() { return false; }

std::string OffscreenContext::Description() const { return "none"; }

}  // namespace tl
