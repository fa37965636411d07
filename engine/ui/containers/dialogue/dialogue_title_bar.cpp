/*
 * Builds, draws and arranges the title bar of a dialogue, with its logo, caption, buttons and help
 * hint. MakeDialogueTitleBar creates the parts and stores them in the dialogue's fields, keeping a
 * logo, button, hint or caption that is already there. ArrangeDialogueTitleBar needs the bar from
 * that call and fits it to a given width. The drawing classes look up the interface style and the
 * window's active state whenever they draw, so a change of either needs only a redraw. Where the
 * style has no picture, the bar falls back to a plain colour and a button to its own icon.
 */
#include "engine/ui/containers/dialogue/dialogue_title_bar.h"

#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_constants.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/docking/docking_class.h"
#include "engine/ui/controls/buttons/bitmap_icon.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/text/text_value.h"

namespace {

// The drawable state bit of an active window.
constexpr unsigned long kStateActive = 0x1000;
// Button state bits that show the button pressed or unavailable.
constexpr unsigned long kButtonStateDown = 0x3;
// Separate from the bits above because it selects the button's normal picture, not the lower one.
constexpr unsigned long kButtonStateLit = 0x4;
// Slots of the interface style's pictures: the bar whole (inactive,
// active), its middle, its left and right ends (inactive, active), the
// title picture, and the Info and close buttons.
constexpr int kBarWholeInactive = 6;
constexpr int kBarMiddle = 1;
// The inactive slot comes first and the active one follows it, so drawing adds 0 or 1.
constexpr int kBarLeftInactive = 2;
constexpr int kBarRightInactive = 4;
constexpr int kTitleImage = 3;
// The middle of three slots: DialogueButton::GetIcon also reads the ones before and after, here 36
// and 38, and 30 and 32 for the close button.
constexpr int kInfoButtonImage = 37;
constexpr int kCloseButtonImage = 31;
// Interface colours of an active and an inactive caption.
constexpr int kCaptionActiveColour = 1;
constexpr int kCaptionInactiveColour = 2;
// The standard colour of the caption's own "color".
constexpr int kCaptionStandardColour = 1;
// Sizes in pixels.
constexpr int kBarHeight = 24;
constexpr int kCaptionY = 3;
constexpr int kButtonFrameHeight = 22;
constexpr int kButtonFrameWidth = 52;
// The next two apply when the buttons stand on the left: the logo starts 18 pixels past the
// 52-pixel button frame, and the caption 20 pixels after the logo.
constexpr int kLogoOnRight = 70;
constexpr int kCaptionOnRight = 90;
constexpr int kCaptionAfterLogo = 20;
constexpr int32_t kCaptionFontSize = 16;
constexpr int32_t kCaptionFontWeight = 800;
constexpr int32_t kHintFontSize = 16;
constexpr int32_t kHintFontWeight = 400;
constexpr int kHintGap = 4;
// The blinks the help hint shows before it hides.
constexpr int kHintBlinks = 10;
// The dialogue's border of its content frame: the interface style's
// dialogue border picture (a raised edge without one), 3 pixels wide.
constexpr unsigned short kDialogueBorder = 9;
constexpr int kDialogueBorderWidth = 3;
// A y that centres the object in its encloser.
constexpr float kCentred = 100009.0f;
// A x that puts the object at its encloser's right end.
constexpr float kRightEnd = 100005.0f;

float Px(int pixels) { return GEO_SCALAR_X(pixels); }

// Null without an application context, or when the slot holds no bitmap. Callers take null as the
// sign to use their next choice of look.
BitmapSpec* StyleImage(int slot, NamedObject* owner) {
  return g_appContext ? dynamic_cast<BitmapSpec*>(g_appContext->GetStyleImage(slot, owner)) : nullptr;
}

// Gives 0 when there is no script context or no class of that name.
unsigned long ClassOf(const char* name) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  return type ? type->ClassID() : 0;
}

// A layout value of the caption: a scale-unit offset, else 0 for another
// encoded value, else the value itself.
float LayoutValue(float v) {
  // Within the band, a value of kGeoPixelZero + 5 means 5 units and becomes 5 * pixelSize.
  if (v >= kGeoPixelBandStart && v < kGeoRelativeStart) return (v - kGeoPixelZero) * GetScreenMetrics().pixelSize;
  if (v >= kGeoUnset) return 0;
  return v;
}

