/*
 * Keeps a texture's picture in memory and turns it into OpenGL textures when a pass needs it. New
 * pixels enter through StorePixels, and EnableTexture later uploads them and may then drop them.
 * SetTexture and a changed modifier just mark the uploaded textures stale; the release waits for
 * EnableTexture, which runs with a rendering context current. MergeImage and Revert instead write
 * straight into the uploaded copy through InWorldContext, which also asks the enclosing world to
 * redraw. A clone has its own mapping settings but forwards picture, upload and aspect to its
 * source.
 */
#include "engine/3d/scene/texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/3d/scene/texture_brush.h"
#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/gl_context.h"
#include "engine/pixels/image_resize.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/v3d_bump.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_object.h"
#include "engine/script/script_context.h"

namespace {

constexpr int kUnprobedTextureSide = 1024;
constexpr int kSizeModeNearest = 0;
constexpr int kSizeModeSmooth = 1;
constexpr int kSizeModeLarger = 2;

// Bytes a row of a V3dTexture2D format takes; 0 for unknown formats.
int64_t FormatRowBytes(uint16_t format, int width) {
  switch (format) {
    case kV3dTextureRGBA:
    case kV3dTextureBGRA:
    case kV3dTextureBGRAasRGB:
      return int64_t(width) * 4;
    case kV3dTextureRGB:
    case kV3dTextureBGR:
      // Rows are padded to a multiple of four bytes, OpenGL's default row alignment: 5 pixels of
      // three bytes are 15 bytes and take 16.
      return (int64_t(width) * 3 + 3) / 4 * 4;
    case kV3dTextureRGB565:
      return (int64_t(width) * 2 + 3) / 4 * 4;
    default:
      return 0;
  }
}

// A result of 0 stands for a bad size as well as for a format FormatRowBytes does not know, so
// SetTexture refuses both with one test.
int64_t FormatBytes(uint16_t format, int width, int height) {
  if (width <= 0 || height <= 0 || width > kV3dMaxImageSide || height > kV3dMaxImageSide) return 0;
  return FormatRowBytes(format, width) * height;
}

// The pixel depth ImageSizeAdjustment fits a format in; 0 when it cannot.
int AdjustBits(uint16_t format) {
  if (format == kV3dTextureRGB || format == kV3dTextureBGR) return 24;
  return FormatRowBytes(format, 1) == 4 ? 32 : 0;
}

// Null without an application context, and callers must also be ready for a null environment.
AppSetting* SettingOf(NamedObject* object) { return g_appContext ? g_appContext->GetEnvironment(object) : nullptr; }

// Smooth textures of large limits take the upper power of two more often.
int SizeMode(Texture& texture) {
  if (!(texture.style & kTextureAntialiasing)) return kSizeModeNearest;
  const AppSetting* setting = SettingOf(&texture);
  if (!setting) return kSizeModeSmooth;
  // A textureSize of 0 leaves the decision to the driver's limit: 0 with a driver maximum of 4096
  // counts as large, while a setting of 512 does not, whatever the driver takes.
  const bool large = setting->textureSize >= 1024 || (setting->textureSize == 0 && OpenGLMaxTextureSize() >= 1024);
  return large ? kSizeModeLarger : kSizeModeSmooth;
}

// An unnamed texture logs an empty name, because adding a null pointer to a std::string is
// undefined. Without a script context the message is dropped.
void LogTextureFault(NamedObject& texture, const std::string& what) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("Texture \"") + (texture.Name() ? texture.Name() : "") + "\": " + what);
}

// Clamping, eye-space or sphere-map generation for one coordinate.
struct CoordinateSwitches {
  uint32_t clamp;
  uint32_t eye;
  uint32_t sphere;
  GLenum coordinate;
  GLenum wrap;
  GLenum generation;
  // The factors of x, y, z and w in object-linear generation: {1, 1, 0, 0} makes x + y, so the
  // point (2, 3, 5) gets 5.
  std::array<GLfloat, 4> plane;
};

