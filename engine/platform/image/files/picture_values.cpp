#include "engine/platform/image/files/picture_values.h"

#include <cctype>
#include <cstring>

#include "engine/core/byte_reader.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_types.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"

namespace {

// Top bytes of a compiled colour word that announce tolerance words.
constexpr uint8_t kOneTolerance = 0x80;
constexpr uint8_t kTwoTolerances = 0x81;
// Flags of the loads behind picture values; deferred loads register their
// entries without reading the files.
constexpr unsigned long kScriptValueFlags = kLoadEmptyIfMissing | kLoadNoUser;
constexpr unsigned long kCompiledValueFlags = kLoadEmptyIfMissing;

const char* SkipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

// A value of `type` read from the start of `text`: the characters used, 0
// when it does not read.
int ReadLeadingValue(ObjType* type, const char* text, TaggedValue& out) {
  const int used = ReadValueFromText(type, text, out, nullptr);
  return used > 0 ? used : 0;
}

// The colour of a picture text: through the colour type where the drawing
// layer registered it, else as a number.
ObjType* ColorReaderType() {
  ObjType* color = KernelType(kKernelColor);
  return color ? color : KernelType(kKernelInt);
}

// Where the element that starts at `text` ends: its first comma outside
// parentheses, else the end of the text.
const char* EndOfElement(const char* text) {
  int depth = 0;
  for (; *text; ++text) {
    if (*text == '(') ++depth;
    if (*text == ')' && depth > 0) --depth;
    if (*text == ',' && depth == 0) break;
  }
  return text;
}

bool IsNumberToken(unsigned long sym) { return sym >= kSymInteger && sym <= kSymDouble; }

// A colour token where the drawing layer has no colour type: a number
// written 0xRRGGBB, as the colour reader takes it.
uint32_t NumberAsColor(long number) {
  const auto word = static_cast<uint32_t>(number);
  return (word & 0xFF00FF00u) | (word >> 16 & 0xFF) | (word & 0xFF) << 16;
}

// The colour at the compiler's token (the token after it is current).
uint32_t ReadColorToken(SYCompiler* compiler, NamedObject* owner) {
  if (ObjType* color = KernelType(kKernelColor)) {
    TaggedValue value;
    return color->ReadInstanceValue(compiler, value, owner) > 0 ? value.value.u : 0;
  }
  Lexica& lexer = compiler->Lexer();
  const uint32_t word = IsNumberToken(lexer.Sym()) ? NumberAsColor(lexer.IntVal()) : 0;
  lexer.GetSym();
  return word;
}

// A tolerance: any number token; another token counts as 0. Either is
// passed.
int32_t ReadToleranceToken(Lexica& lexer) {
  const int32_t value = IsNumberToken(lexer.Sym()) ? static_cast<int32_t>(lexer.IntVal()) : 0;
  lexer.GetSym();
  return value;
}

// The list form after its "(": the file name, then optionally "," colour
// ["," low ["," high]], then ")". False (nothing consumed that matters)
// when no file name follows.
bool ReadListForm(SYCompiler* compiler, NamedObject* owner, char*& name, PictureColorKey& key) {
  Lexica& lexer = compiler->Lexer();
  if (lexer.Sym() != kSymString) return false;
  name = lexer.GetString();
  lexer.GetSym();
  int32_t* tolerances[] = {&key.low, &key.high};
  if (lexer.Sym() == kSymComma) {
    lexer.GetSym();
    key.color = ReadColorToken(compiler, owner);
    for (int32_t* tolerance : tolerances) {
      if (lexer.Sym() != kSymComma) break;
      lexer.GetSym();
      *tolerance = ReadToleranceToken(lexer);
    }
  }
  if (lexer.Sym() == kSymRParen)
    lexer.GetSym();
  else
    compiler->Error("RParentExpected");
  return true;
}

// The shared entry of a picture file for a value of `type`.
DataShared* LoadForValue(ImageValueType* type, const char* name, NamedObject* owner, unsigned long flags) {
  if (type->IsStream()) return LoadSharedImage(name, nullptr, owner, flags, nullptr, nullptr);
  return LoadOneSharedImage(name, nullptr, owner, flags, nullptr);
}

unsigned long CompileLoadFlags(SYCompiler* compiler, unsigned long flags) {
  return compiler && (compiler->compileFlags & kCompileDeferPictures) ? flags | kLoadDeferred : flags;
}

TaggedValue EntryValue(ObjType* type, DataShared* entry) {
  Value v = ZeroValue();
  v.p = entry;
  return TaggedValue(type, v);
}

}  // namespace

