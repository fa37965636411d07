// How the elements of a hypertext look: their font, their text colour and
// decoration (linked text in the hypertext's link look), and the drawing of
// text runs, variables, times and dates at their laid-out places.
#include "engine/text/hypertext/ht_element_drawing.h"

#include <cstring>

#include "engine/platform/draw/font_node.h"
#include "engine/text/hypertext/ht_element_font.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/ht_variable.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"

namespace {

// Font sizes count in points; a decoration line is a 2880th of one.
constexpr float kDecoInsetDivisor = 2880.0f;
// Used only when neither the font nor a style gives a positive size; the inset is then 16 / 2880,
// about 0.0056.
constexpr int kDefaultDecoFontSize = 16;

// Tests four plain bytes without the locale, so bytes above 127 count as visible text.
bool IsRunSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

HTPara* ParagraphOf(HTElement& element) { return dynamic_cast<HTPara*>(NamedObjectOf(element.parent)); }

const HTTextStyle* StyleOf(HTElement& element) {
  auto* styled = dynamic_cast<HTStyledElement*>(&element);
  return styled ? styled->style : nullptr;
}

// An empty link string counts as no link.
bool Linked(const HTTextStyle* style) { return style && style->link && style->link[0]; }

// The line bits of a decoration: AsIs alone draws nothing.
bool DrawsLines(uint32_t deco) { return (deco & ~uint32_t(kDecoPlain)) != 0; }

}  // namespace

// Colour, decoration and decoration colour are chosen separately, so an element can take its
// colour from its own style and its lines from the paragraph. Zero means unset for a colour, and
// kDecoPlain means unset for a decoration.
HTElementLook LookOfElement(HTElement& element) {
  HTElementLook look;
  HyperText* hypertext = FindParentHyperText(&element);
  HTPara* paragraph = ParagraphOf(element);
  const TextStyleFields paragraphText =
      hypertext && paragraph ? ParagraphTextStyle(*hypertext, *paragraph) : TextStyleFields{};
  const HTTextStyle* own = StyleOf(element);
  look.font = ElementFont(element, paragraphText, hypertext ? hypertext->font_scale : 1.0f);
  const bool linked = Linked(own);

  // A link takes link_color even when that is 0; the check after this chain then turns the 0 into
  // PaintBlack().
  if (linked && hypertext)
    look.colour = hypertext->link_color;
  else if (own && own->color)
    look.colour = own->color;
  else if (paragraphText.color)
    look.colour = paragraphText.color;
  else if (hypertext && hypertext->text_color)
    look.colour = hypertext->text_color;
  else if (NamedDrawingObject* holder = hypertext ? DrawableOf(hypertext->parent) : nullptr)
    look.colour = uint32_t(holder->GetForegroundColor(1));
  else
    look.colour = uint32_t(element.GetForegroundColor(1));
  if (!look.colour) look.colour = PaintBlack();

  // A link_deco of kDecoPlain does not strip a link of lines: the choice falls through to the
  // element's own decoration, then the paragraph's.
  if (linked && hypertext && hypertext->link_deco != uint32_t(kDecoPlain))
    look.deco = hypertext->link_deco;
  else if (own && own->text_deco != uint32_t(kDecoPlain))
    look.deco = own->text_deco;
  else
    look.deco = uint32_t(paragraphText.text_deco);

  // The last fallback is the text colour, so this has to come after look.colour is settled.
  if (linked && hypertext && hypertext->ldeco_color)
    look.decoColour = hypertext->ldeco_color;
  else if (own && own->deco_color)
    look.decoColour = own->deco_color;
  else if (paragraphText.deco_color)
    look.decoColour = paragraphText.deco_color;
  else
    look.decoColour = look.colour;

  // The font's own size comes first because it is already scaled: a font of size 12 gives 12 /
  // 2880, about 0.0042. An own size below zero is passed over for the paragraph's.
  int size = look.font ? look.font->size : 0;
  if (!size) size = own && own->font_size > 0 ? own->font_size : paragraphText.font_size;
  look.decoInset = float(size > 0 ? size : kDefaultDecoFontSize) / kDecoInsetDivisor;
  return look;
}

void DrawHTDecoration(XY topLeft, XY bottomRight, float inset, uint32_t deco, uint32_t colour) {
  if (!DrawsLines(deco)) return;
  const float unit = PixelLength(1);
  const float left = topLeft.x + inset, top = topLeft.y + inset;
  const float right = bottomRight.x - inset - unit, bottom = bottomRight.y - inset - unit;
  const XY corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  DrawTextDeco(deco, corners, inset, colour);
}

