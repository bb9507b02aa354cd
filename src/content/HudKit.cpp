/*
 * Builds HUD objects in layers: HudRect and HudFill create an object with its rect, AddImage and
 * AddText put a graphic on it, and HudButton combines them. Objects are created through the scene
 * under the given parent. The returned pointers let the caller go on setting them up.
 */
#include "content/HudKit.h"

#include "content/Sprites.h"

#include "platform/input/ButtonSpriteAnimator.h"
#include "platform/input/OnScreenButton.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace content {

tl::SceneObject* HudRect(tl::Scene& scene, tl::SceneObject* parent, const std::string& name,
                         const RectSpec& spec) {
  tl::SceneObject* o = scene.CreateObject(name, parent);
  auto* r = o->Add<tl::UiRect>();
  // With both anchors on one point, sizeDelta is the size itself and not a difference from the
  // parent's size.
  r->anchorMin = r->anchorMax = spec.anchor;
  r->pivot = spec.pivot;
  r->sizeDelta = spec.size;
  r->SetAnchoredPosition(spec.position);
  return o;
}

tl::SceneObject* HudFill(tl::Scene& scene, tl::SceneObject* parent, const std::string& name) {
  tl::SceneObject* o = scene.CreateObject(name, parent);
  auto* r = o->Add<tl::UiRect>();
  // Anchors in opposite corners with a zero sizeDelta make the rect follow the parent's size, also
  // when that changes later.
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 0.5f};
  r->sizeDelta = {0, 0};
  r->SetAnchoredPosition({0, 0});
  return o;
}

tl::UiImage* AddImage(tl::SceneObject* o, tl::SpriteRef sprite, glm::vec4 color) {
  auto* img = o->Add<tl::UiImage>();
  img->SetSprite(std::move(sprite));
  img->color = color;
  return img;
}

tl::UiText* AddText(tl::SceneObject* o, const std::string& text, float size, glm::vec4 color,
                    tl::TextAlign align, bool outline) {
  auto* t = o->Add<tl::UiText>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  t->align = align;
  t->bold = true;
  // Without an outline the component's own default colour is left as it is.
  if (outline) t->outlineColor = {0.08f, 0.08f, 0.12f, 0.85f};
  return t;
}

tl::SceneObject* HudButton(tl::Scene& scene, tl::SceneObject* parent, const std::string& name,
                           const std::string& buttonName, const RectSpec& spec,
                           tl::SpriteRef sprite, const std::string& caption, float captionSize) {
  tl::SceneObject* o = HudRect(scene, parent, name, spec);
  // The sprite is copied here, not moved, because the idle and pressed pictures below still need
  // it.
  AddImage(o, sprite);
  auto* b = o->Add<tl::UiButton>();
  // The object's name may differ from the button's name, but both button components must carry the
  // same buttonName to stand for one button.
  b->name = buttonName;
  auto* on = o->Add<tl::OnScreenButton>();
  on->buttonName = buttonName;
  auto* anim = o->Add<tl::ButtonSpriteAnimator>();
  anim->idleSprite = sprite;
  // Pressed: the same picture a shade darker, so a touch shows.
  if (sprite)
    anim->pressedSprite =
        MakeSprite(sprite->shape, glm::vec4(glm::vec3(sprite->color) * 0.78f, sprite->color.a),
                   sprite->accent, sprite->name + "-pressed");
  // The caption is a child stretched over the button, so it centres on it at any size; an empty
  // caption creates no object.
  if (!caption.empty()) {
    tl::SceneObject* label = HudFill(scene, o, name + "Caption");
    AddText(label, caption, captionSize);
  }
  return o;
}

}  // namespace content
