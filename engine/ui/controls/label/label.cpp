/*
 * Implements a label: one text that is looked up for display, measured, coloured, turned and
 * revealed by animation. The font size may start as zero or as a marker for smaller or larger;
 * ResolvedFontSize turns it into a real size, so code that needs the font or its size calls that
 * first. `color` is the reference colour and `current_color` the one in effect, which fading
 * changes. The rotation matrix is built on demand and kept, and changes of text, size, angle or
 * position have to drop it, since an existing matrix is never rebuilt.
 */
#include "engine/ui/controls/label/label.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/key_point_animation.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// A full turn as the angles are folded by it, and the turn below which a
// label has no matrix.
constexpr double kLabelFullTurn = 6.2831852;
constexpr double kLabelNoTurn = 0.0001;
// The base sizes a marker gives while the base is not known yet, and the
// factors of the smaller and larger markers.
constexpr int32_t kLabelDefaultBase = 16;
constexpr int32_t kLabelSmallerBase = 12;
constexpr int32_t kLabelLargerBase = 24;
constexpr double kLabelSmallerFactor = 0.6;
constexpr double kLabelLargerFactor = 1.4;
// The environment change that turns fonts: the matrix is built again.
constexpr unsigned short kEnvironmentFonts = 1;

unsigned long LabelClassId() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Label") : nullptr;
  // The lookup may answer with the void type, which counts as not found just as null does. Both
  // give class id 0.
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

// Markers are sizes of very large magnitude: negative ones ask for smaller than the base, positive
// ones for larger.
bool LabelSmallerMarker(int32_t size) { return size <= -kLabelSizeMarker; }
bool LabelLargerMarker(int32_t size) { return size >= kLabelSizeMarker; }

// The base size a size gives while the base is not known.
int32_t LabelFirstBase(int32_t size) {
  // Zero gives 16, a smaller marker 12 and a larger one 24; an ordinary size becomes its own base.
  if (size == 0) return kLabelDefaultBase;
  if (LabelSmallerMarker(size)) return kLabelSmallerBase;
  if (LabelLargerMarker(size)) return kLabelLargerBase;
  return size;
}

// A size that is neither a marker nor a size a font is made at.
bool LabelBadFontSize(int32_t size) {
  // Zero passes, as it stands for the base size. Other negative values are refused unless they
  // reach the smaller marker.
  return !LabelSmallerMarker(size) && !LabelLargerMarker(size) && (size < 0 || size > kLabelMaxFontSize);
}

void LogLabelFault(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogFault(what);
}

}  // namespace

Label* LabelOf(TreeNode* node) {
  NamedDrawingObject* drawable = DrawableOf(node);
  // The kind tag is compared first, so the cast runs only for drawables that claim to be labels.
  return drawable && drawable->ObjTag2() == kKindLabel ? dynamic_cast<Label*>(drawable) : nullptr;
}

