/*
 * Turns the pixels of a source drawable into the pixmap this object shows. Modify is the centre:
 * it captures the source into sourcePixels when asked to or when nothing is kept, runs the
 * modifiers found among the control nodes over that copy, and registers the result in the shared
 * pool. Attribute changes, realtime actions, drawing without a pixmap and the script method lead
 * there, and modifying_ keeps it from entering itself. Until a pixmap exists, position and size
 * are worked out from the source and the modifiers. offsetX and offsetY remember the last summed
 * offsets, so that the next run moves the object by the difference alone.
 */
#include "engine/platform/image/objects/image_modified.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

// Object flags: configured by the loader; a modifier held by its object.
constexpr unsigned long kObjConfigured = 0x800;
constexpr unsigned long kObjHeldModifier = 0x2000000;
// Action codes from a realtime source that rebuild the picture.
constexpr unsigned short kActionContentChanged = 24;
constexpr unsigned short kActionShown = 38;
// While the picture is being made, the size hint says so.
constexpr unsigned long kHintModifying = 0x20;

// Pictures are counted in whole pixels, positions and sizes in lengths; this factor converts
// between them. At 0.5 a picture 200 pixels wide is 100 long.
float ModifiedUnitFactor() { return GetScreenMetrics().pixelSize; }

// A side whose coding makes it negative: below 0, a relative value from
// 200000 up to 600000, or a scale-unit value between 110000 and 120000.
bool NegativeSide(float v) { return v < 0 || (v >= 200000.0f && v < 600000.0f) || (v > 110000.0f && v < 120000.0f); }

}  // namespace

ImageModified::ImageModified(const char* name, NamedObject* parent)
    : ImageModified(ClassIdByName("ImageModified"), name, parent) {}

ImageModified::ImageModified(unsigned long classId, const char* name, NamedObject* parent)
    : ImageObject(classId, name, parent) {}

bool ImageModified::Configured() const { return flags & kObjConfigured; }

// A source that holds this object is dropped before anything connects to it or moves it in the
// tree. The base class runs last, when the source has its final parent.
void ImageModified::Initialize() {
  if (modifier) {
    modifier->flags |= kObjHeldModifier;
    AddControlNode(modifier);
  }
  DropSourceHoldingThis();
  const bool widthSet = width != kImageSideUnset, heightSet = height != kImageSideUnset;
  // Both sides must be given and positive for the size to count as fixed. A width of 605000 with a
  // height of 200 qualifies; 595000 is a negative share, so Modify would go on sizing the object.
  if (widthSet && heightSet && !NegativeSide(width) && !NegativeSide(height)) fixedSize_ = true;
  if ((style & kModStyleRealtime) && source) source->AddConnect(this, true);
  ReferToSource();
  AdoptSource();
  ImageObject::Initialize();
}

// Taking the reference off before adding it keeps the count at one when this runs again for the
// same source, as it can after Initialize and a later attribute change.
void ImageModified::ReferToSource() {
  if (!source) return;
  source->SubRefObject(this);
  source->AddRefObject(this);
}

// A null pixmap is also the signal for DrawSelf, DrawLocal and GetPixmapImageStruct to run Modify
// again.
void ImageModified::LeavePixmap() {
  if (pixmap) UnregisterSharedData(pixmap, this);
  pixmap = nullptr;
}

// The walk starts at this object, so a source set to the object itself is refused as well as one
// further up.
void ImageModified::DropSourceHoldingThis() {
  if (!source) return;
  for (TreeNode* node = this; node; node = node->parent) {
    if (node != source) continue;
    // Taking in, capturing or laying out an object that holds this one
    // would turn the tree into a ring.
    if (g_scriptContext)
      g_scriptContext->LogFault(std::string("ImageModified \"") + (Name() ? Name() : "") +
                                "\": its source holds the modified image itself; it shows nothing");
    source->SubRefObject(this);
    source = nullptr;
    return;
  }
}

void ImageModified::AdoptSource() {
  if (!source || (style & kModStyleShowSource) || source->parent == this) return;
  source->Reparent(this);
  source->Hide(false);
}

