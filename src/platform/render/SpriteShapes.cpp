/*
 * Turns shape names into numbers and holds the GLSL that draws each number as a picture computed
 * from distances; only glyphs read a texture. Id maps a name to its number, which reaches the
 * shader as a vertex parameter or is fixed by a TL_SHAPE define, and the shader branches on it.
 * Nothing but these numbers ties the two halves together, so the icon table, the enum and the
 * branches of icon() have to change together. Inserting a name in the middle of the table would
 * shift each later icon onto its neighbour's picture. There is no mutable state, so calls may come
 * in any order.
 */
#include "platform/render/SpriteShapes.h"

namespace tl {

namespace {

// Icon order matches the shader's branches, starting at kFirstIcon.
const char* const kIcons[] = {"coin",  "gear",     "music", "sound", "play",  "star",
                              "bolt",  "saw",      "spin",  "hand",  "swirl", "broom",
                              "clock", "arrow-up", "video", "tree",  "crop",  "mushroom",
                              "check", "cross",    "plus",  "heart", "lock",  "pause"};

// Distances are negative inside a shape and positive outside: min joins two shapes, max(a, -b)
// cuts b out of a, and abs(d) - w leaves an outline reaching w to either side. The ring,
// abs(sdCircle(p, 0.84)) - 0.14, thus covers radii 0.70 to 0.98. layer() puts each part over the
// earlier ones in premultiplied colour, so call order is stacking order. aa is the soft edge's
// width in shape space: an upright quad with a shorter side of 100 pixels has 0.02 units per
// pixel, so aa = (0.02 + 0.02) * 0.75 = 0.03, or 1.5 pixels.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vAccent;
in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 fragColor;

float aa;
vec4 acc;

float sdBox(vec2 p, vec2 b) {
  vec2 d = abs(p) - b;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdRound(vec2 p, vec2 b, float r) { return sdBox(p, b - r) - r; }
float sdCircle(vec2 p, float r) { return length(p) - r; }
float sdSeg(vec2 p, vec2 a, vec2 b, float w) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - w;
}
float sdTri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
float sdStar(vec2 p, float r, float inner) {
  float an = 3.14159265 / 5.0;
  float a = atan(p.x, p.y);
  float sector = mod(a + an, 2.0 * an) - an;
  vec2 q = length(p) * vec2(cos(sector), abs(sin(sector)));
  vec2 tip = vec2(r, 0.0);
  vec2 valley = inner * r * vec2(cos(an), sin(an));
  vec2 e = valley - tip;
  vec2 w = q - tip;
  float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  float d = length(w - e * h);
  float side = e.x * w.y - e.y * w.x;
  return side > 0.0 ? -d : d;
}
// Angle-repeated copy of p, so one tooth makes a whole ring of them.
vec2 repeatAngle(vec2 p, float count) {
  float sector = 6.2831853 / count;
  float a = mod(atan(p.y, p.x) + sector * 0.5, sector) - sector * 0.5;
  return length(p) * vec2(cos(a), sin(a));
}
void layer(float d, vec4 c) {
  float a = clamp(0.5 - d / aa, 0.0, 1.0) * c.a;
  acc = vec4(c.rgb * a, a) + acc * (1.0 - a);
}

void icon(int id, vec2 p, vec4 c, vec4 k) {
  if (id == 0) {  // coin
    layer(sdCircle(p, 0.92), c);
    layer(abs(sdCircle(p, 0.68)) - 0.07, k);
    layer(sdRound(p, vec2(0.13, 0.4), 0.1), k);
  } else if (id == 1) {  // gear
    vec2 r = repeatAngle(p, 8.0);
    float d = min(sdCircle(p, 0.66), sdRound(r - vec2(0.76, 0.0), vec2(0.18, 0.15), 0.05));
    layer(max(d, -sdCircle(p, 0.26)), c);
  } else if (id == 2) {  // music
    float d = sdCircle((p - vec2(-0.42, -0.55)) * vec2(1.0, 1.3), 0.26);
    d = min(d, sdCircle((p - vec2(0.48, -0.4)) * vec2(1.0, 1.3), 0.26));
    d = min(d, sdBox(p - vec2(-0.24, 0.05), vec2(0.07, 0.6)));
    d = min(d, sdBox(p - vec2(0.66, 0.2), vec2(0.07, 0.6)));
    d = min(d, sdSeg(p, vec2(-0.24, 0.62), vec2(0.66, 0.77), 0.13));
    layer(d, c);
  } else if (id == 3) {  // sound
    float cone = max(abs(p.y) - (0.24 + (p.x + 0.5) * 0.76), abs(p.x + 0.25) - 0.25) * 0.8;
    float d = min(sdBox(p - vec2(-0.6, 0.0), vec2(0.18, 0.24)), cone);
    float waves = min(abs(sdCircle(p - vec2(-0.05, 0.0), 0.42)) - 0.07,
                      abs(sdCircle(p - vec2(-0.05, 0.0), 0.72)) - 0.07);
    waves = max(waves, -(p.x - 0.18 - abs(p.y) * 0.3));
    layer(min(d, waves), c);
  } else if (id == 4) {  // play
    layer(sdTri(p, vec2(-0.5, -0.7), vec2(0.72, 0.0), vec2(-0.5, 0.7)) - 0.08, c);
  } else if (id == 5) {  // star
    layer(sdStar(p, 0.95, 0.5) - 0.03, c);
  } else if (id == 6) {  // bolt
    float d = sdTri(p, vec2(0.3, 0.95), vec2(-0.55, -0.1), vec2(0.1, -0.1));
    d = min(d, sdTri(p, vec2(-0.3, -0.95), vec2(0.55, 0.1), vec2(-0.1, 0.1)));
    d = min(d, sdBox(p, vec2(0.2, 0.1)));
    layer(d - 0.02, c);
  } else if (id == 7) {  // saw
    vec2 r = repeatAngle(p, 12.0);
    float teeth = sdTri(r, vec2(0.6, -0.22), vec2(0.95, 0.12), vec2(0.6, 0.2));
    layer(min(sdCircle(p, 0.7), teeth), c);
    layer(sdCircle(p, 0.2), k);
  } else if (id == 8) {  // spin
    float a = atan(p.y, p.x);
    float arc = abs(sdCircle(p, 0.62)) - 0.12;
    arc = max(arc, -(abs(sin(a)) - 0.25));
    float heads = min(sdTri(p, vec2(0.35, 0.2), vec2(0.95, 0.2), vec2(0.65, -0.25)),
                      sdTri(p, vec2(-0.35, -0.2), vec2(-0.95, -0.2), vec2(-0.65, 0.25)));
    layer(min(arc, heads), c);
  } else if (id == 9) {  // hand
    float d = sdRound(p - vec2(0.05, -0.35), vec2(0.45, 0.42), 0.2);
    d = min(d, sdSeg(p, vec2(-0.28, -0.1), vec2(-0.28, 0.62), 0.11));
    d = min(d, sdSeg(p, vec2(-0.04, -0.1), vec2(-0.04, 0.8), 0.11));
    d = min(d, sdSeg(p, vec2(0.2, -0.1), vec2(0.2, 0.74), 0.11));
    d = min(d, sdSeg(p, vec2(0.42, -0.15), vec2(0.42, 0.5), 0.1));
    d = min(d, sdSeg(p, vec2(-0.35, -0.4), vec2(-0.72, 0.0), 0.12));
    layer(d, c);
  } else if (id == 10) {  // swirl
    float r = length(p);
    float a = atan(p.y, p.x) / 6.2831853 + 0.5;
    float pitch = 0.3;
    float n = floor((r / pitch) - a + 0.5);
    float d = abs(r - pitch * (n + a)) - 0.07;
    d = max(d, r - 0.92);
    layer(d, c);
  } else if (id == 11) {  // broom
    vec2 r = mat2(0.7071, -0.7071, 0.7071, 0.7071) * p;  // x along the stick, toward the bristles
    layer(sdSeg(r, vec2(-0.95, 0.0), vec2(0.0, 0.0), 0.09), k);
    float widen = 0.16 + r.x * 0.4;
    layer(max(abs(r.y) - widen, abs(r.x - 0.38) - 0.38) * 0.9, c);
    layer(abs(r.x - 0.14) - 0.05 + max(abs(r.y) - widen - 0.04, 0.0), k);
  } else if (id == 12) {  // clock
    layer(sdCircle(p, 0.92), c);
    layer(sdCircle(p, 0.74), k);
    layer(min(sdSeg(p, vec2(0.0), vec2(0.0, 0.52), 0.08), sdSeg(p, vec2(0.0), vec2(0.36, -0.1), 0.08)), c);
  } else if (id == 13) {  // arrow-up
    float d = sdTri(p, vec2(-0.75, 0.0), vec2(0.75, 0.0), vec2(0.0, 0.88));
    d = min(d, sdBox(p - vec2(0.0, -0.42), vec2(0.24, 0.46)));
    layer(d - 0.03, c);
  } else if (id == 14) {  // video
    layer(min(sdRound(p - vec2(-0.18, 0.0), vec2(0.58, 0.42), 0.14),
              sdTri(p, vec2(0.28, 0.0), vec2(0.92, 0.42), vec2(0.92, -0.42))), c);
    layer(sdCircle(p - vec2(-0.18, 0.0), 0.16), k);
  } else if (id == 15) {  // tree
    layer(sdBox(p - vec2(0.0, -0.72), vec2(0.13, 0.24)), k);
    float d = sdTri(p, vec2(-0.72, -0.5), vec2(0.72, -0.5), vec2(0.0, 0.3));
    d = min(d, sdTri(p, vec2(-0.56, -0.05), vec2(0.56, -0.05), vec2(0.0, 0.92)));
    layer(d - 0.03, c);
  } else if (id == 16) {  // crop
    layer(sdSeg(p, vec2(0.0, -0.92), vec2(0.0, 0.75), 0.05), k);
    float d = sdCircle((p - vec2(0.0, 0.72)) * vec2(1.8, 1.0), 0.2);
    for (int i = 0; i < 4; ++i) {
      float y = 0.42 - float(i) * 0.3;
      vec2 l = p - vec2(-0.17, y), r = p - vec2(0.17, y);
      l = mat2(0.8, 0.6, -0.6, 0.8) * l;
      r = mat2(0.8, -0.6, 0.6, 0.8) * r;
      d = min(d, min(sdCircle(l * vec2(1.8, 1.0), 0.22), sdCircle(r * vec2(1.8, 1.0), 0.22)));
    }
    layer(d, c);
  } else if (id == 17) {  // mushroom
    layer(sdRound(p - vec2(0.0, -0.5), vec2(0.24, 0.4), 0.12), k);
    float cap = max(sdCircle((p - vec2(0.0, -0.12)) * vec2(1.0, 1.15), 0.85), -(p.y + 0.1));
    layer(cap - 0.04, c);
    float spots = min(sdCircle(p - vec2(-0.38, 0.28), 0.13), sdCircle(p - vec2(0.12, 0.52), 0.12));
    spots = min(spots, sdCircle(p - vec2(0.45, 0.15), 0.1));
    layer(max(spots, cap), k);
  } else if (id == 18) {  // check
    layer(min(sdSeg(p, vec2(-0.62, 0.02), vec2(-0.18, -0.5), 0.15),
              sdSeg(p, vec2(-0.18, -0.5), vec2(0.7, 0.55), 0.15)), c);
  } else if (id == 19) {  // cross
    layer(min(sdSeg(p, vec2(-0.6, -0.6), vec2(0.6, 0.6), 0.15),
              sdSeg(p, vec2(-0.6, 0.6), vec2(0.6, -0.6), 0.15)), c);
  } else if (id == 20) {  // plus
    layer(min(sdRound(p, vec2(0.75, 0.17), 0.08), sdRound(p, vec2(0.17, 0.75), 0.08)), c);
  } else if (id == 21) {  // heart
    vec2 q = vec2(abs(p.x), p.y);
    float d = min(sdCircle(q - vec2(0.36, 0.3), 0.42), sdTri(q, vec2(-0.2, -1.05), vec2(0.75, 0.1), vec2(-0.2, 0.3)));
    layer(d, c);
  } else if (id == 22) {  // lock
    layer(abs(sdSeg(p, vec2(0.0, 0.2), vec2(0.0, 0.45), 0.33)) - 0.09, k);
    layer(sdRound(p - vec2(0.0, -0.3), vec2(0.6, 0.48), 0.12), c);
  } else if (id == 23) {  // pause
    layer(min(sdRound(p - vec2(-0.32, 0.0), vec2(0.16, 0.7), 0.06),
              sdRound(p - vec2(0.32, 0.0), vec2(0.16, 0.7), 0.06)), c);
  } else {
    layer(sdRound(p, vec2(0.9), 0.3), c);
  }
}

void main() {
#ifdef TL_SHAPE
  // A program made for one shape: the branches for every other shape fold away, and a
  // software rasteriser (which runs every branch under a mask) shades only what is drawn.
  const int shape = TL_SHAPE;
#else
  int shape = int(vParams.x + 0.5);
#endif
  if (shape == 4) {
    float a = texture(uAtlas, vUv).r * vColor.a;
    fragColor = vec4(vColor.rgb * a, a);
    return;
  }
  // Shape space: the shorter side spans [-1, 1], y up, centred; icons stay square.
  vec2 size = max(vParams.yz, vec2(1e-4));
  float m = min(size.x, size.y);
  vec2 extent = size / m;
  vec2 p = (vUv - 0.5) * 2.0 * extent;
  aa = max(fwidth(p.x) + fwidth(p.y), 1e-4) * 0.75;
  acc = vec4(0.0);
  if (shape == 0) {
    acc = vec4(vColor.rgb * vColor.a, vColor.a);
  } else if (shape == 2) {
    layer(sdCircle(p, 1.0 - aa * 0.5), vColor);
  } else if (shape == 3) {
    layer(abs(sdCircle(p, 0.84)) - 0.14, vColor);
  } else if (shape >= 10) {
    icon(shape - 10, p, vColor, vAccent);
  } else {
    layer(sdRound(p, extent - aa * 0.5, min(0.45, min(extent.x, extent.y))), vColor);
  }
  fragColor = acc;
}
)";

}  // namespace

