// Icon sizes, child placement, drawing in the list, large-icon and tree
// presentations, and hit codes.
#include "engine/files/icon_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/files/icon.h"
#include "engine/files/icon_view.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/object_tree_list.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/frame/border_image.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"

namespace {

// Room between an image and its text, and the other fixed lengths of the
// presentations, in pixels.
constexpr float kTextGapPixels = 4;
// Wider than kTextGapPixels by 1: in a tree row without root nodes the text starts 4 px after the
// image, which leaves the last pixel for the selection fill, drawn 1 px wider than the text.
constexpr float kTreeTextExtraPixels = 5;
// The vertical offset in a tree view, but the horizontal one in the other presentations; see
// GetDragOffset.
constexpr float kDragOffsetPixels = 4;
// The image of an icon whose image has no fixed size, in pixels.
constexpr float kLooseImagePixels = 16;
constexpr float kLooseLargeImagePixels = 32;
// Size-hint bits of a drawable whose size is not fixed.
constexpr unsigned long kSizeNotFixedBits = 0x2F;
// This bit is part of kSizeNotFixedBits, so an icon that reports it is measured by ImageSize as an
// image without a fixed size.
constexpr unsigned long kSizeHintNotFixed = 0x20;
// Same value as the hint bit above but read from another word: this one is tested in the flags
// passed to ImageSize, which ThisItemSize and MySize fill with the view style.
constexpr unsigned long kLargeImageFlag = 0x20;

// The colours of selections and focus marks: the selection fill, the text
// on it and the focus rectangle.
uint32_t SelectionFill() { return AllocColor(0, 120, 215); }
uint32_t SelectedText() { return AllocColor(255, 255, 255); }
uint32_t FocusFrame() { return AllocColor(0, 0, 0); }
uint32_t UnfocusedFill() { return PaintGrey(128); }
uint32_t DisabledText() { return PaintGrey(168); }

float Px(float n) { return Pixels(n); }

// A template's own size. Templates are no part of the view's layout, so a
// frame among them keeps the pixel-coded sides it was given.
float TemplateSide(float side) {
  // A side in this band stores pixels as an offset from kGeoPixelZero, so kGeoPixelZero + 7
  // becomes Px(7). The band has to be tested before the kGeoUnset test below, which turns other
  // coded values into 0.
  if (side >= kGeoPixelBandStart && side < kGeoRelativeStart) return Px(side - kGeoPixelZero);
  return side >= kGeoUnset ? 0 : side;
}

WH TemplateSize(NamedDrawingObject* shape) {
  const WH own = shape->MySize();
  return WH{TemplateSide(own.w), TemplateSide(own.h)};
}

// A template of the view when it is an icon view.
NamedDrawingObject* ViewTemplate(Frame* view, NamedObject* IconView::*member) {
  // The member pointer lets one lookup serve each template field. A view that is no icon view
  // yields null, and callers then fall back to plain drawing or default measures.
  IconView* icons = IconViewOf(view);
  return icons ? DrawableOf(icons->*member) : nullptr;
}

// The order is fixed and ignores whether an item is expanded, so the node width used for indents
// doesn't change when an item opens or closes. NodeTemplateFor is the variant that follows the
// state.
NamedDrawingObject* NodeTemplate(Frame* view) {
  for (NamedObject* IconView::*member : {&IconView::expand_node, &IconView::collapse_node, &IconView::connect_node})
    if (NamedDrawingObject* node = ViewTemplate(view, member)) return node;
  return nullptr;
}

// Without a view the answer is false, so a selection is then painted in the unfocused grey.
bool ViewHasFocus(Frame* view) { return view && (view->state & kDrawStateFocus); }

// The left border of a nine-slice picture, which belongs to the node column.
float LeftBorderWidth(NamedDrawingObject* picture) {
  // The cast gives null for a null picture as well as for one of another type, and both count as
  // no border.
  auto* sliced = dynamic_cast<BorderImage*>(picture);
  return sliced ? frame_scalars::UnitDecoded(sliced->left_border) : 0;
}

}  // namespace

// Turns a stored indent into a length. 120016 with a pixel of 1 gives 16; a plain 24 stays 24; 0,
// negative values and the remaining values from 100000 up give two node widths.
float IndentFromValue(float value, float nodeWidth, float pixel) {
  // Tested first because these values would also satisfy the test for 100000 and above. A value
  // under 120000 gives a negative length, which TreeIndent replaces with its default.
  if (value >= 110000 && value < 200000) return (value - 120000) * pixel;
  if (value >= 100000 || value <= 0) return 2 * nodeWidth;
  return value;
}

uint32_t IconSelectedTextColour() { return SelectedText(); }

// Both sides of an item must pass before its stored size is trusted, so 40 by 0 is rejected as a
// whole and callers measure the image instead.
bool ValidItemSide(float v) { return v > 0 && !(v >= 110000 && v <= 120000) && !(v >= 200000 && v <= 600000); }

// The one source of the indent and node size for layout, hit codes, focus mark and drag offset.
// Both outputs are set on each path, with a null icon too.
void TreeIndent(Icon* icon, float& indent, WH& node) {
  const float pixel = Px(1);
  node = WH{kIconNodePixels * pixel, kIconNodePixels * pixel};
  indent = 0;
  // A top-level item keeps indent 0 and the default node size, so a node template in the view
  // doesn't affect it. Callers that show nodes at the root put their own indent in place of the 0.
  if (!icon || icon->IsTopLevel()) return;
  if (IconView* view = IconViewOf(icon->GetView())) {
    if (NamedDrawingObject* shape = NodeTemplate(view)) node = TemplateSize(shape);
    indent = IndentFromValue(view->indent, node.w, pixel);
  }
  // Reached with 0 when the view is no icon view, and with a negative length when the stored
  // indent decodes to one. An item below the top level thus ends up indented in both cases.
  if (indent <= 0) indent = 2 * kIconNodePixels * pixel;
}

