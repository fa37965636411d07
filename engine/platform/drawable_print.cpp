// Printing a drawable over white paper: the object is drawn once at screen
// resolution. Pictures and movies are stretched onto the paper with the
// PrintOption scaling; any other drawable goes on paper in strips of printer
// resolution inside the page margins, at its size on the screen or fitted
// to the page.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/os/surface.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawable_capture.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/printing.h"
#include "engine/platform/win_os_object.h"

namespace {

// The largest side of the picture in pixels, as for captures: a size in the
// wrong unit must not ask for gigabytes of pixels.
constexpr long kMaxPictureSide = 8192;
// The modes of PrintFrame: at the size on the screen, or fitted to the page.
constexpr int kFrameActualSize = 2;
constexpr int kFrameFitToPage = 1;

struct ScreenDpi {
  float x = 0;
  float y = 0;
};

ScreenDpi ScreenResolution() {
  if (!g_platformContext) return {};
  const DisplayMetrics& metrics = g_platformContext->displayMetrics;
  return ScreenDpi{metrics.pixelsPerInchX, metrics.pixelsPerInchY};
}

// The object drawn at screen resolution over white into a device
// of its own, so that an object outside any window prints too.
class ScreenPicture {
 public:
  explicit ScreenPicture(NamedDrawingObject& object) {
    WinDrawGC* gc = CurrentWinDrawGC();
    if (!gc) return;
    const WH size = object.SizeBeforeTransform();
    const long width = gc->PixelX(size.w);
    const long height = gc->PixelY(size.h);
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return;
    device_.CreateDeviceBitmap(int(width), int(height));
    drawn_ = device_.DeviceBitmap() && DrawObjectIntoDevice(object, device_, size, zeroPoint);
  }

  // Null when the object could not be drawn.
  const os::Surface* Pixels() { return drawn_ ? device_.DeviceBitmap() : nullptr; }

 private:
  WinDrawDevice device_;
  bool drawn_ = false;
};

// The picture stretched onto the paper.
bool PrintAsPicture(PrintJob& job, NamedDrawingObject& object, PrintOption option) {
  ScreenPicture picture(object);
  const os::Surface* pixels = picture.Pixels();
  if (!pixels) return false;
  const ScreenDpi dpi = ScreenResolution();
  return PrintPicture(job, *pixels, option, dpi.x, dpi.y);
}

// One channel byte of each of four pixels mixed by the weights.
uint32_t MixChannel(const uint32_t (&p)[4], const float (&weight)[4], int shift) {
  float sum = 0;
  for (int i = 0; i < 4; ++i) sum += weight[i] * float((p[i] >> shift) & 0xFF);
  return uint32_t(std::clamp(std::lround(sum), 0L, 255L)) << shift;
}

// The rows of `screen` from `top` (a row, in screen pixels) stretched by
// (fx, fy) into a new surface of width x height printer pixels, mixing the
// four nearest screen pixels of each printer pixel.
std::unique_ptr<os::Surface> StretchedPiece(const os::Surface& screen, float top, float fx, float fy, int width,
                                            int height) {
  std::unique_ptr<os::Surface> piece = os::Surface::Create(width, height);
  if (!piece || fx <= 0 || fy <= 0) return nullptr;
  const int lastX = screen.Width() - 1;
  const int lastY = screen.Height() - 1;
  for (int y = 0; y < height; ++y) {
    const float sy = std::clamp(top + (float(y) + 0.5f) / fy - 0.5f, 0.0f, float(lastY));
    const int y0 = int(sy);
    const int y1 = std::min(y0 + 1, lastY);
    const float dy = sy - float(y0);
    uint32_t* out = piece->Row(y);
    for (int x = 0; x < width; ++x) {
      const float sx = std::clamp((float(x) + 0.5f) / fx - 0.5f, 0.0f, float(lastX));
      const int x0 = int(sx);
      const int x1 = std::min(x0 + 1, lastX);
      const float dx = sx - float(x0);
      const uint32_t p[4] = {screen.Row(y0)[x0], screen.Row(y0)[x1], screen.Row(y1)[x0], screen.Row(y1)[x1]};
      const float weight[4] = {(1 - dx) * (1 - dy), dx * (1 - dy), (1 - dx) * dy, dx * dy};
      out[x] =
          MixChannel(p, weight, 0) | MixChannel(p, weight, 8) | MixChannel(p, weight, 16) | MixChannel(p, weight, 24);
    }
  }
  return piece;
}

// The object drawn once at screen resolution and put on paper piece by
// piece inside the margins, each piece stretched to printer resolution.
bool PrintAsFrame(PrintJob& job, NamedDrawingObject& object, int mode) {
  const ScreenDpi dpi = ScreenResolution();
  if (dpi.x <= 0 || dpi.y <= 0) return false;
  ScreenPicture picture(object);
  const os::Surface* screen = picture.Pixels();
  if (!screen) return false;
  FramePrint frame;
  frame.width = float(screen->Width()) / dpi.x;
  frame.height = float(screen->Height()) / dpi.y;
  frame.mode = mode;
  frame.screenDpiX = dpi.x;
  frame.screenDpiY = dpi.y;
  const FramePieceRenderer render = [&](float scrollY, float width, float height, float fx, float fy) {
    return StretchedPiece(*screen, scrollY * dpi.y, fx, fy, int(std::lround(width * dpi.x)),
                          int(std::lround(height * dpi.y)));
  };
  return PrintFrame(job, frame, render);
}

}  // namespace

bool PrintDrawable(PrintJob& job, NamedDrawingObject& object, unsigned short option) {
  if (object.IsObjectOf("Image") || object.IsObjectOf("Movie"))
    return PrintAsPicture(job, object, option <= kPrintFitToPaper ? PrintOption(option) : kPrintPixelToPixel);
  if (option == kPrintActualSize) return PrintAsFrame(job, object, kFrameActualSize);
  if (option == kPrintFitToPaper) return PrintAsFrame(job, object, kFrameFitToPage);
  return PrintAsPicture(job, object, kPrintPixelToPixel);
}

bool NamedDrawingObject::Print(unsigned short option, bool dialogue) {
  std::string error;
  std::unique_ptr<PrintJob> job = StartPrintJob(dialogue, error);
  if (!job) return false;
  const bool printed = PrintDrawable(*job, *this, option);
  return job->Finish(error) && printed;
}
