// The graphics context's base: the current drawing device and the
// conversion of logical lengths (inches) into device pixels. The engine's
// graphics context derives from it; the application context holds the
// current one.
#pragma once

#include <atomic>
#include <cstdint>

class DrawDeviceInterface;

// A float as whole pixels: halves go up for positive values and towards
// zero for negative ones (1.5 -> 2, -1.5 -> -1, -1.6 -> -2).
inline long RoundPixel(float v) {
  const long t = long(v);
  const float f = v - float(t);
  if (f >= 0.5f) return t + 1;
  if (f < -0.5f) return t - 1;
  return t;
}

class DrawGC {
 public:
  DrawGC();
  virtual ~DrawGC() = default;

  // The device every drawing operation goes to; null without one.
  virtual DrawDeviceInterface* GetDrawDevice() { return nullptr; }
  // The same device for 3D drawing: a rendering context put off until the
  // first use of 3D is made now.
  virtual DrawDeviceInterface* GetDrawDevice3D() { return GetDrawDevice(); }

  // Logical lengths as device pixels: x × pitch × display scale (PixelX,
  // PixelY) or x × pitch (AbsPixelX, AbsPixelY), each computed as a float.
  long PixelX(float x) const { return RoundPixel(x * logicalPitchX * displayScaleX); }
  long PixelY(float y) const { return RoundPixel(y * logicalPitchY * displayScaleY); }
  long AbsPixelX(float x) const { return RoundPixel(x * logicalPitchX); }
  long AbsPixelY(float y) const { return RoundPixel(y * logicalPitchY); }

  // Pixels per logical unit (the display's pixels per inch at construction).
  // Set before the context becomes current (see NoteDrawingChange).
  float logicalPitchX;
  float logicalPitchY;
  float displayScaleX = 1.0f;
  float displayScaleY = 1.0f;
};

// The application's current graphics context; before the first one is made
// (and in tests), a context at the display's resolution without a device,
// so that pixel conversions always have an answer.
DrawGC& FallbackDrawGC();
extern DrawGC* g_currentDrawGC;
inline DrawGC& CurrentDrawGC() { return g_currentDrawGC ? *g_currentDrawGC : FallbackDrawGC(); }
// Installs the current graphics context (null: back to the default one).
void SetCurrentDrawGC(DrawGC* gc);

// Counts the changes that decide how a device turns a logical point into a
// pixel: the current graphics context and its display scale, a device's
// matrix and modifier stacks, its canvas and its attached device. A device
// fixes its direct point path (the conversion factors among it) once and
// keeps it while the count stays; whatever changes a graphics context's
// pitch or scale while it is current calls NoteDrawingChange.
// Drawing happens on one thread at a time (the main thread, or a worker
// under the global lock), so a plain increment counts; the count is atomic
// only so that no reader races with it, and is not a locked increment,
// which the walk would pay for at every matrix it pushes.
extern std::atomic<uint64_t> g_drawingChanges;
inline void NoteDrawingChange() {
  g_drawingChanges.store(g_drawingChanges.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
inline uint64_t DrawingChanges() { return g_drawingChanges.load(std::memory_order_relaxed); }
