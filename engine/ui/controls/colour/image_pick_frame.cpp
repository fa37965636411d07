/*
 * Draws a fitted picture and turns presses and drags into colour reports. The colour is read from
 * the screen, not from the image data, so it is whatever is displayed under the pointer, scaling
 * included. DrawSelf and the picking share no state; listeners fetch the result through
 * PickedRGBA.
 */
#include "engine/ui/controls/colour/image_pick_frame.h"

#include <algorithm>
#include <optional>

#include "engine/os/display.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/obj_type.h"

ImagePickFrame::ImagePickFrame(const char* name, NamedObject* parent)
    : Frame(ClassIdByName("Frame"), name, parent) {}

RGBA ImagePickFrame::PickedRGBA() const {
  return RGBA{uint8_t(picked_color & 0xFF), uint8_t(picked_color >> 8 & 0xFF), uint8_t(picked_color >> 16 & 0xFF),
              255};
}

void ImagePickFrame::DrawSelf(XY& position, WH& size) {
  Frame::DrawSelf(position, size);
  if (!image || image->Width() <= 0 || image->Height() <= 0) return;
  const WH shown = image->DisplaySize();
  const WH client = ClientSize();
  if (!(shown.w > 0) || !(shown.h > 0)) return;
  // The smaller ratio makes both sides fit: 200 × 100 in a client area of 100 × 100 gives 0.5, so
  // 100 × 50 with 25 free above and below.
  const float scale = std::min(client.w / shown.w, client.h / shown.h);
  const WH fitted{shown.w * scale, shown.h * scale};
  const float x = position.x + LeftMargin() + (client.w - fitted.w) / 2;
  const float y = position.y + TopMargin() + (client.h - fitted.h) / 2;
  DrawImageOpaque(image, x, y, 0, 0, fitted.w, fitted.h, image->Width(), image->Height(), true, 0, 0);
}

void ImagePickFrame::PickUnderPointer(unsigned short code) {
  if (!g_platformContext || !g_platformContext->display) return;
  const std::optional<os::Color32> pixel = g_platformContext->display->PixelUnderPointer();
  if (!pixel) return;
  // Stored before the notification so that listeners already read the new colour. Without a pixel,
  // the old colour stays and nothing is reported.
  picked_color = uint32_t(pixel->r) | uint32_t(pixel->g) << 8 | uint32_t(pixel->b) << 16;
  NotifyConnection(this, code, nullptr);
}

int ImagePickFrame::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (code == kEventButtonPress) PickUnderPointer(kImagePicked);
  if (code == kEventDrag) PickUnderPointer(kImagePicking);
  return Frame::WhenEvent(window, code, event);
}
