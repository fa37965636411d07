/*
 * Presents the Exif block of a JPEG file as a script object whose attributes lie directly in an
 * ExifFields structure. TakeBlock is the way in: it makes the object the owner of a block and
 * fills the fields from it. One attribute table with byte offsets serves both directions:
 * registration turns offsets into script fields, and SpecialValueName turns a member's address
 * back into its table entry to produce a readable text. The free functions build such objects from
 * files, copy a block between files and give access to the thumbnail in the held block.
 */
#include "engine/platform/image/objects/exif_object.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/core/paths.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/float_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr int kResolutionUnitCentimeter = 3;

// The text of a value among numbered names, or the fall-back.
const char* NamedValue(int value, std::initializer_list<std::pair<int, const char*>> names, const char* otherwise) {
  for (const auto& [number, name] : names) {
    if (number == value) return name;
  }
  return otherwise;
}

// The format must hold exactly one int conversion; a text longer than 63 characters is cut to fit
// the buffer.
std::string Formatted(const char* format, int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), format, value);
  return buffer;
}

// "%f" of the value cut to at most five decimals.
std::string ShortDecimal(float value) {
  std::string text = FixedText(value);
  CutFloatingTail(5, text);
  return text;
}

std::string ExposureText(float seconds) {
  // The added 0.1 makes up for a quotient that lands just below a whole number: 0.008 gives about
  // 125, then 125.1, cut to "1/125 second".
  if (seconds < 0.1f) return Formatted("1/%d second", int(1 / seconds + 0.1));
  return ShortDecimal(seconds) + (seconds <= 1 ? " second" : " seconds");
}

std::string ResolutionText(float value, int unit) {
  char buffer[96];
  // The fraction is dropped, so 72.9 reads as 72, and every unit other than 3 is written as inch.
  std::snprintf(buffer, sizeof(buffer), "%d pixels per %s", int(value),
                unit == kResolutionUnitCentimeter ? "centimeter" : "inch");
  return buffer;
}

// The texts of the numbered attributes; nothing for the others.
bool NumberText(const ExifFields& f, const std::string& name, std::string& text) {
  // Stays null when the name is none of those tested below, which tells the caller to try the
  // measured attributes.
  const char* named = nullptr;
  if (name == "Compression")
    named = NamedValue(f.Compression, {{1, "uncompressed"}, {6, "JPEG compression"}}, "default");
  if (name == "Photometric") named = f.Photometric == 6 ? "YCbCr" : "RGB";
  if (name == "Orientation")
    named = NamedValue(f.Orientation,
                       {{2, "top right"},
                        {3, "bottom right"},
                        {4, "bottom left"},
                        {5, "left top"},
                        {6, "right top"},
                        {7, "right bottom"},
                        {8, "left bottom"}},
                       "top left");
  if (name == "PlanarConfigure") named = NamedValue(f.PlanarConfigure, {{1, "chunky"}, {2, "planar"}}, "unknown");
  if (name == "YCbCrPosition") named = NamedValue(f.YCbCrPosition, {{1, "centered"}, {2, "co-sited"}}, "unknown");
  // A value that carries the vertical factor 2 in its upper half is 4:2:0.
  if (name == "YCbCrSubSample") named = uint32_t(f.YCbCrSubSample) >> 16 == 2 ? "YCbCr4:2:0" : "YCbCr4:2:2";
  if (name == "Exposure")
    named = NamedValue(f.Exposure,
                       {{1, "manual"},
                        {2, "normal program"},
                        {3, "aperture priority"},
                        {4, "shutter priority"},
                        {5, "biased toward depth"},
                        {6, "biased toward speed"},
                        {7, "portrait mode"},
                        {8, "landscape mode"}},
                       "specific");
  if (name == "MeteringMode")
    named = NamedValue(f.MeteringMode,
                       {{1, "average"},
                        {2, "center weighted average"},
                        {3, "spot"},
                        {4, "multi-spot"},
                        {5, "pattern"},
                        {6, "partial"}},
                       "specific");
  if (name == "LightSource")
    named = NamedValue(f.LightSource,
                       {{1, "day light"},
                        {2, "fluorescent"},
                        {3, "tungsten"},
                        {17, "standard light A"},
                        {18, "standard light B"},
                        {19, "standard light C"},
                        {20, "D55"},
                        {21, "D65"},
                        {22, "D75"}},
                       "specific");
  // Unlike the other lists this one has no fall-back text: a Flash value outside it yields no text
  // at all.
  if (name == "Flash")
    named = NamedValue(
        f.Flash, {{0, "not fired"}, {1, "fired"}, {5, "strobe return not detected"}, {7, "strobe return detected"}},
        nullptr);
  if (name == "FileSource") named = f.FileSource == 3 ? "DSC" : "unknown";
  if (name == "SceneType") named = f.SceneType == 1 ? "directly photographed" : "unknown";
  if (named) text = named;
  return named != nullptr;
}