// The field is either the address of a changed member or the changed object itself, which is how a
// source or modifier reports a change of its own. A new source is captured with the offsets
// zeroed; a change inside the source is captured with the offsets kept.
void ImageModified::WhenAttributeChanged(void* field) {
  // This comes first because it may set source to null, and the branches below then treat the case
  // as a removed source.
  if (field == &source) DropSourceHoldingThis();
  if (field == &source || (source && field == source)) {
    if (Configured()) {
      if (!source) {
        LeavePixmap();
        sourcePixels.reset();
      } else if (!disabled) {
        field == &source ? Modify(true, false) : Modify(false, true);
      }
    }
    if (field == &source) ReferToSource();
    // Attributes set while the object is being read wait for Initialize.
    if (field == &source && source && Configured()) {
      if (style & kModStyleRealtime) source->AddConnect(this, true);
      AdoptSource();
    }
  } else if (field == &modifier || (modifier && field == modifier)) {
    // With both flags false the kept source pixels are reused and just the modifiers run again.
    if (Configured() && !disabled) Modify(false, false);
  } else if (field == &style) {
    // Before there is a picture nothing needs rearranging here: Initialize reads the style when it
    // connects and adopts the source.
    if (source && modifier && pixmap) {
      const bool connected = source->IsDirectConnectedTo(this);
      if ((style & kModStyleRealtime) && !connected) source->AddConnect(this, true);
      if (!(style & kModStyleRealtime) && connected) source->Disconnect(this);
      if (style & kModStyleShowSource) {
        source->draw_style &= ~0x2ul;
        (style & kModStyleBehindSource) ? source->RaiseOne(true) : RaiseOne(true);
      } else {
        AdoptSource();
      }
    }
  } else if (!disabled && Configured() && field && controlNodes) {
    // A modifier among the control nodes tells that its settings changed.
    for (TreeNode* node : ChildrenOf(controlNodes)) {
      if (node == field) {
        Modify(false, false);
        break;
      }
    }
  }
  ImageObject::WhenAttributeChanged(field);
}

// Called while source still holds the old object, so this is the place to undo its connection and
// reference. WhenAttributeChanged sets up the new source afterwards.
bool ImageModified::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &source && source) {
    source->Disconnect(this);
    source->SubRefObject(this);
    return true;
  }
  return ImageObject::AllowAttrChange(member, newValue);
}

int ImageModified::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  const bool rebuild = code == kActionContentChanged || code == kActionShown || code == kActionVisibilityChanged;
  // Actions from other senders, and those arriving before initialization is done, go to the base
  // class without a rebuild. A rebuild passes sourceChanged alone, so the object moves just by the
  // change of the offsets.
  if (sender && sender == source && (flags & kObjInitialized) && rebuild) {
    Modify(false, true);
    if (g_platformContext) g_platformContext->RequestUpdate(this, std::nullopt);
  }
  return ImageObject::ActionNotify(sender, code, data);
}

unsigned long ImageModified::SizeHint() {
  return ImageObject::SizeHint() | (modifying_ ? kHintModifying : 0);
}

// Clears the pointer and nothing more: a picture already made stays on show, and without a source
// Modify returns at once.
void* ImageModified::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == source) {
    source = nullptr;
    return nullptr;
  }
  if (gone && gone == modifier) {
    modifier = nullptr;
    return nullptr;
  }
  return ImageObject::RefObjectDeleted(gone);
}

// A replacement that is null or of an unsuitable type leaves the member null through the cast, the
// same state as after a deletion.
void ImageModified::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == source) source = dynamic_cast<NamedDrawingObject*>(now);
  if (old && old == modifier) modifier = dynamic_cast<ImageModifier*>(now);
  ImageObject::RefObjectChanged(old, now);
}

// Withdraws the references while both objects still exist. An adopted source is a child of this
// object, so it must be done before the base class goes on with the clearance.
void ImageModified::BeforeChildClearance() {
  if (source) source->SubRefObject(this);
  if (modifier) modifier->SubRefObject(this);
  ImageObject::BeforeChildClearance();
}

void ImageModified::Clearance() {
  sourcePixels.reset();
  ImageObject::Clearance();
}

void ImageModified::DrawSelf(XY& pos, WH& size) {
  if (source && !pixmap) Modify(false, false);
  ImageObject::DrawSelf(pos, size);
}

