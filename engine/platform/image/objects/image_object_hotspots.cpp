/*
 * Keeps the clickable areas of an image's picture and answers the pointer over them.
 * SetImageObjectHotspot attaches a copy of the record to the picture and has the registered shape
 * hooks fill a hidden holder child. WhenEvent later reads both: FindHotspotAt looks among the
 * holder's shapes for the one under the pointer, and the attached record supplies the link used
 * when no linked shape is hit. Links run through RunImageLink, which needs the platform context.
 */
#include "engine/platform/image/objects/image_object_hotspots.h"

#include "engine/core/geo_types.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/platform/image/image_attached_object.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/sizable.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/module_registry.h"

namespace {

constexpr RGBA kHotspotWhite{255, 255, 255, 255};

// The holder the object made for its hotspot shapes; a child of the
// script's own that has the name is not taken for it.
Sizable* HotspotHolder(ImageObject* image) {
  for (TreeNode* node : ChildrenOf(image)) {
    auto* holder = dynamic_cast<Sizable*>(NamedObjectOf(node));
    if (holder && (holder->holderMarks & kHolderOfHotspots)) return holder;
  }
  return nullptr;
}

// A new child that holds the shapes: never drawn, not written with the
// object, in the picture's coordinates.
Sizable* NewHotspotHolder(ImageObject* image) {
  auto* holder = new Sizable(kImageHotspotChild, image);
  holder->draw_style |= kDrawStyleHidden;
  holder->flags |= kObjInternal;
  holder->holderMarks |= kHolderOfHotspots;
  holder->x = 0;
  holder->y = 0;
  holder->Initialize();
  return holder;
}

}  // namespace

// An empty "ImgLink" counts as no link, so callers need to test only the pointer.
const char* ImageRecordLink(NamedObject* record) {
  const char* link = GetImageNamedValue(record, "ImgLink");
  return link && *link ? link : nullptr;
}

bool RunImageLink(const char* link, NamedObject* record, NamedDrawingObject* source) {
  if (!g_platformContext) return false;
  // Set before the load, so that what runs during it can already read the record.
  if (record) g_platformContext->SetGlobalObject(kActionImageSpec, record);
  const bool loaded = g_platformContext->LoadHyperTarget(link, nullptr, source) != nullptr;
  // Removed whether or not a target was loaded; the record must not stay reachable through the
  // global after the link has run.
  if (record) g_platformContext->DeleteGlobal(kActionImageSpec);
  return loaded;
}

bool SetImageObjectHotspot(NamedObject* record, ImageObject* image) {
  ImageStruct* picture = image ? image->GetPixmapImageStruct() : nullptr;
  if (!picture) return false;
  // The former record goes first, so a null record leaves the picture with none.
  SetPictureAttachedObject(picture, nullptr);
  if (!record) return false;
  auto* copy = dynamic_cast<NamedObject*>(record->Copy(nullptr, nullptr, 0, 1));
  SetPictureAttachedObject(picture, copy);
  NamedObject* hotspot = GetControlChildObject(record, kKindHotSpot);
  Sizable* holder = HotspotHolder(image);
  if (holder) {
    // An existing holder is reused and emptied, even when the new record has no hotspots, so
    // shapes of the former record do not answer presses.
    holder->DeleteAllChildren(0, 1, 0);
    // The new shapes are in use again.
    holder->state &= ~kDrawStateHiddenMark;
  } else if (hotspot) {
    holder = NewHotspotHolder(image);
  }
  const HotspotShapeHooks hooks = RegisteredHotspotShapeHooks();
  // Passing this test means there is a holder: one was found, or one was just made because the
  // record has hotspots.
  if (!hotspot || !hooks.create) return false;
  return hooks.create(holder, record, kHotspotWhite, kHotspotWhite);
}

NamedDrawingObject* FindHotspotAt(ImageObject* image, const XY& point, ImageStruct* picture) {
  Sizable* holder = HotspotHolder(image);
  const HotspotShapeHooks hooks = RegisteredHotspotShapeHooks();
  // Hidden hotspots (the holder or the picture hidden) answer no press.
  if (!holder || (holder->state & kDrawStateHiddenMark) || !hooks.covers || !picture || picture->Width() <= 0 ||
      picture->Height() <= 0)
    return nullptr;
  XY local{0, 0};
  if (!image->HitBox(point.x, point.y, &local, 0)) return nullptr;
  const DrawGC& gc = CurrentDrawGC();
  // Shapes are stored as fractions of the picture, so the hit does not depend on its pixel size:
  // pixel 50 of a picture 200 wide gives u = 0.25.
  const float u = gc.PixelX(local.x) / float(picture->Width());
  const float v = gc.PixelY(local.y) / float(picture->Height());
  // The children form a ring, so the one before the first is the last. The walk runs from last to
  // first and stops after testing the first; where shapes overlap, the later one answers.
  TreeNode* first = holder->firstChild;
  if (!first) return nullptr;
  for (TreeNode* n = first->Prev();; n = n->Prev()) {
    NamedDrawingObject* shape = DrawableOf(n);
    if (shape && hooks.covers(shape, u, v)) return shape;
    if (n == first) break;
  }
  return nullptr;
}

int ImageObject::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  ImageStruct* picture = GetPixmapImageStruct();
  NamedObject* record = PictureAttachedObject(picture);
  const char* recordLink = ImageRecordLink(record);
  if (code == kEventButtonPress && event && event->Button() == 1 && g_platformContext) {
    g_platformContext->HideHintInfo(nullptr);
    NamedDrawingObject* shape = FindHotspotAt(this, event->Position(), picture);
    // A shape's own link goes before the record's, and the press ends here even if nothing was
    // loaded. A shape without a link falls through to the record's link, which ends the press only
    // when a target was loaded.
    if (shape && shape->link) {
      RunImageLink(shape->link, record, this);
      return 0;
    }
    if (recordLink && RunImageLink(recordLink, record, this)) return 0;
  } else if (code == kEventPointerMove && event && g_platformContext) {
    NamedDrawingObject* shape = FindHotspotAt(this, event->Position(), picture);
    // A shape without a link is treated like bare picture: it gives no hint, and the hand cursor
    // then depends on the record's link.
    if (shape && !shape->link) shape = nullptr;
    if (shape || recordLink) {
      const char* hint = shape ? shape->GetInfoText() : nullptr;
      if (hint && *hint)
        g_platformContext->HintInfoPending(shape);
      else
        g_platformContext->HideHintInfo(nullptr);
      g_platformContext->ChangeCursor(this, g_platformContext->StockCursor(kStockHandPoint));
      return 0;
    }
    if (!g_platformContext->HintShownFor(this)) g_platformContext->HideHintInfo(nullptr);
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}
