// Windows BMP files: the reader (headers of 12, 40, 108 and 124 bytes;
// uncompressed 1, 4, 8, 16, 24 and 32 bits, RLE8, RLE4 and BITFIELDS) and
// the writer (1, 4, 8, 24 and 32 bits). 16- and 32-bit pixels are read
// through their channel masks: as 24 bits, or as RGBA pixels when a mask
// gives alpha (a plain 32-bit file's fourth byte is no alpha). 32-bit
// pixels are written as blue, green, red and alpha bytes under a version 4
// header that declares the alpha.
#pragma once

#include <cstdio>
#include <memory>

#include "engine/core/byte_reader.h"
#include "engine/pixels/image_struct.h"

// Reads a BMP file into a header and native pixels (rows bottom-up, padded
// to 4 bytes; compressed files come out uncompressed). The caller's old
// header and pixels are released once the file is known to be a BMP. With
// reverseRows the rows of a 1-bit file fill the buffer from its end. False
// for a file that is no BMP, damaged or past the size limits.
bool ReadBmpFile(FILE* file, std::unique_ptr<DibInfo>& info, PixelBlock& pixels, bool reverseRows);

// A new picture from a BMP file; null when it cannot be read. A 32-bit file
// gives RGBA pixels whose alpha counts.
ImageStruct* LoadBmpImage(FILE* file);

// Writes the picture as a BMP file (its RGBA pixels as 32 bits when their
// alpha counts, else its native pixels); with makeFolder the file's folder
// is made when missing. False without pixels or when the file cannot be
// written.
bool SaveToBmpFile(const char* path, ImageStruct* image, bool makeFolder);

// The 40-byte bitmap header as BMP files and clipboard blocks hold it: the
// colour-table entries it announces (2, 16 or 256 for 1, 4 and 8 bits, or
// its count of colours used; -1 past 256), its fields after the size, and
// the whole header written.
int FileTableEntries(const DibHeader& header);
void ReadInfoFields(ByteReader& in, DibHeader& header);
void WriteInfoHeader(ByteWriter& out, const DibHeader& header);
