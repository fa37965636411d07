// ImagePickFrame: a frame showing a picture, scaled to fit and centred, for
// taking a colour from it. A press, or a move with a button held, takes the
// colour of the screen pixel under the pointer and reports it to the
// frame's connections: code 3 on the press, 24 while moving.
#pragma once

#include <cstdint>

#include "engine/ui/containers/frame/frame.h"

class ImageStruct;

class ImagePickFrame : public Frame {
 public:
  // A frame of the script class "Frame"; the picker has none of its own.
  ImagePickFrame(const char* name, NamedObject* parent);

  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;

  // The picked colour as red, green, blue and alpha 255.
  RGBA PickedRGBA() const;

  ImageStruct* image = nullptr;  // not owned
  uint32_t picked_color = 0;     // 0x00BBGGRR

 private:
  void PickUnderPointer(unsigned short code);
};

// The codes an image picker reports.
constexpr unsigned short kImagePicked = 3;
constexpr unsigned short kImagePicking = 24;