// The texts of the measured attributes; nothing for the others.
bool MeasureText(const ExifFields& f, const std::string& name, std::string& text) {
  if (name == "XDimension" || name == "YDimension") {
    text = Formatted("%d pixels", name == "XDimension" ? f.XDimension : f.YDimension);
  } else if (name == "XResolution" || name == "YResolution") {
    text = ResolutionText(name == "XResolution" ? f.XResolution : f.YResolution, f.ResolutionUnit);
  } else if (name == "ExposureTime" && f.ExposureTime > 0) {
    // The condition above lets through positive times alone, because ExposureText divides by the
    // value.
    text = ExposureText(f.ExposureTime);
  } else if (name == "FocalLength" && f.FocalLength > 0) {
    text = ShortDecimal(f.FocalLength) + " mm";
  } else {
    // Also reached for an exposure time or focal length of 0 or less, which then has no text; the
    // caller's string is left as it was.
    return false;
  }
  return true;
}

ObjType* FindExifClass() { return RegisteredType("Exif"); }

ObjType* ExifFieldType(ExifKind kind) {
  switch (kind) {
    case ExifKind::Int:
      return KernelType(kKernelInt);
    case ExifKind::Float:
      return KernelType(kKernelFloat);
    default:
      return KernelType(kKernelString);
  }
}

Value InitialValue(const ExifAttributeInfo& attribute) {
  Value v = ZeroValue();
  // Numbers start at -1 because 0 can be a real value: a Flash of 0 reads "not fired".
  if (attribute.kind == ExifKind::Int) v.i = -1;
  if (attribute.kind == ExifKind::Float) v.f = std::strcmp(attribute.name, "CompressBPP") == 0 ? 0.0f : -1.0f;
  return v;
}

class ExifClass : public MakingClass<Exif, MakeForm::kByName> {
 public:
  using MakingClass::MakingClass;

  // With an object: an attribute whose value tells nothing, and every name
  // that is not one of the camera values, is not shown.
  bool MemberDisabled(ObjType* from, ObjName* member, const char* rename, NamedObject* object) override {
    auto* exif = dynamic_cast<Exif*>(object);
    // Without an Exif object there are no values to judge by, so the general rule of the base
    // class decides.
    if (!exif || !member) return ObjClass::MemberDisabled(from, member, rename, object);
    const ExifAttributeInfo* attribute = ExifAttributeNamed(member->Name());
    return !attribute || ExifAttributeHidden(exif->fields, *attribute);
  }
};

}  // namespace

Exif::Exif(const char* name, NamedObject* parent)
    : NamedObject(ClassIdByName("Exif"), name, static_cast<NamedNode*>(parent)) {
  // The string attributes are plain char pointers that ExifDisplayText follows unless null, so the
  // fields need their starting values before anything asks for a text.
  ResetExifFields(fields);
}

void Exif::Clearance() {
  // Cleared before the block is released, so that no field filled from the block outlives it.
  ClearExifFields(fields);
  block_.reset();
  NamedObject::Clearance();
}

const char* Exif::SpecialValueName(void* attribute) {
  // Addresses compared as numbers: an attribute outside the values has none.
  const uintptr_t address = reinterpret_cast<uintptr_t>(attribute), start = reinterpret_cast<uintptr_t>(&fields);
  // The order of the two tests matters: the unsigned difference would wrap for an address below
  // start. With the fields at 1000, a member at 1024 has offset 24.
  const bool inside = address >= start && address - start < sizeof(fields);
  const ExifAttributeInfo* info = inside ? ExifAttributeAt(size_t(address - start)) : nullptr;
  if (!info || !ExifDisplayText(fields, *info, display_)) return nullptr;
  // The text lives in display_, so the pointer holds until the next call on this object that
  // builds another text.
  return display_.c_str();
}

