#include "engine/os/gl_context.h"

// The engine headers come before EGL's, which bring Xlib and its macros.
#include "engine/os/display.h"
#include "engine/os/window.h"
#include "engine/os/x11_backend.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace os {
namespace {

// One EGL display per native display: the surfaceless platform for
// off-screen contexts, the X11 platform for each X connection. An X11 one is
// counted, so that the last context that goes terminates it before its X
// connection closes.
struct EglDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  int users = 0;
};

std::mutex g_egl_mutex;
std::map<void*, EglDisplay> g_egl_displays;  // key: the X display, or null for surfaceless
thread_local GLContext* t_current = nullptr;
// How many rendering contexts EGL made (a test hook).
std::atomic<uint64_t> g_contexts_made{0};

EGLDisplay GetPlatformDisplay(EGLenum platform, void* native) {
  auto get = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get) return EGL_NO_DISPLAY;
  return get(platform, native, nullptr);
}

// The surfaceless display stays initialised for the life of the process:
// terminating it would unload the driver under contexts made later, and
// re-initialising it for every off-screen device costs milliseconds.
// Takes one use of the EGL display for a native display (null: surfaceless).
EGLDisplay AcquireEglDisplay(void* x_display) {
  std::lock_guard<std::mutex> lock(g_egl_mutex);
  EglDisplay& entry = g_egl_displays[x_display];
  if (entry.display == EGL_NO_DISPLAY) {
    const EGLDisplay d = x_display ? GetPlatformDisplay(EGL_PLATFORM_X11_KHR, x_display)
                                   : GetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
      g_egl_displays.erase(x_display);
      return EGL_NO_DISPLAY;
    }
    entry.display = d;
  }
  ++entry.users;
  return entry.display;
}

void ReleaseEglDisplay(void* x_display) {
  std::lock_guard<std::mutex> lock(g_egl_mutex);
  auto it = g_egl_displays.find(x_display);
  if (it == g_egl_displays.end() || --it->second.users > 0 || !x_display) return;
  eglTerminate(it->second.display);
  g_egl_displays.erase(it);
}

// What the configuration choices look at in a configuration.
struct ConfigFacts {
  EGLint alpha = 0, depth = 0, red = 0, visual = 0, stencil = 0;
};

ConfigFacts FactsOf(EGLDisplay d, EGLConfig config) {
  ConfigFacts f;
  eglGetConfigAttrib(d, config, EGL_ALPHA_SIZE, &f.alpha);
  eglGetConfigAttrib(d, config, EGL_STENCIL_SIZE, &f.stencil);
  eglGetConfigAttrib(d, config, EGL_DEPTH_SIZE, &f.depth);
  eglGetConfigAttrib(d, config, EGL_RED_SIZE, &f.red);
  eglGetConfigAttrib(d, config, EGL_NATIVE_VISUAL_ID, &f.visual);
  return f;
}

// The configurations the driver offers for the attributes, best first.
std::vector<EGLConfig> MatchingConfigs(EGLDisplay d, const EGLint* attributes) {
  EGLint count = 0;
  if (!eglChooseConfig(d, attributes, nullptr, 0, &count) || count <= 0) return {};
  std::vector<EGLConfig> configs(size_t(count), nullptr);
  eglChooseConfig(d, attributes, configs.data(), count, &count);
  configs.resize(size_t(std::max<EGLint>(count, 0)));
  return configs;
}