constexpr CoordinateSwitches kSCoordinate{kTextureUClamp, kTextureUEye,      kTextureUSphere,   GL_S,
                                          GL_TEXTURE_WRAP_S, GL_TEXTURE_GEN_S, {1, 1, 0, 0}};
constexpr CoordinateSwitches kTCoordinate{kTextureVClamp, kTextureVEye,      kTextureVSphere,   GL_T,
                                          GL_TEXTURE_WRAP_T, GL_TEXTURE_GEN_T, {0, 1, 1, 0}};

// Nothing in the engine fills plane streams, so a clamped coordinate keeps
// its generation switch, or, for SetTextureEnv, gets the default plane.
void SetCoordinate(uint32_t style, const CoordinateSwitches& c, bool alwaysPlane) {
  // The order of the tests sets the priority: a clamp bit hides the eye and sphere bits of the
  // same coordinate, and eye wins over sphere when both are set.
  if (style & c.clamp) {
    glTexParameteri(GL_TEXTURE_2D, c.wrap, GL_CLAMP);
    if (alwaysPlane) {
      glTexGenfv(c.coordinate, GL_OBJECT_PLANE, c.plane.data());
      glEnable(c.generation);
    }
  } else if (style & (c.eye | c.sphere)) {
    glTexGeni(c.coordinate, GL_TEXTURE_GEN_MODE, (style & c.eye) ? GL_EYE_LINEAR : GL_SPHERE_MAP);
    glEnable(c.generation);
  } else {
    // Generation is a switch of the context, not of the texture object. Left on by an earlier
    // texture, it would replace the coordinates the geometry sends for this one.
    glDisable(c.generation);
  }
}

}  // namespace

int OpenGLMaxTextureSize() {
  const int driver = DriverMaxTextureSize();
  return driver > 0 ? driver : kUnprobedTextureSide;
}

float GetScaledTextureExtent(float hint) {
  const ScreenMetrics& screen = GetScreenMetrics();
  const float extent = hint * float(std::max(screen.screenWidth, screen.screenHeight));
  // On a 1920 x 1080 screen a hint of 0.5 gives 960; a negative hint gives 0.
  return std::clamp(extent, 0.0f, float(OpenGLMaxTextureSize()));
}

int TextureSideLimit() {
  const int limit = OpenGLMaxTextureSize();
  const AppSetting* setting = SettingOf(nullptr);
  return setting && setting->textureSize > 0 ? std::min(limit, int(setting->textureSize)) : limit;
}

void SetLinearTextureFilters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void UploadTextureRect(std::span<const uint8_t> picture, int width, int height, int x, int y, int w, int h) {
  // A script gives the rectangle: its far sides may lie beyond any int.
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  // The far side is counted from the unclipped x, so a rectangle that starts outside loses the
  // part outside: x = -10 with w = 30 leaves columns 0 to 19.
  const int right = int(std::min<int64_t>(int64_t(x) + w, width));
  const int bottom = int(std::min<int64_t>(int64_t(y) + h, height));
  // The size test keeps the reads below inside the picture, which must hold four bytes for each
  // pixel.
  if (right <= left || bottom <= top || int64_t(picture.size()) < int64_t(width) * height * 4) return;
  const int cw = right - left;
  const int ch = bottom - top;
  // Turns the count from the top into a stored row, counted from the bottom. With height 100, top
  // 10 and ch 20 this is 70: stored rows 70 to 89 are rows 29 down to 10 from the top. The texture
  // is stored the same way up, so the number is also the y offset for OpenGL.
  const int firstRow = height - top - ch;
  if (cw == width && ch == height) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    return;
  }
  // OpenGL expects the rows of the rectangle one after another, but in the picture they lie a full
  // width apart, so they are packed into a buffer of their own.
  std::vector<uint8_t> rows(size_t(cw) * ch * 4);
  for (int r = 0; r < ch; ++r)
    std::memcpy(&rows[size_t(r) * cw * 4], &picture[(size_t(firstRow + r) * width + left) * 4], size_t(cw) * 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, left, firstRow, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
}

