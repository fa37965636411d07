// Pictures on the system clipboard. A copied picture is offered as the
// engine's bitmap block (under the engine's own format "YIMG" and as the
// system's bitmap format, which the X11 clipboard serves as image/bmp) and
// as PNG data ("image/png"); pasting takes the engine's format first, then
// the system's bitmap, then PNG data, each read with a bounded wait.
#pragma once

#include "engine/os/clipboard.h"
#include "engine/pixels/image_struct.h"

// Puts the picture on the clipboard (emptied first); true when the
// clipboard took it. False without a picture or pixels.
bool PutImageToClipboard(os::Clipboard& clipboard, ImageStruct* image);
// The same with rows of pixels of the bit count (32-bit ones as red, green,
// blue, alpha), offered as a bitmap block only.
bool PutImageToClipboard(os::Clipboard& clipboard, const uint8_t* pixels, int width, int height, int bits);

// A new picture of the clipboard's picture; null when there is none or its
// data is damaged.
ImageStruct* GetImageFromClipboard(os::Clipboard& clipboard);
// The pixel rows of the clipboard's system bitmap with their size and bit
// count (a 32-bit bitmap of another program as 24-bit rows); false when
// there is none or it is shorter than it claims.
bool GetImageFromClipboard(os::Clipboard& clipboard, PixelBlock& pixels, int& width, int& height, int& bits);
