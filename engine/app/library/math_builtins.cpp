/*
 * Implements the numeric, image and matrix built-ins of the script library. Each one reads its
 * arguments by position or name, computes on local C++ values and writes a typed result; the
 * return value is 0, or 1 when a number argument that decides the result's type is missing or of
 * another kind. Points and matrices are copied into new blocks owned by the result, except that
 * inverse and transpose take over the argument's own block. Image built-ins work on shared picture
 * entries, and the thumbnail indexes they read are kept under the application's settings, so later
 * calls find them there.
 */
#include "engine/app/library/math_builtins.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/app/library/library_values.h"
#include "engine/core/list.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/pixels/frame_hole.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_attached_object.h"
#include "engine/platform/image/image_types.h"
#include "engine/script/load/compiled_file.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace math_builtins {

namespace {

using library_values::BlockArg;
using library_values::NewBlock;
using library_values::NumberArg;
using library_values::SetBlock;
using library_values::SetDouble;
using namespace object_natives::values;

constexpr double kPi = 3.141592653589793;
constexpr double kDefaultScaleThreshold = 1.5;

// A double truncated into 32 bits; out of range it stops at the ends, and
// not a number gives 0.
int ToInt32(double x) {
  // The test for NaN has to come first: clamp would pass it through, and converting it to int is
  // undefined. After that, 3e9 gives 2147483647 and -2.7 gives -2.
  if (std::isnan(x)) return 0;
  return int(std::clamp(x, double(INT_MIN), double(INT_MAX)));
}

// Returns the success code, so that a built-in can end with this one call.
unsigned long SetAngle(TaggedValue& result, double radians) {
  SetDouble(result, radians, kKernelAngle);
  return 0;
}

unsigned long SetDoubleResult(TaggedValue& result, double number) {
  SetDouble(result, number, kKernelDouble);
  return 0;
}

// ---- The numbers of Min, Max, Abs and RandNormal, in the kind of their first argument.

bool IsNumberKind(ValueType kind) { return kind == kValueInt || kind == kValueFloat || kind == kValueDouble; }

double AsDouble(ValueType kind, Value v) {
  // Every kind other than Int and Float is read as a double, so callers check the kind with
  // IsNumberKind first.
  return kind == kValueInt ? double(v.i) : kind == kValueFloat ? double(v.f) : v.d;
}

// `number` in `kind` (an Int truncated).
Value InKind(ValueType kind, double number) {
  // Zeroed first, so that the bytes an Int or a Float leaves unused are 0.
  Value v = ZeroValue();
  if (kind == kValueInt)
    v.i = ToInt32(number);
  else if (kind == kValueFloat)
    v.f = float(number);
  else
    v.d = number;
  return v;
}

// The second argument read in the kind of the first. The evaluator has
// converted it already and tags it with the parameter's type, which takes
// the first argument's: its bytes are read as they are then.
double SecondInKind(ValueType kind, NativeArguments* args, const char* name) {
  TaggedValue* y = ValueArg(args, name);
  // A missing second number counts as 0: Max with only x = -3 gives 0, and Min gives -3.
  if (!y || !y->tag) return 0;
  if (!IsNumberKind(y->Kind())) return AsDouble(kind, y->value);
  Value v = ZeroValue();
  if (ConvertVal(kind, y->Kind(), v, y->value) < 0) return 0;
  return AsDouble(kind, v);
}

// The result is still set, to the Int 0, so that the caller finds a valid value beside the return
// code 1.
unsigned long WrongKind(TaggedValue& result) {
  SetInt(result, 0);
  return 1;
}

// Min and Max: `y` when the two are equal.
unsigned long Choose(NativeArguments* args, TaggedValue& result, bool smaller) {
  TaggedValue* x = ValueArg(args, "x");
  if (!x || !x->tag || !IsNumberKind(x->Kind())) return WrongKind(result);
  const ValueType kind = x->Kind();
  const double a = AsDouble(kind, x->value);
  const double b = SecondInKind(kind, args, "y");
  // Both comparisons are strict, so equal numbers choose y, and so does a NaN on either side. Int
  // values lose nothing on the way, since a double holds every 32-bit integer exactly.
  const bool first = smaller ? a < b : a > b;
  // The result carries x's own type, not merely its kind.
  library_values::SetValue(result, x->Type(), InKind(kind, first ? a : b));
  return 0;
}

// ---- Matrices

ObjType* TM2DType() { return RegisteredType("TM2D"); }
ObjType* TM3DType() { return RegisteredType("TM3D"); }

// A result block holding the matrix; null when there is no memory for it.
template <typename M>
M* NewMatrixBlock(const M& from) {
  // M is an array type, so sizeof(M) covers all elements of the matrix and not a pointer.
  return static_cast<M*>(NewBlock(sizeof(M), &from));
}

// A point of `n` floats: the argument's, or zeros when it is not given.
template <typename P>
P PointArg(NativeArguments* args, const char* name) {
  P p{};
  // Copies sizeof p bytes from the start of the block, so `name` must belong to a parameter whose
  // block begins with a P.
  if (const void* block = BlockArg(args, name)) std::memcpy(&p, block, sizeof p);
  return p;
}

template <typename P>
unsigned long SetPoint(TaggedValue& result, int slot, const P& p) {
  SetBlock(result, slot, NewBlock(sizeof p, &p));
  return 0;
}

// Has no general body; a matrix type can be multiplied only through one of the specializations
// below.
template <typename M>
void MultiplyInto(M& target, const M& right);

template <>
void MultiplyInto(Matrix3& target, const Matrix3& right) {
  // The product needs a matrix of its own, because target is still being read as the left factor
  // while the product is written.
  Matrix3 product;
  array_multiplication_333(target, right, product);
  std::memcpy(target, product, sizeof product);
}

template <>
void MultiplyInto(Matrix4& target, const Matrix4& right) {
  Matrix4 product;
  array_multiplication_444(target, right, product);
  std::memcpy(target, product, sizeof product);
}

template <typename M>
unsigned long Identity(TaggedValue& result, ObjType* type) {
  M m;
  InitialMatrix(m);
  SetBlock(result, type, NewMatrixBlock(m));
  return 0;
}

template <typename M>
unsigned long Multiply(NativeArguments* args, TaggedValue& result, ObjType* type) {
  const auto* m1 = static_cast<const M*>(BlockArg(args, "m1"));
  const auto* m2 = static_cast<const M*>(BlockArg(args, "m2"));
  M product;
  // If either factor is missing the answer is the identity, not the factor that was given.
  if (m1 && m2) {
    // The left factor is copied before it is multiplied, so both arguments keep their matrices.
    std::memcpy(product, *m1, sizeof(M));
    MultiplyInto(product, *m2);
  } else {
    InitialMatrix(product);
  }
  SetBlock(result, type, NewMatrixBlock(product));
  return 0;
}

// The argument's matrix block changed by `change` and handed over to the
// result; the argument is left empty. A change that fails leaves the
// argument as it was and answers null.
template <typename M, typename Change>
unsigned long HandOver(NativeArguments* args, TaggedValue& result, ObjType* type, Change&& change) {
  TaggedValue* m = ValueArg(args, "m");
  if (!m || !m->tag || !m->value.p) {
    SetBlock(result, type, nullptr);
    return 0;
  }
  // The change is tried on a local copy, because it may alter the matrix before it reports
  // failure.
  M changed;
  std::memcpy(changed, m->value.p, sizeof changed);
  if (!change(changed)) {
    SetBlock(result, type, nullptr);
    return 0;
  }
  void* block = m->value.p;
  // Emptied before the result takes the block, so that argument and result never both own it. The
  // argument keeps its type but has no matrix afterwards, and a script that wants to go on using
  // the matrix must use the result.
  m->value.p = nullptr;
  std::memcpy(block, changed, sizeof changed);
  SetBlock(result, type, block);
  return 0;
}

template <typename M>
unsigned long Inverse(NativeArguments* args, TaggedValue& result, ObjType* type) {
  // A singular matrix has no inverse: null, and the argument stays.
  return HandOver<M>(args, result, type, [](M& m) { return GetInverseMatrix(m) != 0; });
}

template <typename M>
unsigned long Transpose(NativeArguments* args, TaggedValue& result, ObjType* type) {
  return HandOver<M>(args, result, type, [](M& m) {
    // Transposing has no failing case, so a given matrix is handed over every time.
    TransposeMatrix(m);
    return true;
  });
}

// The matrix argument copied, or the identity.
template <typename M>
void MatrixArg(NativeArguments* args, M& m) {
  // `m` is a reference to the array, which makes sizeof m the size of the whole matrix.
  if (const void* block = BlockArg(args, "m"))
    std::memcpy(m, block, sizeof m);
  else
    InitialMatrix(m);
}

template <typename Grid, typename Point>
Grid* CopiedGrid(const void* block) {
  const auto* source = static_cast<const Grid*>(block);
  // A grid is a header followed directly by its points, so both parts are counted and copied as
  // one block. The copy can then be transformed in place while the script's own grid stays
  // unchanged.
  const size_t bytes = sizeof(Grid) + size_t(source->PointCount()) * sizeof(Point);
  return static_cast<Grid*>(NewBlock(bytes, source));
}

// A script list of points copied into a new stream block of `elementSlot`
// elements, each point taken through m. Script streams keep their elements
// after a padded header (value_blocks.h), not where a geometry stream has
// them, so both blocks are read through the stream services. The elements
// are read as `Point`s; a Floats list of an odd count keeps its last float.
template <typename Point, typename M>
void* TransformedList(ObjType* listType, void* block, int elementSlot, const M& m) {
  const StreamView from = ViewStream(listType, block);
  ObjType* element = KernelType(elementSlot);
  // The new block is sized by the element type of the result, and so is the byte count below. The
  // list's own elements must therefore have that same size.
  void* copy = NewStreamBlock(element, false, from.count);
  if (!copy) return nullptr;
  // The address of the elements comes from the view, since it lies behind the block's header.
  char* to = ViewStream(nullptr, copy).data;
  const size_t bytes = size_t(from.count) * ElementSize(element);
  // An empty list is skipped, because its data pointer need not be valid for memcpy.
  if (bytes) std::memcpy(to, from.data, bytes);
  // Stops before a point that would pass the end. With 8-byte points, 20 bytes are transformed at
  // 0 and 8; the 4 bytes at 16 stay as copied, since 16 + 8 exceeds 20.
  for (size_t at = 0; at + sizeof(Point) <= bytes; at += sizeof(Point)) {
    Point p;
    // Each point goes through a local, so the bytes in the block need no particular alignment for
    // Point.
    std::memcpy(&p, to + at, sizeof p);
    Transform(m, p);
    std::memcpy(to + at, &p, sizeof p);
  }
  return copy;
}

// Compares the type objects themselves, so a type derived from the kernel type does not match.
// Null never matches, even when the slot is empty.
bool IsKernel(ObjType* type, int slot) { return type && type == KernelType(slot); }

}  // namespace