// ---- Sizes ------------------------------------------------------------------------------------

WH Icon::ImageSize(unsigned long flagsAsked) {
  NamedDrawingObject* shown = VisibleImage();
  if (!shown) return WH{0, 0};
  // One bit of the mask is enough. The drawable's own size is then ignored in favour of a square.
  if (shown->SizeHint() & kSizeNotFixedBits) {
    const float side = Px((flagsAsked & kLargeImageFlag) ? kLooseLargeImagePixels : kLooseImagePixels);
    return WH{side, side};
  }
  return shown->MySize();
}

// The room reserved for the image, which can differ from the image's own size. Only the large-icon
// presentation looks at largeImageSize.
WH Icon::ImageAreaSize() {
  if (!(GetViewStyle() & kShowLargeIcon)) return ImageSize(0);
  if (largeImageSize.w > 0 && largeImageSize.h > 0) return largeImageSize;
  // Each side is overridden by itself: a largeImageSize of 48 by 0 gives an area 48 wide with the
  // height of the image.
  WH area = ImageSize(1);
  if (largeImageSize.w > 0) area.w = largeImageSize.w;
  if (largeImageSize.h > 0) area.h = largeImageSize.h;
  return area;
}

unsigned long Icon::SizeHint() {
  if (IsListEntry()) return Sizable::SizeHint();
  const unsigned long hint = Sizable::SizeHint();
  // The extra bit stays on until DefaSizeSettings or SetSize has stored two valid sides in
  // itemSize.
  return ValidItemSide(itemSize.w) && ValidItemSide(itemSize.h) ? hint : hint | kSizeHintNotFixed;
}

// Measures the image area and text for both DefaSizeSettings and DrawTreeRow, so a row is drawn
// with the measures it was laid out with. It also leaves the text in the caller's buffer; font is
// null when the text is hidden.
void Icon::TreeRowExtent(float& indent, WH& area, WH& textSize, FontNode*& font, char* buffer, int size) {
  WH node;
  TreeIndent(this, indent, node);
  area = ImageAreaSize();
  textSize = WH{0, 0};
  font = nullptr;
  // Hidden text skips GetFontText, so the buffer must be emptied here or DrawTreeRow would find an
  // earlier string in it.
  buffer[0] = 0;
  if (!TextHidden() && GetFontText(font, buffer, size) && font && buffer[0]) textSize = font->StringSize(buffer);
}

// Computes itemSize for the current presentation and places the images the icon holds inside it.
// The result covers the item's own row only; MySize adds open children. The text is measured
// through textBuffer_, which the drawing methods overwrite too.
void Icon::DefaSizeSettings() {
  if (IsListEntry()) return DefaEntrySize();
  const unsigned long view = GetViewStyle();
  float indent = 0;
  WH area, textSize;
  FontNode* font = nullptr;
  TreeRowExtent(indent, area, textSize, font, textBuffer_, sizeof textBuffer_);
  const float iw = area.w, ih = area.h, tw = textSize.w, th = textSize.h;
  NamedDrawingObject* picture = DrawableOf(image);
  NamedDrawingObject* openPicture = DrawableOf(image_open);
  // The closed and the open picture get the same size, so swapping them keeps the image area. An
  // empty area is skipped so that no picture is configured to zero.
  if (iw > 0 && ih > 0)
    for (NamedDrawingObject* d : {picture, openPicture})
      if (d) d->SizeConfigure(iw, ih, 1);
  float imageX = 0;
  float imageY = 0;
  const bool check = HasCheckBox();
  const bool textHidden = TextHidden();
  const bool iconsHidden = view & kShowHideIcon;
  WH item{0, 0};
  if (view & kShowTreeView) {
    // Replaces the indent from TreeIndent when nodes are shown at the root; a top-level item then
    // starts one node width in instead of at 0.
    if (view & kShowNodeAtRoot)
      indent = IsTopLevel() ? Px(kIconNodePixels) : 2 * Px(kIconNodePixels) + Px(4) + Px(2);
    if (textHidden)
      item = WH{iw + indent, ih};
    else if (iconsHidden)
      item = WH{indent + tw + Px(kTreeTextExtraPixels), th};
    else
      item = WH{iw + indent + tw + Px(kTreeTextExtraPixels), std::max(ih, th)};
    // The image follows the indent. With an image of 16 by 16, text of 50 by 13, an indent of 18
    // and 1 px units, the item is 16 + 18 + 50 + 5 = 89 wide and 16 high.
    imageX = indent;
    if (view & kShowNodeAtRoot) {
      // The node box has its own column between indent and image, so both the width and the image
      // position grow by it.
      item.w += Px(kIconNodePixels);
      imageX = indent + Px(kIconNodePixels);
    }
  } else if (textHidden && !(view & kShowLargeIcon)) {
    item = WH{iw, ih};
    // The check box takes a column on the left, so the image moves right by the same amount as the
    // item widens. DrawItem shifts its x in the same way.
    if (check) {
      imageX += Px(kIconCheckBoxPixels);
      item.w += Px(kIconCheckBoxPixels);
    }
  } else if (view & kShowLargeIcon) {
    if (iconsHidden) {
      item = WH{iw, ih};
    } else {
      // Image above text, each centred. An image of 32 by 32 with text of 50 by 13 gives an item
      // of 50 by 49 and an image offset of (50 - 32) / 2 = 9.
      item = WH{std::max(iw, tw), ih + th + Px(kTextGapPixels)};
      imageX = (item.w - iw) / 2;
    }
  } else if (iconsHidden) {
    item = WH{tw + (check ? Px(kIconCheckBoxPixels) : 0), th};
  } else {
    // Image, gap and text side by side: 16 + 4 + 50 = 70 wide for a 16 px image and 50 px text, as
    // high as the taller of the two.
    item = WH{iw + Px(kTextGapPixels) + tw, std::max(ih, th)};
    if (check) {
      imageX += Px(kIconCheckBoxPixels);
      item.w += Px(kIconCheckBoxPixels);
    }
    imageY = (item.h - ih) / 2;
  }
  // Only pictures below this icon in the object tree are moved. A shared picture has its position
  // elsewhere, and DrawImage draws it at the place it is given.
  for (NamedDrawingObject* d : {picture, openPicture})
    if (d && IsAncestorOf(d, nullptr)) d->PositionConfigure(imageX, imageY, 1);
  itemSize = item;
}

