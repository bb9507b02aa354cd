/*
 * Makes sprites on demand and shares them through a cache that lasts for the whole run.
 */
#include "content/Sprites.h"

#include <map>
#include <memory>
#include <tuple>

namespace content {

tl::SpriteRef MakeSprite(const std::string& shape, const glm::vec4& color, const glm::vec4& accent,
                         const std::string& name) {
  using Key = std::tuple<std::string, float, float, float, float, float, float, float, float>;
  static std::map<Key, tl::SpriteRef> cache;
  const Key key{shape, color.r, color.g, color.b, color.a, accent.r, accent.g, accent.b, accent.a};
  auto it = cache.find(key);
  // An empty name accepts whatever sprite is cached; a different name builds a new one, which
  // takes over the entry for that shape and colours.
  if (it != cache.end() && (name.empty() || it->second->name == name)) return it->second;
  auto s = std::make_shared<tl::Sprite>();
  s->name = name.empty() ? shape : name;
  s->shape = shape;
  s->color = color;
  s->accent = accent;
  cache[key] = s;
  return s;
}

}  // namespace content