LIBRARY_BUILTIN(Sin) {
  // The enumerators here and in the other built-ins are argument positions, so their order has to
  // follow the parameter order of the built-in.
  enum Parameter : size_t { kAngle };
  return SetDoubleResult(result, std::sin(NumberArg(args, kAngle)));
}

LIBRARY_BUILTIN(Cos) {
  enum Parameter : size_t { kAngle };
  return SetDoubleResult(result, std::cos(NumberArg(args, kAngle)));
}

LIBRARY_BUILTIN(Tan) {
  enum Parameter : size_t { kAngle };
  return SetDoubleResult(result, std::tan(NumberArg(args, kAngle)));
}

LIBRARY_BUILTIN(Asin) {
  enum Parameter : size_t { kX };
  return SetAngle(result, std::asin(NumberArg(args, kX)));
}

LIBRARY_BUILTIN(Atan) {
  enum Parameter : size_t { kX };
  return SetAngle(result, std::atan(NumberArg(args, kX)));
}

LIBRARY_BUILTIN(Acos) {
  enum Parameter : size_t { kX };
  const double x = NumberArg(args, kX);
  // Values at or beyond the ends get the end's angle. A product such as 1.0000001, just past 1
  // through rounding, gives 0 where std::acos would give NaN.
  if (x >= 1) return SetAngle(result, 0);
  if (x <= -1) return SetAngle(result, kPi);
  return SetAngle(result, std::acos(x));
}