// Fills in only the sides that are still negative, so a size set beforehand stays. Text of 40 by
// 12 with a picture and a pad of 2 gives 40 + 18 + 4 = 62 by 18 + 4 = 22.
void Icon::DefaEntrySize() {
  const float pad = Px(2);
  FontNode* font = TextFont();
  // An entry without text takes the height of an "X", so it doesn't collapse to its padding.
  const WH textSize = font && text ? font->StringSize(text) : WH{0, font ? font->StringSize("X").h : 0};
  const float picture = image ? Px(16) + pad : 0;
  if (width < 0) width = textSize.w + picture + 2 * pad;
  if (height < 0) height = std::max(textSize.h, picture) + 2 * pad;
}

// The item's own row without its children, in contrast to MySize. Before a layout has stored valid
// sides, the image's size stands in.
WH Icon::ThisItemSize() {
  if (IsListEntry()) return Sizable::ThisItemSize();
  if (ValidItemSide(itemSize.w) && ValidItemSide(itemSize.h)) return itemSize;
  return ImageSize(GetViewStyle());
}

// The whole extent: the item, a wider editor, and in a tree view the open children below it. It
// calls itself through the children, so each child's height already includes its own open subtree.
WH Icon::MySize() {
  if (IsListEntry()) return Sizable::MySize();
  const unsigned long view = GetViewStyle();
  WH size = itemSize;
  // A tree view is left out of this fallback and keeps the stored size as it is.
  if (!(view & kShowTreeView) && !(ValidItemSide(size.w) && ValidItemSide(size.h))) size = ImageSize(view);
  if (NamedDrawingObject* line = editor) {
    FontNode* font = nullptr;
    char current[256];
    const float textWidth =
        GetFontText(font, current, sizeof current) && font && current[0] ? font->StringSize(current).w : 0;
    // An editor wider than the text it replaces widens the item by the difference: 80 against 50
    // adds 30. A narrower one changes nothing.
    const float extra = line->MySize().w - textWidth;
    if (extra > 0) size.w += extra;
  }
  if ((view & kShowTreeView) && IsExpanded()) {
    float indent = 0;
    WH node;
    TreeIndent(this, indent, node);
    // TreeIndent gives 0 for a top-level item, but with nodes at the root its children sit one
    // node width in.
    if ((view & kShowNodeAtRoot) && IsTopLevel()) indent = Px(kIconNodePixels);
    for (TreeNode* n : ChildrenOf(this)) {
      NamedDrawingObject* child = DrawableOf(n);
      // ConfigureChildren leaves out the same children. The two tests must stay alike, or the
      // height reported here would not match the rows placed there.
      if (!child || (child->draw_style & (kDrawStyleNonClient | kDrawStyleHidden))) continue;
      const WH c = child->MySize();
      size.h += c.h;
      // Heights add up while the width is the widest row: own width 70 and a child of 60 at indent
      // 20 give 80.
      size.w = std::max(size.w, c.w + indent);
    }
    // The spacing counts once for the group of children, not per child, just as ConfigureChildren
    // puts it once above the first child.
    size.h += view ? GetView() ? GetView()->GetVSpacing() : 0 : 0;
  }
  return size;
}

WH Icon::GetSize() { return IsListEntry() ? Sizable::GetSize() : itemSize; }

void Icon::SetSize(float w, float h) {
  if (IsListEntry()) return Sizable::SetSize(w, h);
  // Holds only until the next DefaSizeSettings, which measures again and overwrites it.
  itemSize = WH{w, h};
}

void Icon::SizeLaidOut() {
  DefaSizeSettings();
  ConfigureChildren(nullptr);
}

bool Icon::ConfigureChildren(void* arg) {
  if (IsListEntry()) return Sizable::ConfigureChildren(arg);
  flags |= kObjConfiguring;
  // Must come before the loop: the first child's y starts from the itemSize computed here.
  DefaSizeSettings();
  const unsigned long view = GetViewStyle();
  // Expansion isn't asked for, so the children of a collapsed item get positions too.
  if ((view & kShowTreeView) && firstChild) {
    float indent = 0;
    WH node;
    TreeIndent(this, indent, node);
    Frame* frame = GetView();
    float y = (frame ? frame->GetVSpacing() : 0) + itemSize.h;
    for (TreeNode* n : ChildrenOf(this)) {
      NamedDrawingObject* child = DrawableOf(n);
      if (!child || (child->draw_style & (kDrawStyleNonClient | kDrawStyleHidden))) continue;
      child->PositionConfigure(indent, y, 1);
      // The child's own rows are laid out before its height is read, since MySize of an open child
      // depends on the sizes of its descendants.
      child->ConfigureChildren(nullptr);
      y += child->MySize().h;
    }
  }
  flags = (flags & ~kObjConfiguring) | kObjConfigured;
  return true;
}

bool Icon::ChildRequestResize(NamedDrawingObject* child, float w, float h) {
  if (IsListEntry() || !child) return Sizable::ChildRequestResize(child, w, h);
  const WH now = child->MySize();
  // False reports that nothing changed. Returning here also spares the new measurement of the item
  // below.
  if (now.w == w && now.h == h) return false;
  child->SizeConfigure(w, h, 1);
  DefaSizeSettings();
  return true;
}

