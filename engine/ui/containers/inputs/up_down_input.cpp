/*
 * Edits one value by typing, arrow buttons or a slider, and keeps the number val and the text of
 * the input line in step. Typing only marks the text as edited; it is read on commit, before an
 * arrow step or when GetValue is called. A pressed arrow steps once and arms a timeout that
 * repeats with growing steps until the release commits the value. The type val_type decides how
 * text is read and written, which range applies and how large a step is. Most changes pass through
 * SetValue, which forces the range and rewrites the text, and prev_val is what unreadable typing
 * falls back to.
 */
#include "engine/ui/containers/inputs/up_down_input.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/geo_scalar_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// Slightly less than a full turn, so an angle of exactly one turn counts as past the end and wraps
// to nearly 0.
constexpr double kTwoPi = 6.2831852;
constexpr double kDegree = kTwoPi / 360;
// Below this height (in pixels) the arrows sit side by side.
constexpr float kLowInputPixels = 20;
// The arrows' steps of plain lengths, in inches.
constexpr double kTenthMillimetre = 0.003937007874015748;
// The printer's point, 1/72.27 of an inch.
constexpr double kPointInches = 0.013837;
constexpr double kInchStep = 0.0125;
// The in-line slider's height, the width it leaves free when it takes the
// free width, and the slide pop button's side, in pixels.
constexpr float kSlideHeightPixels = 16;
constexpr float kFreeSlideGapPixels = 56;
constexpr float kSlidePopPixels = 10;

// The timeout takes a plain function and an argument; the argument is the input itself, so the
// timeout must be killed before the input goes.
void RepeatExpired(void* argument) { static_cast<UpDownInput*>(argument)->RepeatStep(); }

// The value of `v` once wrapped into one turn.
double WrappedOnce(double v) {
  // Corrects by a single turn, which is enough after one step: -0.1 becomes a turn less 0.1. Typed
  // angles may be many turns off and are reduced with fmod instead.
  if (v >= kTwoPi) v -= kTwoPi;
  if (v < 0) v += kTwoPi;
  return v;
}

}  // namespace

UpDownInput::UpDownInput(unsigned long classId, const char* name, NamedObject* parent)
    : DropItem(classId, name, parent), scalar_unit(GeoScalarUnit()) {}

// ---- Types and ranges -------------------------------------------------------------------------

bool UpDownInput::TypeIs(int kernelSlot) const {
  // A missing value type or kernel type answers false, so the tests built on this one need no null
  // checks.
  ObjType* kernel = KernelType(kernelSlot);
  return val_type && kernel && val_type->IsSubtypeOf(kernel);
}

// An input without a type counts as one of whole numbers. Code that has passed this test with
// false may therefore use val_type without a null check.
bool UpDownInput::WholeNumbers() const { return !val_type || TypeIs(kKernelIntegral); }

bool UpDownInput::Wraps() const { return TypeIs(kKernelAngle360); }

bool UpDownInput::Lengths() const { return TypeIs(kKernelGeoScalar); }

bool UpDownInput::SizeType() const { return TypeIs(kKernelGeoDimension) && !(style & kUpDownPlainGeoScalar); }

// The range follows the kind of v, not that of val: a share or a pixel count gets a range in its
// own encoding, up to 20000 above its zero point and as far below it only if min_val is negative.
// Shares are tested first because their codes lie above those of pixels.
void UpDownInput::EffectiveRange(double v, double& max, double& min) const {
  if (Lengths() && v >= kGeoRelativeStart) {
    max = kGeoRelativeZero + 20000;
    min = min_val < 0 ? kGeoRelativeZero - 20000 : kGeoRelativeZero;
    return;
  }
  if (Lengths() && v >= kGeoPixelBandStart) {
    max = kGeoPixelZero + 20000;
    min = min_val < 0 ? kGeoPixelZero - 20000 : kGeoPixelZero;
    return;
  }
  // A range whose minimum lies above its maximum is no range at all.
  max = max_val;
  // A maximum of 5 with a minimum of 10 gives 5 for both, which Forced and the arrows take as no
  // range.
  min = max_val < min_val ? max_val : min_val;
}

// The step of a length depends on how val is stored now: 100 is one hundredth of a share, 1 is one
// pixel, and plain lengths step by the chosen unit. inc_val counts only for types that are not
// lengths.
double UpDownInput::StepSize() const {
  if (!Lengths()) return inc_val;
  if (val >= kGeoRelativeStart) return 100;
  if (val >= kGeoPixelBandStart) return 1;
  switch (scalar_unit) {
    case kUnitMillimetre:
    case kUnitCentimetre:
      return kTenthMillimetre;
    case kUnitPixel:
      return frame_scalars::Unit();
    case kUnitPoint:
      return kPointInches;
    default:
      return kInchStep;
  }
}

// Each end is forced only when its style bit is set; without a proper range nothing is forced.
double UpDownInput::Forced(double v, double max, double min) const {
  if (max <= min) return v;
  if (v > max && (style & kUpDownForceMax)) v = max;
  if (v < min && (style & kUpDownForceMin)) v = min;
  return v;
}