void Exif::TakeBlock(ExifBlock block) {
  // The old values go while their block still exists; the assignment below then releases that
  // block, and the new values are read from the one the object now owns.
  ClearExifFields(fields);
  block_ = std::move(block);
  FillExifFields(block_.get(), fields);
}

bool ExifDisplayText(const ExifFields& fields, const ExifAttributeInfo& attribute, std::string& text) {
  if (attribute.kind == ExifKind::String) {
    // The offset leads to the pointer member inside the structure, not to the characters, hence
    // the cast to a pointer to a pointer.
    const char* value = *reinterpret_cast<char* const*>(reinterpret_cast<const char*>(&fields) + attribute.offset);
    if (!value) return false;
    text = value;
    return true;
  }
  // Numbered names are tried first. When both refuse, the result is false and SpecialValueName
  // answers null.
  return NumberText(fields, attribute.name, text) || MeasureText(fields, attribute.name, text);
}

Exif* CreateExifObjectFromFile(const char* path, NamedNode* parent) {
  const std::string resolved = ResolveFilePath(path);
  // The constructor looks its class up by name, so without the registered class no object is made
  // and the file is not read.
  if (resolved.empty() || !FindExifClass()) return nullptr;
  ExifBlock block = ReadExifBlockFromFile(resolved.c_str());
  if (!block) return nullptr;
  auto* exif = new Exif(nullptr, NamedObjectOf(parent));
  exif->TakeBlock(std::move(block));
  // Runs after TakeBlock, so the fields are already filled when the object is initialised.
  exif->Initialize();
  return exif;
}

void CopyExifBetweenFile(const char* from, const char* to) {
  if (!from || !to) return;
  const std::string source = ResolveFilePath(from), target = ResolveFilePath(to);
  // Both paths must resolve; otherwise neither file is touched.
  if (!source.empty() && !target.empty()) CopyExifBlock(source.c_str(), target.c_str());
}

const unsigned char* GetExifThumbnail(Exif* exif, int& size) {
  // A null object is passed on as a null block. The bytes are handed out without a copy, so the
  // pointer must not be used once the object's block is replaced or its thumbnail dropped.
  const std::span<const uint8_t> thumbnail = ExifThumbnailBytes(exif ? exif->Block() : nullptr);
  size = int(thumbnail.size());
  return thumbnail.empty() ? nullptr : thumbnail.data();
}

void FreeExifThumbnail(Exif* exif) {
  if (exif) DropExifThumbnail(exif->Block());
}

ImageStruct* LoadJPGThumbImage(const char* path, int requestedSize, int& width, int& height, NamedNode* node,
                               Exif*& exif) {
  // Set before the first return, so the caller can test exif after any outcome; width and height
  // stay untouched when the path does not resolve.
  exif = nullptr;
  const std::string resolved = ResolveFilePath(path);
  if (resolved.empty()) return nullptr;
  ExifBlock block;
  ImageStruct* image = LoadJPGThumbImage(resolved.c_str(), requestedSize, width, height, block);
  // Image and Exif object are independent results: a block can produce an object even when image
  // is null, and without the registered class the block is dropped while the image is still
  // returned.
  if (block && FindExifClass()) {
    exif = new Exif(nullptr, NamedObjectOf(node));
    exif->TakeBlock(std::move(block));
    exif->Initialize();
  }
  return image;
}

void InitializeExifClass() {
  // A second call finds the class and returns, so its fields are not added twice.
  if (!g_scriptContext || FindExifClass()) return;
  auto* type = new ExifClass("Exif", KernelType(kKernelObject));
  // The type is created before the sample below, because the constructor of Exif asks for the
  // class id by name.
  type->DisableMember("route_spec");
  // The values' place inside an object, measured on one made for the purpose.
  auto* sample = new Exif(nullptr, nullptr);
  const unsigned fieldsAt = FieldOffset(sample, &sample->fields);
  // The sample is needed for the one measurement and is freed before the fields are added.
  TreeNode::Free(sample);
  for (const ExifAttributeInfo& attribute : ExifAttributes()) {
    // An attribute's place in the object is the sum of two offsets: with the fields at 64 and the
    // attribute at 24 within them, it is 88.
    const FieldPlace place{fieldsAt + unsigned(attribute.offset), unsigned(attribute.size)};
    type->AddField(attribute.name, ExifFieldType(attribute.kind), place, InitialValue(attribute), 1);
  }
}