bool Icon::GetDragOffset(XY& offset) {
  if (IsListEntry()) return Sizable::GetDragOffset(offset);
  if (GetViewStyle() & kShowTreeView) {
    float indent = 0;
    WH node;
    TreeIndent(this, indent, node);
    // To the right of indent and node: a node 9 wide with an indent of 18 gives x = 27.
    offset = XY{node.w + indent, Px(kDragOffsetPixels)};
  } else {
    offset = XY{Px(kDragOffsetPixels), ThisItemSize().h / 2};
  }
  return true;
}

WH Icon::SizeWhenDrag(unsigned long reason) {
  if (IsListEntry()) return Sizable::SizeWhenDrag(reason);
  const unsigned long view = GetViewStyle();
  // DrawWhenDrag decides by the same condition whether children are drawn, so the two have to be
  // changed together.
  return (!(view & kShowTreeView) || (view & kShowDragWithChild)) ? MySize() : ThisItemSize();
}

// ---- Hit codes --------------------------------------------------------------------------------

float Icon::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                          unsigned char boxOnly) {
  if (IsListEntry()) {
    const float distance = Sizable::CheckHitState(px, py, code, child, local, boxOnly);
    // A list entry has no separate parts, so a hit anywhere on it counts as a hit on its text.
    if (code) code |= kIconHitText;
    return distance;
  }
  // The editor lies over the text and is asked first. Its answer counts only if it set a code;
  // otherwise code and child are reset below before the icon itself is tested.
  if (NamedDrawingObject* line = editor) {
    const float distance = line->CheckHitState(px, py, code, child, local, boxOnly);
    if (code) return distance;
  }
  code = 0;
  child = nullptr;
  XY at{0, 0};
  if (!HitBox(px, py, &at, 1)) return kHitMissDistance;
  if (local) *local = at;
  // The part bits are added to this one, so a point on the item but on none of its parts returns
  // kIconHit alone. A hit returns distance 0.
  code = kIconHit;
  const unsigned long view = GetViewStyle();
  const WH item = ThisItemSize();
  const WH area = ImageAreaSize();
  const float lx = at.x, ly = at.y;
  if (view & kShowTreeView) {
    float indent = 0;
    WH node;
    TreeIndent(this, indent, node);
    // Below the item's own row lies the area of its children. The code is replaced, not extended,
    // so no icon part is reported there.
    if (ly > item.h) {
      code = kHitCodeBox;
    } else if (view & kShowNodeAtRoot) {
      if (!IsTopLevel()) {
        if (lx >= indent / 2 && lx <= area.w + node.w) code |= kIconHitCheckBox;
        else if (lx > indent && lx <= item.w) code |= kIconHitText;
      } else if (lx <= node.w) {
        // For a top-level item with a node of 9 and an image of 16, x up to 9 is the node, up to
        // 25 the image, and from there to the item width the text.
        code |= kIconHitCheckBox;
      } else if (lx <= area.w + node.w) {
        code |= kIconHitImage;
      } else if (lx <= item.w) {
        code |= kIconHitText;
      }
    } else if (lx <= 0 || lx <= indent / 2 || lx <= LeftBorderWidth(VisibleImage())) {
      // The node column reaches to half the indent, or further if the image's left border is
      // wider.
      code |= kIconHitCheckBox;
    } else if (lx <= area.w + node.w) {
      code |= kIconHitImage;
    } else if (lx <= item.w) {
      code |= kIconHitText;
    }
    return 0;
  }
  if (view & kShowLargeIcon) {
    // Matches the centring in DefaSizeSettings: an item of 50 with an image of 32 takes x from 9
    // to 41 as the image.
    const float left = (item.w - area.w) / 2;
    if (lx >= left && lx <= left + area.w && ly <= area.h) code |= kIconHitImage;
    else if (!TextHidden() && !(view & kShowHideIcon) && ly >= area.h) code |= kIconHitText;
    return 0;
  }
  if (HasCheckBox()) {
    // The right edge is exclusive, so the first pixel after the box already counts as text.
    if (lx >= 0 && lx < Px(kIconCheckBoxPixels)) code |= kIconHitCheckBox;
    else if (!(view & kShowHideText) && !(style & kIconHideText)) code |= kIconHitText;
    return 0;
  }
  if (!(view & kShowHideIcon) && lx <= area.w) code |= kIconHitImage;
  else if (!(view & kShowHideText) && !(style & kIconHideText)) code |= kIconHitText;
  return 0;
}

// Finds the child under a point given relative to this item and descends until a row reports one
// of its parts. Collapsed items, and those that can't be picked, give null with code 0.
NamedDrawingObject* Icon::LHitTest(float px, float py, unsigned long& code, unsigned long flags) {
  if (IsListEntry()) return Sizable::LHitTest(px, py, code, flags);
  code = 0;
  if ((draw_style & (kDrawStylePickDisable | kDrawStyleNoChildren)) || !firstChild || !IsExpanded()) return nullptr;
  // CheckHitState wants the point in the coordinates of this origin, so it is added back to px and
  // py for the call below.
  const XY origin = DrawPositionBeforeTransform(nullptr);
  for (TreeNode* n : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(n);
    if (!child || (child->draw_style & (kDrawStyleNonClient | kDrawStyleHidden))) continue;
    XY at;
    WH box;
    child->LocalBox(at, box);
    const WH extent = child->MySize();
    // Uses the extent with open descendants, so a point in a grandchild's row still leads into the
    // right child. Edges are inclusive, so on a shared edge the earlier child wins.
    if (px < at.x || py < at.y || px > at.x + extent.w || py > at.y + extent.h) continue;
    unsigned long childCode = 0;
    NamedDrawingObject* reported = nullptr;
    XY local{0, 0};
    child->CheckHitState(origin.x + px, origin.y + py, childCode, reported, &local, 1);
    if (childCode & kHitCodeChildren) return child->LHitTest(local.x, local.y, code, flags);
    // The point lies within this child but on no part of it. The search ends here instead of
    // trying later siblings.
    if (!(childCode & kHitCodeIconParts)) return nullptr;
    code = childCode;
    // A reported object is something inside the child, such as its editor. For a hit on the row
    // itself CheckHitState leaves null, and the child is the result.
    return reported ? reported : child;
  }
  return nullptr;
}

