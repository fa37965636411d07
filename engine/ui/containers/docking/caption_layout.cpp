// Where a caption's buttons, logo, title and tool area go in each caption
// arrangement, and the window-list buttons of a window's caption.
#include <algorithm>
#include <initializer_list>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/docking_class.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/buttons/button_shape.h"

using dock_units::U;

namespace {

// A null part or one that is not drawable counts as hidden too, so a caller that passes this test
// may place the part without a null check of its own.
bool Hidden(NamedObject* object) {
  NamedDrawingObject* drawable = DrawableOf(object);
  return !drawable || (drawable->draw_style & kDrawStyleHidden);
}

// A missing part measures 0 by 0, so the arrangements can add up widths without testing each
// pointer. The hidden bit is not looked at: a hidden part still reports its size, and whoever
// wants it to take no room must ask Hidden first.
WH PartSize(NamedObject* object) {
  NamedDrawingObject* drawable = DrawableOf(object);
  return drawable ? drawable->SizeBeforeTransform() : WH{0, 0};
}

float WidthOf(NamedObject* object) { return PartSize(object).w; }

void Place(NamedObject* object, float x, float y) {
  if (NamedDrawingObject* drawable = DrawableOf(object)) drawable->PositionConfigure(x, y, true);
}

// The x just past an object placed at `x`, plus a gap.
float After(NamedObject* object, float x, float gap) { return x + WidthOf(object) + gap; }

InterfaceStyle* StyleOf(NamedObject* owner) { return g_appContext ? g_appContext->GetInterfaceStyle(owner) : nullptr; }

// Buttons in the look of the style: no shape of their own and lit under
// the pointer with a style, plain rectangles without one.
void LookOfStyle(CaptionButton* button, bool styled) {
  // The button arrays filled by StandardButtons and WindowButtons are passed through here entry by
  // entry, null entries included.
  if (!button) return;
  button->shape = styled ? kButtonShapeNone : kButtonShapeRect;
  if (styled)
    button->draw_style |= kDrawStyleCursorSensitive;
  else
    button->draw_style &= ~kDrawStyleCursorSensitive;
}

// The caption arrangement of `owner`'s application settings.
uint16_t ArrangementOf(NamedObject* owner) {
  return GetCaptionArrangement(g_appContext ? g_appContext->GetEnvironment(owner) : nullptr);
}

}  // namespace

void Caption::ArrangeBar(bool iconized) {
  // The title image is set up before the arrangements read its width, because the logo, title and
  // tool area are placed from that width.
  if (NamedDrawingObject* shown = DrawableOf(title_image); shown && !(shown->flags & kObjConfigured))
    shown->SetGeometric(0, 0);
  const WH client = ClientSize();
  const uint16_t arrangement = ArrangementOf(this);
  InterfaceStyle* style = StyleOf(this);
  CaptionButton* buttons[6];
  StandardButtons(buttons);
  for (CaptionButton* button : buttons) LookOfStyle(button, style != nullptr);
  for (NamedObject* part : {logo, title_image, static_cast<NamedObject*>(close_button),
                            static_cast<NamedObject*>(maximize_button), static_cast<NamedObject*>(minimize_button)})
    SetPartHidden(part, iconized);
  // The iconized caption has no tool area: it returns here and tool_x and tool_width keep their
  // former values.
  if (iconized) {
    ArrangeIconized(client.w, client.h, arrangement);
    return;
  }
  float yW = 1, yD = 6, lm = 0, rm = 0;
  // yW is the top of the window buttons and yD the top of the sheet buttons, 5 units lower in both
  // branches. With a unit of 1 and a decoded title_offset of 4, yW is 7 and yD is 12; without an
  // active border they are 1 and 6, and both margins stay 0.
  if (style && style->active_border) {
    const float offset = frame_scalars::UnitDecoded(style->title_offset);
    lm = frame_scalars::UnitDecoded(style->title_lmargin);
    rm = frame_scalars::UnitDecoded(style->title_rmargin);
    yW = offset + U(3);
    yD = yW + U(5);
  } else {
    yW = U(1);
    yD = U(6);
  }
  if (arrangement == kCapMacOSX)
    tool_width = ArrangeMacOSX(client.w, yW, yD, lm);
  else if (arrangement == kCapMacOSClassic)
    tool_width = ArrangeClassicMac(client.w, yW, yD, lm, rm);
  else
    tool_width = ArrangeWindows(client.w, yW, yD, lm);
  // The arrangements return what is left between the title and the far limit, which goes negative
  // in a narrow caption. A tool area starting at 220 in a caption 200 wide yields -20, stored as
  // one unit.
  if (tool_width <= 0) tool_width = U(1);
}

void Caption::ArrangeIconized(float w, float h, uint16_t arrangement) {
  // The free width is split into four equal gaps, one before each button and one after the last.
  // With w = 100 and buttons 20 wide the gap is 10 and the buttons start at 10, 40 and 70. If the
  // buttons are wider than the caption the gap is negative and they overlap.
  const float gap = (w - (WidthOf(maximize_button) + WidthOf(minimize_button) + WidthOf(close_button))) * 0.25f;
  auto yOf = [h](NamedObject* button) { return h - PartSize(button).h - U(4); };
  NamedObject* order[3] = {minimize_button, maximize_button, close_button};
  if (arrangement == kCapMacOSX || arrangement == kCapMacOSClassic) {
    order[0] = close_button;
    order[1] = minimize_button;
    order[2] = maximize_button;
  }
  float x = gap;
  for (NamedObject* button : order) {
    Place(button, x, yOf(button));
    x = After(button, x, gap);
  }
}

