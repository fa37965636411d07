#include "engine/platform/draw/color_types.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/color_cell.h"
#include "engine/platform/draw/draw_defaults.h"
#include "engine/platform/draw/named_colors.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// The first letter in either case, the rest exactly.
bool IsKeyword(const char* name, const char* keyword) {
  return std::tolower(static_cast<unsigned char>(name[0])) == std::tolower(static_cast<unsigned char>(keyword[0])) &&
         std::strcmp(name + 1, keyword + 1) == 0;
}

bool LookUpNamedColor(const char* name, uint32_t& out, bool rgba) {
  if (ColorCell* cell = FindColorCell(GetColorList(), name)) {
    out = rgba ? cell->RGBAColor() : cell->ColorWord();
    return true;
  }
  std::string lower(name);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedColor& entry : NamedColors()) {
    if (lower != entry.name) continue;
    const RGBA& c = entry.rgba;
    // "null" is no colour in either form.
    out = c.alpha == 0 ? 0 : rgba ? RGBAWord(c) : AllocColor(c.red, c.green, c.blue);
    return true;
  }
  return false;
}

bool IsNumberSym(unsigned long sym) { return sym >= kSymInteger && sym <= kSymDouble; }
bool IsRealSym(unsigned long sym) { return sym == kSymFloat || sym == kSymDouble; }

// Whether the symbol after a number or a name ends the value.
bool EndsValue(unsigned long sym) {
  return sym == kSymComma || sym == kSymRParen || sym == kSymSemicolon || sym == kSymRBrace || sym == kSymEnd ||
         sym == kSymOperator;
}

bool IsHsvWord(Lexica& lexer) {
  return lexer.Sym() == kSymIdentifier &&
         (std::strcmp(lexer.Text(), "hsv") == 0 || std::strcmp(lexer.Text(), "HSV") == 0);
}

// A number with an optional sign; false (nothing read) when none is there.
bool ReadNumber(Lexica& lexer, double& value, bool& real) {
  double sign = 1;
  if (lexer.Sym() == kSymOperator && (lexer.IsOperator('-') || lexer.IsOperator('+'))) {
    if (lexer.IsOperator('-')) sign = -1;
    lexer.GetSym();
  }
  if (!IsNumberSym(lexer.Sym())) return false;
  real = IsRealSym(lexer.Sym());
  value = sign * (real ? lexer.DoubleVal() : double(lexer.IntVal()));
  lexer.GetSym();
  return true;
}

uint32_t FromChannels(const int c[4], bool rgba) {
  if (rgba)
    return uint32_t(c[0] & 0xFF) | uint32_t(c[1] & 0xFF) << 8 | uint32_t(c[2] & 0xFF) << 16 |
           uint32_t(c[3] & 0xFF) << 24;
  return AllocColor(uint32_t(c[0]), uint32_t(c[1]), uint32_t(c[2]));
}

// "(" r, g, b[, a] ")" with an optional "f" or "i" word after it.
uint32_t ReadTupleColor(SYCompiler& compiler, bool rgba) {
  Lexica& lexer = compiler.Lexer();
  lexer.GetSym();  // "("
  double values[4] = {0, 0, 0, 255};
  bool fractions = false;
  int count = 0;
  while (lexer.Sym() != kSymRParen && lexer.Sym() != kSymEnd && count < 4) {
    bool real = false;
    if (!ReadNumber(lexer, values[count], real)) {
      compiler.Error("FloatExpected");
      break;
    }
    fractions = fractions || real;
    ++count;
    if (lexer.Sym() == kSymComma) lexer.GetSym();
  }
  lexer.GetToSym({kSymRParen, kSymEnd, kSymSemicolon});
  if (lexer.Sym() == kSymRParen) lexer.GetSym();
  if (lexer.Sym() == kSymIdentifier && (lexer.Text()[0] == 'f' || lexer.Text()[0] == 'i')) {
    fractions = lexer.Text()[0] == 'f';
    lexer.GetSym();
  }
  if (count < 4) values[3] = fractions ? 1.0 : 255;
  int channels[4];
  for (int i = 0; i < 4; ++i) {
    const double v = fractions ? values[i] * 255 : values[i];
    channels[i] = v >= 256 ? 255 : int(v);
  }
  return FromChannels(channels, rgba);
}