void UploadPictureAt(std::span<const uint8_t> picture, int pw, int ph, int width, int height, int x, int y) {
  if (pw <= 0 || ph <= 0 || int64_t(picture.size()) < int64_t(pw) * ph * 4) return;
  // The part of the picture inside the texture: columns and rows counted
  // from the picture's top-left corner.
  const int64_t firstColumn = std::max<int64_t>(0, -int64_t(x));
  // A 64 pixel wide picture at x = -16 in a texture 256 wide keeps columns 16 to 63, and these 48
  // columns land at x + 16 = 0. The 64-bit sums hold for any int that a script passes.
  const int64_t endColumn = std::min<int64_t>(pw, int64_t(width) - x);
  const int64_t firstRow = std::max<int64_t>(0, -int64_t(y));
  const int64_t endRow = std::min<int64_t>(ph, int64_t(height) - y);
  if (endColumn <= firstColumn || endRow <= firstRow) return;
  const int cw = int(endColumn - firstColumn);
  const int ch = int(endRow - firstRow);
  // Rows are stored bottom-up: the lowest row sent is the picture's row
  // endRow - 1 from the top.
  std::vector<uint8_t> rows(size_t(cw) * ch * 4);
  // Rows cut off at the texture's lower edge are the first ones stored. A picture 32 high at y =
  // 240 in a texture 256 high has endRow 16, so copying starts at stored row 16 and takes the
  // upper half.
  const int64_t lowestStored = ph - endRow;
  for (int r = 0; r < ch; ++r)
    std::memcpy(&rows[size_t(r) * cw * 4], &picture[size_t(((lowestStored + r) * pw + firstColumn) * 4)],
                size_t(cw) * 4);
  // The y offset is that of the lowest row sent, measured from the texture's bottom: 256 - (240 +
  // 16) = 0 in the same example.
  glTexSubImage2D(GL_TEXTURE_2D, 0, int(x + firstColumn), int(height - (y + endRow)), cw, ch, GL_RGBA,
                  GL_UNSIGNED_BYTE, rows.data());
}