void UpDownInput::ApplyTypeDefaults() {
  // Overwrites a range that was set before, for types whose limits belong to the type itself. The
  // other branches below fill in only what is missing.
  auto fixed = [this](double max, double min, double inc, bool force) {
    max_val = max;
    min_val = min;
    inc_val = inc;
    if (force) style |= kUpDownForceMin | kUpDownForceMax;
  };
  const bool noRange = max_val <= min_val;
  if (Lengths()) {
    if (!noRange) return;
    max_val = 20;
    // A size may not be negative, so it gets 0 to 20 with the minimum forced, while other lengths
    // get -20 to 20. No increment is set, as StepSize does not use it for lengths.
    min_val = SizeType() ? 0 : -20;
    if (SizeType()) style |= kUpDownForceMin;
    return;
  }
  if (WholeNumbers()) {
    if (inc_val <= 0) inc_val = 1;
    if (TypeIs(kKernelInt100))
      fixed(100, 0, inc_val, true);
    else if (TypeIs(kKernelInt10))
      fixed(10, 0, inc_val, true);
    else if (noRange) {
      max_val = 100;
      min_val = -100;
    }
    return;
  }
  if (Wraps()) return fixed(kTwoPi, 0, kDegree, true);
  if (TypeIs(kKernelAngle)) {
    if (inc_val <= 0) inc_val = kDegree;
    if (noRange) {
      max_val = kTwoPi;
      min_val = 0;
    }
    return;
  }
  if (!TypeIs(kKernelNumeric)) {
    // What is left here is not numeric, such as an enumeration, whose codes are stepped one at a
    // time.
    if (inc_val <= 0) inc_val = 1;
    if (noRange) max_val = 255;
    return;
  }
  if (TypeIs(kKernelFloat01)) fixed(1, 0, 0.01, true);
  if (TypeIs(kKernelFloat10)) fixed(10, 0, 0.1, true);
  if (TypeIs(kKernelFloat100)) fixed(100, 0, 1, true);
  if (TypeIs(kKernelTime)) fixed(100000000, 0, 1, false);
  if (inc_val <= 0) inc_val = 0.01;
  // Tested anew instead of using noRange, because one of the lines above may have set the range
  // meanwhile.
  if (max_val <= min_val) {
    max_val = 100;
    min_val = 0;
  }
}

// ---- Value and text ---------------------------------------------------------------------------

namespace {

// A type's format flags: the low five bits, and the alternative text form.
constexpr unsigned long kTypeFormatBits = 0x1F;
constexpr unsigned long kTypeAlternativeForm = 0x20;

}  // namespace

std::string UpDownInput::ValueText(double v) const {
  if (WholeNumbers()) {
    // The cast drops the fraction, and only a fraction above one half adds 1: 2.6 is written as 3
    // and 2.5 as 2.
    const auto m = static_cast<long long>(v);
    return std::to_string(v - double(m) > 0.5 ? m + 1 : m);
  }
  if (Lengths() && resolution != 0 && scalar_unit == kUnitPixel && v < kGeoRelativeStart) {
    // A plain length is multiplied by the resolution: 0.5 at 96 gives "48 pixel". A pixel count
    // only loses its zero point, and fractions of a pixel are cut off.
    const double pixels = v >= kGeoPixelBandStart ? v - kGeoPixelZero : v * resolution;
    return std::to_string(static_cast<long long>(pixels)) + " pixel";
  }
  return TypeText(v);
}

std::string UpDownInput::TypeText(double v) const {
  const ScopedGeoScalarUnit unit(scalar_unit);
  // The unnamed bit 15 writes a length in the type's alternative form: a
  // size below 0 as its length, not "Default".
  const bool alternative = (style & kUpDownPlainGeoScalar) && Lengths();
  // The flags belong to the type object, not to this input, so they are changed only for this one
  // conversion. A return added before they are put back would leave them altered for later users
  // of the type.
  const unsigned long kept = val_type->classFlags;
  if (alternative) val_type->classFlags = (kept & kTypeFormatBits) | kTypeAlternativeForm;
  TaggedValue number(KernelTag(kKernelDouble), ZeroValue());
  number.value.d = v;
  TaggedValue typed(val_type, ZeroValue());
  std::string text;
  // A failed conversion leaves the text empty, and SetValue takes an empty text as a refusal.
  if (val_type->InstanceConvertFrom(typed, number, nullptr) >= 0) {
    DynamicString out;
    typed.ValueName(out, nullptr);
    if (char* made = out.GetString()) {
      text = made;
      MemFree(made);
    }
  }
  typed.Clearance();
  if (alternative) val_type->classFlags = kept;
  return text;
}

std::string UpDownInput::EnumeratorName(double v) const {
  // Written as a negated range so that NaN is refused too. The check must come before the cast,
  // which is undefined for a double that does not fit.
  if (!(v >= 0 && v < 65536)) return {};
  auto code = static_cast<unsigned short>(v);
  DynamicString out;
  val_type->ValueName(out, &code, nullptr);
  std::string name;
  if (char* made = out.GetString()) {
    name = made;
    MemFree(made);
  }
  return name;
}