void Icon::PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
                        const Matrix3* matrix) {
  if (IsListEntry()) return Sizable::PickChildren(list, region, stopAt, offset, matrix);
  const XY origin = DrawPositionBeforeTransform(offset);
  Matrix3 m;
  const Matrix3* childMatrix = GetTransformMatrix(m, matrix) ? &m : nullptr;
  // Only an image the icon holds is picked under it; a shared one belongs
  // to its own place in the tree.
  NamedDrawingObject* shown = DrawableOf(IsExpanded() && image_open ? image_open : image);
  if (shown && shown->parent == this) shown->PickHit(list, region, stopAt, &origin, childMatrix);
  // The image has been picked by now; a collapsed item has no visible rows to add.
  if (!IsExpanded() || region.IsEmpty()) return;
  const os::IRect range = region.Box();
  for (TreeNode* n : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(n);
    // An image held by the icon is one of its children too and was picked above, so it is left out
    // here.
    if (!child || child == shown || (child->draw_style & (kDrawStyleNonClient | kDrawStyleHidden))) continue;
    XY at;
    WH box;
    child->LocalBox(at, box);
    const WH extent = child->MySize();
    const RECT rows = MakeRECT(origin.x + at.x, origin.y + at.y, extent.w, extent.h);
    // Stopping is right only because ConfigureChildren places the children from top to bottom:
    // once one starts below the region, the later ones do too.
    if (rows.top >= range.bottom) break;
    // The bottom row of pixels is inside the rectangle, hence < here, while the region's bottom
    // above is exclusive and tested with >=.
    if (rows.bottom < range.top) continue;
    if (ObjectTreeList* node = list.Insert(child)) child->PickChildren(*node, region, stopAt, &origin, childMatrix);
  }
}

// Covers the item's own row after its transform, without children. A null icon gives an empty
// region.
os::Region ItemRegion(Icon* icon) {
  if (!icon) return os::Region();
  XY position = icon->DrawPositionBeforeTransform(nullptr);
  WH size = icon->ThisItemSize();
  Matrix3 m;
  icon->TransformBoundRect(position, size, m);
  // The last pixels are inside; one more on each far side, and the edges
  // are exclusive in a region.
  const RECT r = MakeRECT(position.x, position.y, size.w, size.h);
  // Capping at INT32_MAX - 2 keeps the + 2 below from overflowing; the largest edge becomes
  // exactly INT32_MAX.
  constexpr int32_t kFar = INT32_MAX - 2;
  return os::Region(os::IRect{r.left, r.top, std::min(r.right, kFar) + 2, std::min(r.bottom, kFar) + 2});
}

// ---- Drawing ----------------------------------------------------------------------------------

bool Icon::IsChosen() {
  // A list entry's selection is kept by the owning frame, not in iconFlags. An entry whose parent
  // is no frame is never chosen.
  Frame* list = FrameOf(ParentObject());
  return list && list->IsSelected(this);
}

void Icon::DrawIconAndFocusRect(const XY& position, const WH& size) {
  const float pad = Px(2);
  const bool chosen = IsChosen();
  // Painted before the picture and text, which it would otherwise cover; the frame comes last so
  // that it stays visible on top.
  if (chosen) FillCurrentDeviceRect(position.x, position.y, size.w, size.h, PaintDimGrey());
  float left = position.x + pad;
  if (NamedDrawingObject* picture = DrawableOf(image)) {
    // The same 16 px plus pad that DefaEntrySize reserves. In a row 22 high the picture starts 3
    // px down, and the text 2 + 16 + 2 = 20 px in.
    const float side = Px(16);
    XY at{left, position.y + (size.h - side) / 2};
    WH box{side, side};
    picture->DrawSelf(at, box);
    left += side + pad;
  }
  if (text) DrawStringOnDevice(left, position.y + pad, text, 0, TextFont(), chosen ? PaintWhite() : PaintBlack(), 0);
  if (chosen) DrawDeviceRectFrame(position.x, position.y, size.w, size.h, PaintBlack());
}

void Icon::DrawImage(float px, float py, unsigned long) {
  NamedDrawingObject* shown = VisibleImage();
  // An image held by the icon is a drawable in the tree with its own position from
  // DefaSizeSettings, so only a shared image is drawn here.
  if (!shown || IsAncestorOf(shown, nullptr)) return;
  XY at{px, py};
  WH area = ImageAreaSize();
  shown->DrawSelf(at, area);
}

void Icon::DrawItemText(const char* shownText, float px, float py, FontNode* font, uint32_t colour) {
  // The disabled state wins over the colour passed in, including one set on the icon itself.
  if (state & kDrawStateDisabled) colour = DisabledText();
  DrawStringOnDevice(px, py, shownText, 0, font, colour, 0);
}

namespace {

uint32_t TextColour(Icon* icon, Frame* view) {
  // 0 means no colour of its own, so a colour whose value is 0 falls through to the view's
  // foreground.
  if (icon->color) return icon->color;
  if (view) return uint32_t(view->GetForegroundColor(1));
  return g_appContext ? g_appContext->GetWindowTextColor() : 0;
}

uint32_t LineColour(Frame* view) {
  if (!view) return g_appContext ? g_appContext->GetWindowTextColor() : 0;
  const RGB back = Color2RGB(uint32_t(view->GetBackgroundColor(1)));
  const RGB fore = Color2RGB(uint32_t(view->GetForegroundColor(1)));
  // Six parts background to four parts foreground, cut to a whole number: 255 behind 0 gives 153,
  // a line softer than the text.
  auto mix = [](uint8_t b, uint8_t f) { return uint32_t(0.6 * b + 0.4 * f); };
  return AllocColor(mix(back.red, fore.red), mix(back.green, fore.green), mix(back.blue, fore.blue));
}

}  // namespace