namespace {

// The picture MergeImage pastes (RGBA, rows bottom-up).
struct MergedPicture {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
};

// Another texture's own pixels, or a drawable's: its cached picture, else
// its drawing with the transparent colour.
MergedPicture PictureOf(NamedObject* image) {
  MergedPicture picture;
  int w = 0;
  int h = 0;
  if (auto* texture = dynamic_cast<Texture*>(image)) {
    // The pixels must be asked for before the size is read: a TextureClone takes over its source's
    // width and height during this call.
    const std::span<const uint8_t> pixels = texture->GetImagePixels();
    w = texture->PixelWidth();
    h = texture->PixelHeight();
    // Other formats are turned away because the paste sends four bytes per pixel as RGBA.
    if (texture->PixelFormat() != kV3dTextureRGBA || w <= 0 || h <= 0 || int64_t(pixels.size()) < int64_t(w) * h * 4)
      return picture;
    // A copy, not a view: the EnableTexture call that comes before the paste can drop pixels that
    // a view would still point to.
    picture.pixels.assign(pixels.begin(), pixels.begin() + size_t(w) * h * 4);
  } else if (auto* drawable = dynamic_cast<NamedDrawingObject*>(image)) {
    if (const uint8_t* original = drawable->GetOriginalRGBAPixels(w, h, false); original && w > 0 && h > 0) {
      picture.pixels.assign(original, original + size_t(w) * h * 4);
    } else {
      AntialiasData transparent;
      picture.pixels = drawable->GetObjectRGBAPixels(w, h, transparent, false, false);
      if (w <= 0 || h <= 0 || int64_t(picture.pixels.size()) < int64_t(w) * h * 4) return {};
    }
  } else {
    return picture;
  }
  picture.width = w;
  picture.height = h;
  return picture;
}

// The search starts at the parent, so the object itself does not count even if it is a world. Null
// for a null object or when no world is found above it.
NamedDrawingObject* EnclosingWorld(NamedObject* from) {
  for (NamedObject* up = from ? from->ParentObject() : nullptr; up; up = up->ParentObject())
    if (up->IsObjectOf("World3D")) return dynamic_cast<NamedDrawingObject*>(up);
  return nullptr;
}

// Makes a texture's own rendering context current for the scope; the
// context current before is current again afterwards.
class TextureContextScope {
 public:
  explicit TextureContextScope(const V3DTexture& texture) : previous_(os::GLContext::Current()) {
    GLContextRecord* record = texture.context;
    // The record is looked up in the registry before it is used, because the context that made the
    // texture may be gone and the pointer stale. Find must therefore stay ahead of
    // record->Context().
    if (!texture.name || !record || !CurrentTextureRegistry().Find(record) || !record->Context()) return;
    // When the texture's context is already current nothing is switched, and the destructor has
    // nothing to restore.
    switched_ = previous_ != record->Context();
    // switched_ stays true when MakeCurrent fails, so the destructor brings the previous context
    // back in that case too.
    current_ = !switched_ || record->MakeCurrent();
  }
  ~TextureContextScope() {
    if (!switched_) return;
    if (previous_)
      previous_->MakeCurrent();
    else
      os::GLContext::ReleaseCurrent();
  }
  TextureContextScope(const TextureContextScope&) = delete;
  TextureContextScope& operator=(const TextureContextScope&) = delete;
  bool Current() const { return current_; }

 private:
  os::GLContext* previous_;
  bool switched_ = false;
  bool current_ = false;
};

}  // namespace

// ---- Texture ------------------------------------------------------------------------------------

Texture::Texture(unsigned long classId, const char* name, NamedObject* parent) : NamedObject(classId, name, parent) {}

void Texture::Clearance() {
  ClearDeviceHandle();
  DropPixels();
  NamedObject::Clearance();
}

void Texture::BeforeChildClearance() {
  // The reference is given back while the pointer is still set, and before the base class clears
  // up.
  if (modifier) modifier->SubRefObject(this);
  modifier = nullptr;
  NamedObject::BeforeChildClearance();
}

void Texture::TransferChildren(Object* target, Dictionary* map) {
  // The buffer is moved, so this texture is left without a picture and with size 0 x 0. Without
  // the self check, DropPixels would throw away the buffer that had just been stored.
  if (auto* receiver = dynamic_cast<Texture*>(target); receiver && receiver != this && !pixels_.empty()) {
    receiver->StorePixels(std::move(pixels_), width_, height_, format_);
    DropPixels();
  }
  NamedObject::TransferChildren(target, map);
}

void* Texture::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == modifier) {
    modifier = nullptr;
    return &modifier;
  }
  return NamedObject::RefObjectDeleted(gone);
}

void Texture::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && modifier == old) modifier = now;
  NamedObject::RefObjectChanged(old, now);
}

// `field` is either the address of the modifier member, when another filter was set, or the
// modifier object itself, when it reports a change of its own. Changes before initialization has
// finished invalidate nothing.
void Texture::WhenAttributeChanged(void* field) {
  // A new filter makes the picture again at the next upload.
  if ((flags & kObjInitialized) && (field == &modifier || (modifier && field == modifier))) InvalidateDevice();
  NamedObject::WhenAttributeChanged(field);
}

// Replaces the pixels in memory and leaves the uploaded textures as they are. SetTexture marks
// those stale itself, and GetTextureFromViewPort releases them beforehand; a subclass has
// InvalidateDevice for this.
void Texture::StorePixels(std::vector<uint8_t> pixels, int width, int height, uint16_t format) {
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  format_ = format;
}

