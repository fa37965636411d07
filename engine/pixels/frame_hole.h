// Photos fitted into picture frames. A frame is an RGBA picture whose hole
// (where the photo shows through) is one colour, that of the frame's centre
// pixel, and not fully opaque. The photo is cropped to the hole's aspect,
// scaled to the hole and blended into the frame through a soft-edged mask.
// Boxes are inclusive, rows counted in the pictures' bottom-up order.
#pragma once

#include <array>
#include <cstdint>

#include "engine/pixels/image_struct.h"

// The mask of the hole (one byte a frame pixel, same row order: 255 inside,
// 0 outside, softened by a blur of twice the margin) and, through the
// references, the hole's box grown by the margin and the key colour. The
// margin is limited to 0 ... min(width, height) / 4. Null without memory
// or for a frame out of range; a frame without a hole gives an empty box
// (left > right).
PixelBlock CreateFrameHoleMask(const RGBA* frame, RECT& box, int width, int height, int margin, RGBA& key);

// The part of a picture kept when it is cropped to the hole's aspect: the
// whole picture when the aspects differ by at most 0.05, else the middle
// rows (a relatively taller picture) or columns. Right and bottom
// exclusive.
RECT FrameHoleCrop(int pictureWidth, int pictureHeight, int holeWidth, int holeHeight);

// Replaces the picture (RGBA, pictureWidth x pictureHeight) by the frame
// with the picture cropped, scaled and blended into the hole. Nothing for
// an empty box or a box outside the frame.
void FitImageIntoFrameHole(PixelBlock& picture, int& pictureWidth, int& pictureHeight, const RGBA* frame,
                           const uint8_t* mask, int frameWidth, int frameHeight, const RECT& box);

// The picture fitted into the frame image's hole (margin 3), the hole box
// going to `out` when given; a picture of no size becomes a copy of the
// frame. Nothing when the frame has no RGBA pixels.
void FitPictureIntoFrame(PixelBlock& picture, ImageStruct* frame, int& width, int& height, RECT* out);

// The borders around the hole of a frame picture (RGBA, width x height,
// rows bottom-up): from the centre pixel the row is scanned to the left and
// to the right, and the column to lower and to higher memory rows, over
// pixels whose alpha is at most 60. Each border counts the pixels from the
// first one of higher alpha to the picture's edge (0 when the scan runs off
// the picture). Order: left, right, bottom (lower rows), top. All 0 for a
// picture without pixels or size.
std::array<int, 4> GetFrameHoleMargins(const RGBA* pixels, int width, int height);
