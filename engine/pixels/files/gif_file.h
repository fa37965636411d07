// GIF files as pictures: every decoded frame becomes a palette picture of
// its own size with as few bits per pixel as its used colours allow (1, 4
// or 8), rows bottom-up. Frames are not composed onto the logical screen.
#pragma once

#include <cstdio>

#include "engine/core/list.h"
#include "engine/pixels/image_struct.h"

// Appends one picture per decoded frame of the file, in file order; true
// when at least one frame was decoded.
bool ReadGifFrames(FILE* file, List<ImageStruct*>& list);

// The picture of the file's first frame; null when no frame decodes.
ImageStruct* LoadGifFirstFrame(FILE* file);