// RGB of eight bits each, no alpha (as the Windows pixel formats had), the
// deepest depth buffer offered and an 8-bit stencil, desktop OpenGL. With
// depth_bits, a depth buffer of exactly that many bits, and the stencil
// where the driver offers one beside it (Mesa has none beside 16 bits).
EGLConfig ChooseConfig(EGLDisplay d, EGLint surface_type, int depth_bits = 0) {
  const EGLint attributes[] = {EGL_SURFACE_TYPE, surface_type, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 16,
                               EGL_STENCIL_SIZE, depth_bits > 0 ? 0 : 8, EGL_NONE};
  EGLConfig best = nullptr;
  EGLint best_score = -1;
  for (EGLConfig config : MatchingConfigs(d, attributes)) {
    const ConfigFacts f = FactsOf(d, config);
    if (f.red != 8 || (depth_bits > 0 && f.depth != depth_bits)) continue;
    if ((surface_type & EGL_WINDOW_BIT) && f.visual == 0) continue;
    const EGLint score = (f.alpha == 0 ? 1000 : 0) + (f.stencil >= 8 ? 500 : 0) + f.depth;
    if (score > best_score) {
      best = config;
      best_score = score;
    }
  }
  return best;
}

// The window configuration: a double-buffered colour buffer of eight bits a
// channel with a 24-bit depth buffer and an 8-bit stencil, whose native
// visual the X window takes; the closest other one where the driver offers
// none such.
EGLConfig ChooseWindowConfig(EGLDisplay d) {
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24,
                               EGL_STENCIL_SIZE, 8, EGL_NONE};
  EGLConfig best = nullptr;
  for (EGLConfig config : MatchingConfigs(d, attributes)) {
    const ConfigFacts f = FactsOf(d, config);
    if (f.red != 8 || f.depth != 24 || f.stencil != 8 || f.visual == 0) continue;
    if (!best || f.alpha == 0) best = config;
    if (f.alpha == 0) break;
  }
  return best ? best : ChooseConfig(d, EGL_WINDOW_BIT);
}

}  // namespace

struct GLContext::Egl {
  void* x_display = nullptr;  // the EGL display's key
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
  EGLConfig config = nullptr;
};

bool EglVisualForX11(_XDisplay* x_display, unsigned long* visual_id) {
  const EGLDisplay d = AcquireEglDisplay(x_display);
  if (d == EGL_NO_DISPLAY) return false;
  const EGLConfig config = ChooseWindowConfig(d);
  EGLint visual = 0;
  const bool ok = config && eglGetConfigAttrib(d, config, EGL_NATIVE_VISUAL_ID, &visual) && visual != 0;
  if (ok) *visual_id = static_cast<unsigned long>(visual);
  ReleaseEglDisplay(x_display);
  return ok;
}

GLContext::GLContext() : egl_(std::make_unique<Egl>()) {}

int GLContext::TerminateForDisplay(void* x_display) {
  if (!x_display) return 0;
  std::lock_guard<std::mutex> lock(g_egl_mutex);
  auto it = g_egl_displays.find(x_display);
  if (it == g_egl_displays.end()) return 0;
  const int left = it->second.users;
  if (t_current && t_current->egl_->display == it->second.display) {
    eglMakeCurrent(it->second.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    t_current = nullptr;
  }
  eglTerminate(it->second.display);
  g_egl_displays.erase(it);
  return left;
}

GLContext::~GLContext() {
  if (t_current == this) ReleaseCurrent();
  if (egl_->display != EGL_NO_DISPLAY) {
    if (egl_->context != EGL_NO_CONTEXT) eglDestroyContext(egl_->display, egl_->context);
    if (egl_->surface != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->surface);
    ReleaseEglDisplay(egl_->x_display);
  }
}

std::unique_ptr<GLContext> GLContext::CreateOffscreen(Surface& surface, int depth_bits) {
  if (surface.Width() <= 0 || surface.Height() <= 0) return nullptr;
  std::unique_ptr<GLContext> gl(new GLContext());
  Egl& e = *gl->egl_;
  e.display = AcquireEglDisplay(nullptr);
  if (e.display == EGL_NO_DISPLAY) return nullptr;
  if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
  const EGLConfig config = ChooseConfig(e.display, EGL_PBUFFER_BIT, depth_bits);
  if (!config) return nullptr;
  e.config = config;
  const EGLint size[] = {EGL_WIDTH, surface.Width(), EGL_HEIGHT, surface.Height(), EGL_NONE};
  e.surface = eglCreatePbufferSurface(e.display, config, size);
  if (e.surface == EGL_NO_SURFACE) return nullptr;
  e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT, nullptr);
  if (e.context == EGL_NO_CONTEXT) return nullptr;
  g_contexts_made.fetch_add(1, std::memory_order_relaxed);
  gl->surface_ = &surface;
  gl->cpu_dirty_ = surface.Bounds();
  return gl;
}

