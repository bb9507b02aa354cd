// The store import: any bytes as a --prefs-import document, merged into a memory store.
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzEntries.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace fuzz {

int StoreImport(const uint8_t* data, size_t size) {
  tl::Log::SetEcho(false);
  const nlohmann::json doc =
      nlohmann::json::parse(reinterpret_cast<const char*>(data),
                            reinterpret_cast<const char*>(data) + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  auto store = tl::Prefs::InMemory();
  std::string why;
  if (store->FromJson(doc, &why)) (void)store->ToJson().dump();  // what was merged writes back out
  tl::Log::Clear();
  return 0;
}

}  // namespace fuzz

TL_FUZZ_ENTRY(fuzz::StoreImport)