Label::Label(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {
  // Drawn without a clip of its own or for its children.
  modeFlags |= kModeSizable | kModeChildDrawing;
}

Label::Label(const char* name, NamedObject* parent) : Label(LabelClassId(), name, parent) {}

Label::~Label() = default;

// ---- Font and text ------------------------------------------------------------------------

int32_t Label::ResolvedFontSize() {
  // Taken by reference: the result replaces the zero or marker, so later calls return it
  // unchanged. With no base yet, a smaller marker gives base 12 and size 7 (7.2 cut), and a larger
  // one base 24 and size 33 (33.6 cut).
  int32_t& size = text.font_size;
  if (base_font_size == -1) base_font_size = LabelFirstBase(size);
  if (size == 0)
    size = base_font_size;
  else if (LabelSmallerMarker(size))
    size = static_cast<int32_t>(base_font_size * kLabelSmallerFactor);
  else if (LabelLargerMarker(size))
    size = static_cast<int32_t>(base_font_size * kLabelLargerFactor);
  return size;
}

FontNode* Label::GetLabelFont() {
  // Must come before the lookup, which would otherwise be given a marker as the font size.
  ResolvedFontSize();
  if (!g_appContext) return nullptr;
  return g_appContext->GetFont(this, text.font_name, text.font_style, text.font_weight, text.font_size, text.char_set,
                               0.0, text.language, 0);
}

// Fills in the text as shown together with its font. A named label offers its name as fallback
// text, and an anonymous one has none. The style flag or the class "LabelTF" asks for the text
// untranslated.
bool Label::DisplayText(FontNode*& font, std::string& out, size_t maxLength, double turn, ShortcutMark& mark) {
  out.clear();
  mark = {};
  const bool raw = (style & kLabelNoTranslation) || InClassNamed(this, "LabelTF");
  const char* fallback = IsAnonymous() ? nullptr : Name();
  const bool shown = text.GetTextString(this, font, out, fallback, maxLength, turn, raw);
  // Searched in the final text and with the font just found, because translation may move or
  // remove the letter.
  if (IsShortcutLetter(shortcut)) mark = FindShortcutChar(out, shortcut, font);
  return shown;
}

bool Label::GetFontText(FontNode*& font, char* buffer, int size) {
  ResolvedFontSize();
  std::string shown;
  ShortcutMark mark;
  const bool found = DisplayText(font, shown, size > 0 ? static_cast<size_t>(size) : 0, angle, mark);
  if (buffer && size > 0) {
    // One byte is kept for the closing zero: a buffer of 8 takes at most 7 characters of the text.
    const size_t n = std::min(shown.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, shown.data(), n);
    buffer[n] = 0;
  }
  return found;
}

bool Label::SetText(const char* string, unsigned char redraw) {
  const bool shown = !(draw_style & kDrawStyleHidden) && !(state & kDrawStateHiddenMark);
  XY at{0, 0};
  WH extent{0, 0};
  // Measured before the text is replaced, because the area to erase is the one the old text
  // covered. Hidden labels skip both steps.
  if (redraw && shown) BoundRect(at, extent, nullptr, nullptr);
  const bool replaced = text.SetText(string);
  if (redraw && shown) {
    XYWH old{at.x, at.y, extent.w, extent.h};
    Erase(&old, true, nullptr, nullptr);
  }
  // The handle and the matrix belong to the old text, so they are dropped whether or not a redraw
  // was asked for.
  ClearDeviceHandle();
  rotation_matrix_.reset();
  return replaced;
}

// The label's own name comes first. An anonymous label whose text is "@open" answers "open", and a
// label marked to use its parent's index name answers null.
const char* Label::IndexName() {
  if (state & kDrawStateParentIndexName) return nullptr;
  if (!IsAnonymous()) return Name();
  if (text.string && text.string[0] == '@') return text.string + 1;
  return nullptr;
}

const char* Label::GetInfoText() { return info ? info : NamedDrawingObject::GetInfoText(); }

// ---- Size ---------------------------------------------------------------------------------

WH Label::MySize() {
  ResolvedFontSize();
  FontNode* font = nullptr;
  std::string shown;
  ShortcutMark mark;
  // Measured with a turn of 0: this is the size before rotation, and SetTransformMatrix derives
  // the pivot from it.
  DisplayText(font, shown, kLabelMeasureLength, 0.0, mark);
  // Without a font nothing can be measured, and SizeConfigure refuses to work with the empty size.
  if (!font) return WH{0, 0};
  WH size = font->StringSize(shown.c_str(), static_cast<int>(shown.size()));
  size.w += PixelLength(1);
  return size;
}

// Sets size and base together, so later stretching starts from this size. The fraction is cut off
// after clamping, which keeps the result at 1 or above.
void Label::TakeFontSize(double size) {
  const double held = std::clamp(size, 1.0, static_cast<double>(kLabelMaxFontSize));
  text.font_size = static_cast<int32_t>(held);
  base_font_size = text.font_size;
  rotation_matrix_.reset();
}

bool Label::SizeConfigure(float w, float h, unsigned char apply) {
  // An anonymous label without text has nothing to show, so no size can be fitted to it.
  if (!apply || ((!text.string || !text.string[0]) && IsAnonymous())) return false;
  const double f = ResolvedFontSize();
  const WH s = SizeBeforeTransform();
  // A text that measures nothing gives no step to count in.
  if (f <= 0 || s.w <= 0 || s.h <= 0) return false;
  // Lies above the largest font size, so it never decides the result; it only keeps the conversion
  // to an integer within range.
  const double cap = kLabelMaxFontSize + 2.0;
  // One step is the extent that one unit of font size adds. At size 20 and a measured 100 by 25, a
  // wanted 150 by 50 gives 150 / 5 = 30 across and 50 / 1.25 = 40 down; the smaller, 30, is taken
  // so that the text fits both ways.
  const auto steps = [&](float want, float side) {
    return static_cast<int32_t>(std::clamp(want / (side / f) + 0.5, -cap, cap));
  };
  const int32_t gw = steps(w, s.w);
  const int32_t gh = steps(h, s.h);
  // A difference of one step or less in both directions counts as no change, so asking for the
  // present size leaves the font alone.
  if (std::abs(gw - base_font_size) <= 1 && std::abs(gh - base_font_size) <= 1) return false;
  TakeFontSize(std::min(gw, gh));
  return true;
}

void Label::SetScale(XY factors) {
  if (factors.x == 1 && factors.y == 1) return;
  const double f = ResolvedFontSize();
  const double cap = kLabelMaxFontSize + 1.0;
  // Adding 0.5 before cutting rounds to the nearest size. Factors of 2 and 1.5 at size 20 give 40
  // and 30, and the smaller one is used because a font has a single size.
  const double a = std::trunc(std::clamp(f * factors.x + 0.5, -cap, cap));
  const double b = std::trunc(std::clamp(f * factors.y + 0.5, -cap, cap));
  TakeFontSize(std::min(a, b));
}

void Label::Strech(float, float sy) {
  if (sy == 1) return;
  ResolvedFontSize();
  if (base_font_size < 0) base_font_size = text.font_size;
  // Computed from the base, which stays as it is, so stretches do not build on each other: with
  // base 20, a factor of 2 gives 40 and a following 1.5 gives 30, not 60.
  const double stretched = std::trunc(std::clamp(base_font_size * double(sy), 1.0, double(kLabelMaxFontSize)));
  text.font_size = static_cast<int32_t>(stretched);
  rotation_matrix_.reset();
}

// ---- Colours ------------------------------------------------------------------------------

void Label::SetTextColor(const RGBA& c) { color = current_color = AllocColor(c.red, c.green, c.blue); }

void Label::SetFillColor(const RGBA& c, bool) {
  // A fully transparent fill is stored as 0, which means no colour of its own; GetForegroundColor
  // can then supply the inherited default.
  color = current_color = c.alpha ? AllocColor(c.red, c.green, c.blue) : 0;
}

void Label::SetDecoColor(const RGBA& c) { deco_color = AllocColor(c.red, c.green, c.blue); }

void Label::SetTextDeco(uint32_t value) {
  deco = value;
  rotation_matrix_.reset();
}

RGBA Label::GetRGBA() {
  const RGB c = Color2RGB(current_color);
  return RGBA{c.red, c.green, c.blue, 255};
}

// The label's own colour, or the foreground in effect where none is set.
uint32_t Label::ReferenceColour() { return color ? color : static_cast<uint32_t>(GetForegroundColor(1)); }

void Label::SetRGBAIntensity(float* rgba) {
  if (!rgba) return;
  uint32_t channels[3];
  DecomposeColor(ReferenceColour(), channels[0], channels[1], channels[2]);
  // Factors apply to the reference colour, not the current one, so repeated fading does not add
  // up: 200 at 0.5 is 100 each time. A factor above 1 leaves its channel at the reference, and a
  // negative one gives 0.
  for (int i = 0; i < 3; ++i)
    if (rgba[i] <= 1) channels[i] = static_cast<uint32_t>(std::max(0.0f, static_cast<float>(channels[i]) * rgba[i]));
  current_color = AllocColor(channels[0], channels[1], channels[2]);
}

RGBA Label::GetRGBAIntensity() {
  // Without a colour of its own the label has nothing to compare with and answers full intensity.
  if (!color || !current_color) return RGBA{255, 255, 255, 255};
  uint32_t reference[3];
  uint32_t now[3];
  DecomposeColor(color, reference[0], reference[1], reference[2]);
  DecomposeColor(current_color, now[0], now[1], now[2]);
  uint8_t out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = reference[i] == 0 ? 255 : static_cast<uint8_t>(std::min<uint32_t>(255, now[i] * 255 / reference[i]));
  return RGBA{out[0], out[1], out[2], 255};
}

unsigned long Label::GetForegroundColor(unsigned char useDefault) {
  if (current_color || !useDefault) return current_color;
  return NamedDrawingObject::GetForegroundColor(useDefault);
}

void Label::SetForegroundColor(uint32_t colour) { color = current_color = colour; }

// ---- Turning ------------------------------------------------------------------------------

void Label::SetRotation(const XYZ& centre, double turn) {
  // The centre is a fraction of the label's size, not a position; 0.5 and 0.5 turn it about its
  // middle.
  center = XY{centre.x, centre.y};
  SetAngle(turn);
}

void Label::SetAngle(double turn) {
  // Folds by one full turn at most, so -1 becomes about 5.283, while an angle several turns away
  // stays out of range.
  if (turn >= kLabelFullTurn)
    turn -= kLabelFullTurn;
  else if (turn < 0)
    turn += kLabelFullTurn;
  angle = turn;
  rotation_matrix_.reset();
}

void Label::ClearTransformMatrix() {
  rotation_matrix_.reset();
  NamedDrawingObject::ClearTransformMatrix();
}

Matrix3* Label::GetSelfTransformMatrix() {
  if (!rotation_matrix_) {
    // Null tells the caller that there is no turn to apply.
    if (std::fabs(angle) <= kLabelNoTurn) return nullptr;
    // While capturing, or without a drawable parent, the origin is the label's own position;
    // otherwise it is the drawing position.
    const bool own = (state & kDrawStateCapturing) || !DrawableOf(parent);
    SetTransformMatrix(own ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr));
  }
  // Can still be null here, since no matrix is built while the origin is unset.
  return rotation_matrix_ ? &rotation_matrix_->m : nullptr;
}

