/*
 * Keeps a list of colours in step between the owned block `colors`, the strip at the head and,
 * while a panel exists, a palette of colour boxes. BuildPanel fills the palette from the block.
 * Choosing a box there loads the pad, finished pad changes go back into the focused box, and
 * ResetHeadText reads the palette into the block again. ReplaceColors frees the old block and
 * refreshes the strip, while a script's write to `colors` reaches the strip through
 * WhenAttributeChanged.
 */
#include "engine/ui/controls/colour/color_list_drop_list.h"

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/border_style.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_list_box.h"
#include "engine/ui/controls/colour/color_pad.h"
#include "engine/ui/controls/colour/gradient.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/paint/colour_boxes.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The list's own colours take this room above the recent palette, in pixels.
constexpr float kListRoom = 136;
// Eight pixels less than the room reserved above, which leaves a gap before the inherited part of
// the panel.
constexpr float kListHeight = 128;
constexpr unsigned short kListChanged = 3;
constexpr unsigned short kListSelection = 10;
constexpr unsigned short kListSelectionMade = 11;

}  // namespace

ColorListDropList::ColorListDropList(unsigned long classId, const char* name, NamedObject* parent)
    : ColorDropList(classId, name, parent) {
  show_alpha = 1;
}

void ColorListDropList::Initialize() {
  ColorDropList::Initialize();
  strip_ = new ColorListBox(nullptr, this);
  strip_->flags |= kObjInternal;
  strip_->SetColors(ColourBlockElements(colors));
  strip_->Initialize();
}

void ColorListDropList::BeforeChildClearance() {
  // With the pointer cleared, a later ReplaceColors frees the block without touching a strip that
  // is going away.
  strip_ = nullptr;
  ColorDropList::BeforeChildClearance();
}

void ColorListDropList::Clearance() {
  ReplaceColors(nullptr);
  ColorDropList::Clearance();
}

// Takes ownership of `block`; null stands for an empty list. The old block is freed first, so the
// current one must not be passed in again.
void ColorListDropList::ReplaceColors(void* block) {
  MemFree(colors);
  colors = block;
  if (strip_) strip_->SetColors(ColourBlockElements(colors));
}

bool ColorListDropList::ConfigureChildren(void* arg) {
  if (strip_) {
    const WH size = Size();
    strip_->PositionConfigure(Pixels(2), Pixels(2), 1);
    strip_->SizeConfigure(size.w - Pixels(19), size.h - Pixels(4), 1);
  }
  return ColorDropList::ConfigureChildren(arg);
}

void ColorListDropList::DrawSelf(XY& position, WH& size) {
  ColorDropList::DrawSelf(position, size);
  NamedDrawingObject* head = DrawableOf(list_head);
  if (!head || !strip_) return;
  // The base has already drawn the head, so the strip's colours are painted over it, at the head's
  // place within the list.
  const XY at = head->Position();
  DrawColorListBox(XY{position.x + at.x, position.y + at.y}, head->Size(), strip_->Colors());
}

// ---- The panel ---------------------------------------------------------------------------

void ColorListDropList::BuildPanel(float top, float& width) {
  // The inherited contents start 136 pixels lower. The call takes `width` by reference, so the
  // palette below is sized from the value it leaves.
  ColorDropList::BuildPanel(top + kListRoom, width);
  Frame* panel = Panel();
  if (!panel) return;
  // One palette serves as long as the panel lives, and PanelGone clears the pointer. Connecting
  // inside this branch keeps a rebuilt panel from connecting twice.
  if (!list_palette_) {
    list_palette_ = new PaletteDisplay(nullptr, panel);
    list_palette_->flags |= kObjInternal;
    list_palette_->Initialize();
    list_palette_->border_style = kBorderEmboss;
    list_palette_->drag_reason = kDragRemove;
    list_palette_->AddConnect(this, 1);
  }
  // Emptied before the list is added, so that building again does not stack the colours on the
  // former ones.
  list_palette_->ReplacePalette(nullptr);
  if (ColorStream* colours = NewColorStream(int(ColourBlockElements(colors).size()))) {
    const auto elements = ColourBlockElements(colors);
    std::copy(elements.begin(), elements.end(), colours->Elements());
    list_palette_->AddColors(colours);
    MemFree(colours);
  }
  list_palette_->layout |= kLayFixedH;
  list_palette_->PositionConfigure(0, 0, 1);
  list_palette_->SizeConfigure(Pixels(width), Pixels(kListHeight), 1);
}