void UpDownInput::ReadEnumerator(const char* text) {
  std::string name(text);
  // Blanks after the name would spoil the comparison; those before it were skipped by
  // ReadInputText.
  name.erase(name.find_last_not_of(" \t") + 1);
  auto* type = dynamic_cast<TypeEnum*>(val_type);
  for (NameEnumValue* e = type ? type->FirstEnumerator() : nullptr; e; e = type->NextEnumerator(e)) {
    if (!e->Name() || name != e->Name()) continue;
    if (e->code == val) break;
    prev_val = val;
    val = e->code;
    return;
  }
  // A name the type does not know brings back prev_val together with its text.
  SetValue(prev_val, false);
}

// Answers whether the value was taken. val changes only once a text for it exists, so a refused
// value leaves both number and text as they were.
bool UpDownInput::SetValue(double v, bool redraw) {
  if (!std::isfinite(v)) return false;
  if (state & kDrawStateHiddenMark) redraw = false;
  double max = 0;
  double min = 0;
  EffectiveRange(v, max, min);
  if (WholeNumbers()) {
    v = Forced(v, max, min);
    // An unchanged whole number leaves the text alone. Initialize and ReadInputText both rely on
    // this early return.
    if (v == val) return false;
  } else if (val_type->IsEnumType()) {
    const std::string name = EnumeratorName(v);
    // A code without an enumerator is refused, so stepping past the last name stays where it was.
    if (name.empty()) return false;
    val = v;
    if (input) input->SetText(name.c_str(), redraw ? 1 : 0);
    return true;
  } else if (!TypeIs(kKernelNumeric)) {
    return false;
  } else {
    v = Wraps() ? WrappedOnce(v) : Forced(v, max, min);
  }
  const std::string text = ValueText(v);
  if (text.empty()) return false;
  val = v;
  if (input) input->SetText(text.c_str(), redraw ? 1 : 0);
  return true;
}

// Reads typed text only when it is asked for, and once: the flag is cleared after the reading, so
// further calls cost nothing until the next key.
double UpDownInput::GetValue() {
  if (input_state & kUpDownEdited) {
    ReadInputText();
    input_state &= ~kUpDownEdited;
  }
  return val;
}

bool UpDownInput::ReadWholeNumber(const char* text, double& out) const {
  // A leading sign is read here; the lexer reads the number after it.
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  Lexica lexer;
  if (lexer.PushLexica(text, 1) != 1) return false;
  bool read = true;
  switch (lexer.GetSym()) {
    case kSymInteger:
    case kSymHex8:
    case kSymHex16:
    case kSymHex32:
      out = double(lexer.IntVal());
      break;
    case kSymFloat:
    case kSymDouble:
      // Fractions are cut towards zero. The sign is applied afterwards, so "3.9" gives 3 and
      // "-3.9" gives -3.
      out = std::trunc(lexer.DoubleVal());
      read = std::isfinite(out);
      break;
    default:
      read = false;
  }
  lexer.PopLexica();
  if (negative) out = -out;
  return read;
}

bool UpDownInput::ReadExpression(const char* text, double& out, TextReading reading, ObjType* type) {
  // The text counts only if the compiler reaches its end without errors, so a number followed by
  // stray words is refused. With this input as scope, the evaluated reading can use the names of
  // its members.
  SYCompiler compiler;
  if (compiler.PushLexica(text, 1) != 1) return false;
  compiler.PushScope(this);
  compiler.Lexer().GetSym();
  TaggedValue value;
  ObjType* wanted = type ? type : val_type;
  const int result = reading == TextReading::kConstant ? compiler.ConstantExpression(wanted, value)
                                                       : compiler.ExpressionResult(wanted, this, value);
  bool read = result == 0 && compiler.Lexer().Sym() == kSymEnd;
  // Refused typing is no fault of a script: its errors are not logged.
  if (ErrorList* errors = compiler.Lexer().Errors()) {
    read = read && errors->Errors() == 0;
    errors->ClearError();
  }
  // Scope and text are popped in the reverse order of pushing, on success and on failure alike;
  // hence no return between the pushes and this point.
  compiler.PopScope();
  compiler.PopLexica();
  if (read) {
    // Whatever the wanted type was, the result passes on as a double, and one that is not finite
    // counts as unreadable.
    TaggedValue number(KernelTag(kKernelDouble), ZeroValue());
    read = KernelType(kKernelDouble)->InstanceConvertFrom(number, value, nullptr) >= 0 && std::isfinite(number.value.d);
    out = number.value.d;
  }
  value.Clearance();
  return read;
}