void ImageModified::DrawLocal(const XY& to, const WH& toSize, const XY& from, const WH& fromSize) {
  // Unlike DrawSelf this passes newSource, so the source is captured anew and the remembered
  // offsets start from zero.
  if (source && !pixmap) Modify(true, false);
  ImageObject::DrawLocal(to, toSize, from, fromSize);
}

// The source is configured too, even when it is shown elsewhere in the tree and is no child. Its
// answer does not enter the result.
bool ImageModified::ConfigureChildren(void* unused) {
  const bool configured = ImageObject::ConfigureChildren(unused);
  if (source) source->ConfigureChildren(unused);
  return configured;
}

bool ImageModified::UsesSourceGeometry() const { return (flags & kObjInitialized) && source && !pixmap; }

// Foretells the geometry of a picture not made yet; source must not be null. The size goes from
// lengths to whole pixels for ModifySize and back. At a pixel length of 0.5, a source 100 by 60 is
// 200 by 120 pixels; a modifier adding 20 to each side makes that 220 by 140, returned as 110 by
// 70.
void ImageModified::SourceGeometry(XY& at, WH& size) {
  const bool wasModifying = modifying_;
  // Asking the source for its geometry may lead back to Modify, which returns at once while this
  // is set. The former value is put back, not false, because Modify itself can arrive here through
  // PositionBeforeTransform.
  modifying_ = true;
  at = source->PositionBeforeTransform();
  size = source->SizeBeforeTransform();
  modifying_ = wasModifying;
  const float u = ModifiedUnitFactor();
  if (u <= 0) return;
  int w = int(size.w / u), h = int(size.h / u);
  if (w <= 0 && h <= 0) return;
  if (controlNodes) {
    for (TreeNode* node : ChildrenOf(controlNodes)) {
      auto* m = dynamic_cast<ImageModifier*>(node);
      if (!m) continue;
      int dx = 0, dy = 0;
      m->ModifySize(w, h, dx, dy);
      at.x += float(dx);
      at.y += float(dy);
    }
  }
  size = WH{w * u, h * u};
}

XY ImageModified::PositionBeforeTransform() {
  if (UsesSourceGeometry() && (x == kImageSideUnset || y == kImageSideUnset)) {
    XY at{};
    WH size{};
    SourceGeometry(at, size);
    return at;
  }
  return ImageObject::PositionBeforeTransform();
}

WH ImageModified::SizeBeforeTransform() {
  if (UsesSourceGeometry()) {
    XY at{};
    WH size{};
    SourceGeometry(at, size);
    return size;
  }
  return ImageObject::SizeBeforeTransform();
}

// Asking for the picture can therefore run a whole capture and modifier chain. Inside a running
// Modify the nested call returns at once and the answer is what pixmap holds at that moment.
ImageStruct* ImageModified::GetPixmapImageStruct() {
  if (!pixmap) Modify(false, false);
  return ImageObject::GetPixmapImageStruct();
}

bool ImageModified::CreateModifiedFrame(NamedDrawingObject* host) {
  if (modifier) return modifier->CreateFilterFrame(host);
  LeavePixmap();
  return false;
}

// Takes newModifier over as child and control node; null just removes the current one. It does not
// call Modify itself.
void ImageModified::SetModifier(ImageModifier* newModifier) {
  if (newModifier == modifier) return;
  if (modifier) {
    ImageModifier* old = modifier;
    // Cleared before the old modifier is taken out and freed, so that a notice raised meanwhile no
    // longer finds it in the member.
    modifier = nullptr;
    old->RemoveForDelete();
    TreeNode::Free(old);
  }
  if (newModifier) {
    newModifier->Reparent(this);
    AddControlNode(newModifier);
    newModifier->AddRefObject(this);
  }
  modifier = newModifier;
}