// Needs a non-null editor, which both callers check. The drawing position is made relative to the
// editor's parent: 120 with the parent at 100 gives 20. The callers return afterwards, so the text
// isn't drawn under the editor.
void Icon::PlaceEditor(const XY& drawAt) {
  NamedDrawingObject* host = DrawableOf(editor->ParentObject());
  const XY origin = host ? host->DrawPositionBeforeTransform(nullptr) : XY{0, 0};
  editor->PositionConfigure(drawAt.x - origin.x, drawAt.y - origin.y, 0);
}

void Icon::DrawSelf(XY& position, WH& size) {
  if (IsListEntry()) return DrawIconAndFocusRect(position, size);
  Frame* view = GetView();
  const unsigned long viewStyle = GetViewStyle();
  const bool tree = viewStyle & kShowTreeView;
  if (tree)
    DrawTreeItem(position.x, position.y, viewStyle & kShowTreeBranch, view);
  else
    DrawItem(position.x, position.y, view);
  if (!(state & kDrawStateFocus)) return;
  XY at = position;
  WH mark = ThisItemSize();
  if (tree) {
    float indent = 0;
    WH node;
    TreeIndent(this, indent, node);
    at.x += indent;
    // The mark starts after the indent and is shortened to suit: an item of 89 with indent 18 and
    // node 9 leaves 89 - 21 = 68. A narrow item can end up at 0 or less, which the next test
    // catches.
    mark.w -= indent + node.w - Px(6);
  }
  if (mark.w <= 0) return;
  // A highlight template replaces the focus rectangle and is drawn at its own size, not stretched
  // to the mark.
  if (NamedDrawingObject* highlight = ViewTemplate(view, &IconView::highlight)) {
    WH own = TemplateSize(highlight);
    highlight->DrawSelf(at, own);
    return;
  }
  PaintButtonRect(XY{at.x + Px(1), at.y + Px(1)}, WH{mark.w - Px(1), mark.h - Px(1)}, FocusFrame(), FocusFrame(),
                  (state & kDrawStateDisabled) ? unsigned(kPaintDisabled) : 0u);
}

void Icon::DrawItem(float px, float py, Frame* view) {
  const unsigned long viewStyle = GetViewStyle();
  const bool large = viewStyle & kShowLargeIcon;
  const bool selected = iconFlags & kIconSelected;
  // While drop feedback is shown, the box is left out and px isn't shifted, so the image starts at
  // the left edge.
  if (!large && HasCheckBox() && !(iconFlags & kIconDropFeedback)) {
    const float side = Px(kIconCheckBoxPixels);
    DrawDeviceRectFrame(px, py, side, side, LineColour(view));
    // An icon with the check box style carries its tick in another style bit; otherwise the box
    // mirrors the selection.
    const bool ticked = (style & kIconCheckBox) ? (style & kIconOnFocus) : selected;
    if (ticked) PaintCheck(XY{px, py}, WH{side, side}, LineColour(view));
    px += side;
  }
  const WH area = ImageAreaSize();
  const unsigned long imageState = (large ? 1 : 0) | (IsExpanded() ? 2 : 0) | (selected ? 8 : 0);
  if (TextHidden()) {
    DrawImage(px, py, imageState);
    // With no text to fill behind, the selection shows as a pressed frame around the image area.
    if (selected && !(viewStyle & kShowNoActiveBox))
      PaintButtonRect(XY{px, py}, area, FocusFrame(), FocusFrame(), kPaintPressed);
    return;
  }
  FontNode* font = nullptr;
  const bool hasText = GetFontText(font, textBuffer_, sizeof textBuffer_) && textBuffer_[0];
  const WH textSize = hasText && font ? font->StringSize(textBuffer_) : WH{0, 0};
  const bool iconsHidden = viewStyle & kShowHideIcon;
  const uint32_t colour = TextColour(this, view);
  XY textAt;
  if (large) {
    const WH item = ThisItemSize();
    if (!iconsHidden) DrawImage(px + (item.w - area.w) / 2, py, imageState);
    // Centred below the image, or in the image area when icons are hidden. Text wider than the
    // item starts at its left edge instead of sticking out on that side.
    textAt = XY{px + std::max(0.0f, (item.w - textSize.w) / 2), iconsHidden ? py + (area.h - textSize.h) / 2 : py + area.h};
  } else if (iconsHidden) {
    textAt = XY{px, py};
  } else {
    const float rowHeight = ThisItemSize().h;
    DrawImage(px, py + (rowHeight - area.h) / 2, imageState);
    // Image and text are each centred on the row height, so the taller one sets the row and the
    // other sits in its middle.
    textAt = XY{px + area.w + Px(kTextGapPixels), py + (rowHeight - textSize.h) / 2};
  }
  if (editor) return PlaceEditor(textAt);
  // A text image takes the place of the string and is drawn even when the icon has no text.
  if (NamedDrawingObject* shown = DrawableOf(text_image)) {
    XY at = textAt;
    WH own = shown->MySize();
    shown->DrawSelf(at, own);
    return;
  }
  if (!hasText) return;
  // Only rows get the filled background; a selected large icon goes on to draw its text in the
  // normal colour.
  if (selected && !large) {
    FillCurrentDeviceRect(textAt.x, textAt.y, textSize.w + Px(1), textSize.h + Px(1),
                          ViewHasFocus(view) ? SelectionFill() : UnfocusedFill());
    DrawStringOnDevice(textAt.x, textAt.y, textBuffer_, 0, font, SelectedText(), 0);
    return;
  }
  DrawItemText(textBuffer_, textAt.x, textAt.y, font, colour);
}

