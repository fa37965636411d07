// The EXIF block of JPEG files (the APP1 segment "Exif"): found with the
// bounds-checked byte reader, read with libexif, turned into the camera
// values the engine shows, and copied from one JPEG file into another.
//
// Blocks come from files other programs wrote: the segment walk never reads
// outside the bytes, a block is at most one segment (65,533 bytes), and
// libexif is given only that block, so a damaged block gives fewer values or
// none, never a read outside it or a large allocation.
#pragma once

#include <libexif/exif-data.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

struct ExifDataRelease {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifBlock = std::unique_ptr<ExifData, ExifDataRelease>;

// The camera values: X(name, kind, first tag, second tag, hidden when).
// A tag of 0 fills nothing; Int values start at -1, Float values at -1
// (CompressBPP at 0), texts at null.
#define WYM_EXIF_ATTRIBUTES(X)                    \
  X(ImageWidth, Int, 256, 0, BelowOne)            \
  X(ImageHeight, Int, 257, 0, BelowOne)           \
  X(XDimension, Int, 40962, 0, BelowOne)          \
  X(YDimension, Int, 40963, 0, BelowOne)          \
  X(BitsPerSample, Int, 258, 0, BelowOne)         \
  X(Compression, Int, 259, 0, Negative)           \
  X(Orientation, Int, 274, 0, BelowOne)           \
  X(XResolution, Float, 282, 0, NotPositive)      \
  X(YResolution, Float, 283, 0, NotPositive)      \
  X(ResolutionUnit, Int, 296, 0, Always)          \
  X(SamplesPerPixel, Int, 277, 0, BelowOne)       \
  X(YCbCrSubSample, Int, 530, 0, BelowOne)        \
  X(YCbCrPosition, Int, 531, 0, BelowOne)         \
  X(PlanarConfigure, Int, 284, 0, BelowOne)       \
  X(Photometric, Int, 262, 0, Negative)           \
  X(ExposureTime, Float, 33434, 0, NotPositive)   \
  X(FNumber, Float, 33437, 0, NotPositive)        \
  X(Exposure, Int, 34850, 0, BelowOne)            \
  X(Sensitivity, String, 0, 0, Null)              \
  X(ISOSpeedRate, Int, 34855, 0, Negative)        \
  X(OECF, Int, 0, 0, Negative)                    \
  X(ShutterSpeed, Float, 37377, 0, Negative)      \
  X(Aperture, Float, 37378, 0, Negative)          \
  X(Brightness, Float, 37379, 0, Negative)        \
  X(ExposureBias, Float, 37380, 0, Negative)      \
  X(MaxAperture, Float, 37381, 0, Negative)       \
  X(SubjectDistance, Float, 37382, 0, Negative)   \
  X(MeteringMode, Int, 37383, 0, BelowOne)        \
  X(LightSource, Int, 37384, 0, BelowOne)         \
  X(Flash, Int, 37385, 0, Negative)               \
  X(FocalLength, Float, 37386, 0, Negative)       \
  X(FlashEnergy, Float, 41483, 0, Negative)       \
  X(FrequencyResponse, String, 0, 0, Null)        \
  X(FocalXResolution, Float, 41486, 0, Negative)  \
  X(FocalYResolution, Float, 41487, 0, Negative)  \
  X(FocalResolutionUnit, Int, 41488, 0, Negative) \
  X(SubjectLocationX, Int, 41492, 0, Negative)    \
  X(SubjectLocationY, Int, 0, 0, Negative)        \
  X(ExposureIndex, Float, 41493, 0, Negative)     \
  X(SensingMethod, Int, 41495, 0, Negative)       \
  X(FileSource, Int, 41728, 0, Negative)          \
  X(SceneType, Int, 41729, 41990, Negative)       \
  X(CFAPattern, Int, 33422, 0, Negative)          \
  X(DateTime, String, 306, 0, Null)               \
  X(ImageDescript, String, 270, 0, Null)          \
  X(Make, String, 271, 0, Null)                   \
  X(Model, String, 272, 0, Null)                  \
  X(MakerNote, String, 37500, 0, Null)            \
  X(Software, String, 305, 0, Null)               \
  X(Artist, String, 315, 0, Null)                 \
  X(Copyright, String, 33432, 0, Null)            \
  X(UserComment, String, 37510, 0, Null)          \
  X(RelatedSoundFile, String, 0, 0, Null)         \
  X(TimeOringal, String, 36867, 0, Null)          \
  X(TimeDigitized, String, 36868, 0, Null)        \
  X(SubSecTime, String, 37520, 0, Null)           \
  X(SubSecTimeOriginal, String, 37521, 0, Null)   \
  X(SubSecTimeDigitized, String, 37522, 0, Null)  \
  X(ExifVersion, String, 36864, 0, Null)          \
  X(FlashPixVersion, String, 40960, 0, Null)      \
  X(StripOffsets, Int, 273, 0, BelowOne)          \
  X(RowsPerStrip, Int, 278, 0, Negative)          \
  X(StripByteCounts, Int, 279, 0, BelowOne)       \
  X(JPEGFormat, Int, 513, 0, Negative)            \
  X(JPEGFormatLength, Int, 514, 0, Negative)      \
  X(TransferFunction, Int, 301, 0, Negative)      \
  X(WhitePoint, Float, 318, 0, Negative)          \
  X(Chromaticities, Float, 319, 0, Negative)      \
  X(YCbCrCoefficients, Float, 529, 0, Negative)   \
  X(ReferenceBlackWhite, Float, 532, 0, Negative) \
  X(ColorSpace, String, 40961, 0, Null)           \
  X(ComponentConf, String, 37121, 0, Null)        \
  X(CompressBPP, Float, 37122, 0, Zero)           \
  X(InteropIFDPointer, Int, 34665, 0, Negative)

enum class ExifKind { Int, Float, String };
// When an attribute is not shown: its value is below 1, below 0, 0 or less,
// exactly 0, an absent text, or always.
enum class ExifHidden { BelowOne, Negative, NotPositive, Zero, Null, Always };

namespace exif_field_types {
using Int = int32_t;
using Float = float;
using String = char*;  // an engine string (MemFree), null when absent
}  // namespace exif_field_types

// The values of one block. Texts are owned: ClearExifFields frees them.
struct ExifFields {
#define WYM_EXIF_MEMBER(name, kind, tag, tag2, hidden) exif_field_types::kind name{};
  WYM_EXIF_ATTRIBUTES(WYM_EXIF_MEMBER)
#undef WYM_EXIF_MEMBER
};

struct ExifAttributeInfo {
  const char* name;
  ExifKind kind;
  uint16_t tag;
  uint16_t secondTag;
  ExifHidden hidden;
  size_t offset;  // inside ExifFields
  size_t size;    // of its member
};

// The attributes in their declared order.
std::span<const ExifAttributeInfo> ExifAttributes();
// The attribute at an offset inside ExifFields, or null.
const ExifAttributeInfo* ExifAttributeAt(size_t offset);
const ExifAttributeInfo* ExifAttributeNamed(const char* name);

// Every attribute at its initial value (texts are not freed: see Clear).
void ResetExifFields(ExifFields& fields);
// Frees the texts and resets every attribute.
void ClearExifFields(ExifFields& fields);
// Whether the attribute's value hides it.
bool ExifAttributeHidden(const ExifFields& fields, const ExifAttributeInfo& attribute);

// Fills the attributes from every entry of the block, IFD by IFD (0, 1,
// EXIF, GPS, interoperability) and entry by entry, so that a later entry
// of a tag overwrites an earlier one. Numbers are read in the block's byte
// order; an entry too short for its format is passed over.
void FillExifFields(ExifData* data, ExifFields& fields);

// The payload of the first APP1 segment of a JPEG stream that begins with
// "Exif\0\0"; empty when there is none before the image data or the
// stream is not a JPEG.
std::span<const uint8_t> FindExifSegment(std::span<const uint8_t> jpeg);
// The block of the first EXIF segment of the stream, or null.
ExifBlock ReadExifBlock(std::span<const uint8_t> jpeg);
// The same from a file (an operating-system path); only the file's head is
// searched.
ExifBlock ReadExifBlockFromFile(const char* path);

// The embedded thumbnail (a JPEG stream), empty when there is none, and
// its release.
std::span<const uint8_t> ExifThumbnailBytes(const ExifData* data);
void DropExifThumbnail(ExifData* data);

// Puts the EXIF block of JPEG file `from`, without its thumbnail, into JPEG
// file `to` in place of its own (operating-system paths). The new file is
// written beside `to` and renamed over it, so a failure leaves `to` as it
// was. False when `from` has no block, `to` is not a JPEG, the block would
// not fit in one segment, or writing fails.
bool CopyExifBlock(const char* from, const char* to);
