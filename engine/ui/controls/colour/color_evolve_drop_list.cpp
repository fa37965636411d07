/*
 * Keeps a gradient as two owned blocks, colours and segment lengths, and shows copies of them in a
 * child gradient over the head. While the panel is open, a spectrum editor holds the working
 * stops; palette, pad and swatch messages recolour its first selected stop through ActionNotify.
 * ResetHeadText reads the stops back into the blocks. Block changes made here go through
 * ReplaceGradient, which frees the old pair and refreshes the head. The blocks also travel as one
 * text, colours before a semicolon and lengths after it.
 */
#include "engine/ui/controls/colour/color_evolve_drop_list.h"

#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_pad.h"
#include "engine/ui/controls/colour/color_slider.h"
#include "engine/ui/controls/colour/gradient.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/paint/colour_boxes.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The gradient editor takes this room above the recent palette, in pixels.
constexpr float kEditorRoom = 56;
// Eight pixels less than the room reserved, so the editor ends at 48 and the parts below it start
// from 56 when the panel's top is 0.
constexpr float kEditorHeight = 48;
constexpr unsigned short kEvolveChanged = 3;
constexpr unsigned short kEvolveSelection = 10;
constexpr unsigned short kEvolveThumbSelected = 11;
constexpr unsigned short kEvolveThumbDropped = 23;

}  // namespace

ColorEvolveDropList::ColorEvolveDropList(unsigned long classId, const char* name, NamedObject* parent)
    : ColorDropList(classId, name, parent) {
  show_alpha = 1;
}

// Alpha is switched on again because the attribute may have been set since construction. The
// gradient gets its blocks before its own Initialize, and the connection brings its changes to
// ActionNotify.
void ColorEvolveDropList::Initialize() {
  show_alpha = 1;
  ColorDropList::Initialize();
  gradient_ = new Gradient(ClassIdByName("Gradient"), nullptr, this);
  gradient_->flags |= kObjInternal;
  gradient_->SetColors(colors, distribution);
  gradient_->Initialize();
  gradient_->AddConnect(this, 1);
}

// The gradient is a child, so its pointer is dropped before the children go. ReplaceGradient tests
// it and then leaves the gradient alone.
void ColorEvolveDropList::BeforeChildClearance() {
  gradient_ = nullptr;
  ColorDropList::BeforeChildClearance();
}

void ColorEvolveDropList::Clearance() {
  ReplaceGradient(nullptr, nullptr);
  ColorDropList::Clearance();
}

// A block passed in again is kept, not freed, so one half can be replaced while the other stays.
// The caller must not free either block afterwards.
void ColorEvolveDropList::ReplaceGradient(void* colourBlock, void* lengthBlock) {
  if (colourBlock != colors) MemFree(colors);
  if (lengthBlock != distribution) MemFree(distribution);
  colors = colourBlock;
  distribution = lengthBlock;
  if (gradient_) gradient_->SetColors(colors, distribution);
}

bool ColorEvolveDropList::ConfigureChildren(void* arg) {
  if (gradient_) {
    const WH size = Size();
    gradient_->PositionConfigure(Pixels(2), Pixels(2), 1);
    gradient_->SizeConfigure(size.w - Pixels(19), size.h - Pixels(4), 1);
  }
  return ColorDropList::ConfigureChildren(arg);
}

void ColorEvolveDropList::DrawSelf(XY& position, WH& size) {
  ColorDropList::DrawSelf(position, size);
  NamedDrawingObject* head = DrawableOf(list_head);
  if (!head) return;
  // The head's position is relative to the list: a list drawn at (10, 10) with its head at (2, 3)
  // paints the spectrum from (12, 13).
  const XY at = head->Position();
  DrawColorSpectrumBox(XY{position.x + at.x, position.y + at.y}, head->Size(), ColourBlockElements(colors),
                       FloatBlockElements(distribution), 1);
}

// ---- The panel ---------------------------------------------------------------------------

void ColorEvolveDropList::BuildPanel(float top, float& width) {
  // The base runs first because it makes the panel and may change width, which sizes the editor
  // below.
  ColorDropList::BuildPanel(top + kEditorRoom, width);
  Frame* panel = Panel();
  if (!panel) return;
  // The editor is made once per panel, since PanelGone clears the pointer; its place, size and
  // streams are set again on each call.
  if (!editor_) {
    editor_ = new ColorSpectrumSlider(ClassIdByName("ColorSpectrumSlider"), nullptr, panel);
    editor_->flags |= kObjInternal;
    editor_->Initialize();
    editor_->AddConnect(this, 1);
  }
  editor_->PositionConfigure(0, 0, 1);
  editor_->SizeConfigure(Pixels(width), Pixels(kEditorHeight), 1);
  editor_->SetSpectrumStreams(colors, distribution);
}

