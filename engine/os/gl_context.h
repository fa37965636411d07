// OpenGL 1.x rendering contexts through EGL (Mesa; llvmpipe without a GPU).
//
// An off-screen context draws into a Surface. At any moment either the CPU
// or GL owns the surface's picture: AcquireForGL uploads what the CPU drew
// since GL last had it (the rectangles given to MarkCpuDirty; at first the
// whole surface), and AcquireForCPU reads GL's picture back, so 2D and 3D
// drawing may follow each other on one surface.
//
// A window context draws on an X11 window made with WindowParams::opengl and
// shows its picture with SwapBuffers. A headless window gets an off-screen
// context of its size whose SwapBuffers presents the picture to the window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/os/surface.h"
#include "engine/os/types.h"

namespace os {

class Window;

// What the driver of a context says of itself.
struct GLDriverInfo {
  std::string renderer;
  std::string version;
  std::string extensions;  // space-separated names
  int maxTextureUnits = 1;
  int maxTextureSize = 0;  // the side of the largest texture
};

// The buffers of a context's drawing surface.
struct GLSurfaceFormat {
  int depthBits = 0;
  int stencilBits = 0;
  bool doubleBuffered = false;  // drawn in a back buffer that SwapBuffers shows
  unsigned long nativeVisual = 0;  // the X visual of a window configuration
};

class GLContext {
 public:
  // Null when EGL or the surface cannot give a context. The surface must
  // outlive the context. The depth buffer is the deepest offered with an
  // 8-bit stencil; with a positive depth_bits (tests that need exact
  // depths) it has exactly that many bits, and the stencil only where the
  // driver offers one beside it.
  static std::unique_ptr<GLContext> CreateOffscreen(Surface& surface, int depth_bits = 0);
  // Null when the window cannot carry one. The window must outlive it. On
  // X11 the surface is double-buffered with a 24-bit depth buffer and an
  // 8-bit stencil where the driver offers them (windows made with
  // WindowParams::opengl have the visual of that configuration).
  static std::unique_ptr<GLContext> CreateForWindow(Window& window);

  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  bool MakeCurrent();
  // Leaves the calling thread without a current context.
  static void ReleaseCurrent();
  static GLContext* Current();
  // How many rendering contexts the process has made so far (a test hook:
  // a context made per frame shows as a count that grows with the frames).
  static uint64_t ContextsMade();
  // Called by an X display before its connection closes: the EGL display of
  // that connection is terminated now, and the answer is how many rendering
  // contexts still used it (0 when every one went before, as it should;
  // those left fail quietly when they end).
  static int TerminateForDisplay(void* x_display);
  // An off-screen context draws from now on into another surface of its
  // size, whose picture is the CPU's; the old surface keeps what GL drew.
  // False (nothing changes) for other sizes and for window contexts.
  bool DrawInto(Surface& surface);
  // Shows the picture of a window context.
  bool SwapBuffers();
  GLSurfaceFormat SurfaceFormat() const;
  // An OpenGL or EGL entry point; null when the driver lacks it.
  static void* ProcAddress(const char* name);
  // The strings of the calling thread's current context; none without one.
  static std::optional<GLDriverInfo> CurrentDriverInfo();

  enum class Owner { kCpu, kGl };
  Owner PictureOwner() const { return owner_; }
  void MarkCpuDirty(const IRect& rect);
  // Makes the context current and gives GL the picture.
  bool AcquireForGL();
  // Gives the CPU the picture that GL drew.
  bool AcquireForCPU();

 private:
  struct Egl;
  GLContext();
  bool Upload(const IRect& rect);
  bool ReadBack();

  std::unique_ptr<Egl> egl_;
  Surface* surface_ = nullptr;             // off-screen target
  std::unique_ptr<Surface> own_surface_;   // headless window contexts
  Window* present_to_ = nullptr;           // headless window contexts
  Owner owner_ = Owner::kCpu;
  IRect cpu_dirty_;
};

}  // namespace os