// The size goes with the pixels, so Texture::Aspect answers 1 afterwards; format_ keeps its value.
void Texture::DropPixels() {
  pixels_ = {};
  width_ = height_ = 0;
}

bool Texture::SetTexture(std::vector<uint8_t> pixels, int width, int height, uint16_t format, bool adjust) {
  const int64_t bytes = FormatBytes(format, width, height);
  // Tested before any member changes, so a refused picture leaves the old one in place. A buffer
  // longer than needed is accepted.
  if (bytes == 0 || int64_t(pixels.size()) < bytes) {
    LogTextureFault(*this, "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels without the pixels for that size is not taken");
    return false;
  }
  if (const int bits = AdjustBits(format); adjust && bits) {
    int w = width;
    int h = height;
    // Works on the local buffer and writes the new sides to w and h, which are taken over only
    // when it reports success.
    if (ImageSizeAdjustment(width, height, pixels, w, h, bits, SizeMode(*this), TextureSideLimit())) {
      width = w;
      height = h;
    }
  }
  StorePixels(std::move(pixels), width, height, format);
  // The old OpenGL textures are not released here, since no rendering context need be current; the
  // next EnableTexture does it.
  devicesValid_ = false;
  FreeBrushCopies();
  TellMaterial();
  return true;
}

// The texture passes itself as the changed field, which is how the owner can tell which of its
// pictures changed.
void Texture::TellMaterial() {
  NamedObject* owner = ParentObject();
  if (owner && owner->IsObjectOf("Material")) owner->WhenAttributeChanged(this);
}

void Texture::GetTextureFromViewPort(int /*x*/, int /*y*/, int width, int height) {
  // The old picture goes first, so a refused size or a failed scaling leaves the texture empty.
  ClearDeviceHandle();
  DropPixels();
  if (width <= 0 || height <= 0 || width > kV3dMaxImageSide || height > kV3dMaxImageSide) return;
  GLint maximum = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
  // Each side is rounded down on its own, so the proportions can change: 800 x 600 becomes 512 x
  // 512 if the driver takes that much.
  const int targetWidth = std::min(RoundDownToPowerOfTwo(width), int(maximum));
  const int targetHeight = std::min(RoundDownToPowerOfTwo(height), int(maximum));
  std::vector<uint8_t> screen(size_t(width) * height * 4);
  // Reads what is on display, not the back buffer being drawn. The choice stays set in the context
  // afterwards.
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // OpenGL delivers the lowest row first, which is the order pixels_ uses, so no flip is needed.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
  PixelBlock scaled = ResizePixels(screen, PixelLayout{width, height, 4, false}, targetWidth, targetHeight,
                                   ResizeFilter::kResample);
  if (!scaled) return;
  std::vector<uint8_t> pixels(scaled.get(), scaled.get() + size_t(targetWidth) * targetHeight * 4);
  StorePixels(std::move(pixels), targetWidth, targetHeight, kV3dTextureRGBA);
  // The handles were cleared at the start, so there is nothing stale to release at the next
  // EnableTexture.
  devicesValid_ = true;
}

void Texture::ClearImageAdj() {
  DropPixels();
  ClearDeviceHandle();
}

void Texture::ClearDeviceHandle() {
  V3dClearTexture(main_);
  V3dClearTexture(second_);
}