// Prefers the source's original pixels and otherwise has the object rendered. Either way it keeps
// a copy, four bytes a pixel: 100 by 50 takes 20000 bytes. sourcePixels must be empty on entry,
// because too few rendered pixels leave it as it was and the answer reports whether it holds
// anything.
bool ImageModified::Capture() {
  int w = 0, h = 0;
  if (const uint8_t* original = source->GetOriginalRGBAPixels(w, h, true)) {
    const int64_t count = ImagePixelCount(w, h);
    sourcePixels = count ? NewPixelBlock(size_t(count) * 4) : nullptr;
    if (sourcePixels) std::memcpy(sourcePixels.get(), original, size_t(count) * 4);
  } else {
    AntialiasData antialias;
    antialias.colour = uint32_t(source->GetTransparentColor());
    const std::vector<uint8_t> shown = source->GetObjectRGBAPixels(w, h, antialias, false, false);
    const int64_t count = ImagePixelCount(w, h);
    if (count && shown.size() >= size_t(count) * 4) {
      sourcePixels = NewPixelBlock(size_t(count) * 4);
      if (sourcePixels) std::memcpy(sourcePixels.get(), shown.data(), size_t(count) * 4);
    }
  }
  cachedWidth = sourcePixels ? w : 0;
  cachedHeight = sourcePixels ? h : 0;
  return bool(sourcePixels);
}

PixelBlock ImageModified::RunModifiers(int& w, int& h, int& dx, int& dy) {
  std::vector<ImageModifier*> chain;
  if (controlNodes)
    for (TreeNode* node : ChildrenOf(controlNodes))
      if (auto* m = dynamic_cast<ImageModifier*>(node)) chain.push_back(m);
  PixelBlock current;
  // Even without modifiers a copy is returned: ShowPicture takes the block over, while
  // sourcePixels must remain for the next run.
  if (chain.empty()) {
    current = NewPixelBlock(size_t(w) * size_t(h) * 4);
    if (current) std::memcpy(current.get(), sourcePixels.get(), size_t(w) * size_t(h) * 4);
    return current;
  }
  const RGBA* input = reinterpret_cast<const RGBA*>(sourcePixels.get());
  bool lastGave = false;
  for (ImageModifier* m : chain) {
    PixelBlock out;
    bool refused = false;
    if (m->SupportObjectModify()) {
      // ModifyObjectImage may change w and h, so the offsets are asked for with the size from
      // before the call. Modifiers on the other branch add nothing to dx and dy.
      int before[2] = {w, h}, mx = 0, my = 0;
      refused = !m->ModifyObjectImage(out, input, w, h);
      m->ModifySize(before[0], before[1], mx, my);
      dx += mx;
      dy += my;
    } else {
      ModifierLoan loan(*m, input, w, h);
      loan.Modify();
      out = loan.TakeResult();
    }
    // A modifier that leaves no picture hands its input on. One that
    // refused (its values out of range) leaves the picture as it was, even
    // as the last of the chain; one that answered without a picture (an
    // empty group) leaves the chain without one.
    lastGave = bool(out) || refused;
    if (out) {
      current = std::move(out);
      // The input is borrowed from current, and replacing current frees the former block, so the
      // pointer must follow each time.
      input = reinterpret_cast<const RGBA*>(current.get());
    }
  }
  // Reached when the last modifier refused and none before it made a picture: the source pixels
  // stand, again as a copy. Had an earlier modifier made one, that picture would be returned
  // instead.
  if (lastGave && !current) {
    current = NewPixelBlock(size_t(w) * size_t(h) * 4);
    if (current) std::memcpy(current.get(), sourcePixels.get(), size_t(w) * size_t(h) * 4);
  }
  // The last modifier left none: the chain gives no picture.
  return lastGave ? std::move(current) : PixelBlock();
}

// The pool holds the picture once it is registered; without a pool it is deleted here. The old
// entry goes first, so a failure leaves pixmap null.
void ImageModified::ShowPicture(PixelBlock pixels, int w, int h) {
  LeavePixmap();
  ImageStruct* picture = CreateImage(std::move(pixels), w, h, true, RGBA{255, 255, 255, 255}, false);
  DataPool* pool = GetImageFileServices().SharedDataPool();
  if (picture && pool)
    pixmap = pool->RegisterData(nullptr, picture, KernelType(kKernelImageStruct), this);
  else if (picture)
    DeleteImageStruct(picture);
}