void UpDownInput::ReadInputText() {
  if (!input || !input->GetText()) return;
  const char* text = input->GetText();
  while (*text == ' ' || *text == '\t') ++text;
  double max = 0;
  double min = 0;
  EffectiveRange(val, max, min);
  double read = 0;
  if (WholeNumbers()) {
    // An empty line or a bare "0x" is the beginning of a number still being typed, so the value
    // and the text stay untouched.
    if (!*text || !std::strcmp(text, "0x") || !std::strcmp(text, "0X")) return;
    if (!ReadWholeNumber(text, read)) {
      SetValue(prev_val, false);
      return;
    }
    // The text is rewritten only when forcing changed the number.
    prev_val = val;
    // val takes the typed number unforced first. With a forced maximum of 100, typing 250 makes
    // val 250, and SetValue(100) then differs and rewrites the text; typing 50 finds val already
    // 50 and leaves the text as typed.
    val = Wraps() ? WrappedOnce(read) : read;
    SetValue(Forced(val, max, min), false);
    return;
  }
  if (val_type->IsEnumType()) {
    ReadEnumerator(text);
    return;
  }
  if (!TypeIs(kKernelNumeric)) return;
  const std::string typed = WithUnitWord(text);
  bool readable = false;
  {
    const ScopedGeoScalarUnit unit(scalar_unit);
    // Constants first, then plain sums in the input's unit ("1+1" is 2 mm,
    // not an inch and a millimetre), then the names of the input's members.
    readable = ReadExpression(typed.c_str(), read, TextReading::kConstant) ||
               (typed != text && ReadSumInUnit(text, read)) ||
               ReadExpression(typed.c_str(), read, TextReading::kEvaluated);
  }
  // Unreadable text falls back to val, and the SetValue at the end then writes the old value over
  // the typing.
  if (readable)
    prev_val = val;
  else
    read = val;
  // A length keeps its kind (a pixel count, a share): its range follows it.
  if (Lengths()) EffectiveRange(read, max, min);
  if (Wraps()) {
    // fmod keeps the sign of its operand, so a negative angle needs one more turn: minus a turn
    // and a half becomes minus a half and then plus a half.
    read = std::fmod(read, kTwoPi);
    if (read < 0) read += kTwoPi;
  } else {
    read = Forced(read, max, min);
  }
  SetValue(read, false);
}

bool UpDownInput::ReadSumInUnit(const char* text, double& out) {
  double sum = 0;
  // Works the sum out as a bare number first and gives the unit to the result: "1+1" becomes 2,
  // then "2 mm", and is read once more as a length. Text that carries units of its own fails this
  // first reading unless it is valid as a plain double.
  if (!ReadExpression(text, sum, TextReading::kConstant, KernelType(kKernelDouble))) return false;
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, sum);
  if (error != std::errc()) return false;
  return ReadExpression(WithUnitWord(std::string(buffer, end).c_str()).c_str(), out, TextReading::kConstant);
}

std::string UpDownInput::WithUnitWord(const char* text) const {
  std::string typed(text);
  if (!Lengths() || scalar_unit == kUnitInch) return typed;
  const size_t last = typed.find_last_not_of(" \t");
  // Only text ending in a digit gets the unit, so "5" becomes "5 mm" while "5 cm" keeps its own.
  // Inches need no word, as plain lengths are counted in them.
  if (last == std::string::npos || typed[last] < '0' || typed[last] > '9') return typed;
  switch (scalar_unit) {
    case kUnitPixel:
      return typed + " pixel";
    case kUnitPoint:
      return typed + " pt";
    case kUnitMillimetre:
      return typed + " mm";
    case kUnitCentimetre:
      return typed + " cm";
    default:
      return typed;
  }
}

void UpDownInput::SetScalarUnit(unsigned short unit, bool update) {
  if (unit == scalar_unit) return;
  scalar_unit = unit;
  // A pixel count is turned into a plain length so that it can be shown in the new unit:
  // kGeoPixelZero + 48 at a resolution of 96 becomes 0.5. Shares are kept as they are.
  if (Lengths() && val >= kGeoPixelBandStart && val < kGeoRelativeStart)
    val = resolution != 0 ? (val - kGeoPixelZero) / resolution : (val - kGeoPixelZero) * frame_scalars::Unit();
  SetValue(val, false);
  if (update) UpdateSelf(0);
}

bool UpDownInput::EnvironmentChanged(unsigned short kind) {
  // An input with a fixed unit leaves the notice to the base class and keeps its unit.
  if (kind != kUpDownUnitChange || (style & kUpDownFixedGeoScalar)) return DropItem::EnvironmentChanged(kind);
  scalar_unit = GeoScalarUnit();
  SetValue(val, false);
  return true;
}

bool UpDownInput::SetText(const char* text, unsigned char redraw) {
  if (!input) return false;
  const bool set = input->SetText(text, redraw);
  // The new text is read at once and may be rewritten by that, for instance when the number is
  // forced into the range. The answer tells only whether the line took the text.
  ReadInputText();
  return set;
}