// The placement shared by the bar's parts: captionY is the y of the logo, the caption and the
// button frame, leftX shifts the parts on the left, and extraWidth widens the button frame.
struct CaptionLayout {
  float captionY = 0;
  float leftX = 0;
  float extraWidth = 0;
};

CaptionLayout LayoutOf(AppDialogue& dialogue) {
  CaptionLayout layout{Px(kCaptionY), 0, 0};
  InterfaceStyle* style = g_appContext ? g_appContext->GetInterfaceStyle(&dialogue) : nullptr;
  // A style replaces all three defaults, so a title_offset of 0 really means 0 and not the 3
  // pixels above.
  if (style) layout = {LayoutValue(style->title_offset), LayoutValue(style->title_lmargin), LayoutValue(style->title_rmargin)};
  // Centres the row in a title picture of another height. A picture 40 pixels high against the
  // bar's 24 adds (40 - 24) / 2 = 8 pixels to the offset.
  if (NamedDrawingObject* title = DrawableOf(StyleImage(kTitleImage, &dialogue)))
    layout.captionY = (title->SizeBeforeTransform().h - Px(kBarHeight)) * 0.5f + layout.captionY;
  return layout;
}

bool ButtonsOnLeft(uint16_t arrangement) { return arrangement == kCapMacOSClassic || arrangement == kCapMacOSX; }

uint16_t ArrangementOf(AppDialogue& dialogue) {
  return GetCaptionArrangement(g_appContext ? g_appContext->GetEnvironment(&dialogue) : nullptr);
}

// Returns the button before Initialize, so that the caller can add its own style bits and must
// then call it.
DialogueButton* MakeDialogueButton(int styleIndex, const char* iconName, NamedDrawingObject* parent) {
  auto* button = new DialogueButton(ClassOf("ButtonIcon"), nullptr, parent);
  button->flags |= kObjInternal;
  button->styleIndex = styleIndex;
  button->SetText(iconName, false);
  button->draw_style |= kDrawStyleCursorSensitive;
  button->y = kCentred;
  return button;
}

// The blinking hint "@ClickForHelp" with an arrow, as high as the button
// frame it stands in.
DialogueHelpHint* MakeHelpHint(Frame& buttons) {
  auto* hint = new DialogueHelpHint(ClassOf("Sizable"), nullptr, &buttons);
  hint->flags |= kObjInternal;
  auto* label = new DialogueCaption(ClassOf("Label"), nullptr, hint);
  label->x = label->y = 0;
  label->text.font_size = kHintFontSize;
  label->text.font_weight = kHintFontWeight;
  label->color = g_appContext ? g_appContext->StandardColor(kCaptionStandardColour) : 0;
  label->Initialize();
  label->SetText("@ClickForHelp", false);
  // The label must have its font and text by now, since its width places the arrow and sizes the
  // hint. A label 80 wide and an arrow 16 wide give a hint of 96.
  const float labelWidth = label->SizeBeforeTransform().w;
  auto* arrow = new BitmapIcon(ClassOf("BitmapIcon"), nullptr, hint);
  arrow->x = labelWidth;
  arrow->y = 0;
  arrow->SetText("AniPlay", false);
  arrow->Initialize();
  hint->x = hint->y = 0;
  hint->width = arrow->SizeBeforeTransform().w + labelWidth;
  hint->height = buttons.height;
  hint->draw_style |= kDrawStyleBlink;
  hint->Initialize();
  return hint;
}

}  // namespace

bool DialogueWindowActive(NamedDrawingObject* object) {
  NamedDrawingObject* holder = object ? object->GetViewHolder() : nullptr;
  // An object without a view holder counts as active.
  return !holder || (holder->state & kStateActive);
}

// ---- DialogueTitleBar ----------------------------------------------------------------------