void Label::SetTransformMatrix(const XY& origin) {
  if (rotation_matrix_ || origin.x == kGeoUnset || origin.y == kGeoUnset || angle == 0) return;
  const WH size = MySize();
  // An unset centre means the upper left corner. For a label of 100 by 20, a centre of 0.5 and 0.5
  // puts the pivot at 50, 10.
  const XY pivot{center.x == kGeoUnset ? 0 : size.w * center.x, center.y == kGeoUnset ? 0 : size.h * center.y};
  rotation_matrix_ = std::make_unique<OwnMatrix>();
  transform_2d(origin, pivot, static_cast<float>(angle), XY{1, 1}, XY{0, 0}, rotation_matrix_->m);
}

bool Label::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool changed = NamedDrawingObject::PositionConfigure(px, py, overwrite);
  // The origin is worked into the matrix, so a moved label needs a new one.
  if (changed) rotation_matrix_.reset();
  return changed;
}

// ---- Object -------------------------------------------------------------------------------

void Label::CheckFontSizeAttribute() {
  if (!LabelBadFontSize(text.font_size)) return;
  LogLabelFault(std::string("Label \"") + (IsAnonymous() ? "" : Name()) + "\": the font size " +
                std::to_string(text.font_size) + " is out of range; the base size is taken");
  // Zero makes ResolvedFontSize fall back to the base size.
  text.font_size = 0;
}