void DrawHTElementText(HTElement& element, XY at, const char* text, int length) {
  if (!text || length <= 0) return;
  const HTElementLook look = LookOfElement(element);
  if (!look.font) return;
  DrawStringOnDevice(at.x, at.y, text, length, look.font, look.colour, 0);
  // The box is measured from the same bytes that were drawn, so the decoration fits the text and
  // not the line.
  const WH size = look.font->StringSize(text, length);
  DrawHTDecoration(at, XY{at.x + size.w, at.y + size.h}, look.decoInset, look.deco, look.decoColour);
}

// ---- Text runs

WH HTString::MySize() { return placed && !runs.empty() ? WH{runBox.w, runBox.h} : WH{0, 0}; }

void HTString::DrawSelf(XY& at, WH& /*size*/) {
  // Laying out the hypertext's children may place this element, which is why `placed` is tested a
  // second time below.
  if (!placed) {
    if (HyperText* hypertext = FindParentHyperText(this)) hypertext->ConfigureChildren(nullptr);
  }
  if (!placed || !text || runs.empty()) return;
  const HTElementLook look = LookOfElement(*this);
  if (!look.font) return;
  const float lineHeight = look.font->StringSize(" ", 1).h;
  // Runs at the same y share one decoration box.
  bool open = false;
  XY boxStart{0, 0};
  float boxRight = 0, boxY = 0;
  // Draws the box collected so far, so it must run before boxStart is overwritten for the next
  // line.
  auto closeBox = [&] {
    if (open) DrawHTDecoration(boxStart, XY{boxRight, boxStart.y + lineHeight}, look.decoInset, look.deco, look.decoColour);
    open = false;
  };
  for (const HTRun& piece : runs) {
    // A reveal under way shows only the first characters of a run.
    const char* shown = text + piece.offset;
    // Outer blanks are not drawn, but leading ones still move the text. For two spaces, "ab" and
    // one space, begin is 2 and end is 4, and "ab" is drawn to the right by the width of two
    // spaces.
    int begin = 0, end = piece.VisibleCount();
    while (begin < end && IsRunSpace(shown[begin])) ++begin;
    while (end > begin && IsRunSpace(shown[end - 1])) --end;
    const float left = at.x + piece.x, top = at.y + piece.y;
    if (begin < end) {
      const float lead = begin > 0 ? look.font->StringSize(shown, begin).w : 0.0f;
      DrawStringOnDevice(left + lead, top, shown + begin, end - begin, look.font, look.colour, 0);
    }
    // The y values are compared exactly and only with the previous run, so runs of one line must
    // follow each other. Runs at y 0, 0 and 12 give two boxes.
    if (!open || piece.y != boxY) {
      closeBox();
      open = true;
      boxStart = XY{left, top};
      boxY = piece.y;
    }
    // The full laid-out width counts, blanks and characters not yet revealed included, so the box
    // keeps its size during a reveal.
    boxRight = left + piece.width;
  }
  // The last line has no following run to close its box.
  closeBox();
}

// ---- Times and dates

WH HTStamp::MySize() { return placed ? WH{placedTextWidth, lineHeight} : WH{0, 0}; }

// MySize and the hit test read this width, so it is cleared together with the placement.
void HTStamp::UnPlace() {
  HTStyledElement::UnPlace();
  placedTextWidth = 0;
}

void HTStamp::DrawSelf(XY& at, WH& /*size*/) {
  // Comes before the placement checks, so a stamp that is not placed yet still gets its timer.
  ArmRedrawTimer();
  if (!placed) {
    if (HyperText* hypertext = FindParentHyperText(this)) hypertext->ConfigureChildren(nullptr);
  }
  if (!placed) return;
  const std::string& shown = Text();
  DrawHTElementText(*this, at, shown.c_str(), int(shown.size()));
}

// ---- Variables

void HTVariable::DrawSelf(XY& at, WH& /*size*/) {
  if (!placed) {
    if (HyperText* hypertext = FindParentHyperText(this)) hypertext->ConfigureChildren(nullptr);
  }
  if (!placed || !text) return;
  DrawHTElementText(*this, at, text, int(std::strlen(text)));
}
