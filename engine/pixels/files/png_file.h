// PNG files over libpng: the reader gives palette, gray-ramp, 24-bit or
// 32-bit (RGBA) pictures, rows bottom-up; the writer writes native pixels as
// RGB or palette data and RGBA pixels as RGBA.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/pixels/image_struct.h"

// Reads the PNG file from its start. Pictures with transparency (tRNS)
// come out as RGBA pixels; in a picture without alpha and without tRNS a
// background colour (bKGD) becomes the colour key. Null when the file is no
// PNG, is damaged, or asks for more pixels than its data can hold. The
// caller keeps and closes the file.
ImageStruct* ReadPNGImage(FILE* file);

// Writes the picture as PNG data of the given pixel kind: 16 or 24 the
// native pixels as 24-bit RGB (converted when they have another bit count),
// 32 the RGBA pixels with their alpha, 1, 4 or 8 the picture's palette
// pixels (which must have that bit count). With
// interlace the file is Adam7-interlaced. False without pixels or on a
// write error; the file stays open.
bool WritePNGImage(FILE* file, ImageStruct* image, bool interlace, uint16_t kind);
