/*
 * Natives that let scripts take colours apart, build and mix them, and turn texts into values,
 * names or lists of pieces. A call reads its arguments through helpers that supply a fallback for
 * a missing one, computes on plain C++ values, and hands the answer over through SetColor,
 * SetText, SetStrings or a similar setter, which tags it with a kernel type. Input that can't be
 * read gives black, zero, void, a null text or an empty list, and the call still answers 0.
 * Nothing is kept here between calls, so the natives can run in any order.
 */
#include "engine/app/library/color_builtins.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/library/library_values.h"
#include "engine/core/list.h"
#include "engine/core/memory.h"
#include "engine/core/text_utils.h"
#include "engine/geometry/geo_stream.h"
#include "engine/platform/draw/color.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/value_blocks.h"

namespace color_builtins {

namespace {

using library_values::NumberArg;
using library_values::SetBlock;
using library_values::SetValue;
using namespace object_natives::values;

// ---- Colours: four bytes, red in the low byte.

// An absent colour counts as black without alpha.
RGBA ColorArg(NativeArguments* args, size_t position) {
  // The shifts fix the byte order whatever the machine: 0x80FF0000 gives red 0, green 0, blue 255
  // and alpha 128. SetColor packs with the same shifts, so a colour read and written back is
  // unchanged.
  TaggedValue* v = ValueArg(args, position);
  const uint32_t word = v && v->tag ? v->value.u : 0;
  return RGBA{uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
}

unsigned long SetColor(TaggedValue& result, RGBA c) {
  Value v = ZeroValue();
  // Each byte is widened to 32 bits before the shift; otherwise an alpha of 128 or more would be
  // shifted into the sign bit of an int.
  v.u = uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 | uint32_t(c.alpha) << 24;
  SetValue(result, KernelType(kKernelRGBA), v);
  return 0;
}

// The low eight bits of a number truncated toward zero (never clamped).
uint8_t LowByte(double x) {
  // Written as a negated test so that NaN, which fails both comparisons, also ends up at 0.
  // Converting a number outside the 64-bit range would be undefined. Inside it the value wraps:
  // 300 gives 44 and -1 gives 255.
  if (!(x > double(INT64_MIN) && x < double(INT64_MAX))) return 0;
  return uint8_t(int64_t(x));
}

// ---- Texts

// The texts as a Strings value; none gives null, the empty list.
unsigned long SetStrings(TaggedValue& result, const std::vector<std::string>& texts) {
  StringStream* stream = nullptr;
  if (!texts.empty()) {
    stream = NewStringStream(int(texts.size()));
    // Each text is copied into a string of its own, because the vector dies with the caller while
    // the stream lives on in the result.
    for (size_t i = 0; i < texts.size(); ++i) stream->Texts()[i] = NewString(texts[i].c_str());
  }
  SetBlock(result, kKernelStrings, stream);
  return 0;
}

unsigned long SetText(TaggedValue& result, const char* text) {
  object_natives::SetText(result, text, kKernelString);
  return 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Runs of text between the separators; a text that starts with a separator
// gives no runs at all.
std::vector<std::string> Runs(const char* text, const char* separators) {
  std::vector<std::string> runs;
  // strchr also finds the terminating zero of the separator list, so an empty text leaves here as
  // well.
  if (!text || std::strchr(separators, text[0])) return runs;
  std::string run;
  for (const char* c = text;; ++c) {
    // The test for the end of the text comes first, since strchr would report a terminator as a
    // separator. Neighbouring separators close only one run: "a\n\nb" split at "\n" gives "a" and
    // "b", with no empty text between them.
    if (*c && !std::strchr(separators, *c)) {
      run += *c;
      continue;
    }
    if (!run.empty()) runs.push_back(run);
    run.clear();
    if (!*c) break;
  }
  return runs;
}

// The C library's reading of a leading number: blanks, a sign, digits.
const char* NumberStart(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  return text;
}

// from_chars doesn't accept a leading '+', so it is stepped over first. Reading stops at the first
// character that doesn't fit: "2.5cm" gives 2.5. Without a number, or with one beyond the range of
// a double, the 0 set beforehand stays.
double LeadingDouble(const char* text) {
  const char* start = NumberStart(text);
  if (*start == '+') ++start;
  double number = 0;
  std::from_chars(start, start + std::strlen(start), number);
  return number;
}

// Saturates instead of wrapping. Numbers that fit 64 bits but not an int are clamped, so
// "3000000000" gives 2147483647; beyond 64 bits from_chars stores nothing, and the sign alone
// picks the limit. Text without digits gives 0.
int LeadingInt(const char* text) {
  const char* start = NumberStart(text);
  if (*start == '+') ++start;
  int64_t number = 0;
  const auto [end, error] = std::from_chars(start, start + std::strlen(start), number);
  if (error == std::errc::result_out_of_range) return *start == '-' ? INT_MIN : INT_MAX;
  return int(std::clamp<int64_t>(number, INT_MIN, INT_MAX));
}

unsigned long SetVoid(TaggedValue& result) {
  SetValue(result, KernelType(kKernelVoid), ZeroValue());
  return 0;
}

// -1 marks a character that is no hexadecimal digit, so callers test for a value of at least 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Always gives four floats. Mode 1 scales the bytes to 0 to 1, mode 2 gives hue, saturation and
// value with alpha in percent (255 becomes 100), and other modes give the bytes as they are.
LIBRARY_BUILTIN(ColorComponents) {
  enum Parameter : size_t { kColor, kMode };
  const RGBA c = ColorArg(args, kColor);
  float out[4];
  switch (IntArg(args, kMode, 0)) {
    case 1:
      // Indexing from red relies on the four bytes lying one after another in RGBA, in the order
      // red, green, blue, alpha.
      for (int i = 0; i < 4; ++i) out[i] = float((&c.red)[i] * 0.003921569);
      break;
    case 2: {
      int hsv[3];
      ConvertRGBToHSV(hsv, c);
      for (int i = 0; i < 3; ++i) out[i] = float(hsv[i]);
      out[3] = float(c.alpha * 0.39215687);
      break;
    }
    default:
      for (int i = 0; i < 4; ++i) out[i] = float((&c.red)[i]);
  }
  // A script's stream block: the elements lie after its header.
  ObjType* floats = KernelType(kKernelFloats);
  void* parts = NewStreamBlock(floats->ElementType(), false, 4);
  if (parts) std::memcpy(ViewStream(floats, parts).data, out, sizeof out);
  SetBlock(result, kKernelFloats, parts);
  return 0;
}

// The counterpart of ColorComponents, though mode 2 wants saturation and value as fractions from 0
// to 1. In the default mode the numbers are bytes already and lose their fraction.
LIBRARY_BUILTIN(MakeColor) {
  enum Parameter : size_t { kV1, kV2, kV3, kV4, kMode };
  const double v[4] = {NumberArg(args, kV1), NumberArg(args, kV2), NumberArg(args, kV3), NumberArg(args, kV4)};
  RGBA c{};
  switch (IntArg(args, kMode, 0)) {
    case 1:
      // Adding 0.5 makes the truncation round to the nearest byte: 0.5 becomes 128 and 1.0 becomes
      // 255. Fractions above 1 are not held back but wrap, so 2.0 gives 510 and ends as 254.
      c = RGBA{LowByte(v[0] * 255 + 0.5), LowByte(v[1] * 255 + 0.5), LowByte(v[2] * 255 + 0.5),
               LowByte(v[3] * 255 + 0.5)};
      break;
    case 2:
      ConvertHSVToRGB(v[0], std::clamp(v[1], 0.0, 1.0), std::clamp(v[2], 0.0, 1.0), c);
      // Alpha comes as a percentage here: 100 becomes 255.
      c.alpha = LowByte(v[3] * 2.55 + 0.5);
      break;
    default:
      c = RGBA{LowByte(v[0]), LowByte(v[1]), LowByte(v[2]), LowByte(v[3])};
  }
  return SetColor(result, c);
}

// The factor is the share of the first colour: 1 keeps it, 0 gives the second, and a missing
// factor mixes them half and half. An unknown mode returns the first colour unchanged.
LIBRARY_BUILTIN(BlendColor) {
  enum Parameter : size_t { kC1, kC2, kFactor, kMode };
  const RGBA a = ColorArg(args, kC1);
  const RGBA b = ColorArg(args, kC2);
  const double f = std::clamp(NumberArg(args, kFactor, 0.5), 0.0, 1.0);
  // The result is truncated, not rounded: 255 and 0 mixed at 0.5 give 127.
  auto mix = [f](uint8_t x, uint8_t y) { return LowByte(x * f + y * (1 - f)); };
  RGBA c = a;
  switch (IntArg(args, kMode, 0)) {
    case 0:
    case 2:
      // Both keep the first colour's alpha.
      c = RGBA{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), a.alpha};
      break;
    case 1:
      c = RGBA{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha)};
      break;
    case 3: {
      // Adds as int and stops at 255, since a byte sum would wrap: 200 + 100 gives 255, not 44.
      auto add = [](uint8_t x, uint8_t y) { return uint8_t(std::min(255, x + y)); };
      c = RGBA{add(a.red, b.red), add(a.green, b.green), add(a.blue, b.blue), add(a.alpha, b.alpha)};
      break;
    }
    case 4:
      // The second colour with the first one's alpha scaled by the factor; the second colour's
      // alpha plays no part.
      c = RGBA{b.red, b.green, b.blue, LowByte(a.alpha * f)};
      break;
    case 5:
      c = RGBA{uint8_t(255 - a.red), uint8_t(255 - a.green), uint8_t(255 - a.blue), a.alpha};
      break;
    case 6:
      // The first colour keeps its red, green and blue, and the factor alone sets its alpha: 0.5
      // gives 127.
      c.alpha = LowByte(f * 255);
      break;
    default:
      break;
  }
  return SetColor(result, c);
}

LIBRARY_BUILTIN(InvertColor) {
  enum Parameter : size_t { kColor, kMode };
  RGBA c = ColorArg(args, kColor);
  switch (IntArg(args, kMode, 0)) {
    case 0:
      c = RGBA{uint8_t(255 - c.red), uint8_t(255 - c.green), uint8_t(255 - c.blue), c.alpha};
      break;
    case 1: {
      // Picks black or white, whichever stands out against the colour. The weights add up to 1, so
      // the sum stays within 0 to 255: pure green gives 127.5 and so black, pure red 76.5 and so
      // white.
      const uint8_t grey = 0.3 * c.red + 0.5 * c.green + 0.2 * c.blue >= 127 ? 0 : 255;
      c = RGBA{grey, grey, grey, c.alpha};
      break;
    }
    default:
      break;
  }
  return SetColor(result, c);
}

LIBRARY_BUILTIN(StrToName) {
  enum Parameter : size_t { kStr };
  const char* str = TextArg(args, kStr);
  // A text of blanks alone, or an empty one, counts as no name and gives null. Any other text is
  // passed on untrimmed.
  const bool named = str && std::any_of(str, str + std::strlen(str), [](char c) { return !IsBlank(c); });
  return SetText(result, named ? str : nullptr);
}

LIBRARY_BUILTIN(StrToValue) {
  enum Parameter : size_t { kStr, kType };
  const char* str = TextArg(args, kStr);
  ObjType* type = object_natives::TypeArg(args, kType);
  if (!str || !type) return SetVoid(result);
  TaggedValue read;
  // What counts is whether the type filled in a tag; the number it returns is not looked at. An
  // unreadable text therefore ends as void.
  type->ValueFromName(str, read, nullptr);
  result.Clearance();
  result = read.tag ? read : TaggedValue(KernelType(kKernelVoid), ZeroValue());
  return 0;
}

LIBRARY_BUILTIN(StrToFloat) {
  enum Parameter : size_t { kStr };
  const char* str = TextArg(args, kStr);
  Value v = ZeroValue();
  v.f = str ? float(LeadingDouble(str)) : 0.0f;
  SetValue(result, KernelType(kKernelFloat), v);
  return 0;
}

LIBRARY_BUILTIN(StrToInteger) {
  enum Parameter : size_t { kStr };
  const char* str = TextArg(args, kStr);
  object_natives::SetInt(result, str ? LeadingInt(str) : 0);
  return 0;
}

LIBRARY_BUILTIN(StrToColor) {
  enum Parameter : size_t { kStr };
  const char* str = TextArg(args, kStr);
  ObjType* rgba = KernelType(kKernelRGBA);
  TaggedValue read;
  // Here the return value decides, and zero or less means the text names no colour, which gives
  // black without alpha.
  if (!str || !rgba || rgba->ValueFromName(str, read, nullptr) <= 0) return SetColor(result, RGBA{});
  Value v = ZeroValue();
  v.u = read.value.u;
  SetValue(result, rgba, v);
  return 0;
}

LIBRARY_BUILTIN(StrToType) {
  enum Parameter : size_t { kStr };
  const char* str = TextArg(args, kStr);
  ObjType* type = str ? RegisteredType(str) : nullptr;
  // An unknown or missing name falls back to the general object type, so the script gets a type
  // name in either case.
  if (!type) type = KernelType(kKernelAnyObject);
  Value v = ZeroValue();
  v.s = NewString(type->Name());
  SetValue(result, KernelType(kKernelType), v);
  return 0;
}

// Reads "Type:text" or "Type::text" and lets the named type interpret the part after the colon.
// Without a colon the whole text is the type name and the value is zero. An unknown type becomes
// void.
LIBRARY_BUILTIN(StrToSuper) {
  enum Parameter : size_t { kStr };
  const char* str = TextArg(args, kStr);
  if (!str) return SetVoid(result);
  const char* colon = std::strchr(str, ':');
  const std::string name = colon ? std::string(str, colon) : std::string(str);
  ObjType* type = RegisteredType(name.c_str());
  if (!type) type = KernelType(kKernelVoid);
  TaggedValue held(type, ZeroValue());
  if (colon) {
    const char* text = colon[1] == ':' ? colon + 2 : colon + 1;
    TaggedValue read;
    type->ValueFromName(text, read, nullptr);
    // A text the type can't read leaves the zero value of that type in place.
    if (read.tag) held = read;
  }
  result.Clearance();
  result = held;
  return 0;
}

LIBRARY_BUILTIN(StrUrlEncode) {
  enum Parameter : size_t { kStr, kCharSet };
  const char* str = TextArg(args, kStr);
  if (!str || !*str) return SetText(result, nullptr);
  return SetText(result, UrlEncode(str, "-._").c_str());
}

LIBRARY_BUILTIN(StrUrlDecode) {
  enum Parameter : size_t { kStr };
  const char* str = TextArg(args, kStr);
  if (!str || !*str) return SetText(result, nullptr);
  std::string out;
  for (const char* c = str; *c; ++c) {
    // A '%' without two hexadecimal digits after it (at the end, too)
    // stays as written.
    const int high = c[0] == '%' ? HexDigit(c[1]) : -1;
    // The second digit is looked at only when the first is valid, so a '%' at the end never leads
    // to reading past the terminator.
    const int low = high >= 0 ? HexDigit(c[2]) : -1;
    if (low >= 0) {
      const char byte = char(high << 4 | low);
      // "%00" ends the text, since the result is handed on as a zero-terminated string.
      if (byte == 0) break;
      out += byte;
      // Skips the two digits; the loop itself steps over the '%'. "a%2Bb+c" becomes "a+b c".
      c += 2;
    } else {
      out += *c == '+' ? ' ' : *c;
    }
  }
  return SetText(result, out.c_str());
}

LIBRARY_BUILTIN(GetTextLines) {
  enum Parameter : size_t { kText };
  // "\r\n" counts as one break because neighbouring separators merge; for the same reason empty
  // lines don't appear in the list.
  return SetStrings(result, Runs(TextArg(args, kText), "\r\n\f"));
}

LIBRARY_BUILTIN(StrSeparate) {
  enum Parameter : size_t { kStr, kLine, kCharSet };
  const char* str = TextArg(args, kStr);
  // '\r' is no separator here, unlike in GetTextLines, so a line ending in "\r\n" keeps its '\r'.
  if (object_natives::BoolArg(args, kLine, false)) return SetStrings(result, Runs(str, "\n\f"));
  List<char*> items;
  IsolateString(str, items);
  std::vector<std::string> words;
  for (char* item = items.First(); item; item = items.Next()) {
    words.emplace_back(item);
    // The list holds allocated strings that are released here, each after its copy has gone into
    // the vector.
    MemFree(item);
  }
  return SetStrings(result, words);
}

// Network play has no service providers on this system.
LIBRARY_BUILTIN(ListNetworkProtocol) { return SetStrings(result, {}); }

}  // namespace color_builtins
