// Image objects made without a script: from pixel rows, from one colour,
// from a picture file or from a rectangle of another image object's
// picture, and a rectangle of an image object's picture copied out. Rows
// are bottom-up: 24-bit rows blue, green, red, padded to 4 bytes; 32-bit
// rows red, green, blue, alpha, unpadded. Every picture made for an object
// is an anonymous shared entry with the object as its user. Positions and
// sizes are in the engine's units, turned into pixels by the current
// graphics context.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/pixels/image_struct.h"

class DataShared;
class ImageObject;
class NamedDrawingObject;

// A picture of 24-bit pixels of the colour becomes the object's pixmap in
// place of the one it had; its entry, or null.
DataShared* CreatePixmapForImageObject(ImageObject* object, int width, int height, RGBA colour);
// A copy of the rectangle of the object's picture (pixels outside the
// picture repeat its nearest edge pixel): 32-bit when the picture's alpha
// counts, else 24-bit. The caller owns it; null without picture or when the
// rectangle misses it.
ImageStruct* CaptureImageAsImageStruct(ImageObject* object, const XY& position, const WH& size);
// An image object showing the 24-bit rows (and the mask's rows of the same
// size, when given), which become its pictures' own pixels.
ImageObject* CreateImageObjectFromBits(const char* name, NamedDrawingObject* parent, PixelBlock pixels, int width,
                                       int height, PixelBlock maskPixels);
// An image object showing the rows: 32-bit rows with alpha when
// `bitsPerPixel` is 32, else 24-bit rows.
ImageObject* CreateImageObjectFromBits(const char* name, NamedDrawingObject* parent, PixelBlock pixels, int width,
                                       int height, int bitsPerPixel);
// An image object of one colour: RGBA pixels with `alpha`, else 24-bit.
ImageObject* CreateEmptyImageObject(const char* name, NamedDrawingObject* parent, int width, int height, RGBA colour,
                                    bool alpha);
// An unnamed image object beside the source showing the part of the
// rectangle that lies on the source's picture; `size` becomes that part's
// size. Null without picture or when the rectangle misses it.
ImageObject* CaptureImageAsObject(ImageObject* source, const XY& position, WH& size);
// An image object showing the file at the quality ("Quality"); null, and
// no object left, when the file gives no picture.
ImageObject* CreateImageObjectFromFile(const char* name, NamedDrawingObject* parent, const char* file,
                                       uint16_t quality);