ColorBox* ColorEvolveDropList::SelectedColorBox() {
  if (!editor_) return nullptr;
  int index = -1;
  return dynamic_cast<ColorBox*>(editor_->FirstSelectedThumb(index));
}

void ColorEvolveDropList::ShowInPad(ColorBox* stop) {
  if (!stop || !Pad()) return;
  Pad()->SetColor(stop->color, true);
  Pad()->UpdateSelf(0);
}

// The stops are copied into new blocks before the base resets the text. Without an editor the
// stored gradient stays as it is.
void ColorEvolveDropList::ResetHeadText() {
  if (editor_) {
    std::vector<RGBA> stops;
    std::vector<float> lengths;
    editor_->GetSpectrum(stops, lengths, false);
    ReplaceGradient(NewColourBlock(stops), NewFloatBlock(lengths));
  }
  ColorDropList::ResetHeadText();
}

// Messages from the palette choice, the editor and the head gradient end here; pad, swatch and
// button messages also go on to the base.
int ColorEvolveDropList::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  if (!source) return ColorDropList::ActionNotify(source, code, data);
  if (source == Palette() && code == kEvolveSelection) {
    auto* chosen = dynamic_cast<ColorBox*>(static_cast<NamedObject*>(data));
    if (ColorBox* stop = SelectedColorBox(); stop && chosen && !DraggedAway(chosen)) {
      stop->color = chosen->color;
      ShowInPad(stop);
      editor_->UpdateSelf(0);
    }
    // Returned even when no stop is selected, so a palette choice never reaches the base as a
    // single colour.
    return 0;
  }
  if (editor_ && source == editor_) {
    if (code == kEvolveThumbSelected || code == kEvolveThumbDropped) ShowInPad(SelectedColorBox());
    return 0;
  }
  if (gradient_ && source == gradient_ && code == kEvolveChanged) {
    // Fresh copies are needed because ReplaceGradient takes ownership, while the gradient keeps
    // its own blocks.
    ReplaceGradient(NewColourBlock(ColourBlockElements(gradient_->colors)),
                    NewFloatBlock(FloatBlockElements(gradient_->spectrum)));
    return 0;
  }
  if (Pad() && code == kEvolveChanged && (source == Pad() || source == Swatch()))
    if (ColorBox* stop = SelectedColorBox(); stop && Swatch()) {
      // The swatch is the source for both senders, so a pad change reaches the stop by way of the
      // swatch's colour.
      stop->color = Swatch()->color;
      editor_->UpdateSelf(0);
    }
  if (IsPanelButton(source, code, "_clear") && editor_) editor_->RemoveAllThumbs();
  return ColorDropList::ActionNotify(source, code, data);
}

// ---- Script side -------------------------------------------------------------------------

void ColorEvolveDropList::WhenAttributeChanged(void* member) {
  if ((member == &colors || member == &distribution) && (flags & kObjInitialized) && gradient_) {
    gradient_->SetColors(colors, distribution);
    UpdateSelf(0);
  }
  ColorDropList::WhenAttributeChanged(member);
}

char* ColorEvolveDropList::GetRegiterString() {
  std::string text = StreamBlockText(kKernelColorStream, colors, this) + ";";
  if (distribution) text += StreamBlockText(kKernelFloats, distribution, this);
  return NewString(text.c_str());
}

// Without a semicolon the whole text counts as colours and the lengths are empty. Both parts are
// read before anything is replaced.
void ColorEvolveDropList::SetRegiterString(const char* value, unsigned char redraw) {
  const std::string text = value ? value : "";
  const size_t split = text.find(';');
  const std::string colourText = text.substr(0, split);
  const std::string lengthText = split == std::string::npos ? std::string() : text.substr(split + 1);
  // A text whose colours or lengths cannot be read changes nothing.
  void* readColours = nullptr;
  void* readLengths = nullptr;
  if (!ReadColourBlock(colourText.c_str(), readColours) || !ReadFloatBlock(lengthText.c_str(), this, readLengths)) {
    // Colours that were read are released here when the lengths fail, as nothing has taken them
    // over yet.
    MemFree(readColours);
    return;
  }
  ReplaceGradient(readColours, readLengths);
  if (!redraw) return;
  WhenAttributeChanged(&colors);
  UpdateSelf(0);
}

// Does nothing without a script context or a registered "ColorDropList", so the base class must be
// registered first.
void InitializeColorEvolveDropListClass() {
  ObjType* base = RegisteredType("ColorDropList");
  if (!g_scriptContext || !base || RegisteredType("ColorEvolveDropList")) return;
  SampleFields<ColorEvolveDropList> f(new MakingClass<ColorEvolveDropList>("ColorEvolveDropList", base));
  RedeclareAsMade(RegisteredType("ColorEvolveDropList"), {"show_alpha"});
  f.Add("colors", KernelType(kKernelColorStream), &ColorEvolveDropList::colors);
  f.Add("distribution", KernelType(kKernelFloats), &ColorEvolveDropList::distribution);
}