LIBRARY_BUILTIN(Log) {
  enum Parameter : size_t { kX };
  return SetDoubleResult(result, std::log(NumberArg(args, kX)));
}

LIBRARY_BUILTIN(Log10) {
  enum Parameter : size_t { kX };
  return SetDoubleResult(result, std::log10(NumberArg(args, kX)));
}

LIBRARY_BUILTIN(Sqrt) {
  enum Parameter : size_t { kX };
  return SetDoubleResult(result, std::sqrt(NumberArg(args, kX)));
}

LIBRARY_BUILTIN(Exp) {
  enum Parameter : size_t { kX };
  return SetDoubleResult(result, std::exp(NumberArg(args, kX)));
}

LIBRARY_BUILTIN(Pow) {
  enum Parameter : size_t { kX, kY };
  return SetDoubleResult(result, std::pow(NumberArg(args, kX), NumberArg(args, kY)));
}

LIBRARY_BUILTIN(Ceil) {
  enum Parameter : size_t { kX };
  // The value is already whole when it is converted, so only the limits of 32 bits can still
  // change it: -2.7 gives -2 here and -3 in Floor.
  SetInt(result, ToInt32(std::ceil(NumberArg(args, kX))));
  return 0;
}

LIBRARY_BUILTIN(Floor) {
  enum Parameter : size_t { kX };
  SetInt(result, ToInt32(std::floor(NumberArg(args, kX))));
  return 0;
}