std::unique_ptr<GLContext> GLContext::CreateForWindow(Window& window) {
  const Window::Native native = window.NativeHandles();
  if (!native.display) {
    // Without a display the window shows what an off-screen context drew.
    const IRect r = window.Geometry();
    auto picture = Surface::Create(std::max(1, r.Width()), std::max(1, r.Height()));
    if (!picture) return nullptr;
    std::unique_ptr<GLContext> gl = CreateOffscreen(*picture);
    if (!gl) return nullptr;
    gl->own_surface_ = std::move(picture);
    gl->present_to_ = &window;
    // The window's picture is GL's from the start.
    gl->owner_ = Owner::kGl;
    gl->cpu_dirty_ = IRect{};
    return gl;
  }
  std::unique_ptr<GLContext> gl(new GLContext());
  Egl& e = *gl->egl_;
  e.x_display = native.display;
  e.display = AcquireEglDisplay(native.display);
  if (e.display == EGL_NO_DISPLAY) return nullptr;
  if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
  const EGLConfig config = ChooseWindowConfig(e.display);
  if (!config) return nullptr;
  e.config = config;
  EGLNativeWindowType handle = native.window;
  // Drawn into the back buffer; SwapBuffers shows it.
  const EGLint surface_attributes[] = {EGL_RENDER_BUFFER, EGL_BACK_BUFFER, EGL_NONE};
  e.surface = eglCreateWindowSurface(e.display, config, handle, surface_attributes);
  if (e.surface == EGL_NO_SURFACE) return nullptr;
  e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT, nullptr);
  if (e.context == EGL_NO_CONTEXT) return nullptr;
  g_contexts_made.fetch_add(1, std::memory_order_relaxed);
  gl->owner_ = Owner::kGl;
  return gl;
}

bool GLContext::MakeCurrent() {
  if (!eglBindAPI(EGL_OPENGL_API)) return false;
  if (!eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context)) return false;
  t_current = this;
  return true;
}

void GLContext::ReleaseCurrent() {
  if (!t_current) return;
  eglMakeCurrent(t_current->egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  t_current = nullptr;
}

GLContext* GLContext::Current() { return t_current; }

uint64_t GLContext::ContextsMade() { return g_contexts_made.load(std::memory_order_relaxed); }

bool GLContext::SwapBuffers() {
  if (present_to_) {
    if (!AcquireForCPU()) return false;
    present_to_->Present(*surface_, nullptr);
    return true;
  }
  if (surface_) return true;  // an off-screen picture needs no swap
  return eglSwapBuffers(egl_->display, egl_->surface) == EGL_TRUE;
}

GLSurfaceFormat GLContext::SurfaceFormat() const {
  GLSurfaceFormat format;
  const Egl& e = *egl_;
  if (e.display == EGL_NO_DISPLAY || !e.config) return format;
  EGLint depth = 0, stencil = 0, visual = 0, buffer = EGL_SINGLE_BUFFER;
  eglGetConfigAttrib(e.display, e.config, EGL_DEPTH_SIZE, &depth);
  eglGetConfigAttrib(e.display, e.config, EGL_STENCIL_SIZE, &stencil);
  eglGetConfigAttrib(e.display, e.config, EGL_NATIVE_VISUAL_ID, &visual);
  if (e.surface != EGL_NO_SURFACE) eglQuerySurface(e.display, e.surface, EGL_RENDER_BUFFER, &buffer);
  format.depthBits = depth;
  format.stencilBits = stencil;
  format.doubleBuffered = buffer == EGL_BACK_BUFFER;
  format.nativeVisual = static_cast<unsigned long>(visual);
  return format;
}

void* GLContext::ProcAddress(const char* name) {
  return name ? reinterpret_cast<void*>(eglGetProcAddress(name)) : nullptr;
}

std::optional<GLDriverInfo> GLContext::CurrentDriverInfo() {
  if (!t_current) return std::nullopt;
  auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? std::string(s) : std::string();
  };
  GLDriverInfo info;
  info.renderer = text(GL_RENDERER);
  info.version = text(GL_VERSION);
  info.extensions = text(GL_EXTENSIONS);
  GLint units = 1;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  info.maxTextureUnits = units;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  info.maxTextureSize = size;
  return info;
}