void Label::Initialize() {
  current_color = color;
  initial_center = center;
  // Done before the base class initialises, so that it does not meet a size no font can be made
  // at.
  CheckFontSizeAttribute();
  NamedDrawingObject::Initialize();
}

void Label::Clearance() {
  rotation_matrix_.reset();
  MemFree(info);
  info = nullptr;
  text.Clearance();
  V3dClearTexture(texture_);
  NamedDrawingObject::Clearance();
}

void Label::WhenAttributeChanged(void* member) {
  // Members are told apart by address, so the caller has to pass the address of the very field it
  // wrote.
  if (member == &text.font_size) {
    CheckFontSizeAttribute();
    if (base_font_size == -1) base_font_size = LabelFirstBase(text.font_size);
    // The new size becomes the base too. With base 24, writing a larger marker gives size 33 and
    // then base 33.
    base_font_size = ResolvedFontSize();
  } else if (member == &color) {
    current_color = color;
  }
  rotation_matrix_.reset();
  NamedDrawingObject::WhenAttributeChanged(member);
}

bool Label::EnvironmentChanged(unsigned short code) {
  if (code != kEnvironmentFonts) return NamedDrawingObject::EnvironmentChanged(code);
  rotation_matrix_.reset();
  return true;
}

float Label::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                           unsigned char boxOnly) {
  // A label reports no child, so this is cleared for hits and misses alike.
  child = nullptr;
  if (HitBox(x, y, local, boxOnly)) {
    code = kHitCodeHit;
    return 0.0f;
  }
  code = 0;
  return kHitMissDistance;
}

// ---- Character reveal ---------------------------------------------------------------------

void Label::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  // Only frame interpolators drive the reveal; other kinds, and calls lacking either argument, go
  // to the base class.
  if (!section || !interpolator || interpolator->ValueKind() != kInterpolateFrame) {
    NamedDrawingObject::StepKPAnimation(section, interpolator);
    return;
  }
  TaggedValue frame;
  if (!interpolator->ValueAt(section, frame)) return;
  visible_chars = frame.value.i;
  // Remembers that the animation once showed no characters at all, which KPAnimationReset reads to
  // decide whether to hide the label.
  if (visible_chars == 0) emptied = true;
  // A label hidden by an earlier reset has to be shown again, or the characters revealed now would
  // not appear.
  draw_style &= ~kDrawStyleHidden;
  state |= kDrawStateChanged;
}

void Label::KPAnimationReset() {
  // Only a label that was revealed from nothing is hidden again; others stay visible after the
  // reset.
  if (emptied) draw_style |= kDrawStyleHidden;
}