// "hsv" "(" h[unit], s, v[, a] ")": s, v and a from 0 to 1.
uint32_t ReadHsvColor(SYCompiler& compiler, bool rgba) {
  Lexica& lexer = compiler.Lexer();
  lexer.GetSym();  // "hsv"
  if (lexer.Sym() != kSymLParen) {
    compiler.Error("FloatExpected");
    return 0;
  }
  lexer.GetSym();
  double values[4] = {0, 0, 0, 1.0};
  for (int i = 0; i < 4 && lexer.Sym() != kSymRParen && lexer.Sym() != kSymEnd; ++i) {
    bool real = false;
    if (i == 0 && lexer.Sym() == kSymIdentifier && (lexer.Text()[0] == 'p' || lexer.Text()[0] == 'P') &&
        (lexer.Text()[1] == 'i' || lexer.Text()[1] == 'I') && lexer.Text()[2] == 0) {
      values[0] = 180;
      lexer.GetSym();
    } else if (!ReadNumber(lexer, values[i], real)) {
      compiler.Error("FloatExpected");
      break;
    } else if (i == 0 && lexer.Sym() == kSymIdentifier) {
      // An angle unit: radians, multiples of pi or degrees.
      const std::string unit = lexer.Text();
      std::string lower;
      for (char c : unit) lower += char(std::tolower(static_cast<unsigned char>(c)));
      if (lower == "rad") values[0] *= 57.295780490442965;
      if (lower == "pi") values[0] *= 180;
      lexer.GetSym();
    }
    if (lexer.Sym() == kSymComma) lexer.GetSym();
  }
  lexer.GetToSym({kSymRParen, kSymEnd, kSymSemicolon});
  if (lexer.Sym() == kSymRParen) lexer.GetSym();
  RGBA c{};
  ConvertHSVToRGB(values[0], values[1], values[2], c);
  const int channels[4] = {c.red, c.green, c.blue, int(values[3] * 255)};
  return FromChannels(channels, rgba);
}

// 0xRRGGBB: red and blue change places, the top byte stays.
uint32_t SwapRedBlue(uint32_t v) { return (v & 0xFF00FF00u) | (v >> 16 & 0xFF) | (v & 0xFF) << 16; }

// ---- The types ------------------------------------------------------------

enum class ColorForm { Word, Rgba, Rgb };

class ColorType : public ObjType {
 public:
  ColorType(const char* name, ColorForm form) : ObjType(kValueTypeDefined, name, KernelType(kKernelAny)), form_(form) {}

