// Printing a drawable over white paper. Pictures and movies are drawn once
// at screen resolution and stretched onto the paper with the PrintOption
// scaling; any other drawable is drawn at printer resolution, in strips
// inside the page margins, at its size on the screen or fitted to the page,
// so that its text and lines are as sharp as the printer makes them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/geometry/matrix.h"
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

// The object's size in screen pixels; false when it has none or is larger
// than a capture may be.
bool PixelSize(NamedDrawingObject& object, long& width, long& height) {
  WinDrawGC* gc = CurrentWinDrawGC();
  if (!gc) return false;
  const WH size = object.SizeBeforeTransform();
  width = gc->PixelX(size.w);
  height = gc->PixelY(size.h);
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

// The object drawn at screen resolution over white into a device
// of its own, so that an object outside any window prints too.
class ScreenPicture {
 public:
  explicit ScreenPicture(NamedDrawingObject& object) {
    long width = 0;
    long height = 0;
    if (!PixelSize(object, width, height)) return;
    device_.CreateDeviceBitmap(int(width), int(height));
    drawn_ = device_.DeviceBitmap() && DrawObjectIntoDevice(object, device_, object.SizeBeforeTransform(), zeroPoint);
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

// The piece of the object that starts `scrollY` logical units down its
// picture, drawn over white under the scale (fx, fy) into `width` x
// `height` logical units of paper: as printer pixels, text in fonts of the
// printer's size rather than screen pixels stretched.
std::unique_ptr<os::Surface> PrinterPiece(NamedDrawingObject& object, float scrollY, float width, float height,
                                          float fx, float fy) {
  const ScreenDpi dpi = ScreenResolution();
  const long pixelsWide = std::lround(width * dpi.x);
  const long pixelsHigh = std::lround(height * dpi.y);
  if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxPictureSide || pixelsHigh > kMaxPictureSide)
    return nullptr;
  WinDrawDevice device;
  device.CreateDeviceBitmap(int(pixelsWide), int(pixelsHigh));
  Matrix3 scale;
  scale_2d(fx, fy, scale);
  if (!device.DeviceBitmap() || !DrawObjectIntoDevice(object, device, WH{width, height}, XY{0, -scrollY}, &scale))
    return nullptr;
  const os::Surface& drawn = *device.DeviceBitmap();
  std::unique_ptr<os::Surface> piece = os::Surface::Create(drawn.Width(), drawn.Height());
  if (!piece) return nullptr;
  for (int y = 0; y < drawn.Height(); ++y)
    std::copy_n(drawn.Row(y), drawn.Width(), piece->Row(y));
  return piece;
}

// The object put on paper piece by piece inside the margins, each piece
// drawn at printer resolution.
bool PrintAsFrame(PrintJob& job, NamedDrawingObject& object, int mode) {
  const ScreenDpi dpi = ScreenResolution();
  long width = 0;
  long height = 0;
  if (dpi.x <= 0 || dpi.y <= 0 || !PixelSize(object, width, height)) return false;
  FramePrint frame;
  frame.width = float(width) / dpi.x;
  frame.height = float(height) / dpi.y;
  frame.mode = mode;
  frame.screenDpiX = dpi.x;
  frame.screenDpiY = dpi.y;
  const FramePieceRenderer render = [&](float scrollY, float pieceWidth, float pieceHeight, float fx, float fy) {
    return PrinterPiece(object, scrollY, pieceWidth, pieceHeight, fx, fy);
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
