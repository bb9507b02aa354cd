/*
 * Gathers the HUD into one sprite batch, in pixels, and flushes it over the finished picture. Draw
 * sends each canvas through DrawTree, which multiplies alpha on the way down, and then adds the
 * GUI labels. Both routes put text through DrawText, which takes the glyph layout from texts_ and
 * the atlas texture from fonts_. Depth testing is off for the flush, so layering rests on the
 * order in which quads are added.
 */
#include "platform/render/HudPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/render/SpriteShapes.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace tl {

void HudPass::Draw(Scene& scene, SpriteBatch& batch, RenderStats& stats) {
  const glm::ivec2 screen = scene.ScreenSize();
  // Rects follow the screen lazily; after a resize bring them all over before drawing.
  if (screen != lastScreen_) {
    UiCanvas::LayoutAll(scene);
    // It starts at zero, so the first frame with a real screen size also gets a layout.
    lastScreen_ = screen;
  }
  std::vector<UiCanvas*> canvases;
  for (UiCanvas* c : scene.FindAll<UiCanvas>())
    if (c->Enabled() && c->Object().ActiveInHierarchy()) canvases.push_back(c);
  // Stable, so canvases with equal sortOrder keep the order FindAll gave them.
  std::stable_sort(canvases.begin(), canvases.end(), [](const UiCanvas* a, const UiCanvas* b) {
    return a->sortOrder < b->sortOrder;
  });

  batch.Begin();
  for (UiCanvas* c : canvases) {
    // DrawTree multiplies in groups from the canvas object downwards only, so the alpha of the
    // groups above it has to be fetched here.
    const SceneObject* parent = c->Object().Parent();
    DrawTree(c->Object(), parent ? UiGroup::EffectiveAlphaOf(*parent) : 1.0f, batch);
  }

  // Has to come before Labels() is read, as the loop below draws what this pass leaves there.
  Gui::RunPass(scene);
  const Font& font = Font::Default();
  // The first label gets 2^63, the next 2^63 + 1, so the keys stay apart from text ids as long as
  // those are below 2^63.
  uint64_t labelKey = uint64_t{1} << 63;  // labels by their place in the pass; texts by id
  for (const GuiLabel& label : Gui::Labels()) {
    DrawText(labelKey++, font, label.text, static_cast<float>(label.style.fontSize),
             label.ScreenRect(screen.y), label.style.TextAlignment(), label.style.color,
             glm::vec4(0), 0, batch);
  }

  // Placed after the last DrawText, when every text of this frame has been requested from the
  // cache.
  texts_.EndFrame();
  stats.hudQuads += batch.QuadCount();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // Y runs upwards from the bottom edge: (0, 0) is the lower left corner of the screen.
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(screen.x), 0.0f,
                                     static_cast<float>(screen.y), -1.0f, 1.0f);
  batch.Flush(ortho, stats);
  // Depth writes go back on, since a later depth clear would otherwise have no effect.
  glDepthMask(GL_TRUE);
}

void HudPass::DrawTree(const SceneObject& object, float parentAlpha, SpriteBatch& batch) {
  if (!object.ActiveInHierarchy()) return;
  // Each enabled group on the object multiplies in: parent alpha 0.8 and a group of 0.5 give 0.4,
  // which is also what the children start from.
  float alpha = parentAlpha;
  // The typed look-ups are kept per object: only objects that have the part pay the casts.
  if (object.Get<UiGroup>())
    for (const auto& comp : object.Components())
      if (const auto* g = dynamic_cast<const UiGroup*>(comp.get()); g && g->Enabled())
        alpha *= g->Alpha();
  const UiRect* rect = object.Get<UiRect>();
  if (alpha > 0.0f && rect && (object.Get<UiImage>() || object.Get<UiText>())) {
    // Follows component order, so an image listed before a text on the same object lies behind it.
    for (const auto& comp : object.Components()) {
      if (!comp->Enabled()) continue;
      if (const auto* img = dynamic_cast<const UiImage*>(comp.get())) {
        const glm::vec4 r = rect->ScreenRect();
        if (r.z <= 0 || r.w <= 0) continue;
        const SpriteRef sprite = img->Sprite();
        glm::vec4 tint = img->color;
        tint.a *= alpha;
        // The tint already holds the faded alpha, so the sprite's colour and accent fade together.
        // Without a sprite the image is a plain rectangle in its own colour.
        const glm::vec4 color = sprite ? sprite->color * tint : tint;
        const glm::vec4 accent = sprite ? sprite->accent * tint : glm::vec4(0);
        const int shape = sprite ? SpriteShapes::Id(sprite->shape) : SpriteShapes::kRect;
        batch.AddRect(r, {0, 0}, {1, 1}, color, accent, shape, 0);
      } else if (const auto* text = dynamic_cast<const UiText*>(comp.get())) {
        if (text->Text().empty()) continue;
        const Font& font = text->bold ? Font::DefaultBold() : Font::Default();
        // The sign is dropped so mirrored objects keep a positive size: fontSize 20 under a y
        // scale of -1.5 gives 30 pixels. The outline width scales alike.
        const float scale = std::abs(object.LossyScale().y);
        glm::vec4 color = text->color, outline = text->outlineColor;
        color.a *= alpha;
        outline.a *= alpha;
        DrawText(text->Id(), font, text->Text(), text->fontSize * scale, rect->ScreenRect(),
                 text->align, color, outline, text->outlineWidth * scale, batch);
      }
    }
  }
  if (alpha <= 0.0f) return;  // a fully faded group hides its whole branch
  for (int i = 0; i < object.ChildCount(); ++i) DrawTree(*object.Child(i), alpha, batch);
}

void HudPass::DrawText(uint64_t key, const Font& font, const std::string& text, float pixelSize,
                       const glm::vec4& rect, TextAlign align, const glm::vec4& color,
                       const glm::vec4& outline, float outlineWidth, SpriteBatch& batch) {
  if (text.empty() || pixelSize <= 0) return;
  const std::vector<GlyphQuad>& glyphs = texts_.Get(key, font, text, pixelSize, rect, align);
  if (glyphs.empty()) return;
  const GLuint tex = fonts_.Get(font);
  auto emit = [&](glm::vec2 offset, const glm::vec4& c) {
    for (const GlyphQuad& g : glyphs) {
      // Glyphs store two corners, while AddRect takes a corner and a size.
      const glm::vec4 r(g.min + offset, g.max - g.min);
      batch.AddRect(r, g.uvBottomLeft, g.uvTopRight, c, c, SpriteShapes::kGlyph, tex);
    }
  };
  // The outline is the text stamped around its own outline ring, fill on top.
  if (outline.a > 0 && outlineWidth > 0) {
    const float w = outlineWidth;
    // 0.7071 is one over the square root of two, so the diagonal stamps lie as far out as the
    // straight ones: width 2 gives 1.41 along each axis. An outline adds eight quads per glyph.
    const float d = w * 0.7071f;
    const glm::vec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w},  {0, -w},
                                  {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (const glm::vec2& o : offsets) emit(o, outline);
  }
  emit({0, 0}, color);
}

}  // namespace tl