namespace {

constexpr int kStyleImageCollapsed = 268;
constexpr int kStyleImageExpanded = 269;

// A tree line: the view's template stretched along it, else a 1 px line.
void DrawTreeLine(NamedDrawingObject* shape, XY from, XY to, uint32_t colour) {
  // Lines run only right or down. One that would run backwards or has no length draws nothing, so
  // callers needn't test for short rows.
  if (to.x < from.x || to.y < from.y || (to.x == from.x && to.y == from.y)) return;
  if (!shape) return DrawPenLineOnDevice(from.x, from.y, to.x, to.y, Px(1), colour);
  const WH own = TemplateSize(shape);
  // A vertical line keeps the template's width and stretches its height; a horizontal one does the
  // reverse.
  WH size = from.x == to.x ? WH{own.w, to.y - from.y} : WH{to.x - from.x, own.h};
  shape->DrawSelf(from, size);
}

// The node template for the item's state: the state's own, the other one,
// then the connecting one.
NamedDrawingObject* NodeTemplateFor(Frame* view, bool expanded) {
  NamedObject* IconView::*first = expanded ? &IconView::collapse_node : &IconView::expand_node;
  NamedObject* IconView::*second = expanded ? &IconView::expand_node : &IconView::collapse_node;
  // Any of the three is better than none, so the result is null only if the view has no node
  // template at all, whatever the state passed.
  for (NamedObject* IconView::*member : {first, second, &IconView::connect_node})
    if (NamedDrawingObject* node = ViewTemplate(view, member)) return node;
  return nullptr;
}

// The interface style's node image, the expanded one falling back to the
// collapsed one.
NamedDrawingObject* StyleNodeImage(NamedObject* owner, bool expanded) {
  if (!g_appContext) return nullptr;
  NamedObject* found = expanded ? g_appContext->GetStyleImage(kStyleImageExpanded, owner) : nullptr;
  if (!found) found = g_appContext->GetStyleImage(kStyleImageCollapsed, owner);
  return DrawableOf(found);
}

void DrawCentred(NamedDrawingObject* shape, float x, float middle) {
  WH own = TemplateSize(shape);
  // Centred vertically only; x is the left edge. A shape 9 high around a middle of 20 starts at
  // 15.5.
  XY at{x, middle - own.h / 2};
  shape->DrawSelf(at, own);
}

// A node box `side` wide at (x, y) with its minus from `minusFrom` to
// `minusTo` at the row middle and, while collapsed, the stroke at `strokeX`
// from `above` over to `below` under the middle.
struct NodeBox {
  float x, y, side, minusFrom, minusTo, strokeX, above, below;
};

void DrawNodeBox(const NodeBox& box, float middle, bool minus, bool stroke, uint32_t lineColour) {
  // The fill hides the tree lines that run under the box, so the box must be drawn after them.
  FillCurrentDeviceRect(box.x, box.y, box.side, box.side, SelectedText());
  DrawDeviceRectFrame(box.x, box.y, box.side, box.side, lineColour);
  if (minus) DrawPenLineOnDevice(box.minusFrom, middle, box.minusTo, middle, Px(1), lineColour);
  // Together with the minus this makes a plus. With a middle of 20, above 3 and below 4, the
  // stroke runs from 17 to 24.
  if (stroke) DrawPenLineOnDevice(box.strokeX, middle - box.above, box.strokeX, middle + box.below, Px(1), lineColour);
}

}  // namespace

void Icon::DrawTreeItem(float px, float py, bool lines, Frame* view) {
  const bool rootNodes = GetViewStyle() & kShowNodeAtRoot;
  if (rootNodes) return DrawTreeItemWithRootNode(px, py, lines, view);
  DrawTreeRow(px, py, lines, view, false);
}

void Icon::DrawTreeItemWithRootNode(float px, float py, bool lines, Frame* view) {
  DrawTreeRow(px, py, lines, view, true);
}