// Everything runs from left to right, and `end` is the right edge of the last button placed. With
// lm = 0, a unit of 1 and buttons 14 wide, the window buttons start at 6, 24 and 42 and `end` is
// 56; with no sheet buttons shown the logo then starts at 76.
float Caption::ArrangeMacOSX(float w, float yW, float yD, float lm) {
  float x = lm + U(6);
  Place(close_button, x, yW);
  x = After(close_button, x, U(4));
  Place(minimize_button, x, yW);
  x = After(minimize_button, x, U(4));
  Place(maximize_button, x, yW);
  float end = After(maximize_button, x, 0);
  for (CaptionButton* button : {sheet_close_button, sheet_minimize_button, sheet_restore_button}) {
    // A hidden sheet button leaves `end` alone, so the logo and title close up over its place.
    if (Hidden(button)) continue;
    const float at = end + (button == sheet_close_button ? U(12) : U(4));
    Place(button, at, yD);
    end = After(button, at, 0);
  }
  const float logoX = end + U(20);
  Place(logo, logoX, yW);
  const float titleX = After(logo, logoX, U(2));
  Place(title_image, titleX, yW);
  tool_x = After(title_image, titleX, U(8));
  return w - tool_x;
}

float Caption::ArrangeClassicMac(float w, float yW, float yD, float lm, float rm) {
  // `r` is the distance from the caption's right edge to the left edge of the last button placed,
  // so a width must be added before its button is placed. With w = 300, rm = 0, a unit of 1 and
  // buttons 16 wide, maximize lands at 278 and minimize at 262.
  float r = rm + U(6) + WidthOf(maximize_button);
  Place(maximize_button, w - r, yW);
  r += WidthOf(minimize_button);
  Place(minimize_button, w - r, yW);
  for (CaptionButton* button : {sheet_restore_button, sheet_minimize_button}) {
    if (Hidden(button)) continue;
    r += WidthOf(button) + (button == sheet_restore_button ? U(10) : 0);
    Place(button, w - r, yD);
  }
  // These 8 units keep the tool area clear of the right-hand buttons, since `r` is subtracted from
  // the returned width.
  r += U(8);
  Place(close_button, lm, yW);
  float x = lm + WidthOf(close_button);
  if (!Hidden(sheet_close_button)) {
    Place(sheet_close_button, x + U(10), yD);
    x = After(sheet_close_button, x + U(10), 0);
  }
  const float logoX = x + U(20);
  Place(logo, logoX, yW);
  const float titleX = After(logo, logoX, U(2));
  Place(title_image, titleX, yW);
  tool_x = After(title_image, titleX, U(8));
  return w - tool_x - r;
}

float Caption::ArrangeWindows(float w, float yW, float yD, float lm) {
  float r = lm + U(6) + WidthOf(close_button);
  Place(close_button, w - r, yW);
  r += WidthOf(maximize_button) + U(2);
  Place(maximize_button, w - r, yW);
  r += WidthOf(minimize_button);
  Place(minimize_button, w - r, yW);
  const struct {
    CaptionButton* button;
    float gap;
  } sheetButtons[] = {{sheet_close_button, U(10)}, {sheet_restore_button, U(2)}, {sheet_minimize_button, 0}};
  // Each gap is added together with the button's own width before placing, so it falls to the
  // right of that button.
  for (const auto& s : sheetButtons) {
    if (Hidden(s.button)) continue;
    r += WidthOf(s.button) + s.gap;
    Place(s.button, w - r, yD);
  }
  const float titleWidth = WidthOf(title_image);
  const float logoWidth = WidthOf(logo);
  // The title normally follows the logo at the left, but is pulled further left when it would run
  // into the buttons. With w - r = 200, a unit of 1, lm = 0 and a logo 16 wide, a title of 150
  // starts at min(48, 22) = 22, and one of 190 at min(8, 22) = 8.
  const float titleX = std::min(w - r - titleWidth - U(2), lm + U(6) + logoWidth);
  Place(title_image, titleX, yW + U(2));
  Place(logo, titleX - logoWidth - U(2), yW + U(2));
  tool_x = titleX + titleWidth + U(8);
  return (w - r) - tool_x;
}

// This reads the title image's position, so ArrangeBar must have placed the title first. A nonzero
// cap_style in the workspace's configuration takes precedence over the application's arrangement.
void CaptionTopLevel::ArrangeWindowButtons() {
  VWorkspace* space = CurrentWorkspace();
  const uint16_t arrangement =
      space && space->config && space->config->cap_style ? space->config->cap_style : ArrangementOf(this);
  InterfaceStyle* style = StyleOf(this);
  CaptionButton* buttons[8];
  WindowButtons(buttons);
  for (CaptionButton* button : buttons) LookOfStyle(button, style != nullptr);
  float y = U(1), rm = 0;
  if (style && style->active_border) {
    y = frame_scalars::UnitDecoded(style->title_offset);
    rm = frame_scalars::UnitDecoded(style->title_rmargin);
  }
  const WH client = ClientSize();
  const bool macOSX = arrangement == kCapMacOSX;
  const float titleX = DrawableOf(title_image) ? DrawableOf(title_image)->PositionBeforeTransform().x : 0;
  float x = macOSX ? client.w - U(178) - rm : titleX + WidthOf(title_image) + U(12);
  const float gap = macOSX ? U(4) : U(2);
  CaptionButton* last = nullptr;
  for (CaptionButton* button : buttons) {
    // A null entry leaves no hole in the row, because x moves on only after a placed button.
    if (!button) continue;
    Place(button, x, y);
    last = button;
    x = After(button, x, gap);
  }
  // Outside the Mac OS X arrangement the window buttons follow the title, so the tool area has to
  // begin after them. Without any such button, tool_x stays as it was.
  if (!macOSX && last) tool_x = After(last, DrawableOf(last)->PositionBeforeTransform().x, 0);
}