LIBRARY_BUILTIN(Round) {
  enum Parameter : size_t { kX };
  // The nearer of floor and ceiling; halfway goes up (-2.5 gives -2).
  const double x = NumberArg(args, kX);
  // For 2.3 the distances are 0.3 and 0.7, so the floor, 2, is taken. A whole number has both
  // distances 0 and takes the ceiling, which is the same number.
  const double floor = std::floor(x), ceiling = std::ceil(x);
  SetInt(result, ToInt32(x - floor < ceiling - x ? floor : ceiling));
  return 0;
}

// The cast makes this a division of doubles, which keeps the fraction.
LIBRARY_BUILTIN(Rand) { return SetDoubleResult(result, EngineRand() / double(kEngineRandMax)); }

LIBRARY_BUILTIN(RandNormal) {
  enum Parameter : size_t { kA, kSigma };
  TaggedValue* a = ValueArg(args, kA);
  if (!a || !a->tag || !IsNumberKind(a->Kind())) return WrongKind(result);
  const ValueType kind = a->Kind();
  const double mean = AsDouble(kind, a->value);
  // A missing sigma counts as 0. Both parameters are narrowed to float, so a Double mean loses
  // digits before the draw.
  const double value = NormalDistribution(float(NumberArg(args, kSigma)), float(mean));
  // With an Int mean the draw is cut toward zero: 2.9 gives 2, and -0.6 gives 0.
  library_values::SetValue(result, a->Type(), InKind(kind, value));
  return 0;
}

LIBRARY_BUILTIN(Min) { return Choose(args, result, true); }
LIBRARY_BUILTIN(Max) { return Choose(args, result, false); }

LIBRARY_BUILTIN(Abs) {
  enum Parameter : size_t { kX };
  TaggedValue* x = ValueArg(args, kX);
  if (!x || !x->tag || !IsNumberKind(x->Kind())) return WrongKind(result);
  // Works on a copy of the value, so the argument keeps its sign. The Int case negates as
  // unsigned, where wrapping is defined: -5 gives 5, and the lowest Int, which has no positive
  // counterpart, comes back unchanged.
  Value v = x->value;
  const ValueType kind = x->Kind();
  if (kind == kValueInt)
    v.i = int32_t(uint32_t(v.i < 0 ? -uint32_t(v.i) : uint32_t(v.i)));
  else if (kind == kValueFloat)
    v.f = std::fabs(v.f);
  else
    v.d = std::fabs(v.d);
  library_values::SetValue(result, x->Type(), v);
  return 0;
}

LIBRARY_BUILTIN(AngleWithX) {
  enum Parameter : size_t { kDir };
  // Tested separately, because PointArg would turn a missing direction into the zero vector and so
  // hide that it was not given.
  const void* dir = BlockArg(args, kDir);
  return SetAngle(result, dir ? AngleWithX(PointArg<XY>(args, "dir")) : 0.0);
}

// ---- Images: an "image" argument holds a shared picture entry.