// Draws one row in layers: tree lines, node, image, then text or editor. The order matters, since
// nodes cover the lines beneath them. Children aren't drawn here.
void Icon::DrawTreeRow(float px, float py, bool lines, Frame* view, bool rootNodes) {
  const unsigned long viewStyle = GetViewStyle();
  float indent = 0;
  WH area, textSize;
  FontNode* font = nullptr;
  // Also refills textBuffer_, which the text drawing at the end relies on.
  TreeRowExtent(indent, area, textSize, font, textBuffer_, sizeof textBuffer_);
  const bool top = IsTopLevel();
  if (rootNodes && top) indent = Px(kIconNodePixels);
  const float ih = area.h, th = textSize.h;
  // Half the row height, measured as in DefaSizeSettings; lines, node, image and text are all
  // aligned on it.
  const float m = TextHidden() ? ih / 2 : std::max(ih, th) / 2;
  const float middle = py + m;
  const uint32_t lineColour = LineColour(view);
  const WH item = ThisItemSize();
  const float spacing = view ? view->GetVSpacing() : 0;
  const bool feedback = iconFlags & kIconDropFeedback;
  // An item marked expanded counts even when it has no children, so it keeps its node box.
  const bool canExpand = IsExpanded() || firstChild;
  NamedDrawingObject* hline = ViewTemplate(view, &IconView::hline);
  if (lines && !top && !feedback) {
    NamedDrawingObject* vline = ViewTemplate(view, &IconView::vline);
    // The first child's Prev() is taken as the last sibling. An item whose parent is no icon
    // counts as last as well.
    const bool last = !IconOf(parent) || !parent->firstChild || parent->firstChild->Prev() == this;
    // The last sibling's line stops at the row middle and forms a corner. Others run on through
    // the spacing to reach the next row.
    DrawTreeLine(vline, XY{px + Px(4), py}, XY{px + Px(4), last ? middle : py + spacing + item.h}, lineColour);
    // An open item pushes its next sibling down, so the line is carried on past the open
    // descendants, whose height is part of MySize.
    if (IsExpanded() && firstChild && !last)
      DrawTreeLine(vline, XY{px + Px(4), middle}, XY{px + Px(4), py + MySize().h}, lineColour);
    DrawTreeLine(hline, XY{px + Px(4), middle}, XY{px + 2 * Px(kIconNodePixels), middle}, lineColour);
  }
  // Asks only whether the view has a node template at all; the state passed doesn't change that
  // answer.
  const bool anyNodeTemplate = NodeTemplateFor(view, false);
  if (!top && canExpand) {
    const float boxX = rootNodes ? px + indent - Px(1) : px;
    // The view's own template comes first, then the interface style's image, and only without
    // either is a box drawn by hand.
    if (NamedDrawingObject* node = NodeTemplateFor(view, IsExpanded())) {
      DrawCentred(node, px, middle);
    } else if (NamedDrawingObject* styled = StyleNodeImage(this, IsExpanded())) {
      DrawCentred(styled, boxX, middle);
    } else if (rootNodes) {
      const float x = px + indent;
      DrawNodeBox({boxX, middle - Px(5), Px(kIconNodePixels + 2), x + Px(1), x + Px(8), x + Px(4), Px(3), Px(4)}, middle,
                  true, !IsExpanded(), lineColour);
    } else {
      DrawNodeBox({px, middle - Px(4), Px(kIconNodePixels), px + Px(2), px + Px(7), px + Px(4), Px(2), Px(3)}, middle,
                  true, !IsExpanded(), lineColour);
    }
  } else if (!top && anyNodeTemplate) {
    if (NamedDrawingObject* connect = ViewTemplate(view, &IconView::connect_node)) DrawCentred(connect, px, middle);
  }
  // A top-level item gets its box even without children; it then stays empty, with neither minus
  // nor stroke.
  if (rootNodes && top && !feedback)
    DrawNodeBox({px, middle - Px(5), Px(kIconNodePixels + 2), px + Px(2), px + Px(9), px + Px(5), Px(3), Px(4)}, middle,
                canExpand, canExpand && !IsExpanded(), lineColour);
  // The line goes from 5 px under the middle to the end of row and spacing, a length of m +
  // spacing - 5 px. The test keeps it longer than 1 px.
  if (rootNodes && IsExpanded() && firstChild && !hline && spacing + m > Px(6)) {
    const float x = top ? px + Px(4) : px + indent + Px(4);
    DrawPenLineOnDevice(x, middle + Px(5), x, py + 2 * m + spacing, Px(1), lineColour);
  }
  // Beside the node box of a view with root nodes, as the item is laid out.
  const float imageX = px + indent + (rootNodes ? Px(kIconNodePixels) : 0);
  const bool iconsHidden = (viewStyle & kShowHideIcon) || (viewStyle & kShowLargeIcon);
  const unsigned long imageState = (IsExpanded() ? 2 : 0) | ((iconFlags & kIconSelected) ? 8 : 0);
  if (!iconsHidden) DrawImage(imageX, middle - ih / 2, imageState);
  if (TextHidden() || !textBuffer_[0]) return;
  const float textX = imageX + (iconsHidden ? Px(kTextGapPixels) : area.w + Px(kTextGapPixels));
  const float textY = middle - th / 2;
  if (editor) return PlaceEditor(XY{textX, textY});
  if ((iconFlags & kIconSelected) && !feedback) {
    XY at{textX, ih > 0 ? py + (ih - th) / 2 : py};
    WH box{textSize.w + Px(1), th + Px(2)};
    uint32_t colour = SelectedText();
    // A select template brings its own text colour, so the string stays readable on whatever it
    // paints.
    if (NamedDrawingObject* select = ViewTemplate(view, &IconView::select)) {
      select->DrawSelf(at, box);
      colour = uint32_t(select->GetForegroundColor(1));
    } else {
      FillCurrentDeviceRect(at.x, at.y, box.w, box.h, ViewHasFocus(view) ? SelectionFill() : UnfocusedFill());
    }
    DrawStringOnDevice(textX, textY, textBuffer_, 0, font, colour, 0);
    return;
  }
  DrawItemText(textBuffer_, textX, textY, font, TextColour(this, view));
}

void Icon::DrawWhenDrag(XY& position, unsigned long style) {
  if (IsListEntry()) return Sizable::DrawWhenDrag(position, style);
  const unsigned long viewStyle = GetViewStyle();
  // This is the position on the drawing surface, while the stored one is relative to the parent.
  // The move is the same in both: stored 5, home 105 and a target of 205 give 105.
  const XY home = DrawPositionBeforeTransform(nullptr);
  XY stored;
  WH box;
  LocalBox(stored, box);
  // Drawn where the pointer is, then put back.
  PositionConfigure(stored.x + position.x - home.x, stored.y + position.y - home.y, 1);
  if (!(viewStyle & kShowTreeView) || (viewStyle & kShowDragWithChild)) {
    XY at = position;
    WH size = MySize();
    Draw(at, size, nullptr);
  } else {
    DrawTreeItem(position.x, position.y, false, GetView());
    // DrawTreeItem leaves out an image the icon holds, and with no full Draw on this path nothing
    // else would paint it.
    if (NamedDrawingObject* shown = VisibleImage()) {
      WH area = ImageAreaSize();
      FontNode* font = nullptr;
      // Without text the image's own height is used, which makes the vertical offset below 0.
      const float th = GetFontText(font, textBuffer_, sizeof textBuffer_) && font && textBuffer_[0]
                           ? font->StringSize(textBuffer_).h
                           : area.h;
      XY at{position.x + 2 * Px(kIconNodePixels), position.y + (th - area.h) / 2};
      shown->DrawSelf(at, area);
    }
  }
  // Every path above must reach this line, or the icon would stay where it was dragged; a return
  // added before it would break that.
  PositionConfigure(stored.x, stored.y, 1);
}