void GLContext::MarkCpuDirty(const IRect& rect) {
  if (!surface_ || rect.IsEmpty()) return;
  const IRect r = Intersect(rect, surface_->Bounds());
  if (r.IsEmpty()) return;
  cpu_dirty_ = cpu_dirty_.IsEmpty()
                   ? r
                   : IRect{std::min(cpu_dirty_.left, r.left), std::min(cpu_dirty_.top, r.top),
                           std::max(cpu_dirty_.right, r.right), std::max(cpu_dirty_.bottom, r.bottom)};
}

bool GLContext::DrawInto(Surface& surface) {
  if (!surface_ || own_surface_ || surface.Width() != surface_->Width() || surface.Height() != surface_->Height())
    return false;
  if (!AcquireForCPU()) return false;
  surface_ = &surface;
  cpu_dirty_ = surface.Bounds();
  return true;
}

bool GLContext::AcquireForGL() {
  if (!MakeCurrent()) return false;
  if (!surface_ || owner_ == Owner::kGl) return true;
  if (!cpu_dirty_.IsEmpty() && !Upload(cpu_dirty_)) return false;
  cpu_dirty_ = IRect{};
  owner_ = Owner::kGl;
  return true;
}

bool GLContext::AcquireForCPU() {
  if (!surface_) return false;
  if (owner_ == Owner::kCpu) return true;
  if (!MakeCurrent() || !ReadBack()) return false;
  owner_ = Owner::kCpu;
  return true;
}

// Draws the CPU's pixels of the rectangle into GL's picture, leaving every
// piece of GL state as the engine's drawing set it.
bool GLContext::Upload(const IRect& rect) {
  using WindowPos2i = void (*)(GLint, GLint);
  auto window_pos = reinterpret_cast<WindowPos2i>(ProcAddress("glWindowPos2i"));
  if (!window_pos) return false;
  GLint texture_units = 1;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &texture_units);
  GLint active_unit = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active_unit);

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  for (GLint unit = 0; unit < texture_units; ++unit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_3D);
    glDisable(GL_TEXTURE_CUBE_MAP);
  }
  glActiveTexture(GLenum(active_unit));
  for (GLenum cap : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND, GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_FOG,
                     GL_LIGHTING, GL_COLOR_LOGIC_OP, GL_DITHER}) {
    glDisable(cap);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPixelZoom(1.0f, -1.0f);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, surface_->Stride() / 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  // Rows go downwards from the rectangle's top edge in GL's bottom-up frame.
  window_pos(rect.left, surface_->Height() - rect.top);
  glDrawPixels(rect.Width(), rect.Height(), GL_BGRA, GL_UNSIGNED_BYTE, surface_->Row(rect.top) + rect.left);
  glPopClientAttrib();
  glPopAttrib();
  return glGetError() == GL_NO_ERROR;
}

bool GLContext::ReadBack() {
  const int w = surface_->Width();
  const int h = surface_->Height();
  std::vector<uint32_t> rows(size_t(w) * h);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  glPopClientAttrib();
  if (glGetError() != GL_NO_ERROR) return false;
  for (int y = 0; y < h; ++y) std::memcpy(surface_->Row(y), &rows[size_t(h - 1 - y) * w], size_t(w) * 4);
  return true;
}

}  // namespace os