// The entry an "image" argument holds; null when it holds none.
DataShared* SharedPictureArg(NativeArguments* args) {
  // The entry still belongs to the argument; callers only look at it and must allow for null.
  TaggedValue* image = ValueArg(args, "image");
  return image && image->tag ? static_cast<DataShared*>(image->value.p) : nullptr;
}

ImageStruct* PictureArg(NativeArguments* args) {
  return SharedEntryPicture(SharedPictureArg(args));
}

// A side of the picture: its size in the file (kept when it was loaded
// reduced) unless "original" is false, else its own size.
int PictureSide(NativeArguments* args, bool wide) {
  ImageStruct* picture = PictureArg(args);
  if (!picture) return 0;
  // A picture loaded at 400 from a file 1600 wide answers 1600, or 400 when "original" is false. A
  // full size of 0 means that none was recorded, and the picture's own size is used.
  const int full = wide ? picture->fullWidth : picture->fullHeight;
  if (BoolArg(args, "original", true) && full > 0) return full;
  return wide ? picture->Width() : picture->Height();
}

LIBRARY_BUILTIN(ImageWidth) {
  SetInt(result, PictureSide(args, true));
  return 0;
}

LIBRARY_BUILTIN(ImageHeight) {
  SetInt(result, PictureSide(args, false));
  return 0;
}

// The borders around the hole of a frame picture: left, right, bottom,
// top; all 0 without a picture or pixels.
LIBRARY_BUILTIN(GetImageBorder) {
  // Starts at zero, so the script gets a list of four numbers even when there is no picture.
  std::array<int, 4> margins{0, 0, 0, 0};
  if (ImageStruct* picture = PictureArg(args)) {
    int rowBytes = 0;
    const RGBA* pixels = picture->GetRGBABuffer(rowBytes, true);
    margins = GetFrameHoleMargins(pixels, picture->Width(), picture->Height());
  }
  // A script's stream block: the elements lie after its header.
  ObjType* integers = KernelType(kKernelIntegers);
  void* border = NewStreamBlock(integers->ElementType(), false, uint32_t(margins.size()));
  // The copy relies on the element being as large as an int. If the block could not be made, the
  // result is a null list.
  if (border) std::memcpy(ViewStream(integers, border).data, margins.data(), sizeof margins);
  SetBlock(result, kKernelIntegers, border);
  return 0;
}

LIBRARY_BUILTIN(LoadImageFromFile) {
  enum Parameter : size_t { kFile, kLoadSize, kScaleThreshold };
  const char* file = TextArg(args, kFile);
  const int loadSize = IntArg(args, kLoadSize, 0);
  DataShared* entry = nullptr;
  // A load size of 0 or less asks for the picture as it is in the file; the scale threshold then
  // plays no part.
  if (file && loadSize <= 0) {
    entry = LoadOneSharedImage(file, nullptr, nullptr, 0, nullptr);
  } else if (file) {
    const float threshold = float(NumberArg(args, kScaleThreshold, kDefaultScaleThreshold));
    entry = LoadSharedImageScaled(file, nullptr, nullptr, 0, nullptr, CompiledPasswords::Get().ContentPassword(),
                                  loadSize, threshold);
  }
  // Without a file the entry is null, and the result is an image value that holds no picture.
  SetBlock(result, KernelType(kKernelImageStruct), entry);
  return 0;
}

LIBRARY_BUILTIN(ImagePath) {
  DataShared* entry = SharedPictureArg(args);
  const char* path = nullptr;
  // The recorded source comes first, then the entry's name, which serves as the path unless the
  // entry is anonymous. An anonymous entry without a source has no path, so the text is null.
  if (entry) path = entry->source ? entry->source : entry->IsAnonymous() ? nullptr : entry->Name();
  object_natives::SetText(result, path, kKernelString);
  return 0;
}

// The thumbnail indexes of the folders asked about are read once, as data
// (their scripts do not run), and kept with the application's settings:
// the records they answer stay while the application runs.
constexpr char kThumbIndexes[] = "$ThumbIndexes";
constexpr char kThumbIndexFile[] = "img_ythumb.yspc";

