/*
 * Answers script calls about the machine, the display, length units, input devices and sound, and
 * prints files. A typical built-in checks its arguments with Given or ScalarArg, asks the os
 * layer, the screen or the application context, and writes the result through a small typed
 * setter. Sound and joysticks are reached through registered hooks that may be absent, so each use
 * tests the hook first. The volume built-ins share the reference volume and factor in the
 * context's librarySystem, which must stay in step with each other. PrintFile loads an object,
 * prints it if it is drawable, and frees it again.
 */
#include "engine/app/library/system_info_builtins.h"

#include <algorithm>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/app/library/library_values.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/display.h"
#include "engine/os/machine_info.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/image_object_factories.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/printing.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/type_tuple.h"

namespace system_info_builtins {

namespace {

using namespace object_natives::values;

// Application object flags that tell the studio's kinds of run apart.
constexpr unsigned long kAppFlagStudioPreview = 0x01000000;
constexpr unsigned long kAppFlagStudioTest = 0x04000000;
// The volume when no device tells one: half of the 16-bit range.
constexpr int32_t kDefaultReferenceVolume = 0x8000;

// An argument that is present but has a zero tag counts as not given.
bool Given(NativeArguments* args, size_t position) {
  TaggedValue* v = ValueArg(args, position);
  return v && v->tag;
}

// The slot picks the kernel type of the result: a plain float by default, or kKernelGeoScalar for
// a length that scripts go on using as a geometric scalar.
void SetFloat(TaggedValue& result, float number, int slot = kKernelFloat) {
  Value v = ZeroValue();
  v.f = number;
  library_values::SetValue(result, KernelType(slot), v);
}

void SetBits(TaggedValue& result, const char* type, uint32_t bits) {
  Value v = ZeroValue();
  v.u = bits;
  library_values::SetValue(result, RegisteredType(type), v);
}

unsigned long SetText(TaggedValue& result, const char* text) {
  object_natives::SetText(result, text, kKernelString);
  return 0;
}

// Rounds down to whole megabytes: 3,670,016 bytes (3.5 MB) give 3. The shift comes before the
// narrowing to int, so 8 GB gives 8192 and does not overflow.
int Megabytes(uint64_t bytes) { return static_cast<int>(bytes >> 20); }

// The scalar argument "x" as a float; none when it is not given.
std::optional<float> ScalarArg(NativeArguments* args, size_t position) {
  if (!Given(args, position)) return std::nullopt;
  return static_cast<float>(library_values::NumberArg(args, position));
}

// Writes `bytes` at the element `name` of a tuple block.
void PutElement(TypeTuple* type, void* block, const char* name, const void* bytes, size_t size) {
  // An element is written only when it lies wholly inside the block: 8 bytes at offset 24 fit an
  // instance of 32 bytes, at offset 28 they do not. A name the type lacks leaves the block as it
  // was. The caller must pass bytes in the element's own layout.
  for (ObjTupleEleName* e = type->FirstElement(); e; e = type->NextElement(e))
    if (e->Name() && std::strcmp(e->Name(), name) == 0 && e->offset + size <= type->instanceSize) {
      std::memcpy(static_cast<char*>(block) + e->offset, bytes, size);
      return;
    }
}

void PutPoint(TypeTuple* type, void* block, const char* name, const XY& point) {
  const float xy[2] = {point.x, point.y};
  PutElement(type, block, name, xy, sizeof xy);
}

}  // namespace

// A pixel count is stored as an offset from kGeoPixelZero. With a pixel unit of 1/96 inch,
// kGeoPixelZero + 96 gives 1 inch. The pixel band is tested first, before the remaining codes are
// turned into 0.
float PlainLength(float scalar) {
  if (scalar >= kGeoPixelBandStart && scalar < kGeoRelativeStart)
    return (scalar - kGeoPixelZero) * GetScreenMetrics().pixelUnit[0];
  return scalar >= kGeoUnset ? 0.0f : scalar;
}

// The volume words of the media module's outputs; without it there is no
// output and so no volume.
int OutputVolume(bool music, bool high) {
  // -1 means that no volume is known; ApplyVolumeFactor relies on it being negative.
  const SoundHooks hooks = RegisteredSoundHooks();
  return hooks.outputVolume ? hooks.outputVolume(music, high) : -1;
}

void SetOutputVolume(bool music, int first, int second) {
  const SoundHooks hooks = RegisteredSoundHooks();
  if (hooks.setOutputVolume) hooks.setOutputVolume(music, first, second);
}

// The factor is applied to a remembered reference, not to the current volume, so repeated calls do
// not compound. With a reference of 32768, a factor of 0.5 sets 16384, and a later factor of 1
// brings back 32768.
void ApplyVolumeFactor(AppContext& context, float factor) {
  LibrarySystemState& state = context.librarySystem;
  state.volumeFactor = std::clamp(factor, 0.0f, 1.0f);
  // A negative reference means it is not known yet, so it is read from the output once and then
  // kept. The next test catches an output that answers a negative volume too.
  if (state.referenceVolume < 0) state.referenceVolume = OutputVolume(false, false);
  if (state.referenceVolume < 0) state.referenceVolume = kDefaultReferenceVolume;
  const int volume = static_cast<int>(static_cast<float>(state.referenceVolume) * state.volumeFactor);
  SetOutputVolume(false, volume, volume);
}

LIBRARY_NATIVE(WYMVersion) {
  // The leading :: picks the global function and not the name this namespace declares.
  SetFloat(result, static_cast<float>(::WYMVersion()));
  return 0;
}

// The application flags matter only in mode 3, where the preview flag wins over the test flag if
// both are set: 12 for preview, 11 for test, 10 for neither. Mode 0, a missing context and
// unlisted modes give 0.
LIBRARY_NATIVE(WYMType) {
  const int mode = g_appContext ? g_appContext->appMode : 0;
  const unsigned long flags = g_appContext && g_appContext->appModel ? g_appContext->appModel->flags : 0;
  int type = 0;
  switch (mode) {
    case 1:
      type = 1;
      break;
    case 2:
      type = 2;
      break;
    case 3:
      type = (flags & kAppFlagStudioPreview) ? 12 : (flags & kAppFlagStudioTest) ? 11 : 10;
      break;
    case 4:
      type = 20;
      break;
    case 5:
      type = 21;
      break;
    default:
      break;
  }
  SetInt(result, type);
  return 0;
}

LIBRARY_NATIVE(WYM3DEngine) { return SetText(result, "OpenGL"); }

LIBRARY_NATIVE(ColorDepth) {
  const os::Display* display = g_appContext ? g_appContext->display : nullptr;
  // 24 bits are assumed when there is no display to ask.
  SetInt(result, display ? display->Depth() : 24);
  return 0;
}

// Without an argument the whole screen is measured; false gives the width of the work area. The
// result is a geometric scalar, not a pixel count.
LIBRARY_NATIVE(DisplayWidth) {
  enum Parameter : size_t { kFullscreen };
  SetFloat(result, BoolArg(args, kFullscreen, true) ? ::DisplayWidth() : WorkAreaWidth(0), kKernelGeoScalar);
  return 0;
}

LIBRARY_NATIVE(DisplayHeight) {
  enum Parameter : size_t { kFullscreen };
  SetFloat(result, BoolArg(args, kFullscreen, true) ? ::DisplayHeight() : WorkAreaHeight(0), kKernelGeoScalar);
  return 0;
}

// Without x the call fails with 1 and the result is not written. Scalars that are neither plain
// lengths nor pixel counts give 0, as PlainLength has no inches for them.
LIBRARY_NATIVE(ScalarInInch) {
  enum Parameter : size_t { kX };
  const std::optional<float> x = ScalarArg(args, kX);
  if (!x) return 1;
  SetFloat(result, PlainLength(*x));
  return 0;
}

LIBRARY_NATIVE(ScalarInMM) {
  enum Parameter : size_t { kX };
  const std::optional<float> x = ScalarArg(args, kX);
  if (!x) return 1;
  // 25.4 millimetres make an inch, so a plain length of 2 gives 50.8.
  SetFloat(result, PlainLength(*x) * 25.4f);
  return 0;
}

// The scalar is first brought to inches and then converted by the current drawing context, so the
// answer depends on which context is current. The cast to int drops any fraction.
LIBRARY_NATIVE(XScalarInPixel) {
  enum Parameter : size_t { kX };
  const std::optional<float> x = ScalarArg(args, kX);
  if (!x) return 1;
  SetInt(result, static_cast<int>(CurrentDrawGC().PixelX(PlainLength(*x))));
  return 0;
}

LIBRARY_NATIVE(YScalarInPixel) {
  enum Parameter : size_t { kX };
  const std::optional<float> x = ScalarArg(args, kX);
  if (!x) return 1;
  SetInt(result, static_cast<int>(CurrentDrawGC().PixelY(PlainLength(*x))));
  return 0;
}

LIBRARY_NATIVE(XPixelSize) {
  enum Parameter : size_t { kX };
  // Given is asked separately because 0 is a valid count and also the default of IntArg, which
  // alone could not tell a missing argument from a zero.
  if (!Given(args, kX)) return 1;
  SetFloat(result, GEO_SCALAR_X(object_natives::IntArg(args, kX, 0)), kKernelGeoScalar);
  return 0;
}

LIBRARY_NATIVE(YPixelSize) {
  enum Parameter : size_t { kY };
  if (!Given(args, kY)) return 1;
  SetFloat(result, GEO_SCALAR_Y(object_natives::IntArg(args, kY, 0)), kKernelGeoScalar);
  return 0;
}

// The size is lowered to a power of two, so 1000 is stored as 512. A missing, zero or negative
// size changes nothing and still answers 0.
LIBRARY_NATIVE(SetTextureSize) {
  enum Parameter : size_t { kSize };
  const int size = object_natives::IntArg(args, kSize, 0);
  if (size <= 0 || !g_appContext) return 0;
  if (AppSetting* settings = g_appContext->GetEnvironment(nullptr)) settings->textureSize = RoundDownToPowerOfTwo(size);
  return 0;
}

LIBRARY_NATIVE(CPUType) {
  // Processors without an x86 level leave the result unset.
  if (const int type = os::ProcessorType()) SetInt(result, type);
  return 0;
}

LIBRARY_NATIVE(TotalPhysicalMemory) {
  SetInt(result, Megabytes(os::GetMemoryInfo().totalPhysical));
  return 0;
}

// Reads the commit total, not the physical memory; FreeMemory is its counterpart.
LIBRARY_NATIVE(TotalMemory) {
  SetInt(result, Megabytes(os::GetMemoryInfo().totalCommit));
  return 0;
}

LIBRARY_NATIVE(FreeMemory) {
  SetInt(result, Megabytes(os::GetMemoryInfo().freeCommit));
  return 0;
}

LIBRARY_NATIVE(UserName) {
  const std::string name = os::LoginName();
  return SetText(result, name.empty() ? nullptr : name.c_str());
}

// Without the module that reads joysticks none is ever found.
LIBRARY_NATIVE(JoystickNumber) {
  const JoystickHooks hooks = RegisteredJoystickHooks();
  SetInt(result, hooks.renumber ? hooks.renumber() : 0);
  return 0;
}

// The block is exactly the seven 32-bit values the hook fills, so the JoystickInfo type has to
// keep that layout. A missing id is passed as -1. When the hook does not know the joystick, the
// result carries a null block.
LIBRARY_NATIVE(GetJoystickInfo) {
  enum Parameter : size_t { kId };
  const JoystickHooks hooks = RegisteredJoystickHooks();
  ObjType* info = RegisteredType("JoystickInfo");
  int32_t ranges[7] = {};
  const bool known = info && hooks.info && hooks.info(IntArg(args, kId, -1), ranges);
  library_values::SetBlock(result, info, known ? library_values::NewBlock(sizeof ranges, ranges) : nullptr);
  return 0;
}

LIBRARY_NATIVE(FreeDiskSpace) {
  enum Parameter : size_t { kDisk };
  const char* disk = TextArg(args, kDisk);
  // The shift binds tighter than the conditional and is done on the byte count before narrowing. 5
  // GB therefore gives 5120; narrowing first would lose the bits above 4 GB.
  SetInt(result, static_cast<int>(static_cast<uint32_t>(disk ? os::FreeDiskBytes(disk) >> 20 : 0)));
  return 0;
}

// The block is sized by the registered type and filled by element name, so the tuple's order can
// change without a change here. If the type is not a registered tuple, the result is not written.
LIBRARY_NATIVE(GetMouseEvent) {
  auto* type = dynamic_cast<TypeTuple*>(RegisteredType("MouseEventInfo"));
  if (!type || !g_appContext) return 0;
  const AppContext& context = *g_appContext;
  void* block = library_values::NewBlock(type->instanceSize);
  if (!block) return 0;
  PutPoint(type, block, "press_pos", context.lastPressPosition);
  PutPoint(type, block, "last_pos", context.lastPointerPosition);
  PutPoint(type, block, "current_pos", context.lastPointerPosition);
  const int32_t now = static_cast<int32_t>(GetSysTime());
  PutElement(type, block, "current_time", &now, sizeof now);
  library_values::SetBlock(result, type, block);
  return 0;
}

LIBRARY_NATIVE(GetKeyStatus) {
  SetBits(result, "KeyStatus", g_appContext ? g_appContext->modifierState : 0);
  return 0;
}

LIBRARY_NATIVE(SetVolumeFactor) {
  enum Parameter : size_t { kFactor };
  if (!Given(args, kFactor) || !g_appContext) return 0;
  ApplyVolumeFactor(*g_appContext, static_cast<float>(library_values::NumberArg(args, kFactor)));
  return 0;
}

// Only device type 2 reads the music output. A missing channel counts as non-zero and selects the
// high volume word.
LIBRARY_NATIVE(GetSpeakerVolume) {
  enum Parameter : size_t { kDevicetype, kChannel };
  const bool music = Given(args, kDevicetype) && object_natives::IntArg(args, kDevicetype, 0) == 2;
  const bool high = !Given(args, kChannel) || object_natives::IntArg(args, kChannel, 1) != 0;
  SetInt(result, OutputVolume(music, high));
  return 0;
}

// A volume that is not given is passed to the output as -1. Device 0, also the default, sets both
// outputs, 1 the plain one and 2 the music one.
LIBRARY_NATIVE(SetSpeakerVolume) {
  enum Parameter : size_t { kLeftvolume, kRightvolume, kDevicetype };
  if (!g_appContext) return 0;
  const int left = Given(args, kLeftvolume) ? object_natives::IntArg(args, kLeftvolume, -1) : -1;
  const int right = Given(args, kRightvolume) ? object_natives::IntArg(args, kRightvolume, -1) : -1;
  const int device = Given(args, kDevicetype) ? object_natives::IntArg(args, kDevicetype, 0) : 0;
  if (device == 0 || device == 1) SetOutputVolume(false, left, right);
  if (device == 0 || device == 2) SetOutputVolume(true, left, right);
  LibrarySystemState& state = g_appContext->librarySystem;
  const int loudest = std::max(left, right);
  // Works the reference back from the volume just set, so that the same factor gives it again:
  // 16384 at a factor of 0.5 stores 32768. A factor of 0 cannot be divided by, so the volume
  // itself is stored. With neither side given the reference turns negative, and ApplyVolumeFactor
  // reads it afresh.
  state.referenceVolume =
      state.volumeFactor > 0 ? static_cast<int32_t>(static_cast<float>(loudest) / state.volumeFactor) : loudest;
  return 0;
}

namespace {

constexpr const char* kPrintedObjectName = "$temp_print";

// The object a file describes, made for the print under the application
// object: the tree of an object file, or an image object showing a picture
// file (which loads no tree of its own). Null when the file gives neither.
NamedObject* LoadForPrint(NamedObject* app, const char* file) {
  // Loading a tree is tried first; the file type is checked only when that gives nothing, and only
  // an image file goes on to become an image object.
  if (NamedObject* object = app->LoadContent(file, nullptr, nullptr, nullptr, nullptr)) return object;
  uint16_t category = 0;
  CheckFileType(file, category);
  if (category != kFileCategoryImage) return nullptr;
  return CreateImageObjectFromFile(kPrintedObjectName, DrawableOf(app), file, kQualityLow);
}

}  // namespace

// The file is loaded for the print only: drawable or not, it is freed.
LIBRARY_NATIVE(PrintFile) {
  enum Parameter : size_t { kFile, kOption, kDialogue };
  const char* file = TextArg(args, kFile);
  NamedObject* app = g_appContext ? g_appContext->appModel : nullptr;
  if (!file || !app) return 0;
  NamedObject* object = LoadForPrint(app, file);
  if (!object) return 0;
  // An object that cannot be drawn skips the printing. Without arguments it prints at actual size
  // and asks for the dialogue.
  if (auto* drawable = dynamic_cast<NamedDrawingObject*>(object))
    drawable->Print(static_cast<unsigned short>(object_natives::IntArg(args, kOption, kPrintActualSize)),
                    BoolArg(args, kDialogue, true));
  // The object was made under the application object, so RemoveForDelete has to come before the
  // free, and both after Print has finished with it.
  object->RemoveForDelete();
  TreeNode::Free(object);
  return 0;
}

}  // namespace system_info_builtins
