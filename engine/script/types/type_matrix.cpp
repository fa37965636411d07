#include "engine/script/types/type_matrix.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/float_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/literal_reading.h"
#include "engine/script/types/value_blocks.h"

namespace {

struct Layout {
  size_t header;
  size_t element;
  size_t rowsOffset;  // the columns follow the rows
};

Layout LayoutOf(MatrixKind kind) {
  switch (kind) {
    case MatrixKind::kXY:
      return {sizeof(XYMatrix), sizeof(XY), 0};
    case MatrixKind::kXYZ:
      return {sizeof(XYZMatrix), sizeof(XYZ), offsetof(XYZMatrix, rows)};
    case MatrixKind::kInt:
      return {sizeof(IntMatrix), sizeof(int32_t), 0};
    case MatrixKind::kColor:
      return {sizeof(ColorMatrix), sizeof(RGBA), 0};
  }
  return {0, 0, 0};
}

// rows × columns of a block, 0 when either is below 1.
int64_t ElementsOf(MatrixKind kind, const void* block) {
  const auto* bytes = static_cast<const char*>(block);
  const Layout layout = LayoutOf(kind);
  const auto rows = int32_t(LoadU32(bytes + layout.rowsOffset));
  const auto columns = int32_t(LoadU32(bytes + layout.rowsOffset + 4));
  return rows > 0 && columns > 0 ? int64_t(rows) * columns : 0;
}

void* AllocMatrix(MatrixKind kind, int rows, int columns) {
  if (rows < 0 || columns < 0 || int64_t(rows) * columns > kMaxMatrixElements) return nullptr;
  const Layout layout = LayoutOf(kind);
  const size_t size = layout.header + size_t(int64_t(rows) * columns) * layout.element;
  auto* block = static_cast<char*>(MemAlloc(size));
  if (!block) return nullptr;
  std::memset(block, 0, size);
  StoreU32(block + layout.rowsOffset, uint32_t(rows));
  StoreU32(block + layout.rowsOffset + 4, uint32_t(columns));
  return block;
}

void* CopyMatrixBlock(MatrixKind kind, const void* source) {
  if (!source || ElementsOf(kind, source) == 0) return nullptr;
  const Layout layout = LayoutOf(kind);
  const size_t size = layout.header + size_t(ElementsOf(kind, source)) * layout.element;
  void* block = MemAlloc(size);
  if (block) std::memcpy(block, source, size);
  return block;
}

std::string Number(float v) {
  std::string text = FixedText(v);
  CutFloatingTail(4, text);
  return text;
}

std::string ElementText(MatrixKind kind, const char* element) {
  switch (kind) {
    case MatrixKind::kXY: {
      XY p;
      std::memcpy(&p, element, sizeof p);
      return "( " + Number(p.x) + ", " + Number(p.y) + " )";
    }
    case MatrixKind::kXYZ: {
      XYZ p;
      std::memcpy(&p, element, sizeof p);
      return "( " + Number(p.x) + " , " + Number(p.y) + " , " + Number(p.z) + " )";
    }
    case MatrixKind::kInt:
      return std::to_string(int32_t(LoadU32(element)));
    case MatrixKind::kColor: {
      const auto* c = reinterpret_cast<const uint8_t*>(element);
      return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
             std::to_string(c[3]) + ")";
    }
  }
  return {};
}

// Skips to the next ")" or "}" of this level; groups inside are skipped whole.
void SkipToClosing(Lexica& lexer) {
  for (;;) {
    const unsigned long sym = lexer.Sym();
    if (sym == kSymRParen || sym == kSymRBrace || sym == kSymEnd) return;
    lexer.GetSym();
    if (sym == kSymLParen && lexer.SkipParentheses() == kSymRParen) lexer.GetSym();
    if (sym == kSymLBrace && lexer.SkipCurlyBrackets() == kSymRBrace) lexer.GetSym();
  }
}

// The count after "[" or ",": an integer token, consumed.
int64_t ReadCount(Lexica& lexer) {
  if (lexer.Sym() < kSymInteger || lexer.Sym() > kSymHex32) return 0;
  const int64_t count = lexer.IntVal();
  lexer.GetSym();
  return count;
}

// How many bytes of the current source the lexer read since `start`.
int64_t TextBytesSince(Lexica& lexer, const LexicaStatus& start) {
  LexicaStatus now;
  lexer.GetStatus(now);
  if (start.textPosition && now.textPosition) return std::max<int64_t>(now.textPosition - start.textPosition, 0);
  return std::max<int64_t>(now.fileOffset - start.fileOffset, 0);
}

// The colour the context gives text in windows, for elements a literal leaves out.
RGBA WindowTextColor() {
  const uint32_t colour = g_scriptContext ? g_scriptContext->GetWindowTextColor() : 0;
  return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 0};
}

}  // namespace