NamedObject* FolderThumbIndex(const std::string& folder) {
  NamedObject* settings = g_appContext ? g_appContext->GetEnvironment(nullptr) : nullptr;
  if (!settings) return nullptr;
  // The dictionary is a child of the settings object and is found there by name on later calls; it
  // is made only when the first folder is asked about.
  auto* indexes = dynamic_cast<Dictionary*>(NamedObjectOf(settings->MyChild(kThumbIndexes)));
  if (!indexes) {
    indexes = new Dictionary(kThumbIndexes, settings);
    indexes->flags |= kObjInternal;
  }
  char name[32];
  // The child's name is the letter i and 16 hexadecimal digits on a 64-bit platform, 17 characters
  // in a buffer of 32. std::hash is only required to be stable within one run, which is as long as
  // the dictionary is used.
  std::snprintf(name, sizeof name, "i%016zx", std::hash<std::string>{}(folder));
  // A folder whose index is known is not read again, so changes made to its index file later in
  // the run are not seen.
  if (NamedObject* known = NamedObjectOf(indexes->MyChild(name))) return known;
  ObjType* iconImage = g_appContext->GetObjectClass("IconImage");
  // The void type stands for a class that is not registered; without the class the index cannot be
  // loaded.
  if (iconImage == KernelType(kKernelVoid)) return nullptr;
  const std::string index = folder + "/" + kThumbIndexFile;
  List<ObjScript*> scripts;
  NamedObject* loaded = LoadObjFromSpec(index.c_str(), indexes, -1, iconImage, kLoadInitialize | kLoadNoScripts, name,
                                        &scripts);
  // The scripts collected during loading are deleted without having run; the loaded object remains
  // as data under the dictionary.
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) delete script;
  scripts.Clearance();
  return loaded;
}

// The record of the file in its folder's thumbnail index; null when the
// index cannot be read or has none.
NamedObject* FolderThumbRecord(const char* path) {
  const std::filesystem::path file(path);
  // "a/b.jpg" gives folder "a" and name "b.jpg"; a bare "b.jpg" is looked up in the current
  // folder, ".".
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
  const std::string name = file.filename().string();
  NamedObject* index = FolderThumbIndex(folder);
  ObjType* record = g_appContext ? g_appContext->GetObjectClass("ThumbSpec") : nullptr;
  if (!index || !record || record == KernelType(kKernelVoid)) return nullptr;
  for (TreeNode* node : ChildrenOf(index)) {
    NamedObject* child = NamedObjectOf(node);
    // The index can have other children besides records, so the class is checked before the
    // attribute is read.
    if (!child || !child->IsObjectOf(record->ClassID())) continue;
    TaggedValue filename;
    // The comparison is finished before the value is cleared below, because the text belongs to
    // that value. Clearing happens on both outcomes, before the early return.
    const bool same = child->GetAttributeValue("filename", filename) && filename.Kind() == kValueString &&
                      filename.value.s && SameFileName(filename.value.s, name.c_str());
    filename.Clearance();
    if (same) return child;
  }
  return nullptr;
}

LIBRARY_BUILTIN(ImageSpec) {
  object_natives::SetObject(result, PictureAttachedObject(PictureArg(args)));
  return 0;
}

LIBRARY_BUILTIN(ImageFileSpec) {
  enum Parameter : size_t { kPath };
  const char* path = TextArg(args, kPath);
  // An empty path is answered with null at once; it would otherwise lead to a search of the
  // current folder.
  object_natives::SetObject(result, path && *path ? FolderThumbRecord(path) : nullptr);
  return 0;
}

LIBRARY_BUILTIN(ReloadImage) {
  enum Parameter : size_t { kImage, kPath };
  DataShared* entry = SharedPictureArg(args);
  const char* path = TextArg(args, kPath);
  // The path is used only when the image argument holds no entry, and it finds only pictures that
  // are already shared; nothing is loaded for it.
  if (!entry && path)
    entry = FindSharedDataByPath(path, KernelType(kKernelImageStruct), KernelType(kKernelImageStream));
  // The leading :: calls the global function and not this built-in of the same name. Only a
  // positive answer counts as reloaded.
  const bool reloaded = entry && ::ReloadImage(entry, CompiledPasswords::Get().ContentPassword()) > 0;
  object_natives::SetBool(result, reloaded);
  return 0;
}

// ---- Matrices

LIBRARY_BUILTIN(TM2DIdentity) { return Identity<Matrix3>(result, TM2DType()); }
LIBRARY_BUILTIN(TM3DIdentity) { return Identity<Matrix4>(result, TM3DType()); }

