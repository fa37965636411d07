// JPEG files as pictures: information, decoding whole or at 1/2, 1/4 or 1/8
// of the size (from a file or a memory block), loading, and writing 24-bit
// or four-channel files with their resolution.
#pragma once

#include <cstdint>
#include <span>

#include "engine/pixels/files/exif_data.h"
#include "engine/pixels/image_struct.h"

// The header of a JPEG file: 40, width, height, 1 plane, 8 bits a channel,
// all else 0. False when the file cannot be read as a JPEG.
bool GetJPGFileInfo(const char* path, DibHeader* header);

// The decoding scale for a requested size (> 0) and a scale factor: 8, 4
// or 2 when the smaller side divided by it, times scale, still reaches the
// requested size; else 1. A requested size of 0 or less decodes whole.
int JpegScaleDenominator(int width, int height, int requestedSize, float scale);

// Decodes a JPEG file or memory block at the scale JpegScaleDenominator
// chooses: 24-bit rows (blue, green, red) for gray and colour pictures,
// 32-bit rows (the four channels as red, green, blue, alpha) for
// four-channel ones, bottom-up and padded to 4 bytes. Fills the header
// (40, width, height, 1 plane, 24 or 32 bits) and gives the file's own size
// as the full size. Null on failure.
PixelBlock DecodeJPGFile(const char* path, DibHeader& header, int requestedSize, float scale, int& fullWidth,
                         int& fullHeight);
PixelBlock IJL_DecodeJPGBuffer(std::span<const uint8_t> block, DibHeader& header, int requestedSize, float scale);

// A new picture from a JPEG file decoded at the chosen scale; its full size
// is the file's and its resolution 72. password is the content password of
// scrambled content files, which this build does not read. Null on failure.
ImageStruct* LoadJPGImage(const char* path, const char* password, int requestedSize, float scale);

// A picture for a thumbnail of a JPEG file at about the requested size:
// a landscape picture gives its EXIF block to `exif` and is taken from the
// block's thumbnail when that decodes; otherwise, and for other pictures,
// the file is decoded at the requested size. width and height receive the
// file's own size, which is also the picture's full size. Null when the
// file is not a JPEG or cannot be decoded.
ImageStruct* LoadJPGThumbImage(const char* path, int requestedSize, int& width, int& height, ExifBlock& exif);

// Writes the picture's 24-bit native pixels as a JPEG file of the given
// quality (0..100), then its resolution. False for other bit counts or when
// the file cannot be written.
bool SaveJPEGFile(const char* path, ImageStruct* image, int quality);
// The same from the RGBA pixels, written as a four-channel file.
bool SaveRGBAJPEGFile(const char* path, ImageStruct* image, int quality);

// Writes dpi into both density fields of a JFIF file; a file without "JFIF"
// at offset 6 is left as it is.
void WriteJPG_DPI(const char* path, int dpi);