char* UpDownInput::GetRegiterString() {
  char buffer[32];
  if (WholeNumbers()) return NewString(std::to_string(static_cast<long long>(val + 0.5)).c_str());
  if (Lengths()) return NewString(TypeText(val).c_str());
  // The fixed form of a huge value would be hundreds of digits: such values
  // take the shortest exact form instead.
  const bool fixed = std::fabs(val) < 1e15;
  // Below 1e15 the fixed form needs at most a sign, 15 digits, a point and 6 decimals, 23
  // characters in all, so the buffer of 32 is enough.
  const auto [end, error] = fixed ? std::to_chars(buffer, buffer + sizeof buffer, val, std::chars_format::fixed, 6)
                                  : std::to_chars(buffer, buffer + sizeof buffer, val);
  if (error != std::errc()) return NewString("0");
  std::string text(buffer, end);
  if (fixed) {
    // The point is always there, so the trimming stops at it: "2.500000" becomes "2.5", and
    // "100.000000" becomes "100." and then "100".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return NewString(text.c_str());
}

void UpDownInput::SetRegiterString(const char* text, unsigned char redraw) {
  double v = 0;
  if (text && Lengths()) {
    const ScopedGeoScalarUnit unit(scalar_unit);
    // Stored text is data: it is read as a constant only.
    if (!ReadExpression(text, v, TextReading::kConstant)) v = val;
  } else if (text) {
    while (*text == ' ') ++text;
    // from_chars accepts no leading plus sign. Text it cannot read leaves v at 0, whereas an
    // unreadable length keeps the current value.
    if (*text == '+') ++text;
    std::from_chars(text, text + std::strlen(text), v);
  }
  if (std::isfinite(v)) val = v;
  if (redraw) UpdateSelf(0);
}

// ---- Arrows and repeat ------------------------------------------------------------------------

void UpDownInput::Notify(unsigned short code) {
  // Every code goes up to the owner, but the script handler runs for a committed value only.
  NotifyUp(code, nullptr);
  if (code != kUpDownCommitted) return;
  TaggedValue result;
  CallScriptHandler("OnValueChanged", nullptr, result);
  result.Clearance();
}

void UpDownInput::Step(double v) {
  SetValue(v, false);
  // After a step the new value is also the one to fall back to, so bad typing later does not undo
  // the steps. The commit notice waits for the arrow's release.
  prev_val = val;
  if (input) input->UpdateSelf(0);
  Notify(kUpDownChanging);
}

bool UpDownInput::Steppable() const {
  if (!Lengths()) return true;
  // A length that is unset, or a size at or below 0, has nothing below it to step to.
  return val != kGeoUnset && !(SizeType() && val <= 0);
}

void UpDownInput::StepDown() {
  if (!Steppable()) return;
  // Typed text is read first, so that the step starts from what the line shows. StepSize is called
  // afterwards, since the reading can change the kind of length and with it the step.
  ReadInputText();
  Step(val - StepSize());
}

void UpDownInput::StepUp() {
  if (Lengths() && val == kGeoUnset) return;
  ReadInputText();
  // A size not set yet starts from 0.
  Step(SizeType() && val < 0 ? StepSize() : val + StepSize());
}

void UpDownInput::ArrowPressed(DrawingButton* arrow) {
  double max = 0;
  double min = 0;
  EffectiveRange(val, max, min);
  // An angle that wraps has no end to stop at, so its arrows are never held back by the range.
  const bool limited = max > min && !Wraps();
  if (arrow == back) {
    if (limited && min >= val && (style & kUpDownForceMin)) return;
    StepDown();
    // The sign of repeat_count is the direction of the repeat and its size grows with the time the
    // arrow is held; 0 means that no arrow is down.
    repeat_count = -1;
  } else {
    if (limited && max <= val && (style & kUpDownForceMax)) return;
    StepUp();
    repeat_count = 1;
  }
  SetGlobalTimeOut(kUpDownFirstRepeatMs, RepeatExpired, kUpDownRepeatSlot, this);
  // Tells BeforeChildClearance that a timeout holding a pointer to this input is pending.
  input_state |= kUpDownRepeatArmed;
  UpdateSlide(true);
}

void UpDownInput::ShowArrows(bool show, bool redraw) {
  for (DrawingButton* arrow : {back, forward}) {
    if (!arrow) continue;
    if (show)
      arrow->draw_style &= ~kDrawStyleHidden;
    else
      arrow->draw_style |= kDrawStyleHidden;
  }
  if (redraw) UpdateSelf(0);
}

void UpDownInput::ArrowReleased() {
  // Zeroed before the commit, whose handlers may run script: a repeat that expires meanwhile then
  // does nothing.
  repeat_count = 0;
  Committed();
  KillGlobalTimeOutOf(kUpDownRepeatSlot, this);
  input_state &= ~kUpDownRepeatArmed;
  UpdateSlide(true);
}

void UpDownInput::RepeatStep() {
  input_state &= ~kUpDownRepeatArmed;
  if (repeat_count == 0) return;
  const double s = StepSize();
  double max = 0;
  double min = 0;
  EffectiveRange(val, max, min);
  const int32_t r = repeat_count;
  // The steps grow as the arrow is held: k is 1 up to a count of 9, 2 from 10 and 3 from 20. As k
  // is also added to the count, it runs 1, 2, up to 10, then 12, 14 and on to 20, then 23.
  // Division towards zero makes the downward side mirror this.
  const int32_t k = r > 0 ? r / 10 + 1 : r / 10 - 1;
  double v = val + s * k;
  if (Wraps()) v = WrappedOnce(v);
  const bool ranged = max > min;
  if (r > 0 && ranged && max <= val && (style & kUpDownForceMax)) return;
  if (r < 0 && ranged && min >= val && (style & kUpDownForceMin)) return;
  repeat_count = r + k;
  SetValue(v, false);
  if (input) input->UpdateSelf(0);
  Notify(kUpDownChanging);
  UpdateSlide(true);
  // Repeating ends once the end of the range is reached; without a range, or for a wrapping angle,
  // it goes on until the release.
  const bool more = !ranged || Wraps() || (r > 0 ? val < max : val > min);
  if (more) {
    SetGlobalTimeOut(kUpDownRepeatMs, RepeatExpired, kUpDownRepeatSlot, this);
    input_state |= kUpDownRepeatArmed;
  }
  // Caps the growth for angles: at a count of 100, k is 100 / 10 + 1 = 11, so with an increment of
  // one degree no repeat turns by more than 11 degrees.
  if (TypeIs(kKernelAngle)) repeat_count = std::clamp(repeat_count, -100, 100);
}

// ---- Actions ----------------------------------------------------------------------------------

void UpDownInput::Committed() {
  // Sent before prev_val is updated, so a handler can still compare the new value with the
  // previous one.
  Notify(kUpDownCommitted);
  prev_val = val;
}

void UpDownInput::TextInputAction(unsigned short code) {
  TaggedValue result;
  switch (code) {
    case kTextLineCommitted: {
      // ReadInputText overwrites prev_val, so it is kept and restored: the commit handlers then
      // see the value from before the edit.
      const double kept = prev_val;
      ReadInputText();
      prev_val = kept;
      input_state &= ~kUpDownEdited;
      input->UpdateSelf(0);
      Committed();
      UpdateSlide(true);
      break;
    }
    case kTextLineKeyChanged:
      // The key only marks the text. A receiver of the notice that asks for the value through
      // GetValue triggers the reading itself.
      input_state |= kUpDownEdited;
      Notify(kUpDownChanging);
      // The slider follows the typing.
      UpdateSlide(true);
      CallScriptHandler("OnValueChanging", nullptr, result);
      break;
    case kTextLineLongPressed:
      LongPressed();
      break;
    case kTextLineKeyboardLost:
      Notify(kUpDownKeyboardLost);
      UpdateSlide(true);
      break;
    case kTextLineEnter:
      // A script handler takes precedence; the owner hears of the key only when no handler took
      // it.
      if (!CallScriptHandler("OnEnterPressed", nullptr, result)) Notify(kUpDownEnter);
      UpdateSlide(true);
      break;
    default:
      break;
  }
  result.Clearance();
}

int UpDownInput::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // A disabled input drops its parts' notices without handing them to the base class.
  if (state & kDrawStateDisabled) return 0;
  if (sender && sender == input) {
    TextInputAction(code);
    return 0;
  }
  if (sender && (sender == slide || sender == pop_scale)) {
    // With both sliders the one in the line tells the position.
    SliderMoved(slide ? slide : pop_scale, code);
    return 0;
  }
  if (code == kNotifyPushActivated && sender && sender == slide_pop_button) {
    SlidePopPressed();
    return 0;
  }
  if (code == kNotifyStateChanged && sender && (sender == back || sender == forward)) {
    auto* arrow = static_cast<DrawingButton*>(sender);
    // A button level of one half or more counts as pressed, anything lower as released.
    if (arrow->level >= 0.5f)
      ArrowPressed(arrow);
    else
      ArrowReleased();
    return 0;
  }
  return DropItem::ActionNotify(sender, code, data);
}