  unsigned InstanceSize(void*) override { return Size(); }
  unsigned StaticSize() override { return Size(); }

  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char) override {
    out.tag = this;
    out.value.raw = 0;
    if (address) std::memcpy(&out.value.u, address, Size());
    return Size();
  }
  unsigned GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject*) override {
    return GetInstanceValue(address, out, 0);
  }
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject*) override {
    if (!address) return false;
    std::memcpy(address, &in.value.u, Size());
    return true;
  }
  bool ClearInstanceValue(void* address, NamedObject*, unsigned char) override {
    if (address) std::memset(address, 0, Size());
    return true;
  }

  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject*) override {
    if (!compiler || !IsColorLiteral(compiler->Lexer(), form_ != ColorForm::Word)) return 0;
    uint32_t word = GetColor(*compiler, form_ != ColorForm::Word);
    if (form_ == ColorForm::Rgb) word &= 0xFFFFFF;
    Value v = ZeroValue();
    v.u = word;
    out = TaggedValue(this, v);
    return 4;
  }

  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* context) override {
    ObjType* from = in.tag ? in.Type() : nullptr;
    if (!from) return ObjType::InstanceConvertFrom(out, in, context);
    uint32_t word = in.value.u;
    bool converted = true;
    auto* fromColor = dynamic_cast<ColorType*>(from);
    if (fromColor) {
      word = Convert(fromColor->form_, word);
      if (fromColor == this) converted = false;
    } else if (in.Kind() == kValueInt || in.Kind() == kValueWord32) {
      // 32-bit integers are taken as they are.
    } else if (in.Kind() == kValueString) {
      if (!in.value.s) {
        if (form_ == ColorForm::Rgb) return -2;
        word = 0;
      } else if (!LookUpNamedColor(in.value.s, word, form_ != ColorForm::Word) &&
                 !ResolveColorName(in.value.s, word, form_ != ColorForm::Word)) {
        word = 0;
      }
    } else {
      out.tag = nullptr;
      return -2;
    }
    Value v = ZeroValue();
    v.u = form_ == ColorForm::Rgb ? word & 0xFFFFFF : word;
    out = TaggedValue(this, v);
    return converted ? 1 : 0;
  }

  using ObjType::ValueName;
  void ValueName(DynamicString& out, void* address, NamedObject*) override {
    if (!address) return;
    uint32_t w = 0;
    std::memcpy(&w, address, Size());
    char text[48];
    if (form_ == ColorForm::Word && w == 0) {
      out.PutString("null");
      return;
    }
    if (form_ == ColorForm::Rgba) {
      std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", int(w & 0xFF), int(w >> 8 & 0xFF), int(w >> 16 & 0xFF),
                    int(w >> 24));
    } else {
      std::snprintf(text, sizeof text, "(%d, %d, %d)", int(w & 0xFF), int(w >> 8 & 0xFF), int(w >> 16 & 0xFF));
    }
    out.PutString(text);
  }

 private:
  unsigned Size() const { return form_ == ColorForm::Rgb ? 3 : 4; }

  using ObjType::Convert;
  // A value of another colour form in this one; 0 stays 0.
  uint32_t Convert(ColorForm from, uint32_t w) const {
    if (from == form_ || w == 0) return w;
    const uint32_t r = w & 0xFF, g = w >> 8 & 0xFF, b = w >> 16 & 0xFF;
    switch (form_) {
      case ColorForm::Word:
        if (from == ColorForm::Rgba && (w >> 24) == 0) return 0;
        return AllocColor(r, g, b);
      case ColorForm::Rgba:
        return r | g << 8 | b << 16 | 0xFF000000u;
      case ColorForm::Rgb:
        return r | g << 8 | b << 16;
    }
    return w;
  }

  ColorForm form_;
};

}  // namespace

bool ResolveColorName(const char* name, uint32_t& out, bool rgba) {
  out = 0;
  if (!name || !*name) return false;
  if (IsKeyword(name, "Background")) {
    out = 1;
    return true;
  }
  if (IsKeyword(name, "Foreground")) {
    out = GetDrawDefaults().foreground;
    return true;
  }
  if (IsKeyword(name, "Nackground")) return true;
  return LookUpNamedColor(name, out, rgba);
}

bool IsColorLiteral(Lexica& lexer, bool rgba) {
  const unsigned long sym = lexer.Sym();
  if (sym == kSymLParen || sym == kSymString || sym == kSymNull || IsHsvWord(lexer)) return true;
  uint32_t ignored = 0;
  if (sym == kSymIdentifier ? !ResolveColorName(lexer.Text(), ignored, rgba) : !IsNumberSym(sym)) return false;
  const unsigned long next = lexer.PeerSym();
  lexer.RestoreSym();
  return EndsValue(next);
}

uint32_t GetColor(SYCompiler& compiler, bool rgba) {
  Lexica& lexer = compiler.Lexer();
  const unsigned long sym = lexer.Sym();
  if (sym == kSymLParen) return ReadTupleColor(compiler, rgba);
  if (IsHsvWord(lexer)) return ReadHsvColor(compiler, rgba);
  uint32_t word = 0;
  if (sym == kSymString) {
    char* name = lexer.GetString();
    ResolveColorName(name, word, rgba);
    MemFree(name);
  } else if (sym == kSymIdentifier) {
    ResolveColorName(lexer.Text(), word, rgba);
  } else if (IsNumberSym(sym)) {
    word = SwapRedBlue(uint32_t(lexer.IntVal()));
  } else if (sym != kSymNull) {
    return 0;
  }
  lexer.GetSym();
  return word;
}

void InitializeColorTypes() {
  if (!g_scriptContext || g_scriptContext->KernelTypes[kKernelColor]) return;
  g_scriptContext->KernelTypes[kKernelColor] = new ColorType("Color", ColorForm::Word);
  g_scriptContext->KernelTypes[kKernelRGBA] = new ColorType("RGBA", ColorForm::Rgba);
  new ColorType("RGB", ColorForm::Rgb);
  RegisterColorCellClass();
}
