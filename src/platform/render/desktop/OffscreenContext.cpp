/*
 * Makes a GL ES 3 context with no window through EGL's surfaceless platform and gives it a
 * framebuffer of its own to draw into. Create builds things in order (display, context,
 * framebuffer), and a failure at any step goes through Destroy, which copes with a half-built
 * object. A process-wide count of display users decides when EGL itself is shut down.
 */
#include "platform/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

namespace tl {

namespace {

// The display is process-wide and shared by every offscreen context; terminating it would kill
// the others, so it lives as long as any context does.
int& DisplayUsers() {
  static int users = 0;
  return users;
}

std::string EglError(const char* what) {
  char buf[96];
  std::snprintf(buf, sizeof(buf), "%s failed (EGL error 0x%04x)", what,
                static_cast<unsigned>(eglGetError()));
  return buf;
}

}  // namespace

OffscreenContext::~OffscreenContext() { Destroy(); }

bool OffscreenContext::Create(int width, int height, std::string* error) {
  Destroy();
  // The reason is built before Destroy runs, so the EGL error it quotes is not disturbed by the
  // cleanup.
  auto fail = [&](const std::string& why) {
    if (error) *error = "offscreen GL: " + why;
    Destroy();
    return false;
  };
  if (width <= 0 || height <= 0) return fail("size must be positive");
  // Asked without a display, this lists client extensions; it gives null where EGL does not
  // support such a query.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExt || !std::strstr(clientExt, "EGL_MESA_platform_surfaceless"))
    return fail("EGL has no surfaceless platform");
  auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getDisplay) return fail("eglGetPlatformDisplayEXT is missing");
  EGLDisplay dpy = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY) return fail(EglError("eglGetPlatformDisplayEXT"));
  if (!eglInitialize(dpy, nullptr, nullptr)) return fail(EglError("eglInitialize"));
  display_ = dpy;
  // Counted together with setting display_, because Destroy lowers the count exactly when display_
  // is set. A failure above this line leaves the count alone; one below it gives the share back.
  DisplayUsers() += 1;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(EglError("eglBindAPI"));

  // The surface type defaults to window, which a surfaceless display need not offer; 0 asks for no
  // surface support.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1)
    return fail("no GL ES 3 configuration");
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                   EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
  if (ctx == EGL_NO_CONTEXT) return fail(EglError("eglCreateContext"));
  context_ = ctx;
  if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx))
    return fail(EglError("eglMakeCurrent"));

  width_ = width;
  height_ = height;
  GLuint ids[2];
  glGenRenderbuffers(2, ids);
  color_ = ids[0];
  depth_ = ids[1];
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  fbo_ = fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return fail("framebuffer incomplete");
  glViewport(0, 0, width, height);
  return true;
}

bool OffscreenContext::MakeCurrent() {
  if (!context_) return false;
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return false;
  // With no EGL surface there is no default framebuffer to draw to, so fbo_ has to be bound for
  // drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  return true;
}

void OffscreenContext::Destroy() {
  // GL names belong to their context, so deleting them while another is current could hit that
  // context's objects. Otherwise they go when this unshared context is destroyed.
  if (context_ && eglGetCurrentContext() == context_) {
    GLuint rbs[2] = {color_, depth_};
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(2, rbs);
  }
  fbo_ = color_ = depth_ = 0;
  if (display_) {
    // A context that is still current would only be marked for deletion, so it is released first.
    if (eglGetCurrentContext() == context_)
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (--DisplayUsers() == 0) {
      eglTerminate(display_);
      eglReleaseThread();
    }
  }
  context_ = nullptr;
  display_ = nullptr;
  width_ = height_ = 0;
}

// The strings come from whichever context is current, so call this while this one is.
std::string OffscreenContext::Description() const {
  if (!context_) return "none";
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(v ? v : "?") + " on " + (r ? r : "?");
}

}  // namespace tl