// ---- Parts ------------------------------------------------------------------------------------

void UpDownInput::Adopt(NamedObject* part) {
  // Takes a reference and a connection together. Release gives both back, so the two must be
  // called in pairs for a part.
  if (!part) return;
  part->AddRefObject(this);
  part->AddConnect(this, 1);
}

void UpDownInput::Release(NamedObject* part) {
  if (!part) return;
  part->Disconnect(this);
  part->SubRefObject(this);
}

void UpDownInput::MakeTextInput() {
  auto* line = new TextLine(ClassIdByName("TextInput"), nullptr, this);
  // The internal mark makes ConfigureChildren place this part; a line supplied from outside
  // without the mark keeps its own position and size.
  line->flags |= kObjInternal;
  line->border_style = (style & kUpDownNoBorder) ? 0 : 3;
  line->bkg_color = 1;
  line->style |= kTextLineLongPress;
  line->Initialize();
  input = line;
}

void UpDownInput::MakeArrows() {
  auto arrow = [this](uint16_t shape, const char* icon) {
    auto* button = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, this);
    button->flags |= kObjInternal;
    button->draw_style |= kDrawStyleNonClient;
    button->shape = shape;
    button->SetFocusIcon(icon);
    // Without this style the button would not report its level changes, on which ActionNotify
    // depends for press and release.
    button->style |= kButtonNotifyStateChange;
    button->Initialize();
    return button;
  };
  back = arrow(kUpDownDownArrowShape, "DownArrow");
  forward = arrow(kUpDownUpArrowShape, "UpArrow");
}