LIBRARY_BUILTIN(GetTM2D) {
  enum Parameter : size_t { kTranslate, kCenter, kScale, kShear, kAngle };
  Matrix3 m;
  // The steps are multiplied onto the right of the matrix in a fixed order: translation, rotation,
  // shear in y, shear in x, scale. Matrix products do not commute, so moving a step changes the
  // result.
  if (BlockArg(args, kTranslate)) {
    const XY t = PointArg<XY>(args, "translate");
    translation_2d(t.x, t.y, m);
  } else {
    InitialMatrix(m);
  }
  // Without a center this is the origin, and rotation, shear and scale work around 0, 0.
  const XY centre = PointArg<XY>(args, "center");
  Matrix3 step;
  const double angle = NumberArg(args, kAngle);
  // Steps that would change nothing are skipped: an angle of 0, a shear of 0 and a scale of 1 in
  // both directions. With no arguments at all the result is exactly the identity.
  if (angle != 0) {
    rotation_2d(float(angle), centre, step);
    MultiplyInto(m, step);
  }
  if (BlockArg(args, kShear)) {
    const XY shear = PointArg<XY>(args, "shear");
    if (shear.y != 0) {
      shear_y(shear.y, centre.x, step);
      MultiplyInto(m, step);
    }
    if (shear.x != 0) {
      shear_x(shear.x, centre.y, step);
      MultiplyInto(m, step);
    }
  }
  // Tested for presence first, because a missing scale read through PointArg would be 0, 0 and
  // flatten everything.
  if (BlockArg(args, kScale)) {
    const XY scale = PointArg<XY>(args, "scale");
    if (scale.x != 1 || scale.y != 1) {
      scale_2d(scale.x, scale.y, centre, step);
      MultiplyInto(m, step);
    }
  }
  SetBlock(result, TM2DType(), NewMatrixBlock(m));
  return 0;
}

LIBRARY_BUILTIN(GetTM3D) {
  enum Parameter : size_t { kTranslate, kCenter, kScale, kAxis, kAngle };
  Matrix4 m;
  if (BlockArg(args, kTranslate)) {
    const XYZ t = PointArg<XYZ>(args, "translate");
    translation_3d(t.x, t.y, t.z, m);
  } else {
    InitialMatrix(m);
  }
  const XYZ centre = PointArg<XYZ>(args, "center");
  // The default axis is y. It has to be set here, since the zero vector that PointArg gives for a
  // missing argument has no direction to turn around.
  const XYZ axis = BlockArg(args, kAxis) ? PointArg<XYZ>(args, "axis") : XYZ{0, 1, 0};
  Matrix4 step;
  TaggedValue* angle = ValueArg(args, kAngle);
  // Here the presence of the angle decides, not its value, so a given 0 still goes through the
  // rotation step.
  if (angle && angle->tag) {
    rotation_arbitrary(float(NumberArg(args, kAngle)), axis, centre, step);
    MultiplyInto(m, step);
  }
  if (BlockArg(args, kScale)) {
    const XYZ scale = PointArg<XYZ>(args, "scale");
    scale_3d(scale.x, scale.y, scale.z, centre, step);
    MultiplyInto(m, step);
  }
  SetBlock(result, TM3DType(), NewMatrixBlock(m));
  return 0;
}

LIBRARY_BUILTIN(TransformVector2D) {
  enum Parameter : size_t { kM, kPoint, kDir };
  XY dir = PointArg<XY>(args, "dir");
  const auto* m = static_cast<const Matrix3*>(BlockArg(args, kM));
  // Without a matrix or a point, or with a zero direction, the direction is returned as it came.
  if (m && BlockArg(args, kPoint) && (dir.x != 0 || dir.y != 0)) {
    // Point and direction are local copies, so the script's own values stay unchanged whatever the
    // call does to them.
    XY point = PointArg<XY>(args, "point");
    TransformVector(*m, point, dir);
  }
  return SetPoint(result, kKernelXY, dir);
}

