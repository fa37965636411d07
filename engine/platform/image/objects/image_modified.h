// The modified image (script class "ImageModified"): shows another
// drawable, its source, as a picture rewritten by a chain of image
// modifiers. The source's pixels are captured once, every modifier control
// node runs over them in order, and the result becomes the object's own
// picture. The source stays visible (ShowSource, behind or in front of the
// picture) or becomes a hidden child; with Realtime it tells this object of
// its changes. Modifiers that grow the picture move its contents, and the
// object follows by moving and resizing itself.
#pragma once

#include <cstdint>

#include "engine/pixels/image_struct.h"
#include "engine/platform/image/objects/image_object.h"

class ImageModifier;
class ObjClass;

// Bits of the set "ImageModStyle".
enum : uint32_t { kModStyleBehindSource = 0x1, kModStyleShowSource = 0x2, kModStyleRealtime = 0x4 };

class ImageModified : public ImageObject {
 public:
  ImageModified(const char* name, NamedObject* parent);
  ImageModified(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  unsigned long SizeHint() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;
  void Clearance() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override;
  void DrawLocal(const XY& to, const WH& toSize, const XY& from, const WH& fromSize) override;
  ImageStruct* GetPixmapImageStruct() override;
  bool ConfigureChildren(void* unused) override;
  // Before the first picture: the source's place (when this object's is
  // unset) and size, grown as the modifiers will grow the picture.
  XY PositionBeforeTransform() override;
  WH SizeBeforeTransform() override;

  // Captures the source (anew with either flag), runs the modifiers and
  // shows the result; moves the hidden source and the object by the
  // change of the modifiers' offsets.
  virtual void Modify(bool newSource, bool sourceChanged);
  // The modifier's frame for the host; without a modifier the picture is
  // dropped and the answer is false.
  virtual bool CreateModifiedFrame(NamedDrawingObject* host);
  // The modifier replaces the current one, which is freed.
  virtual void SetModifier(ImageModifier* newModifier);

  uint32_t style = 0;
  NamedDrawingObject* source = nullptr;  // referenced
  ImageModifier* modifier = nullptr;     // a control node of this object
  int sourceWidth = 0;
  int sourceHeight = 0;
  PixelBlock sourcePixels;
  int cachedWidth = 0;
  int cachedHeight = 0;
  int offsetX = 0;
  int offsetY = 0;
  uint16_t disabled = 0;

 private:
  bool Configured() const;
  // Takes the source's pixels; false when it has none.
  bool Capture();
  // The modifier control nodes over the source pixels; w and h become the
  // result's size, dx and dy the summed offsets. Null when the last
  // modifier left no picture.
  PixelBlock RunModifiers(int& w, int& h, int& dx, int& dy);
  void ShowPicture(PixelBlock pixels, int w, int h);
  void LeavePixmap();
  // The source becomes a hidden child unless it is shown.
  void AdoptSource();
  // A source that is this object or holds it is refused, with an error.
  void DropSourceHoldingThis();
  // The source tells this object when it goes.
  void ReferToSource();
  bool UsesSourceGeometry() const;
  void SourceGeometry(XY& at, WH& size);

  bool modifying_ = false;
  // Width and height were given: Modify never moves or resizes the object.
  bool fixedSize_ = false;
};

// Registers "ImageModified" under "Image" with its set "ImageModStyle".
void InitializeImageModifiedClass(ObjClass* imageClass);