void UpDownInput::Initialize() {
  DropItem::Initialize();
  // Negative sizes mean not set. The default height of 23 pixels is above the limit for a low
  // input, so the default width is 56; a height below 20 pixels gives 74, as the arrows then sit
  // side by side.
  if (height < 0) height = kGeoPixelZero + 23;
  if (width < 0) {
    const float u = frame_scalars::Unit();
    const float parts = frame_scalars::UnitDecoded(height) < u * kLowInputPixels ? 74 : 56;
    width = icon ? IconWidth() + (4 + parts) * u : kGeoPixelZero + parts;
  }
  if (!input) MakeTextInput();
  if ((style & kUpDownUseSlide) && !slide) {
    slide = MakeSlideScale(this, Dial());
    slide->AddRefObject(this);
    UpdateSlide(false);
  }
  if (draw_style & kDrawStylePopHint) input->draw_style |= kDrawStylePopHint;
  // Must run before the line's style is chosen: the defaults may set the minimum and its forcing,
  // on which refusing a sign depends.
  ApplyTypeDefaults();
  if (WholeNumbers()) {
    input->style |= kTextLineNumberOnly;
    if (min_val >= 0 && (style & kUpDownForceMin)) input->style |= kTextLineNoSign;
  }
  // Made only when both are missing, so an input given a single arrow keeps just that one.
  if (!back && !forward) MakeArrows();
  for (DrawingButton* arrow : {back, forward})
    if (arrow) arrow->style |= kButtonNotifyStateChange;
  for (NamedObject* part : {static_cast<NamedObject*>(input), static_cast<NamedObject*>(back),
                            static_cast<NamedObject*>(forward)})
    Adopt(part);
  if (!slide && !slide_pop_button && !(style & kUpDownNoSlidePop)) MakeSlidePopButton();
  if (slide_pop_button) slide_pop_button->AddConnect(this, 1);
  // The text is written once, whatever the value.
  prev_val = val;
  // val is moved off by 1 because SetValue skips a whole number equal to val, which would leave
  // the line empty at the start.
  const double kept = val;
  val -= 1;
  SetValue(kept, false);
  for (Scale* scale : {pop_scale, slide})
    if (scale) scale->AddConnect(this, 1);
  Group();
}

void UpDownInput::BeforeChildClearance() {
  for (NamedObject* part : {static_cast<NamedObject*>(input), static_cast<NamedObject*>(back),
                            static_cast<NamedObject*>(forward), static_cast<NamedObject*>(slide)})
    Release(part);
  input = nullptr;
  back = forward = nullptr;
  slide = nullptr;
  // These two were only connected in Initialize, with no reference taken there, so the pointers
  // are simply dropped.
  pop_scale = nullptr;
  slide_pop_button = nullptr;
  // The timeout carries a pointer to this input and would otherwise call RepeatStep on an object
  // that is gone.
  if (input_state & kUpDownRepeatArmed) KillGlobalTimeOutOf(kUpDownRepeatSlot, this);
  DropItem::BeforeChildClearance();
}

bool UpDownInput::AllowAttrChange(void* member, TaggedValue& newValue) {
  const bool number = member == &val || member == &max_val || member == &min_val || member == &inc_val;
  // One NaN in the value, range or step would make the comparisons of the range fail from then on.
  if (number && !std::isfinite(newValue.value.d)) return false;
  if (member == &input || member == &back || member == &forward || member == &slide)
    if (NamedObject* old = *static_cast<NamedObject**>(member)) Release(old);
  return DropItem::AllowAttrChange(member, newValue);
}

void UpDownInput::WhenAttributeChanged(void* member) {
  if (member == &input || member == &back || member == &forward || member == &slide)
    if (NamedObject* now = *static_cast<NamedObject**>(member)) Adopt(now);
  DropItem::WhenAttributeChanged(member);
}

void* UpDownInput::RefObjectDeleted(NamedObject* gone) {
  // Clears the member and answers with its address. No Release is made, as the part itself is
  // being deleted.
  if (gone && gone == input) {
    input = nullptr;
    return &input;
  }
  if (gone && gone == back) {
    back = nullptr;
    return &back;
  }
  if (gone && gone == forward) {
    forward = nullptr;
    return &forward;
  }
  if (gone && gone == slide) {
    slide = nullptr;
    return &slide;
  }
  return DropItem::RefObjectDeleted(gone);
}

void UpDownInput::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement of the wrong class gives null, which the code treats like a missing part.
  if (old && old == input) input = dynamic_cast<TextLine*>(now);
  if (old && old == back) back = dynamic_cast<DrawingButton*>(now);
  if (old && old == forward) forward = dynamic_cast<DrawingButton*>(now);
  if (old && old == slide) slide = dynamic_cast<Scale*>(now);
  DropItem::RefObjectChanged(old, now);
}