XYMatrix* NewXYMatrix(int rows, int columns) {
  return static_cast<XYMatrix*>(AllocMatrix(MatrixKind::kXY, rows, columns));
}
IntMatrix* NewIntMatrix(int rows, int columns) {
  return static_cast<IntMatrix*>(AllocMatrix(MatrixKind::kInt, rows, columns));
}
XYZMatrix* NewXYZMatrix(int rows, int columns, unsigned char flag1, unsigned char flag2) {
  auto* matrix = static_cast<XYZMatrix*>(AllocMatrix(MatrixKind::kXYZ, rows, columns));
  if (matrix) {
    matrix->closedRows = flag1;
    matrix->closedColumns = flag2;
  }
  return matrix;
}
ColorMatrix* NewColorMatrix(int rows, int columns) {
  if (rows == 0 || columns == 0) return nullptr;
  return static_cast<ColorMatrix*>(AllocMatrix(MatrixKind::kColor, rows, columns));
}
IntMatrix* NewIntMatrix(const IntMatrix* source) {
  return static_cast<IntMatrix*>(CopyMatrixBlock(MatrixKind::kInt, source));
}
XYZMatrix* NewXYZMatrix(const XYZMatrix* source) {
  return static_cast<XYZMatrix*>(CopyMatrixBlock(MatrixKind::kXYZ, source));
}
ColorMatrix* NewColorMatrix(const ColorMatrix* source) {
  return static_cast<ColorMatrix*>(CopyMatrixBlock(MatrixKind::kColor, source));
}

TypeMatrix::TypeMatrix(const char* name, MatrixKind kind)
    : ObjType(kValueTypeDefined, name, KernelType(kKernelAny)), kind_(kind) {}

unsigned TypeMatrix::GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) {
  out.tag = this;
  out.value = ZeroValue();
  if (!address) return 0;
  void* block = LoadPointer(address);
  out.value.p = deepCopy ? CopyMatrixBlock(kind_, block) : block;
  return 4;
}

unsigned TypeMatrix::GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject*) {
  out.tag = this;
  out.value = ZeroValue();
  if (!address) return 0;
  out.value.p = LoadPointer(address);
  StorePointer(address, nullptr);
  return 4;
}

bool TypeMatrix::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  if (!address) return false;
  void* incoming = in.tag == this ? in.value.p : nullptr;
  if (incoming == LoadPointer(address)) {
    in.value.p = nullptr;
    return true;
  }
  ClearInstanceValue(address, owner, 1);
  StorePointer(address, incoming);
  if (in.tag == this) in.value.p = nullptr;
  return true;
}

bool TypeMatrix::ClearInstanceValue(void* address, NamedObject*, unsigned char) {
  if (!address) return false;
  void* block = LoadPointer(address);
  if (!block) return false;
  MemFree(block);
  StorePointer(address, nullptr);
  return true;
}