// Matching is exact and case-sensitive: the plain names first, then the icon table for names with
// the prefix. For example "icon:gear" leaves "gear", found at index 1, so the result is 10 + 1 =
// 11, and the shader subtracts 10 again to reach branch 1 of icon(). kGlyph has no name here, so a
// quad that shows text has to be given that number directly.
int SpriteShapes::Id(const std::string& shape) {
  if (shape == "rect") return kRect;
  if (shape == "round") return kRound;
  if (shape == "circle") return kCircle;
  if (shape == "ring") return kRing;
  // With position 0, rfind can match only at the very start, so this is a prefix test that does
  // not search the rest of the string.
  if (shape.rfind("icon:", 0) == 0) {
    const std::string name = shape.substr(5);
    // The bound comes from the array itself, so an added name is found without touching the loop.
    // A number without a branch in icon() gets that function's last case, a rounded square in the
    // main colour.
    for (size_t i = 0; i < sizeof(kIcons) / sizeof(kIcons[0]); ++i)
      if (name == kIcons[i]) return kFirstIcon + static_cast<int>(i);
  }
  // Also reached by "icon:" followed by nothing or by a name missing from the table, so a misspelt
  // shape shows as a rounded box instead of failing.
  return kRound;
}

// Builds a new list on each call: the four plain names, then the 24 icons in table order, with the
// prefix that Id strips. The plain names are written out both here and in Id, so a new one has to
// be added in both places to be listed and recognised.
std::vector<std::string> SpriteShapes::Names() {
  std::vector<std::string> out = {"rect", "round", "circle", "ring"};
  for (const char* icon : kIcons) out.push_back(std::string("icon:") + icon);
  return out;
}

// The text relies on what is put before it for the version and, optionally, TL_SHAPE. Without the
// define the shape comes from vParams.x, where adding 0.5 before truncating keeps an interpolated
// 10.9999 at 11. With it vParams.x is ignored, but vParams.yz still sets the proportions: a size
// of 2 by 1 gives an extent of (2, 1), so p.x runs from -2 to 2 and p.y from -1 to 1, and circles
// stay round. The pointer is to a string literal: it stays valid for the whole run and must not be
// freed.
const char* SpriteShapes::FragmentSource() { return kFragment; }

}  // namespace tl