void Texture::DisableTexture() {
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

float Texture::Aspect() { return width_ > 0 && height_ > 0 ? float(width_) / float(height_) : 1.0f; }

void Texture::EnableTexture(int type, Texture* other) {
  // Stale textures are released here because the caller's context is current. Clearing them also
  // makes the tests below ask for the pixels again.
  if (!devicesValid_) {
    ClearDeviceHandle();
    devicesValid_ = true;
  }
  std::span<const uint8_t> pixels;
  // Passes 2 and 4 use the second texture, which can still be missing when an ordinary pass has
  // already made the first.
  const bool needsSecond = (type == 2 || type == 4) && second_.name == 0;
  // Pixels are fetched just when a texture has to be made. Otherwise the span stays empty, which
  // lets later passes work after the pixels were dropped.
  if (main_.name == 0 || needsSecond) {
    pixels = GetImagePixels();
    // Leaves without binding a texture when the picture is missing or shorter than its size and
    // format need.
    if (pixels.empty() || int64_t(pixels.size()) < FormatBytes(format_, width_, height_)) return;
  }
  UploadPass(type, other, pixels);
  RunPendingBrushes();
  // This has to come after UploadPass, because the span may point into pixels_ and the size is
  // reset along with them. A brush child, KeepImageBits or an earlier MergeImage or Revert keeps
  // the pixels.
  if (!HasBrush() && !KeepImageBits() && !keepOwnPixels_) DropPixels();
}

void Texture::UploadPass(int type, Texture* other, std::span<const uint8_t> pixels) {
  const bool mipmaps = style & kTextureUseMipmaps;
  switch (type) {
    case 1:
      V3dStartBumpTexture31(width_, height_, pixels, main_, mipmaps);
      return;
    case 2:
      V3dStartBumpTexture32(width_, height_, pixels, second_, mipmaps);
      return;
    case 3:
      V3dStartBumpTexture33(width_, height_, pixels, main_, mipmaps);
      return;
    case 4:
      V3dStartBumpTexture21(width_, height_, pixels, main_, second_, mipmaps);
      return;
    case 5:
      V3dStartBumpTexture22(width_, height_, pixels, main_, mipmaps);
      return;
    // The one pass that reads `other`; a missing one is passed on as an empty picture.
    case 6:
      V3dStartBumpTexture1(width_, height_, other ? other->GetImagePixels() : std::span<const uint8_t>{}, pixels,
                           main_, mipmaps);
      return;
    case kTexturePassAdd:
    case kTexturePassDecal:
      // The pass number itself serves as the environment argument, where the ordinary pass gives
      // kV3dEnvModulate.
      V3dTexture2D(width_, height_, pixels, main_, mipmaps, type, format_);
      return;
    // Type 0 and any number not listed count as the ordinary pass, the one that also sets
    // coordinate generation and filters.
    default:
      V3dTexture2D(width_, height_, pixels, main_, mipmaps, kV3dEnvModulate, format_);
      SetGenerationAndFilters(false);
  }
}

void Texture::MergeImage(NamedObject* image, int x, int y) {
  const MergedPicture picture = PictureOf(image);
  if (picture.pixels.empty() || !EnclosingWorld(this)) return;
  // Must be set before InWorldContext, whose EnableTexture call could otherwise drop the pixels
  // that Revert needs later.
  keepOwnPixels_ = true;
  InWorldContext([&] { UploadPictureAt(picture.pixels, picture.width, picture.height, width_, height_, x, y); });
}

void Texture::Revert(int x, int y, std::optional<int> w, std::optional<int> h) {
  if (!EnclosingWorld(this)) return;
  keepOwnPixels_ = true;
  InWorldContext([&] {
    // Format and default size are read inside the callback, because InWorldContext may make the
    // pixels just before it and set them then.
    if (format_ != kV3dTextureRGBA) return;
    UploadTextureRect(pixels_, width_, height_, x, y, w.value_or(width_), h.value_or(height_));
  });
}

void Texture::InWorldContext(const std::function<void()>& upload) {
  NamedDrawingObject* world = EnclosingWorld(this);
  if (!world) return;
  if (WinObject* window = world->Window()) {
    // Paired with EndDraw below on each path, also when there is no device or nothing gets
    // uploaded.
    window->StartDraw();
    DrawDeviceInterface* device = V3dCurrentDevice();
    if (device && device->GLContext()) {
      // Called for its effect, not its result: a kind that renders on request fills pixels_ here,
      // and HasPixels is asked again before the upload.
      if (!HasPixels()) GetImagePixels();
      EnableTexture(kTexturePassNormal, nullptr);
      // A name of 0 means EnableTexture made no texture of its own, so the upload would have no
      // target.
      if (main_.name && HasPixels()) upload();
      DisableTexture();
    }
    window->EndDraw();
  } else if (TextureContextScope scope(main_); scope.Current() && HasPixels()) {
    // A world drawn off screen: the texture lives in the context of the
    // device that draws it.
    glBindTexture(GL_TEXTURE_2D, main_.name);
    // This path does not create the texture: it must already exist in a context that is still
    // registered, or the scope reports that it is not current. The previous context is back before
    // the redraw below is asked for.
    upload();
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // Reached whether or not anything was uploaded, as long as there is an enclosing world.
  EraseEnclosingWorld(this);
}

void Texture::SetGenerationAndFilters(bool alwaysPlanes) {
  SetCoordinate(style, kSCoordinate, alwaysPlanes);
  SetCoordinate(style, kTCoordinate, alwaysPlanes);
  // Filters are stored in the bound texture object, so the caller must have this texture bound.
  const GLint filter = (style & kTextureAntialiasing) ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

bool Texture::HasBrush() {
  for (TreeNode* node : ChildrenOf(this))
    if (dynamic_cast<TextureBrush*>(node)) return true;
  return false;
}

void Texture::RunPendingBrushes() {
  for (TreeNode* node : ChildrenOf(this))
    if (auto* brush = dynamic_cast<TextureBrush*>(node); brush && brush->ApplicationPending())
      ApplyTextureBrush(brush);
}

void Texture::FreeBrushCopies() {
  for (TreeNode* node : ChildrenOf(this))
    if (auto* brush = dynamic_cast<TextureBrush*>(node)) brush->FreeWorkingCopies();
}

// ---- TextureClone -------------------------------------------------------------------------------

Texture* TextureClone::Source() {
  // A clone set as its own source counts as having none; otherwise the forwarding methods would
  // call themselves without end. A source that is not a Texture counts as none too.
  auto* texture = dynamic_cast<Texture*>(source);
  return texture != this ? texture : nullptr;
}

void TextureClone::BeforeChildClearance() {
  if (source) source->SubRefObject(this);
  source = nullptr;
  Texture::BeforeChildClearance();
}

void* TextureClone::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == source) {
    source = nullptr;
    return &source;
  }
  return Texture::RefObjectDeleted(gone);
}

void TextureClone::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && source == old) source = now;
  Texture::RefObjectChanged(old, now);
}

bool TextureClone::IsTransparentMaterial() {
  Texture* texture = Source();
  // The clone's own transparency is not consulted, and without a source it is opaque.
  return texture && texture->IsTransparentMaterial();
}

std::span<const uint8_t> TextureClone::GetImagePixels() {
  Texture* texture = Source();
  if (!texture) return {};
  // The view points into the source's buffer and ends with it. The size is copied after the call
  // because the source may make its picture during it.
  std::span<const uint8_t> pixels = texture->GetImagePixels();
  width_ = texture->PixelWidth();
  height_ = texture->PixelHeight();
  return pixels;
}

void TextureClone::EnableTexture(int type, Texture* other) {
  // The pass runs entirely on the source, with its OpenGL textures, filters, generation switches
  // and rule for dropping pixels. Without a source nothing is bound.
  if (Texture* texture = Source()) texture->EnableTexture(type, other);
}

float TextureClone::Aspect() {
  Texture* texture = Source();
  // The source is asked directly because the clone's own width and height stay 0 until its
  // GetImagePixels has run.
  return texture ? texture->Aspect() : 1.0f;
}