// ---- Layout -----------------------------------------------------------------------------------

bool UpDownInput::SizeConfigure(float w, float h, unsigned char force) {
  const bool changed = DropItem::SizeConfigure(w, h, force);
  if (changed) ConfigureChildren(nullptr);
  return changed;
}

float UpDownInput::SlideWidth(float w) const {
  // A width of 0 or less takes what is left: at 200 pixels, 200 - 56 = 144. A share of 5000 gives
  // half of w. A slider that would fill the input or more gets 0, so the line keeps its room.
  const float u = frame_scalars::Unit();
  float b = slide_width;
  if (b <= 0)
    b = std::max(w - kFreeSlideGapPixels * u, 0.0f);
  else if (frame_scalars::IsRelativeLength(b))
    b = (b - kGeoRelativeZero) * w * 0.0001f;
  else
    b = frame_scalars::UnitDecoded(b);
  return b < w ? b : 0;
}

bool UpDownInput::ConfigureChildren(void* unused) {
  const WH size = SizeBeforeTransform();
  const float u = frame_scalars::Unit();
  const bool low = size.h < kLowInputPixels * u;
  auto place = [](NamedDrawingObject* part, float x, float y, float w, float h) {
    // Parts that came from outside are not moved.
    if (!part || !(part->flags & kObjInternal)) return;
    part->x = x;
    part->y = y;
    part->SetGeometric(w, h);
  };
  // The left edge of the next part: icon, slider, pop button and text line are placed in this
  // order, each pushing it on.
  float a = IconWidth();
  if (slide && (slide->flags & kObjInternal)) {
    const float b = SlideWidth(size.w);
    place(slide, a, (size.h - kSlideHeightPixels * u) / 2, b, kSlideHeightPixels * u);
    slide->width = b;
    slide->height = kSlideHeightPixels * u;
    a += b;
    slide->ConfigureChildren(nullptr);
  }
  if (slide_pop_button) {
    const float y = std::max(size.h - kSlidePopPixels * u, 0.0f);
    slide_pop_button->x = a;
    slide_pop_button->y = y;
    slide_pop_button->SetGeometric(kSlidePopPixels * u, size.h - y);
    a += kSlidePopPixels * u;
  }
  // The line gets the rest, less 34 pixels for two arrows side by side or 18 for stacked ones: 100
  // pixels with no other parts leave 66 or 82. It never gets less than one pixel.
  float inputWidth = size.w - (low ? 34 : 18) * u - a;
  if (inputWidth <= 0) inputWidth = u;
  place(input, a, 0, inputWidth, size.h);
  if (low) {
    // Arrows 16 pixels wide at 34 and 17 from the right edge leave one pixel between them and one
    // at the edge.
    place(back, size.w - 34 * u, 0, 16 * u, size.h);
    place(forward, size.w - 17 * u, 0, 16 * u, size.h);
  } else {
    place(forward, size.w - 17 * u, 0, 16 * u, size.h / 2);
    place(back, size.w - 17 * u, size.h / 2 + u, 16 * u, size.h / 2);
  }
  return DropItem::ConfigureChildren(unused);
}

std::array<NamedDrawingObject*, 6> UpDownInput::Parts() const {
  return {icon, back, forward, slide_pop_button, input, slide};
}

float UpDownInput::IconWidth() const { return icon ? icon->MySize().w : 0; }

void UpDownInput::DrawSelf(XY& position, WH& size) {
  if (!icon) return;
  WH iconSize = icon->MySize();
  // Centred in the height: an icon 16 high in an input of 40 starts 12 down.
  XY at{position.x, position.y + (size.h - iconSize.h) / 2};
  icon->DrawSelf(at, iconSize, IsDisabled());
}

float UpDownInput::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                 unsigned char boxOnly) {
  const float distance = NamedDrawingObject::CheckHitState(x, y, code, child, local, boxOnly);
  if (code == 0) return distance;
  // A hit over the icon's width answers 1 and any other the box code, both with distance 0.
  code = x - ActualDrawPosition().x < IconWidth() ? 1ul : static_cast<unsigned long>(kHitCodeBox);
  return 0;
}

void UpDownInput::AcceleratorKey(NamedObject* window) {
  auto* holder = dynamic_cast<NamedDrawingObject*>(window);
  if (!holder || !input) return;
  holder->ChildRequestGrab(input, 0);
  input->MarkText(0, -1, 1);
}

void UpDownInput::Disable(unsigned char redraw) {
  // The parts change without drawing, and the single redraw of the input itself then shows them
  // all.
  for (NamedDrawingObject* part : Parts())
    if (part) part->Disable(0);
  NamedDrawingObject::Disable(redraw);
}

void UpDownInput::Enable(unsigned char redraw) {
  for (NamedDrawingObject* part : Parts())
    if (part) part->Enable(0);
  NamedDrawingObject::Enable(redraw);
}
