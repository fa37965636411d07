// Off-screen OpenGL for the pixel-image tests: a context on a surface of its
// own, the framebuffer cleared to one colour, and pixels read back (x and y
// from the bottom-left, as OpenGL counts).
#pragma once

#include <GL/gl.h>

#include <array>
#include <memory>

#include "engine/os/gl_context.h"
#include "engine/os/surface.h"

using Rgb = std::array<uint8_t, 3>;

struct OffscreenGL {
  OffscreenGL(int width, int height) : surface(os::Surface::Create(width, height)) {
    context = os::GLContext::CreateOffscreen(*surface);
    if (context) context->AcquireForGL();
  }
  ~OffscreenGL() { os::GLContext::ReleaseCurrent(); }
  // Clears colour and stencil, identity matrices over the whole surface.
  void Clear(Rgb colour) {
    glViewport(0, 0, surface->Width(), surface->Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // The viewport's origin and the raster position at window pixel (x, y).
  void At(int x, int y) {
    glViewport(x, y, surface->Width() - x, surface->Height() - y);
    glRasterPos2f(-1.0f, -1.0f);
  }
  Rgb Pixel(int x, int y) const {
    std::array<uint8_t, 4> p{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return Rgb{p[0], p[1], p[2]};
  }
  // Pixels of the whole surface that differ from `colour`.
  int CountNot(Rgb colour) const {
    int n = 0;
    for (int y = 0; y < surface->Height(); ++y)
      for (int x = 0; x < surface->Width(); ++x) n += Pixel(x, y) != colour;
    return n;
  }

  std::unique_ptr<os::Surface> surface;
  std::unique_ptr<os::GLContext> context;
};