LIBRARY_BUILTIN(TransformVector3D) {
  enum Parameter : size_t { kM, kPoint, kDir };
  XYZ dir = PointArg<XYZ>(args, "dir");
  const auto* m = static_cast<const Matrix4*>(BlockArg(args, kM));
  // The same conditions as in 2D, with z also counted for the zero direction.
  if (m && BlockArg(args, kPoint) && (dir.x != 0 || dir.y != 0 || dir.z != 0)) {
    XYZ point = PointArg<XYZ>(args, "point");
    TransformVector(*m, point, dir);
  }
  return SetPoint(result, kKernelXYZ, dir);
}

LIBRARY_BUILTIN(Multiply2D) { return Multiply<Matrix3>(args, result, TM2DType()); }
LIBRARY_BUILTIN(Multiply3D) { return Multiply<Matrix4>(args, result, TM3DType()); }
LIBRARY_BUILTIN(Inverse2D) { return Inverse<Matrix3>(args, result, TM2DType()); }
LIBRARY_BUILTIN(Inverse3D) { return Inverse<Matrix4>(args, result, TM3DType()); }
LIBRARY_BUILTIN(Transpose2D) { return Transpose<Matrix3>(args, result, TM2DType()); }
LIBRARY_BUILTIN(Transpose3D) { return Transpose<Matrix4>(args, result, TM3DType()); }

LIBRARY_BUILTIN(Transform2D) {
  enum Parameter : size_t { kM, kPoint };
  void* point = BlockArg(args, kPoint);
  if (!point) {
    // With nothing to transform the result is cleared and has no type, unlike the typed null of
    // the matrix built-ins.
    result.Clearance();
    return 0;
  }
  Matrix3 m;
  MatrixArg(args, m);
  // The parameter accepts several types, so the argument's actual type decides how its block is
  // read and which type the result has.
  ObjType* kind = library_values::TypeArg(args, kPoint);
  if (IsKernel(kind, kKernelXYScale)) {
    XY p = PointArg<XY>(args, "point");
    Transform(m, p);
    // The answer for a single point is a plain XY, although the argument came as an XYScale.
    return SetPoint(result, kKernelXY, p);
  }
  if (IsKernel(kind, kKernelXYMatrix)) {
    XYMatrix* grid = CopiedGrid<XYMatrix, XY>(point);
    Transform(m, grid);
    SetBlock(result, kKernelXYMatrix, grid);
  } else if (IsKernel(kind, kKernelFloats)) {
    // A Floats list is read as x, y pairs but copied with scalar elements, so it keeps its count
    // of floats.
    SetBlock(result, kKernelGeoStream, TransformedList<XY>(kind, point, kKernelGeoScalar, m));
  } else {
    // What remains is taken as a list of points, so a type newly accepted by the parameter needs
    // its own case above unless it is one.
    SetBlock(result, kKernelXYStream, TransformedList<XY>(kind, point, kKernelXY, m));
  }
  return 0;
}

LIBRARY_BUILTIN(Transform3D) {
  enum Parameter : size_t { kM, kPoint };
  void* point = BlockArg(args, kPoint);
  if (!point) {
    result.Clearance();
    return 0;
  }
  Matrix4 m;
  // A missing matrix becomes the identity, so the result is then a plain copy of the points.
  MatrixArg(args, m);
  ObjType* kind = library_values::TypeArg(args, kPoint);
  if (IsKernel(kind, kKernelXYZScale)) {
    XYZ p = PointArg<XYZ>(args, "point");
    Transform(m, p);
    return SetPoint(result, kKernelXYZ, p);
  }
  if (IsKernel(kind, kKernelXYZMatrix)) {
    XYZMatrix* grid = CopiedGrid<XYZMatrix, XYZ>(point);
    Transform(m, grid);
    SetBlock(result, kKernelXYZMatrix, grid);
  } else {
    // There is no case for a list of plain floats here, unlike in 2D: everything but a single
    // point and a grid is read as a list of XYZ points.
    SetBlock(result, kKernelXYZStream, TransformedList<XYZ>(kind, point, kKernelXYZ, m));
  }
  return 0;
}

LIBRARY_BUILTIN(CrossProduct) {
  // A missing vector is read as zeros, which makes the product zero too. The result has the
  // XYZScale type, where a transformed single point is an XYZ.
  XYZ product{};
  ::CrossProduct(PointArg<XYZ>(args, "vector1"), PointArg<XYZ>(args, "vector2"), product);
  return SetPoint(result, kKernelXYZScale, product);
}

}  // namespace math_builtins
