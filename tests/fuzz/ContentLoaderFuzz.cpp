// The content loader: any bytes as scene.json.
#include <string>

#include "FuzzEntries.h"
#include "FuzzFile.h"
#include "content/SceneConfig.h"
#include "platform/core/Log.h"

namespace fuzz {

int ContentLoader(const uint8_t* data, size_t size) {
  tl::Log::SetEcho(false);
  FuzzFile file(data, size, "scene.json");
  content::SceneConfig config;
  std::string error;
  // The result is ignored, since refusing a document is an ordinary outcome.
  content::LoadSceneConfig(file.Path(), config, error);
  // Keeps log lines from piling up across inputs in one process.
  tl::Log::Clear();
  return 0;
}

}  // namespace fuzz

TL_FUZZ_ENTRY(fuzz::ContentLoader)