// Finds the first box in the palette that has the focus; null without a panel or without a focused
// box, and callers must test for it.
ColorBox* ColorListDropList::CurrentListColour() const {
  if (!list_palette_) return nullptr;
  for (TreeNode* node : ChildrenOf(list_palette_))
    if (auto* box = dynamic_cast<ColorBox*>(node); box && (box->state & kDrawStateFocus)) return box;
  return nullptr;
}

// Without a palette the block stays as it is; an emptied palette turns it into null. The stream is
// freed only after the new block has been made from its elements.
void ColorListDropList::ResetHeadText() {
  if (list_palette_) {
    ColorStream* colours = list_palette_->GetColors();
    const int n = ElementCount(colours);
    ReplaceColors(n ? NewColourBlock({colours->Elements(), size_t(n)}) : nullptr);
    MemFree(colours);
  }
  ColorDropList::ResetHeadText();
}

int ColorListDropList::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  if (!source) return ColorDropList::ActionNotify(source, code, data);
  // A ColorPad with an output box reports in that box's name, so the swatch is accepted as a
  // source beside the pad. Only the finished code edits the list, not the steps of a drag.
  if (Pad() && code == kListChanged && (source == Pad() || source == Swatch()))
    if (ColorBox* current = CurrentListColour(); current && Swatch()) {
      current->color = Swatch()->color;
      current->UpdateSelf(0);
    }
  if (list_palette_ && source == list_palette_) {
    if (code == kListSelection || code == kListSelectionMade)
      if (auto* chosen = dynamic_cast<ColorBox*>(static_cast<NamedObject*>(data)); chosen && Pad()) {
        Pad()->SetColor(chosen->color, true);
        Pad()->UpdateSelf(0);
      }
    return 0;
  }
  // Empties the palette on the panel and still passes the press on to the base; `colors` itself
  // changes only at the next ResetHeadText.
  if (IsPanelButton(source, code, "_clear") && list_palette_) list_palette_->ReplacePalette(nullptr);
  return ColorDropList::ActionNotify(source, code, data);
}

// ---- Script side -------------------------------------------------------------------------

void ColorListDropList::WhenAttributeChanged(void* member) {
  if (member == &colors && (flags & kObjInitialized) && strip_) {
    strip_->SetColors(ColourBlockElements(colors));
    UpdateSelf(0);
  }
  ColorDropList::WhenAttributeChanged(member);
}

char* ColorListDropList::GetRegiterString() {
  return NewString(StreamBlockText(kKernelColorStream, colors, this).c_str());
}

void ColorListDropList::SetRegiterString(const char* value, unsigned char redraw) {
  // A text that is no colour list changes nothing.
  void* read = nullptr;
  if (!ReadColourBlock(value, read)) return;
  ReplaceColors(read);
  if (redraw) UpdateSelf(0);
}

void InitializeColorListDropListClass() {
  ObjType* base = RegisteredType("ColorDropList");
  // "ColorDropList" must be registered first, otherwise nothing happens; a second call also
  // returns here.
  if (!g_scriptContext || !base || RegisteredType("ColorListDropList")) return;
  auto* cls = new MakingClass<ColorListDropList>("ColorListDropList", base);
  RedeclareAsMade(cls, {"show_alpha"});
  SampleFields<ColorListDropList> f(cls);
  f.Add("colors", KernelType(kKernelColorStream), &ColorListDropList::colors);
  cls->DisableMember("color");
}