long TypeMatrix::InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject*) {
  if (to != this || in.tag != this) return -2;
  out = TaggedValue(this, ZeroValue());
  out.value.p = CopyMatrixBlock(kind_, in.value.p);
  return 0;
}

long TypeMatrix::InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject*) {
  if (in.tag != this) return -2;
  out = TaggedValue(this, ZeroValue());
  out.value.p = CopyMatrixBlock(kind_, in.value.p);
  return 0;
}

void TypeMatrix::ValueName(DynamicString& out, void* address, NamedObject*) {
  const char* block = address ? static_cast<const char*>(LoadPointer(address)) : nullptr;
  if (!block) {
    out.PutString("null");
    return;
  }
  const Layout layout = LayoutOf(kind_);
  const auto rows = int32_t(LoadU32(block + layout.rowsOffset));
  const auto columns = int32_t(LoadU32(block + layout.rowsOffset + 4));
  const std::string header = kind_ == MatrixKind::kInt
                                 ? "[" + std::to_string(rows) + ", " + std::to_string(columns) + "] ( \n\t\t "
                                 : "[ " + std::to_string(rows) + " , " + std::to_string(columns) + " ] ( \n\t\t ";
  out.PutString(header.c_str());
  const int64_t total = ElementsOf(kind_, block);
  const char* elements = block + layout.header;
  for (int64_t i = 0; i < total;) {
    const char* element = elements + size_t(i) * layout.element;
    int64_t run = 1;
    while (i + run < total && std::memcmp(element, elements + size_t(i + run) * layout.element, layout.element) == 0)
      ++run;
    std::string text = ElementText(kind_, element);
    if (run > 1) text += ";" + std::to_string(run);
    text += ",\n\t\t";
    out.PutString(text.c_str());
    i += run;
  }
  out.PutChar(')');
}

namespace {

// Whether the element ahead is a lone integer, signed or not and perhaps in
// parentheses, that its separator or the list's end follows. The lexer is
// left where it was.
bool PlainIntegerAhead(Lexica& lexer) {
  LexicaStatus status;
  lexer.GetStatus(status);
  const bool parenthesised = Accept(lexer, kSymLParen);
  if (lexer.IsOperator('-') || lexer.IsOperator('+')) lexer.GetSym();
  // Decimal, octal and hexadecimal integers.
  bool plain = lexer.Sym() >= kSymInteger && lexer.Sym() <= kSymHex32;
  if (plain) {
    lexer.GetSym();
    if (parenthesised) plain = Accept(lexer, kSymRParen);
  }
  plain = plain && (lexer.Sym() == kSymComma || lexer.Sym() == kSymSemicolon || AtListEnd(lexer));
  lexer.SetStatus(status);
  return plain;
}

}  // namespace

long TypeMatrix::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject*) {
  if (!compiler) return 0;
  Lexica& lexer = compiler->Lexer();
  Value v = ZeroValue();
  if (kind_ != MatrixKind::kColor && lexer.Sym() == kSymString) {
    char* fileName = lexer.GetString();
    ReadDataFile(*compiler, fileName, Name(), [&] {
      bool headerValid = false;
      if (compiler->Lexer().IsOperator('[')) v.p = ReadLiteral(*compiler, headerValid);
    });
    MemFree(fileName);
    lexer.GetSym();
  } else if (kind_ != MatrixKind::kColor && lexer.Sym() == kSymLParen) {
    // Without its size no matrix is made; the group is passed over.
    lexer.GetSym();
    if (lexer.SkipParentheses() == kSymRParen) lexer.GetSym();
  } else if (lexer.IsOperator('[')) {
    bool headerValid = false;
    v.p = ReadLiteral(*compiler, headerValid);
    if (kind_ == MatrixKind::kColor && !headerValid) return 0;
  } else {
    return 0;
  }
  out = TaggedValue(this, v);
  return 4;
}

