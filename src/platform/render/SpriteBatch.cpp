/*
 * Turns shaded quads into triangles on the CPU and draws them with one program per shape. Add
 * appends vertices and extends or opens a run, a stretch of vertices sharing shape and texture.
 * Flush uploads all vertices at once, issues one draw per run in the order added, and calls Begin.
 * Init has to succeed before Flush, which uses the vertex array, buffer and blank texture made
 * there.
 */
#include "platform/render/SpriteBatch.h"

#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/SpriteShapes.h"

namespace tl {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aAccent;
layout(location = 4) in vec4 aParams;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vAccent;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vAccent = aAccent;
  vParams = aParams;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

}  // namespace

// Builds a shape's program on first request and remembers the outcome by shape number. The number
// is compiled in through a define placed ahead of the shared fragment source.
const GlProgram* SpriteBatch::ProgramFor(int shape) {
  auto it = programs_.find(shape);
  if (it != programs_.end()) return it->second.get();
  auto program = std::make_unique<GlProgram>();
  const std::string source =
      "#define TL_SHAPE " + std::to_string(shape) + "\n" + SpriteShapes::FragmentSource();
  std::string error;
  if (!program->Build("sprite", kVertex, source.c_str(), &error)) {
    // Only the first failure is kept and logged, so several broken shapes do not flood the log.
    if (error_.empty()) {
      error_ = error;
      Log::Error("sprite shape " + std::to_string(shape) + ": " + error);
    }
    program.reset();
  }
  const GlProgram* raw = program.get();
  // A failed build is stored as null too, so later frames find it and do not compile it again.
  programs_[shape] = std::move(program);
  return raw;
}

bool SpriteBatch::Init(std::string* error) {
  // The plain rect proves the shader builds; the other shapes follow as they are drawn.
  programs_.clear();
  auto rect = std::make_unique<GlProgram>();
  const std::string source = "#define TL_SHAPE " + std::to_string(SpriteShapes::kRect) + "\n" +
                             SpriteShapes::FragmentSource();
  if (!rect->Build("sprite", kVertex, source.c_str(), error)) return false;
  programs_[SpriteShapes::kRect] = std::move(rect);
  glGenVertexArrays(1, &vao_);
  // The vertex array records the attribute layout together with the buffer bound below. Flush can
  // therefore resize that buffer under the same name without setting the pointers again.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, accent)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, params)));
  glBindVertexArray(0);
  // Shapes that sample nothing still need a complete texture bound.
  const unsigned char white = 255;
  glGenTextures(1, &blank_);
  glBindTexture(GL_TEXTURE_2D, blank_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  // The default minifying filter expects mipmaps, and with level 0 alone the texture would count
  // as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void SpriteBatch::Release() {
  programs_.clear();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (blank_) glDeleteTextures(1, &blank_);
  vao_ = vbo_ = blank_ = 0;
  // The storage went with the buffer, so the next Flush must size it afresh.
  capacity_ = 0;
}

void SpriteBatch::Add(const QuadDesc& q) {
  const glm::vec4 params(static_cast<float>(q.shape), q.size.x, q.size.y, 0);
  // Listed in the same order as the corners: min/min, max/min, max/max, min/max.
  const glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
  const size_t first = vertices_.size();
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  for (int k : {0, 1, 2, 0, 2, 3})
    vertices_.push_back({q.corners[k], uv[k], q.color, q.accent, params});
  // Only the last run can grow, which preserves drawing order. Texture 0 means none and fits any
  // run: quads of one shape with textures 0, 5, 5, 7 become a run of 18 vertices with texture 5
  // and one of 6 with texture 7.
  if (!runs_.empty() && runs_.back().shape == q.shape &&
      (q.texture == 0 || runs_.back().texture == 0 || runs_.back().texture == q.texture)) {
    Run& r = runs_.back();
    if (r.texture == 0) r.texture = q.texture;
    r.count += 6;
  } else {
    runs_.push_back({first, 6, q.texture, q.shape});
  }
}

void SpriteBatch::AddRect(const glm::vec4& rect, const glm::vec2& uvMin, const glm::vec2& uvMax,
                          const glm::vec4& color, const glm::vec4& accent, int shape,
                          GLuint texture) {
  QuadDesc q;
  // The rect is x, y, width, height: (10, 20, 30, 40) spans (10, 20) to (40, 60).
  const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.z, y1 = rect.y + rect.w;
  q.corners[0] = {x0, y0, 0};
  q.corners[1] = {x1, y0, 0};
  q.corners[2] = {x1, y1, 0};
  q.corners[3] = {x0, y1, 0};
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  q.color = color;
  q.accent = accent;
  q.shape = shape;
  q.size = {rect.z, rect.w};
  q.texture = texture;
  Add(q);
}

void SpriteBatch::Flush(const glm::mat4& viewProj, RenderStats& stats) {
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > capacity_) capacity_ = bytes * 3 / 2;
  // Fresh storage on each flush lets the driver keep the old contents for draws still pending,
  // even when the size is unchanged.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glEnable(GL_BLEND);
  // The source factor ONE takes the shader's colour as already multiplied by its alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  const GlProgram* current = nullptr;
  for (const Run& r : runs_) {
    const GlProgram* program = ProgramFor(r.shape);
    // A shape whose program failed to build is left out, and the other runs still draw.
    if (!program) continue;
    // Uniforms belong to a program, so the matrix is sent again after each switch, while
    // neighbouring runs of one shape skip it.
    if (program != current) {
      current = program;
      program->Use();
      glUniformMatrix4fv(program->Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
      glUniform1i(program->Uniform("uAtlas"), 0);
    }
    glBindTexture(GL_TEXTURE_2D, r.texture ? r.texture : blank_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    stats.drawCalls += 1;
  }
  glBindVertexArray(0);
  Begin();
}

}  // namespace tl
