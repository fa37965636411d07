/*
 * Shows a drawing object as a texture and keeps the drawn pixels until something makes them stale.
 * Relevant field changes, codes sent by the drawn object and the object's deletion drop those
 * pixels, and the next GetImagePixels draws them again. EnableTexture first lets the drawing
 * supply a texture handle of its own and otherwise falls back to the base class. The object may
 * also enclose the texture; then scripts cannot replace it, and clearing the device handle leaves
 * its texture alone.
 */
#include "engine/3d/scene/texture_object.h"

#include <optional>
#include <string>

#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"

void SetTextureDrawFlag(NamedObject* drawable, bool on) {
  if (!drawable) return;
  if (on)
    drawable->flags |= kObjDrawnAsTexture;
  else
    drawable->flags &= ~kObjDrawnAsTexture;
  for (TreeNode* node : ChildrenOf(drawable))
    if (NamedObject* child = NamedObjectOf(node)) SetTextureDrawFlag(child, on);
}

NamedDrawingObject* TextureObject::Drawing() const { return dynamic_cast<NamedDrawingObject*>(obj); }

bool TextureObject::ObjectHoldsTexture() const {
  return obj && obj->IsAncestorOf(const_cast<TextureObject*>(this), nullptr);
}

void TextureObject::Initialize() {
  Texture::Initialize();
  NamedDrawingObject* drawing = Drawing();
  // A drawing that does not lie below the texture in the tree, such as one that encloses it, keeps
  // its place and goes on drawing itself.
  if (!drawing || !IsAncestorOf(drawing, nullptr)) return;
  drawing->PositionConfigure(0, 0, true);
  drawing->SetSelfDrawFlag(false);
  SetTextureDrawFlag(drawing, true);
}

void TextureObject::BeforeChildClearance() {
  if (obj) obj->SubRefObject(this);
  obj = nullptr;
  Texture::BeforeChildClearance();
}

void* TextureObject::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == obj) {
    // The object is already going, so no reference is given back here. The address returned is
    // that of the field just cleared.
    obj = nullptr;
    DropPixels();
    return &obj;
  }
  return Texture::RefObjectDeleted(gone);
}

void TextureObject::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && obj == old) {
    SetTextureDrawFlag(old, false);
    obj = now;
    SetTextureDrawFlag(now, true);
  }
  Texture::RefObjectChanged(old, now);
}

bool TextureObject::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &obj && ObjectHoldsTexture()) {
    if (g_scriptContext)
      g_scriptContext->LogFault(std::string("TextureObject \"") + (Name() ? Name() : "") +
                                "\": \"obj\" holds the texture itself and is not replaced");
    return false;
  }
  return Texture::AllowAttrChange(member, newValue);
}

void TextureObject::TakeObject(NamedObject* object) {
  if (auto* drawing = dynamic_cast<NamedDrawingObject*>(object)) drawing->SetSelfDrawFlag(false);
  SetTextureDrawFlag(object, true);
}

void TextureObject::WhenAttributeChanged(void* field) {
  if (flags & kObjInitialized) {
    // A change can be reported by the member's address or by the object it points to. Both make
    // the pixels stale, but the first alone means a new object to take over.
    const bool object = field == &obj || (obj && field == obj);
    if (object || field == &transparency || field == &style) {
      DropPixels();
      InvalidateDevice();
      if (field == &obj) TakeObject(obj);
    } else if (field == &modifier || (modifier && field == modifier)) {
      DropPixels();
    }
  }
  Texture::WhenAttributeChanged(field);
}

int TextureObject::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code != kTextureObjectChanged && code != kTextureObjectChangedAll && code != kTextureRegionChanged &&
      code != kTextureRegionChangedWorld)
    return Texture::ActionNotify(sender, code, data);
  // The picture is drawn again at the next upload.
  DropPixels();
  InvalidateDevice();
  if (code == kTextureRegionChangedWorld) {
    EraseEnclosingWorld(this);
  } else if (auto* drawing = dynamic_cast<NamedDrawingObject*>(Encloser()); drawing && g_platformContext) {
    g_platformContext->RequestUpdate(drawing, std::nullopt);
  }
  return 0;
}

bool TextureObject::IsTransparentMaterial() {
  if (transparency > 0) return true;
  NamedDrawingObject* drawing = Drawing();
  return drawing && drawing->IsTransparent();
}

float TextureObject::Aspect() {
  if (NamedDrawingObject* drawing = Drawing()) {
    const WH size = drawing->GetSize();
    // Both sides must be positive, which also keeps the division from a zero height; 200 by 100
    // gives 2, an empty drawing gives 1.
    if (size.w > 0 && size.h > 0) return size.w / size.h;
  }
  return 1.0f;
}

std::span<const uint8_t> TextureObject::GetImagePixels() {
  if (!pixels_.empty() && !(style & kTextureAlwaysUpdate)) return pixels_;
  NamedDrawingObject* drawing = Drawing();
  if (!drawing) return {};
  DropPixels();
  const int mode = (style & kTextureAntialiasing) ? 1 : 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  // The drawing's original pixels are copied, because StorePixels takes over a vector. Without
  // them the transparent style decides which of the two renderings is used.
  if (const uint8_t* original = drawing->GetOriginalRGBAPixels(width, height, false); original && width > 0 && height > 0) {
    pixels.assign(original, original + size_t(width) * height * 4);
  } else if (style & kTextureTransparent) {
    AntialiasData transparent;
    pixels = drawing->GetObjectRGBAPixels(width, height, transparent, false, mode == 1);
  } else {
    bool opaque = true;
    pixels = drawing->GetRGBAPixels(width, height, 0, false, opaque, nullptr, false);
  }
  // Rejects a buffer too short for its stated size before it is resized or stored: 64 by 32 needs
  // 8192 bytes.
  if (pixels.empty() || width <= 0 || height <= 0 || pixels.size() < size_t(width) * height * 4) return {};
  int w = width;
  int h = height;
  if (ImageSizeAdjustment(width, height, pixels, w, h, 32, mode, TextureSideLimit())) {
    width = w;
    height = h;
  }
  // Names the base version to pass over this class's override, which could also release the
  // drawing's own texture.
  Texture::ClearDeviceHandle();
  StorePixels(std::move(pixels), width, height, kV3dTextureRGBA);
  return pixels_;
}

void TextureObject::EnableTexture(int type, Texture* other) {
  NamedDrawingObject* drawing = Drawing();
  if (!drawing) return;
  if (type == kTexturePassNormal || type == kTexturePassAdd || type == kTexturePassDecal) {
    if (drawing->CreateTextureHandle(type, style & kTextureUseMipmaps)) {
      V3dSetTextureEnv(type);
      if (type == kTexturePassNormal) SetTextureEnv();
      return;
    }
  }
  Texture::EnableTexture(type, other);
}

void TextureObject::ClearDeviceHandle() {
  Texture::ClearDeviceHandle();
  // An object that encloses the texture keeps its own handle, since it is more than this texture's
  // content.
  if (NamedDrawingObject* drawing = Drawing(); drawing && !ObjectHoldsTexture()) drawing->ReleaseTexture();
}
