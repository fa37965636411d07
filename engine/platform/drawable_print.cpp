// Printing a drawable: the object drawn once at screen resolution over
// white, put on paper with the PrintOption scaling.
#include <memory>
#include <string>
#include <vector>

#include "engine/os/surface.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/printing.h"

namespace {

constexpr unsigned long kPrintBackground = 0xFFFFFF;

// The device's picture as a surface; null when it has none.
std::unique_ptr<os::Surface> SurfaceOf(DrawDeviceContext& context) {
  DrawDeviceInterface* device = context.GetDrawDevice();
  if (!device) return nullptr;
  int w = 0;
  int h = 0;
  const std::vector<uint8_t> rows = device->GetRGBPixels(w, h, false, false);
  if (rows.empty() || w <= 0 || h <= 0) return nullptr;
  std::unique_ptr<os::Surface> surface = os::Surface::Create(w, h);
  if (!surface || !surface->FromDib24(rows.data(), rows.size())) return nullptr;
  return surface;
}

}  // namespace

bool NamedDrawingObject::Print(unsigned short option, bool dialogue) {
  std::string error;
  std::unique_ptr<PrintJob> job = StartPrintJob(dialogue, error);
  if (!job) return false;
  XY pos;
  WH size;
  std::unique_ptr<DrawDeviceContext> picture = GetObjectRasterImage(pos, size, kPrintBackground, nullptr, nullptr);
  if (!picture) return false;
  std::unique_ptr<os::Surface> surface = SurfaceOf(*picture);
  picture.reset();
  if (!surface) return false;
  const DisplayMetrics* metrics = g_platformContext ? &g_platformContext->displayMetrics : nullptr;
  const float dpiX = metrics ? metrics->pixelsPerInchX : 0;
  const float dpiY = metrics ? metrics->pixelsPerInchY : 0;
  const auto scaling = option <= kPrintFitToPaper ? static_cast<PrintOption>(option) : kPrintPixelToPixel;
  if (!PrintPicture(*job, *surface, scaling, dpiX, dpiY)) return false;
  return job->Finish(error);
}
