#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderStats.h"

namespace tl {

// Quads drawn in the order they were added, each with a procedural shape (SpriteShapes) or a
// glyph from a font atlas. Consecutive quads share one draw call until the atlas or the shape
// changes: each shape has a program of its own, made the first time the shape is drawn.
// Colours are premultiplied by the shader, so blending is (1, 1 - source alpha).
class SpriteBatch {
 public:
  struct QuadDesc {
    glm::vec3 corners[4];  // bottom-left, bottom-right, top-right, top-left
    glm::vec2 uvMin{0}, uvMax{1};
    glm::vec4 color{1};
    glm::vec4 accent{0, 0, 0, 1};
    int shape = 0;
    glm::vec2 size{1, 1};  // the quad's proportions, so shapes keep their aspect
    GLuint texture = 0;    // atlas for glyphs; 0 joins any batch
  };

  bool Init(std::string* error);
  void Release();
  void Begin() {
    vertices_.clear();
    runs_.clear();
  }
  void Add(const QuadDesc& q);
  // An axis-aligned quad in HUD pixels.
  void AddRect(const glm::vec4& rect, const glm::vec2& uvMin, const glm::vec2& uvMax,
               const glm::vec4& color, const glm::vec4& accent, int shape, GLuint texture);
  void Flush(const glm::mat4& viewProj, RenderStats& stats);
  size_t QuadCount() const { return vertices_.size() / 6; }

 private:
  struct Vertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 accent;
    glm::vec4 params;  // shape, width, height, unused
  };
  struct Run {
    size_t first, count;
    GLuint texture;
    int shape;
  };
  const GlProgram* ProgramFor(int shape);
  std::map<int, std::unique_ptr<GlProgram>> programs_;
  std::string error_;  // the first failed build, logged once
  GLuint vao_ = 0, vbo_ = 0, blank_ = 0;
  size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace tl