void SplitPictureText(const char* text, std::string& path, PictureColorKey& key) {
  path.clear();
  key = PictureColorKey();
  if (!text) return;
  text = SkipBlanks(text);
  if (*text == '(') text = SkipBlanks(text + 1);
  const char* comma = std::strchr(text, ',');
  path.assign(text, comma ? size_t(comma - text) : std::strlen(text));
  if (!path.empty() && path[0] == '"') path.erase(0, 1);
  if (const size_t quote = path.find('"'); quote != std::string::npos) path.erase(quote);
  if (!comma) return;
  TaggedValue value;
  const char* at = comma + 1;
  const char* colorEnd = EndOfElement(at);
  if (ReadLeadingValue(ColorReaderType(), std::string(at, colorEnd).c_str(), value) > 0)
    key.color = KernelType(kKernelColor) ? value.value.u : NumberAsColor(value.value.i);
  at = colorEnd;
  while (*at == ' ' || *at == '\t' || *at == ',') ++at;
  // Each tolerance is read from its own part between commas.
  const char* end = std::strchr(at, ',');
  const std::string low(at, end ? size_t(end - at) : std::strlen(at));
  if (ReadLeadingValue(KernelType(kKernelInt), low.c_str(), value) <= 0) return;
  key.low = value.value.i;
  if (!end) return;
  at = SkipBlanks(end + 1);
  end = std::strchr(at, ',');
  const std::string high(at, end ? size_t(end - at) : std::strlen(at));
  if (ReadLeadingValue(KernelType(kKernelInt), high.c_str(), value) > 0) key.high = value.value.i;
}

bool ReadPictureColorKey(ByteReader& reader, PictureColorKey& key) {
  key = PictureColorKey();
  const uint32_t word = reader.U32();
  if (reader.Failed()) return false;
  if (word == 0) return true;
  // Blue, green, red in the low bytes: the colour reference runs the other
  // way.
  key.color = (word >> 16 & 0xFF) | (word & 0xFF00) | (word & 0xFF) << 16;
  const uint8_t count = word >> 24;
  if (count == kOneTolerance || count == kTwoTolerances) key.low = reader.I32();
  if (count == kTwoTolerances) key.high = reader.I32();
  return !reader.Failed();
}

void ApplyPictureColorKey(DataShared* entry, const PictureColorKey& key) {
  if (!entry || !key.color || !entry->data) return;
  if (entry->type == KernelType(kKernelImageStream)) {
    auto* stream = static_cast<ImageStream*>(entry->data);
    for (int i = 0; i < stream->FrameCount(); ++i)
      stream->Frame(i)->SetTransparentColor(key.color, key.low, key.high, true);
    return;
  }
  if (auto* picture = static_cast<ImageStruct*>(entry->GetDataInType(KernelType(kKernelImageStruct))))
    picture->SetTransparentColor(key.color, key.low, key.high, true);
}

// ---- The value readers of the picture types ---------------------------------------------

long ImageValueType::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) {
  out = TaggedValue();
  if (!compiler) return -1;
  Lexica& lexer = compiler->Lexer();
  const unsigned long flags = CompileLoadFlags(compiler, kScriptValueFlags);
  char* name = nullptr;
  PictureColorKey key;
  if (lexer.Sym() == kSymString) {
    name = lexer.GetString();
    lexer.GetSym();
  } else if (lexer.Sym() == kSymLParen) {
    LexicaStatus before;
    lexer.GetStatus(before);
    lexer.GetSym();
    if (!ReadListForm(compiler, owner, name, key)) {
      lexer.SetStatus(before);
      return -1;
    }
  } else {
    return -1;
  }
  DataShared* entry = LoadForValue(this, name, owner, flags);
  MemFree(name);
  ApplyPictureColorKey(entry, key);
  out = EntryValue(this, entry);
  return 4;
}

long ImageValueType::InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* owner) {
  if (in.tag == this) {
    out = in;
    return 0;
  }
  const ValueType kind = in.tag ? in.Kind() : kValueNull;
  if (kind == kValueNull || (kind == kValueString && (!in.value.s || !*in.value.s))) {
    if (kind == kValueString) {
      in.Clearance();
      in = TaggedValue();
    }
    out = EntryValue(this, nullptr);
    return 1;
  }
  if (kind != kValueString) return -2;
  std::string path;
  PictureColorKey key;
  SplitPictureText(in.value.s, path, key);
  DataShared* entry = path.empty() ? nullptr : LoadForValue(this, path.c_str(), owner, kScriptValueFlags);
  ApplyPictureColorKey(entry, key);
  in.Clearance();
  in = TaggedValue();
  out = EntryValue(this, entry);
  return 1;
}

bool ImageValueType::ReadBinary(SYCompiler* compiler, FILE*& file, TaggedValue& out, NamedObject* owner) {
  char* name = out.value.s;
  if (!name) return false;
  out.value.s = nullptr;
  bool read = true;
  if (IsStream()) {
    // A stream value is stored in its script form.
    read = compiler && compiler->PushLexica(name, 1) == 1;
    if (read) {
      compiler->Lexer().GetSym();
      ReadInstanceValue(compiler, out, owner);
      compiler->PopLexica();
    }
    MemFree(name);
    return read;
  }
  // The colour word, then as many tolerance words as it announces.
  uint8_t bytes[12] = {};
  PictureColorKey key;
  if (FileReadBin(bytes, 1, 4, file) == 4) {
    const uint8_t count = bytes[3] == kTwoTolerances ? 2 : bytes[3] == kOneTolerance ? 1 : 0;
    const size_t more = FileReadBin(bytes + 4, 1, 4 * count, file);
    ByteReader reader(bytes, 4 + more);
    read = ReadPictureColorKey(reader, key);
  } else {
    read = false;
  }
  DataShared* entry =
      LoadOneSharedImage(name, nullptr, nullptr, CompileLoadFlags(compiler, kCompiledValueFlags), nullptr);
  MemFree(name);
  ApplyPictureColorKey(entry, key);
  out = EntryValue(this, entry);
  return read;
}