void ImageModified::Modify(bool newSource, bool sourceChanged) {
  if ((flags & kObjMarkedDestroy) || modifying_ || !source || !source->parent) return;
  auto* sourceImage = dynamic_cast<ImageObject*>(source);
  auto* sourceModified = dynamic_cast<ImageModified*>(source);
  // A plain image without a picture has nothing to capture. A modified image is let through, since
  // it can still make its own below.
  if (sourceImage && !sourceModified && !sourceImage->pixmap) return;
  modifying_ = true;
  if (newSource) offsetX = offsetY = 0;
  const bool recapture = newSource || sourceChanged;
  // A source that is itself modified must finish its picture before Capture reads it.
  if (sourceModified && !sourceModified->pixmap) sourceModified->Modify(newSource, sourceChanged);
  if (recapture) sourcePixels.reset();
  ClearTransformMatrix();
  const bool fresh = !sourcePixels && Capture();
  if (!sourcePixels) {
    // Each way out from here on must reset the flag, or later calls would return at once and the
    // picture would never be rebuilt.
    modifying_ = false;
    return;
  }
  sourceWidth = cachedWidth;
  sourceHeight = cachedHeight;
  if (fresh) LeavePixmap();
  int w = sourceWidth, h = sourceHeight, totalX = 0, totalY = 0;
  PixelBlock result = RunModifiers(w, h, totalX, totalY);
  const float u = ModifiedUnitFactor();
  // A hidden source is shifted against the offset. With a total of -10 at a pixel length of 0.5 it
  // goes to 5 while the object moves by -5, so its contents keep their place.
  if (!(style & kModStyleShowSource)) source->PositionConfigure(-totalX * u, -totalY * u, true);
  // The object already moved for the previous run. Going from an offset of -10 to -14 moves it by
  // -4 pixels, not by -14.
  const int deltaX = totalX - offsetX, deltaY = totalY - offsetY;
  offsetX = totalX;
  offsetY = totalY;
  ShowPicture(std::move(result), w, h);
  if (!fixedSize_ && !(state & kDrawStateInAncestorTexture)) {
    const bool moved = deltaX != 0 || deltaY != 0;
    // Read after ShowPicture: once there is a pixmap, the object's own position counts and no
    // longer the source's.
    const XY at = PositionBeforeTransform();
    if (fresh) {
      if (moved) {
        SizeConfigure(w * u * scale.x, h * u * scale.y, true);
        PositionConfigure(at.x + deltaX * u * scale.x, at.y + deltaY * u * scale.y, true);
      }
    } else {
      if (moved) PositionConfigure(at.x + deltaX * u, at.y + deltaY * u, true);
      SizeConfigure(w * u * scale.x, h * u * scale.y, true);
    }
  }
  modifying_ = false;
}

namespace {

unsigned long ModifyNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // Whatever the arguments say, the source is captured anew.
  if (auto* modified = dynamic_cast<ImageModified*>(self)) modified->Modify(true, true);
  return 0;
}

}  // namespace

void InitializeImageModifiedClass(ObjClass* imageClass) {
  if (!imageClass || RegisteredType("ImageModified")) return;
  auto* styles = new TypeSet("ImageModStyle");
  unsigned short bit = 0;
  // The names take bits 0, 1 and 2 in this order, which must match kModStyleBehindSource,
  // kModStyleShowSource and kModStyleRealtime.
  for (const char* name : {"BehindSource", "ShowSource", "Realtime"}) styles->AddName(name, bit++);
  auto* cls = new MakingClass<ImageModified>("ImageModified", imageClass);
  for (const char* withdrawn : {"pixmap", "mask", "quality"}) cls->DisableMember(withdrawn);
  {
    SampleFields<ImageModified> fields(cls);
    fields.Add("source", KernelType(kKernelDrawable), &ImageModified::source);
    fields.Add("modifier", InitializeImageModifierClass(), &ImageModified::modifier);
    fields.Add("style", styles, &ImageModified::style);
    fields.Add("offsetx", KernelType(kKernelInt), &ImageModified::offsetX);
    fields.Add("offsety", KernelType(kKernelInt), &ImageModified::offsetY);
    fields.Add("disabled", KernelType(kKernelBool), &ImageModified::disabled);
  }
  AddNativeMethods(cls, {{"Modify", nullptr, ModifyNative, {{"new_source", "Bool"}, {"source_changed", "Bool"}}}}, 1,
                   RegisteredTypeOrAny);
}