DialogueTitleBar::DialogueTitleBar(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {}

void DialogueTitleBar::DrawSelf(XY& position, WH& size) {
  const bool active = DialogueWindowActive(this);
  const int lit = active ? 1 : 0;
  // The look is chosen in order: one picture for the whole bar, then a middle with two ends, then
  // a plain fill. The ends may be null; the middle decides whether the second form is used.
  if (BitmapSpec* whole = StyleImage(kBarWholeInactive + lit, this)) {
    whole->DrawSelf(position, size);
    return;
  }
  if (BitmapSpec* middle = StyleImage(kBarMiddle, this)) {
    DrawThreePartBitmapH(middle, StyleImage(kBarLeftInactive + lit, this), StyleImage(kBarRightInactive + lit, this),
                         position, size);
    return;
  }
  // The fill colour is set for this one call and put back to 0 afterwards, so no colour of the
  // bar's own survives a plain draw.
  bkg_color = active ? AllocColor(0, 0, 192) : AllocColor(192, 192, 192);
  Frame::DrawSelf(position, size);
  bkg_color = 0;
}

// ---- DialogueCaption -----------------------------------------------------------------------

DialogueCaption::DialogueCaption(unsigned long classId, const char* name, NamedObject* parent)
    : Label(classId, name, parent) {}

bool DialogueCaption::GetFontText(FontNode*& font, char* buffer, int size) {
  InterfaceStyle* style = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  // The override lives until the function returns and so covers the base call. DrawSelf uses the
  // same style font, which keeps the measured text and the drawn text alike.
  StyleFontOverride captionFont(text, style ? &style->title_font : nullptr);
  return Label::GetFontText(font, buffer, size);
}

void DialogueCaption::DrawSelf(XY& position, WH& size) {
  const int entry = DialogueWindowActive(this) ? kCaptionActiveColour : kCaptionInactiveColour;
  // Drawing borrows current_color for the caption's state, and the saved value returns at the end.
  const uint32_t own = current_color;
  if (g_appContext) current_color = g_appContext->GetStyleColor(entry, this);
  InterfaceStyle* style = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  {
    StyleFontOverride captionFont(text, style ? &style->title_font : nullptr);
    Label::DrawSelf(position, size);
  }
  current_color = own;
}

// ---- DialogueButton ------------------------------------------------------------------------

DialogueButton::DialogueButton(unsigned long classId, const char* name, NamedObject* parent)
    : ButtonIcon(classId, name, parent) {}

// Chooses among three neighbouring style pictures: lower for a pressed or unavailable button or an
// inactive window, upper for a highlighted one, and the base otherwise. A missing neighbour is
// replaced by the base; without a base, the button's ordinary icon is used.
BitmapSpec* DialogueButton::GetIcon() {
  BitmapSpec* base = StyleImage(styleIndex, this);
  if (!base) return ButtonIcon::GetIcon();
  BitmapSpec* lower = StyleImage(styleIndex - 1, this);
  BitmapSpec* upper = StyleImage(styleIndex + 1, this);
  auto or_base = [base](BitmapSpec* picture) { return picture ? picture : base; };
  // Tested first, so a button in an inactive window shows the lower picture even while it has the
  // focus.
  if ((state & kButtonStateDown) || !DialogueWindowActive(this)) return or_base(lower);
  if (level >= 0.5f) return or_base(upper);
  if (state & kButtonStateLit) return base;
  // Focus on one button lights its siblings too, so the group changes together. RedrawLook
  // therefore redraws the parent.
  for (TreeNode* node : ChildrenOf(NamedObjectOf(parent)))
    if (auto* sibling = dynamic_cast<ButtonIcon*>(DrawableOf(node)); sibling && sibling != this)
      if (sibling->phase == kPhaseFocused) return or_base(upper);
  return phase == kPhaseFocused || phase == kPhasePressed ? or_base(upper) : base;
}

void DialogueButton::RedrawLook() {
  NamedDrawingObject* up = DrawableOf(parent);
  // With a style picture the siblings' looks depend on this button's focus, so the whole frame is
  // redrawn. Without one, only this button changes.
  if (up && StyleImage(styleIndex, this))
    up->UpdateSelf(false);
  else
    UpdateSelf(false);
}

void DialogueButton::GetFocus() {
  // The base class runs first, so that the redraw sees the new phase; LoseFocus keeps the same
  // order.
  ButtonIcon::GetFocus();
  RedrawLook();
}

void DialogueButton::LoseFocus() {
  ButtonIcon::LoseFocus();
  RedrawLook();
}

// ---- DialogueHelpHint ----------------------------------------------------------------------

DialogueHelpHint::DialogueHelpHint(unsigned long classId, const char* name, NamedObject* parent)
    : Sizable(classId, name, parent) {}

void DialogueHelpHint::WhenTimerEvent(unsigned int code, void* data) {
  // The counter rises only on blink events. Blinks 1 to 10 go on to the base class; the eleventh
  // stops the blinking, hides the hint and is not passed on.
  if (code == kTimerBlink && ++blinks_ > kHintBlinks) {
    StopBlink(false);
    draw_style |= kDrawStyleHidden;
    Erase(nullptr, false, nullptr, nullptr);
    return;
  }
  Sizable::WhenTimerEvent(code, data);
}

// ---- Building and arranging the bar --------------------------------------------------------

void MakeDialogueTitleBar(AppDialogue& dialogue) {
  const CaptionLayout layout = LayoutOf(dialogue);
  auto* bar = new DialogueTitleBar(ClassOf("Frame"), nullptr, &dialogue);
  bar->draw_style |= kDrawStyleWinMoveSash | kDrawStyleNonClient;
  bar->flags |= kObjInternal;
  bar->bkg_style = kBkgSolid;
  // The content below lays itself out against the bar's height from the
  // start.
  NamedDrawingObject* titleImage = DrawableOf(StyleImage(kTitleImage, &dialogue));
  bar->height = titleImage ? titleImage->SizeBeforeTransform().h : Px(kBarHeight);
  // Each call stores a new bar here, unlike the parts below, which are made only when their field
  // is empty.
  dialogue.titleBar = bar;

  if (!dialogue.logo) {
    auto* logo = new BitmapIcon(ClassOf("BitmapIcon"), nullptr, bar);
    logo->y = layout.captionY;
    logo->SetText("WYMLogo", false);
    logo->Initialize();
    dialogue.logo = logo;
  }
  const uint16_t arrangement = ArrangementOf(dialogue);
  // The name matters: ArrangeDialogueTitleBar finds the frame again by searching for "btn_frame".
  auto* buttons = new Frame(ClassOf("Frame"), "btn_frame", bar);
  buttons->y = layout.captionY;
  buttons->height = Px(kButtonFrameHeight);
  buttons->width = Px(kButtonFrameWidth) + layout.extraWidth;

  auto makeInfo = [&] {
    if (dialogue.infoButton) return;
    DialogueButton* info = MakeDialogueButton(kInfoButtonImage, "Info", buttons);
    // Style bits are set before Initialize, as for the close button.
    info->draw_style |= kDrawStylePopHint | kDrawStyleBlink;
    info->Initialize();
    dialogue.infoButton = info;
  };
  auto makeClose = [&] {
    if (dialogue.closeButton) return;
    DialogueButton* close = MakeDialogueButton(kCloseButtonImage, "CancelCheck", buttons);
    // Without either a style picture or an icon of that name, the button shows the text "Close".
    if (!close->GetIcon()) close->SetText("Close", false);
    close->draw_style |= kDrawStylePopHint;
    close->Initialize();
    dialogue.closeButton = close;
  };
  // The order of creation follows the side: close comes first on the left and last on the right.
  // The help hint exists only in the right-hand arrangement.
  if (ButtonsOnLeft(arrangement)) {
    makeClose();
    makeInfo();
  } else {
    makeInfo();
    makeClose();
    if ((dialogue.style & kDialogStyleShowHelpHint) && !dialogue.helpHint) dialogue.helpHint = MakeHelpHint(*buttons);
  }
  // Connects buttons that were already in the dialogue as well as those made here.
  for (NamedDrawingObject* button : {dialogue.infoButton, dialogue.closeButton})
    if (button) button->AddConnect(&dialogue, true);

  if (!dialogue.caption) {
    auto* caption = new DialogueCaption(ClassOf("Label"), nullptr, bar);
    caption->y = layout.captionY;
    caption->text.font_size = kCaptionFontSize;
    caption->text.font_weight = kCaptionFontWeight;
    caption->color = g_appContext ? g_appContext->StandardColor(kCaptionStandardColour) : 0;
    caption->Initialize();
    // A null or empty title becomes a single space, so the label always has some text.
    caption->SetText(dialogue.title && *dialogue.title ? dialogue.title : " ", false);
    // The caption takes no picks itself, leaving them to the bar beneath, which carries the
    // window-moving style.
    caption->draw_style |= kDrawStylePickDisable;
    dialogue.caption = caption;
  }

  NamedDrawingObject* logo = dialogue.logo;
  NamedDrawingObject* caption = dialogue.caption;
  if (ButtonsOnLeft(arrangement)) {
    buttons->x = layout.leftX;
    if (logo) logo->x = Px(kLogoOnRight) + layout.leftX;
    if (caption) caption->x = Px(kCaptionOnRight) + layout.leftX;
  } else {
    if (logo) logo->x = layout.leftX;
    if (caption) caption->x = Px(kCaptionAfterLogo) + layout.leftX;
    buttons->x = kRightEnd;
    // The buttons follow the help hint.
    float r = 0;
    if (NamedDrawingObject* hint = dialogue.helpHint) {
      // The hint is configured before its width is read. A hint of 96 pixels plus the gap of 4
      // gives r = 100, which widens the frame from 52 to 152 if the style adds nothing.
      hint->PositionConfigure(0, 0, true);
      r = hint->SizeBeforeTransform().w + Px(kHintGap);
      buttons->width += r;
    }
    if (NamedDrawingObject* info = dialogue.infoButton) info->PositionConfigure(r, 0, true);
    if (NamedDrawingObject* close = dialogue.closeButton) {
      // The close button follows the info button, or takes its place when there is none. With r =
      // 100 and an info button 20 wide, close stands at 120.
      const float after = dialogue.infoButton ? dialogue.infoButton->SizeBeforeTransform().w : 0;
      close->PositionConfigure(r + after, 0, true);
    }
  }
  // Runs after the frame's x and width are final, and the bar follows once its contents are ready.
  buttons->Initialize();
  bar->Initialize();
}

void ArrangeDialogueTitleBar(AppDialogue& dialogue, float width) {
  NamedDrawingObject* bar = dialogue.titleBar;
  // Nothing happens before MakeDialogueTitleBar has stored a bar, or for a width that is not
  // positive.
  if (!bar || width <= 0) return;
  if (NamedDrawingObject* title = DrawableOf(StyleImage(kTitleImage, &dialogue))) {
    // With a title picture, the bar spans the full width from the corner and takes the picture's
    // height, ignoring the content's margins.
    bar->PositionConfigure(0, 0, true);
    bar->SetGeometric(width, title->SizeBeforeTransform().h);
  } else {
    // The bar stands within the content frame's margins; a frame narrower
    // than the window (a message's) ends the bar at its own right edge.
    NamedDrawingObject* content = dialogue.ContentFrame();
    const float m = content ? content->RightMargin() : 0;
    // For a window 400 wide, a content frame at x = 0 that is 300 wide and a margin of 5, span is
    // 300. The bar then starts at 5 and is 290 wide.
    const float span = content ? std::min(width, content->Position().x + content->SizeBeforeTransform().w) : width;
    bar->PositionConfigure(m, m, true);
    bar->SetGeometric(span - 2 * m, Px(kBarHeight));
  }
  // Buttons on the left keep the x given when they were made, whatever the width.
  if (ButtonsOnLeft(ArrangementOf(dialogue))) return;
  // The right end moves with the bar, so x is worked out anew each time: a bar of 290 and a button
  // frame of 152 give 138. The y stays as it was.
  if (NamedDrawingObject* buttons = DrawableOf(FindChildDeep(bar, "btn_frame")))
    buttons->PositionConfigure(bar->SizeBeforeTransform().w - buttons->SizeBeforeTransform().w, buttons->Position().y,
                               true);
}

void BorderDialogueContent(NamedDrawingObject& content) {
  auto* frame = dynamic_cast<Frame*>(&content);
  // Content that is not a Frame is left as it is.
  if (!frame) return;
  // The layout bit is added to those already set, while the sash, border style and border width
  // below replace the frame's own values.
  frame->layout |= kLayoutTopLevel;
  frame->sash_pos = kEdgeKnownBits;
  frame->border_style = kDialogueBorder;
  frame->border_width = Px(kDialogueBorderWidth);
}