void* TypeMatrix::ReadLiteral(SYCompiler& compiler, bool& headerValid) {
  Lexica& lexer = compiler.Lexer();
  lexer.GetSym();
  const int64_t rows = ReadCount(lexer);
  Accept(lexer, kSymComma);
  const int64_t columns = ReadCount(lexer);
  headerValid = false;
  if (!lexer.IsOperator(']')) return nullptr;
  lexer.GetSym();
  if (lexer.Sym() != kSymLParen && lexer.Sym() != kSymLBrace) return nullptr;
  if (rows <= 0 || columns <= 0 || rows * columns > kMaxMatrixElements) return nullptr;
  headerValid = true;
  LexicaStatus start;
  lexer.GetStatus(start);
  lexer.GetSym();
  // The elements grow with what the text gives; the header alone reserves nothing.
  const int64_t total = rows * columns;
  std::vector<char> elements;
  const bool fillWithTextColor = ReadElements(compiler, elements, total);
  if (lexer.Sym() != kSymEnd) lexer.GetSym();
  const size_t size = LayoutOf(kind_).element;
  const auto given = int64_t(elements.size() / size);
  if (total - given > (TextBytesSince(lexer, start) + 1) * kLeftOutElementsPerTextByte) return nullptr;
  void* block = AllocMatrix(kind_, int(rows), int(columns));
  if (!block) return nullptr;
  char* data = static_cast<char*>(block) + LayoutOf(kind_).header;
  if (!elements.empty()) std::memcpy(data, elements.data(), elements.size());
  if (fillWithTextColor) {
    const RGBA text = WindowTextColor();
    for (int64_t i = given; i < total; ++i) std::memcpy(data + size_t(i) * size, &text, 3);
  }
  return block;
}

bool TypeMatrix::ReadElements(SYCompiler& compiler, std::vector<char>& elements, int64_t total) {
  Lexica& lexer = compiler.Lexer();
  const size_t size = LayoutOf(kind_).element;
  const bool points = kind_ == MatrixKind::kXY || kind_ == MatrixKind::kXYZ;
  // A colour is a constant of the kernel type RGBA ("(r, g, b, a)", as the
  // writer writes it, or a colour name), kept as its four bytes
  // red, green, blue and alpha; a plain integer is that 32-bit word in
  // memory order, as the compiled form gives it back.
  ObjType* rgba = kind_ == MatrixKind::kColor ? KernelType(kKernelRGBA) : nullptr;
  ObjType* component = points ? KernelType(kKernelFloat) : KernelType(kKernelInt);
  const int coordinates = kind_ == MatrixKind::kXYZ ? 3 : kind_ == MatrixKind::kXY ? 2 : 1;
  int64_t filled = 0;
  std::vector<char> element(size);
  while (filled < total && !AtListEnd(lexer)) {
    std::fill(element.begin(), element.end(), 0);
    const bool parenthesised = points && Accept(lexer, kSymLParen);
    for (int k = 0; k < coordinates && !AtListEnd(lexer); ++k) {
      ObjType* type = rgba && !PlainIntegerAhead(lexer) ? rgba : component;
      ReadComponent(compiler, type, element.data() + size_t(k) * 4, 4);
      Accept(lexer, kSymComma);
    }
    elements.insert(elements.end(), element.begin(), element.end());
    ++filled;
    if (parenthesised && !Accept(lexer, kSymRParen)) continue;
    if (Accept(lexer, kSymComma)) continue;
    if (lexer.Sym() != kSymSemicolon) continue;
    const int64_t copies = std::min(ReadRepeatCount(lexer, false), total - filled + 1) - 1;
    for (int64_t i = 0; i < copies; ++i) elements.insert(elements.end(), element.begin(), element.end());
    filled += std::max<int64_t>(copies, 0);
  }
  const bool fillWithTextColor = kind_ == MatrixKind::kColor && filled < total && lexer.Sym() != kSymEnd;
  SkipToClosing(lexer);
  return fillWithTextColor;
}
