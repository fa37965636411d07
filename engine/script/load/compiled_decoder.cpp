// Each coding of the body is written back as the ScriptY text it stands
// for: the loader compiles that text as it compiles a source file, so a
// compiled file makes the same objects, classes and trees as its source.
// Names are checked to be names, texts are quoted, and every count read is
// checked against the bytes left and a cap before it is used.
// Named array types and classes with a body of their own, which source
// text declares only in class files, are written as declarations
// ("class Vec : Int[3];", "class Inner : Object { ... };") before the body
// entry that uses them; the compiler accepts those in the text of compiled
// files only. So are constants that carry a type of their own,
// "const Type (value)".
#include "engine/script/load/compiled_decoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/load/compiled_schedule.h"
#include "engine/script/module_registry.h"

namespace {

// Coded expressions, types and bodies nest at most this deep.
constexpr int kMaxNesting = 64;
// The text a body is read into stays below this size.
constexpr size_t kMaxTextSize = 16u << 20;
// Elements of one constant array or stream.
constexpr uint32_t kMaxElements = 1u << 16;

// Codes of the file that have no source token.
enum : uint8_t {
  kCodeArrayType = 10,
  kCodeValue = 18,
  kCodePathStep = 20,
  kCodeTypedConstant = 31,
  kCodeMatrixRepeat = 59,
  kCodeTupleConstant = 88,
  kCodeArrayConstant = 89,
  kCodeStreamConstant = 90,
  kCodeName = 200,  // also the String constant and a named type
  kCodeInt = 201,   // also an array type's element count and a repeat count
  kCodeFloat = 202,
  kCodeWord = 203,
  kCodeDouble = 204,
  kCodeChar = 205,
  kCodeExistingNode = 206,
  kCodeObjectReference = 207,
  kCodeXYMatrix = 208,
  kCodeXYZMatrix = 209,
  kCodeColorMatrix = 210,
  kCodeGeoScalar = 211,
  kCodeFontWeight = 212,
  kCodeFontSize = 213,
  kCodeImageStruct = 214,
  kCodeCursorNode = 215,
  kCodeNameText = 216,
  kCodeNull = 217,
  kCodeIntMatrix = 218,
  kCodeLanguage = 219,
  kCodeAssign = 222,
  kCodeCall = 223,
  kCodeMember = 225,
  kCodeScopeSelector = 227,
  kCodeIndex = 228,
  kCodeBinary = 229,
  kCodePrefix = 230,
  kCodeNameNode = 231,
  kCodeRefLiteral = 232,
  kCodeDeclaration = 233,
  kCodeDynamicName = 234,
  kCodeLocalNameFirst = 235,
  kCodeLocalNameLast = 238,
  kCodeRelativeFile = 239,
  kCodeEnterEnd = 240,
  kCodeBodyEnd = 241,
  kCodeSource = 242,
};

// Declaration flags, as the specifiers of a local declaration give them.
enum : uint32_t { kDeclExact = 0x1, kDeclConst = 0x2, kDeclValue = 0x10 };

std::string NumberText(double value, const char* format) {
  if (!std::isfinite(value)) return {};
  char number[64];
  std::snprintf(number, sizeof number, format, std::fabs(value));
  return value < 0 || std::signbit(value) ? std::string("(-") + number + ")" : std::string(number);
}

// A number as the text reads it back exactly; empty when it is not finite.
std::string FloatText(float value) { return NumberText(double(value), "%.9e"); }
std::string DoubleText(double value) { return NumberText(value, "%.17ed"); }

bool IsOperatorText(const std::string& text) { return text.find_first_not_of("=+-*/%&|^<>!~") == std::string::npos; }

// Where the chain of "[...]" suffixes at the end of a type's text begins
// (the text's size when there is none): an array of that type takes its
// own suffix there, since "T[2][3]" is an array of two "T[3]".
size_t SuffixChainStart(const std::string& type) {
  size_t start = type.size();
  while (start > 0 && type[start - 1] == ']') {
    int depth = 0;
    size_t at = start;
    while (at > 0) {
      const char c = type[--at];
      if (c == ']') ++depth;
      if (c == '[' && --depth == 0) break;
    }
    if (depth != 0) break;
    start = at;
  }
  return start;
}

class Decoder {
 public:
  Decoder(ByteReader& reader, CompiledSource& out) : r_(reader), out_(out), text_(out.text) {}

  bool ObjectFile(CompiledLayout layout);
  bool ClassFile();
  // The folder of the file being read, for file names relative to it.
  std::string folder;

 private:
  // ---- Primitive items ----
  bool Ok() const { return out_.errorKey.empty() && !r_.Failed() && text_.size() < kMaxTextSize; }
  bool Fail(const char* key, const std::string& detail = {}) {
    if (out_.errorKey.empty()) {
      out_.errorKey = key;
      out_.errorDetail = detail;
    }
    return false;
  }
  bool Damaged() { return Fail("CompiledFileDamaged"); }
  bool NotRead(const char* what, uint8_t code) {
    return Fail("CompiledCodeNotRead", what + std::string(" ") + std::to_string(code));
  }
  bool Check() { return Ok() || (out_.errorKey.empty() ? Damaged() : false); }
  uint8_t Byte() { return r_.U8(); }
  std::string String() {
    const uint16_t length = r_.U16();
    const std::span<const uint8_t> bytes = r_.Bytes(length);
    return std::string(bytes.begin(), bytes.end());
  }
  void Emit(const std::string& text) { text_ += text; }
  // A name of the file: letters, digits, "_" and "::" only, so that it
  // reads back as the one name it is.
  bool EmitName(const std::string& name);
  // A statement's label, "label: ", when it has one.
  bool EmitLabel(const std::string& label) { return label.empty() || (EmitName(label) && (Emit(": "), true)); }
  // An object path: names joined by ".".
  bool EmitPath(const std::string& path);
  void EmitQuoted(const std::string& text);
  // A negative number is the minus operator on its magnitude.
  void EmitInt(int32_t value) { Emit(value < 0 ? "(" + std::to_string(int64_t(value)) + ")" : std::to_string(value)); }

  // One level of nesting, refused past the cap.
  struct Level {
    explicit Level(Decoder& d) : decoder(d) { ++decoder.depth_; }
    ~Level() { --decoder.depth_; }
    bool Fits() const { return decoder.depth_ <= kMaxNesting || decoder.Fail("CompiledNestingTooDeep"); }
    Decoder& decoder;
  };

  // A class body: an enclosing body's entry keeps its declarations apart.
  struct BodyDeclarations {
    explicit BodyDeclarations(Decoder& d)
        : decoder(d), outerEntry(std::exchange(d.inEntry_, true)), outer(std::move(d.declarations_)) {
      decoder.declarations_.clear();
    }
    ~BodyDeclarations() {
      decoder.inEntry_ = outerEntry;
      decoder.declarations_ = std::move(outer);
    }
    Decoder& decoder;
    bool outerEntry;
    std::string outer;
  };
  // One entry of a class body: the named types it declares are written
  // before it.
  struct EntryDeclarations {
    explicit EntryDeclarations(Decoder& d) : decoder(d), start(d.text_.size()) {}
    ~EntryDeclarations() {
      if (start <= decoder.text_.size()) decoder.text_.insert(start, decoder.declarations_);
      decoder.declarations_.clear();
    }
    Decoder& decoder;
    size_t start;
  };

  // ---- Layouts ----
  bool ObjectHeader(bool voidClass);
  bool BodyChoice(uint8_t code);
  bool ClassBody();
  bool ObjectEntry();
  bool AttributeSetting();
  bool DeclarationFlags(uint8_t code);
  bool NestedType(bool predefined);
  bool SuperType();
  bool TypeBody(uint8_t code);
  bool AttributeDeclaration();
  bool Method();
  bool EnterBlock();
  bool ExitBlock();
  bool Signature();
  bool Schedule();
  bool WithEntry();
  bool Predefined();
  bool Type();
  // An array type "Element[count]", or a stream "Element[]" without a count.
  bool ArrayType();
  // "Type of Name": a type whose values name classes.
  bool TypeNameType();
  // A class with a body of its own: "class Name : Super { body }".
  bool ClassType();
  // A named type the text declares before the entry that uses it, which
  // then names it: `declaration` is its text up to the closing ";".
  bool DeclareBeforeEntry(const std::string& name, const std::string& declaration);
  bool Constant();
  // A constant that carries its own type: "const Type (value)". The
  // conversion form "Color(value)" of the record value types would convert
  // the value into the type the place wants.
  bool TypedConstant();
  // A value of the script class "CursorNode", which an application may
  // define: "const CursorNode (path)".
  bool CursorNodeValue();
  // A picture: "const ImageStruct (\"file\")", or with a transparent colour
  // "const ImageStruct ((\"file\", colour, low, high))".
  bool ImageValue();
  bool ElementList(bool stream);
  bool TupleList();
  bool Matrix(uint8_t code);
  // A file name relative to the file being read: the text ': "folder" name'
  // that names the file's folder. An expression's name stays as it is when
  // no folder is known.
  void EmitRelativeFile(bool expression);
  // ---- Expressions: true with `made` set when a node was read ----
  bool Expression(bool& made);
  bool Required();
  // A statement that another one holds (a loop's body): a statement that
  // does not end in "}" gets its ";".
  bool Held();
  // A held body when `next` opens one, else an empty "{}"; `next` becomes
  // the code after it.
  bool HeldOrEmpty(uint8_t& next);
  bool ListItems(const char* separator);
  bool Statement(uint8_t code, bool& made);
  bool Loop(uint8_t code);
  bool NamedValueOpening(const char* keyword);
  bool With();
  bool Assume();
  bool Inspect();
  bool Switch();
  // The statements of a case clause: a compound's items, or one statement.
  bool ClauseBody(std::string& body);
  bool Operand(uint8_t code, bool& made);

  ByteReader& r_;
  CompiledSource& out_;
  std::string& text_;
  int depth_ = 0;
  // Inside an entry of a class body, the declarations of the named types
  // that the entry uses: they are written before the entry once it is read.
  bool inEntry_ = false;
  std::string declarations_;
  // The named types declared so far; one coded twice is declared once.
  std::set<std::string> declaredTypes_;
  size_t declaredSize_ = 0;
  // Where the declaration added last begins in `declarations_`.
  size_t lastDeclaration_ = 0;
  // The designator just read was a scope selector.
  bool scopeSelector_ = false;
};

bool Decoder::EmitName(const std::string& name) {
  if (name.empty()) return Damaged();
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = name[i];
    const bool fits = std::isalnum(c) || c == '_' || c >= 0x80 || (c == ':' && i > 0);
    if (!fits || (i == 0 && std::isdigit(c))) return Damaged();
  }
  Emit(name);
  return true;
}

bool Decoder::EmitPath(const std::string& path) {
  size_t start = 0;
  for (size_t dot = path.find('.');; dot = path.find('.', start)) {
    if (start) Emit(".");
    if (!EmitName(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start))) return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

void Decoder::EmitQuoted(const std::string& text) {
  text_ += '"';
  for (const char ch : text) {
    const unsigned char c = ch;
    if (c == '"' || c == '\\') {
      text_ += '\\';
      text_ += ch;
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      text_ += escape;
    } else {
      text_ += ch;
    }
  }
  text_ += '"';
}

// ---- Files --------------------------------------------------------------------------------

bool Decoder::ObjectFile(CompiledLayout layout) {
  uint8_t tag = Byte();
  if (tag == kSymPersistent) {
    Emit("persistent ");
    tag = Byte();
  }
  if (!Check()) return false;
  if (tag != kSymObject && tag != kSymClass) return Fail("ObjectExpected");
  Emit(tag == kSymClass ? "class " : "object ");
  return ObjectHeader(layout == CompiledLayout::kApplication);
}

// Object name, class name, constructor text, location and body; an
// application whose class is "Void" fills the application object itself,
// the source's object without a class.
bool Decoder::ObjectHeader(bool application) {
  const std::string name = String();
  const std::string className = String();
  if (!Check()) return false;
  if (!name.empty()) EmitQuoted(name);
  uint8_t code = Byte();
  if (!(application && className == "Void")) {
    Emit(" : ");
    if (!EmitName(className)) return false;
    if (code == kSymLParen) {
      const std::string arguments = String();
      if (arguments.size() < 2 || arguments.front() != '(' || arguments.back() != ')') return Damaged();
      Emit(arguments);
      code = Byte();
    }
    if (code == kSymAt) {
      Emit(" at ");
      EmitQuoted(String());
      code = Byte();
    }
  }
  return Check() && BodyChoice(code);
}

bool Decoder::ClassFile() {
  if (Byte() != kSymClass) return Check() && Fail("ObjectExpected");
  const std::string name = String();
  const std::string super = String();
  if (!Check()) return false;
  Emit("class ");
  if (!EmitName(name)) return false;
  if (!super.empty()) {
    Emit(" : ");
    if (!EmitName(super)) return false;
  }
  uint8_t code = Byte();
  // The super class's own path is found by the class search.
  if (code == kSymLParen) {
    String();
    code = Byte();
  }
  if (code == kSymAt) {
    Emit(" at ");
    EmitQuoted(String());
    code = Byte();
  }
  return Check() && BodyChoice(code);
}

bool Decoder::BodyChoice(uint8_t code) {
  if (code == kSymLBrace) {
    Emit("\n{\n");
    if (!ClassBody()) return false;
    Emit("}");
  } else if (code == kCodeSource) {
    Emit("\n{\n");
    Emit(String());
    Emit("\n}");
  }
  Emit(";\n");
  return Check();
}

// ---- Class bodies -------------------------------------------------------------------------

bool Decoder::ClassBody() {
  Level level(*this);
  if (!level.Fits()) return false;
  BodyDeclarations body(*this);
  for (;;) {
    if (!Check()) return false;
    EntryDeclarations entry(*this);
    const uint8_t tag = Byte();
    if (r_.Failed()) return Damaged();
    switch (tag) {
      case kSymRBrace:
      case kCodeBodyEnd:
        return true;
      case kSymObject:
        if (!ObjectEntry()) return false;
        break;
      case kSymPersistent:
        Byte();
        Emit("persistent ");
        if (!ObjectEntry()) return false;
        break;
      case kCodeName:
        if (!AttributeSetting()) return false;
        break;
      case kCodeDeclaration:
        if (!AttributeDeclaration()) return false;
        break;
      case kSymFunc:
        if (!Method()) return false;
        break;
      case kSymEnter:
        if (!EnterBlock()) return false;
        break;
      case kSymAuto:
        Byte();
        Emit("auto ");
        if (!EnterBlock()) return false;
        break;
      case kSymExit:
        if (!ExitBlock()) return false;
        break;
      case kSymAt:
        if (!Schedule()) return false;
        break;
      case kCodeSource:
        // Source text in a body is the content of a hypertext object only.
        String();
        out_.warnings.push_back("CompiledSourceIgnored");
        break;
      case kSymWith:
        if (!WithEntry()) return false;
        break;
      case kSymPredefine:
        if (!Predefined()) return false;
        break;
      case kSymClass:
        if (!NestedType(false)) return false;
        break;
      default:
        break;  // an entry this body does not know: one byte
    }
  }
}

bool Decoder::ObjectEntry() {
  Emit("object ");
  return ObjectHeader(false);
}

bool Decoder::AttributeSetting() {
  const size_t start = text_.size();
  if (!EmitName(String())) return false;
  uint8_t code = Byte();
  while (code == kCodePathStep && Check()) {
    Emit(".");
    if (!EmitName(String())) return false;
    code = Byte();
  }
  // A setting without a value sets nothing.
  if (code != kCodeValue) {
    text_.resize(start);
    return Check();
  }
  Emit(" = ");
  if (!Constant()) return false;
  Emit(";\n");
  return Check();
}

// The modifiers of a declaration: the compiler takes them on members too
// when it reads the text of a compiled file.
bool Decoder::DeclarationFlags(uint8_t code) {
  const uint32_t flags = r_.U32();
  if (flags & ~uint32_t(kDeclExact | kDeclConst | kDeclValue)) return NotRead("declaration flags", code);
  if (flags & kDeclConst) Emit("const ");
  if (flags & kDeclExact) Emit("exact ");
  if (flags & kDeclValue) Emit("value ");
  return Check();
}

bool Decoder::AttributeDeclaration() {
  if (!DeclarationFlags(kCodeDeclaration)) return false;
  if (!EmitName(String())) return false;
  Emit(" : ");
  if (!Type()) return false;
  if (Byte() == kCodeValue) {
    if (Byte() == kCodeCall) {
      Emit(" = ");
      if (!Required()) return false;
    }
  }
  Emit(";\n");
  return Check();
}

bool Decoder::Method() {
  Emit("func ");
  if (Byte() == kSymOperatorKeyword) {
    Byte();
    const std::string op = String();
    if (op.empty() || op.size() > 4 || !IsOperatorText(op)) return Check() && Damaged();
    Emit("operator " + op + " ");
  } else if (!EmitName(String())) {
    return false;
  }
  Byte();
  if (!Signature()) return false;
  // A method without a body is declared only.
  if (Byte() != kSymLBrace) {
    Emit(";");
  } else {
    Emit(" ");
    if (!Required()) return false;
    Byte();
  }
  Emit("\n");
  return Check();
}

bool Decoder::EnterBlock() {
  Emit("enter");
  // A constructor with parameters: its signature, and a closing 240.
  const bool parameters = Byte() == kSymTuple;
  if (parameters && !Signature()) return false;
  Emit(" ");
  if (Byte() != kSymLBrace)
    Emit("{}");
  else if (!Required())
    return false;
  if (parameters && Byte() != kCodeEnterEnd) return Check() && Damaged();
  Emit("\n");
  return Check();
}

bool Decoder::ExitBlock() {
  Emit("exit ");
  if (Byte() != kSymLBrace) {
    Emit("{}");
  } else {
    if (!Required()) return false;
    Byte();
  }
  Emit("\n");
  return Check();
}

// "(a : T = default, ...) : Result"
bool Decoder::Signature() {
  String();
  Emit("(");
  bool first = true;
  uint8_t code = Byte();
  while (code == kSymComma && Check()) {
    if (!first) Emit(", ");
    first = false;
    if (!EmitName(String())) return false;
    Emit(" : ");
    if (!Type()) return false;
    code = Byte();
    if (code == kCodeValue) {
      Emit(" = ");
      if (!Required()) return false;
      code = Byte();
    }
  }
  Emit(")");
  if (Byte() == kSymColon) {
    Emit(" : ");
    if (!Type()) return false;
    Byte();
  }
  return Check();
}

// Timed events: the clauses are read here and written as source text by
// the reader of the "Schedule" class; without one they are read past and
// the skip is logged.
bool Decoder::Schedule() {
  std::vector<CompiledScheduleClause> clauses;
  // After the entry's tag each clause begins with its own "at"; a list
  // that does not is left unread.
  const size_t start = r_.Position();
  uint8_t code = Byte();
  if (code != kSymAt) return r_.Seek(start) && Check();
  while (code == kSymAt && Check()) {
    CompiledScheduleClause clause;
    clause.repeating = Byte() != 'E';
    clause.time = r_.I32();
    if (Byte() == kSymLBrace) {
      const size_t blockStart = text_.size();
      if (!Required()) return false;
      clause.action = text_.substr(blockStart);
      text_.resize(blockStart);
      Byte();
    }
    if (clause.repeating) {
      clause.reserved = r_.I32();
      clause.minInterval = r_.I32();
      clause.maxInterval = r_.I32();
      clause.times = r_.I32();
    }
    Byte();
    clauses.push_back(std::move(clause));
    code = Byte();
  }
  if (!Check()) return false;
  if (CompiledScheduleWriter writer = RegisteredScheduleWriter())
    Emit(writer(clauses));
  else
    out_.warnings.push_back("CompiledScheduleSkipped");
  return true;
}

// "with (owner.a.b) { body }" or with one item: the entries act on the
// object reached from the current one.
bool Decoder::WithEntry() {
  Emit("with (");
  const uint8_t start = Byte();
  if (start == kSymOwner) {
    Emit("owner");
  } else if (start == kSymRoot) {
    Emit("root");
  } else if (start == kCodeName) {
    if (!EmitName(String())) return false;
  } else {
    Emit("self");
  }
  uint8_t code = Byte();
  while (code == kCodePathStep && Check()) {
    Emit(".");
    if (!EmitName(String())) return false;
    code = Byte();
  }
  Emit(")");
  if (code == kSymLBrace) {
    Emit("\n{\n");
    if (!ClassBody()) return false;
    Emit("}\n");
  } else if (code == kSymLParen) {
    Emit(" ");
    if (!Required()) return false;
    Emit(";\n");
  } else {
    return Check() && Damaged();
  }
  Byte();
  return Check();
}

// "predefine" before an object, a method or a member declaration.
bool Decoder::Predefined() {
  const uint8_t code = Byte();
  // A type declared before the entry carries the word itself.
  if (code == kSymClass) return NestedType(true);
  Emit("predefine ");
  switch (code) {
    case kSymObject:
      return ObjectEntry();
    case kSymFunc:
      return Method();
    case kCodeDeclaration:
      return AttributeDeclaration();
    default:
      return Check() && NotRead("predefined entry", code);
  }
}

// ---- Types and constants ------------------------------------------------------------------

bool Decoder::Type() {
  Level level(*this);
  if (!level.Fits() || !Check()) return false;
  const uint8_t code = Byte();
  switch (code) {
    case kCodeName:
      return EmitName(String()) && Check();
    case kCodeArrayType:
      return ArrayType();
    case kSymTypeKeyword:
      return TypeNameType();
    case kSymClass:
      return ClassType();
    case kSymTypeof:
      Emit("typeof(");
      if (!Required()) return false;
      Emit(")");
      Byte();
      return Check();
    case kSymSuper:
      return SuperType();
    case kSymEnum:
    case kSymSet:
    case kSymTuple:
      // In a type position the type is anonymous; a named one is declared
      // in a body.
      String();
      return TypeBody(code);
    default:
      return NotRead("type", code);
  }
}

bool Decoder::ArrayType() {
  const std::string name = String();
  const size_t start = text_.size();
  if (!Type()) return false;
  std::string suffix = "[]";
  const bool array = Byte() == kCodeInt;
  if (array) {
    suffix = "[" + std::to_string(r_.U32()) + "]";
    Byte();
  }
  if (!Check()) return false;
  std::string type = text_.substr(start);
  text_.resize(start);
  type.insert(SuffixChainStart(type), suffix);
  // A stream is anonymous whatever name it was given.
  if (!array || name.empty()) {
    Emit(type);
    return true;
  }
  return DeclareBeforeEntry(name, "class " + name + " : " + type + ";\n");
}

// The names are those of the classes derived from a named class; for a
// type coded otherwise they may name any class.
bool Decoder::TypeNameType() {
  const size_t start = text_.size();
  const bool named = r_.Remaining() > 0 && r_.All()[r_.Position()] == kCodeName;
  if (!Type()) return false;
  if (!named) {
    text_.resize(start);
    Emit("Any");
  }
  text_.insert(start, "Type of ");
  Byte();
  return Check();
}

// The class layout of a class file: the class is declared before
// the entry, its body the members of each object made of it.
bool Decoder::ClassType() {
  if (Byte() != kSymClass) return Check() && Damaged();
  const std::string name = String();
  const std::string super = String();
  if (!Check()) return false;
  const size_t start = text_.size();
  Emit("class ");
  if (!EmitName(name)) return false;
  Emit(" : ");
  if (!EmitName(super)) return false;
  // The super class's path and location: the class search finds it.
  uint8_t code = Byte();
  if (code == kSymLParen) {
    String();
    code = Byte();
  }
  if (code == kSymAt) {
    String();
    code = Byte();
  }
  if (!Check() || !BodyChoice(code)) return false;
  const std::string declaration = text_.substr(start);
  text_.resize(start);
  return DeclareBeforeEntry(name, declaration);
}

bool Decoder::DeclareBeforeEntry(const std::string& name, const std::string& declaration) {
  if (!inEntry_) return NotRead("type declared outside a body", kSymClass);
  if (!declaredTypes_.contains(declaration)) {
    // Each declaration is kept until the text is complete, and is written
    // into it once: together they stay below the text's own cap.
    declaredSize_ += declaration.size();
    if (declaredSize_ > kMaxTextSize) return Fail("CompiledFileTooLarge");
    declaredTypes_.insert(declaration);
    lastDeclaration_ = declarations_.size();
    declarations_ += declaration;
  }
  return EmitName(name) && Check();
}

// "super(A, B)": the alternatives in order.
bool Decoder::SuperType() {
  Emit("super(");
  bool first = true;
  for (uint8_t code = Byte(); code == kSymComma && Check(); code = Byte()) {
    if (!first) Emit(", ");
    first = false;
    if (!Type()) return false;
  }
  Emit(")");
  return Check();
}

// "enum(a, b)", "set(a, b)" or "tuple(a : Int = 1, b : Int)".
bool Decoder::TypeBody(uint8_t code) {
  Emit(code == kSymEnum ? "enum(" : code == kSymSet ? "set(" : "tuple(");
  uint32_t written = 0;
  if (code == kSymTuple) {
    for (uint8_t next = Byte(); next == kSymComma && Check();) {
      if (written++ == kMaxElements) return Fail("CompiledFileTooLarge");
      if (written > 1) Emit(", ");
      const std::string element = String();
      if (!element.empty()) {
        if (!EmitName(element)) return false;
        Emit(" : ");
      }
      if (!Type()) return false;
      next = Byte();
      if (next == kCodeValue) {
        Emit(" = ");
        if (!Required()) return false;
        next = Byte();
      }
    }
  } else {
    // A byte before each name; the list's own code ends it.
    while (Byte() != code && Check()) {
      if (written++ == kMaxElements) return Fail("CompiledFileTooLarge");
      if (written > 1) Emit(", ");
      if (!EmitName(String())) return false;
    }
  }
  Emit(")");
  return Check();
}

// "class Name : enum(...)": an enumeration, set or tuple declared in a body.
bool Decoder::NestedType(bool predefined) {
  const uint8_t code = Byte();
  if (code != kSymEnum && code != kSymSet && code != kSymTuple) {
    // Another type coding declares what it names (a class or an array
    // type) and gives nothing else to the body.
    r_.Seek(r_.Position() - 1);
    const size_t start = text_.size();
    const size_t declared = declarations_.size();
    if (!Type()) return false;
    text_.resize(start);
    if (predefined && declarations_.size() > declared) declarations_.insert(lastDeclaration_, "predefine ");
    return Check();
  }
  if (predefined) Emit("predefine ");
  const std::string name = String();
  if (name.empty()) return Check() && Damaged();
  Emit("class ");
  if (!EmitName(name)) return false;
  Emit(" : ");
  if (!TypeBody(code)) return false;
  Emit(";\n");
  return Check();
}

bool Decoder::Constant() {
  Level level(*this);
  if (!level.Fits() || !Check()) return false;
  const uint8_t code = Byte();
  char number[64];
  switch (code) {
    case kCodeName:
      EmitQuoted(String());
      break;
    case kCodeInt:
      EmitInt(r_.I32());
      break;
    case kCodeWord:
      Emit(std::to_string(r_.U16()));
      break;
    case kCodeChar: {
      const uint8_t c = Byte();
      std::snprintf(number, sizeof number, "'\\x%02x'", c);
      Emit(number);
      break;
    }
    case kCodeFloat:
    case kCodeDouble: {
      const std::string text = code == kCodeFloat ? FloatText(r_.Float()) : DoubleText(r_.Double());
      if (text.empty()) return NotRead("constant that is not finite", code);
      Emit(text);
      break;
    }
    case kCodeXYMatrix:
    case kCodeXYZMatrix:
    case kCodeColorMatrix:
    case kCodeIntMatrix:
      return Matrix(code);
    case kCodeGeoScalar: {
      // In parentheses the number is read as the float it is: a bare
      // number would be taken in the application's unit where the
      // compiler reads lengths that way.
      const std::string text = FloatText(r_.Float());
      if (text.empty()) return Check() && NotRead("constant that is not finite", code);
      Emit(text.front() == '(' ? text : "(" + text + ")");
      break;
    }
    case kCodeFontWeight:
    case kCodeFontSize:
      EmitInt(r_.I32());
      break;
    case kCodeNull:
      Emit("null");
      break;
    case kSymLBrace:
      if (!Required()) return false;
      Byte();
      break;
    case kCodeArrayConstant:
    case kCodeStreamConstant:
      return ElementList(code == kCodeStreamConstant);
    case kCodeTupleConstant:
      return TupleList();
    case kCodeObjectReference: {
      const std::string name = String();
      String();  // the class: a reference by name finds it again
      if (!Check()) return false;
      if (name.empty()) {
        Emit("null");
        break;
      }
      return EmitPath(name) && Check();
    }
    case kCodeNameText: {
      const std::string text = String();
      if (!Check()) return false;
      if (text == "Null" || text == "null") {
        Emit("null");
        break;
      }
      return EmitPath(text) && Check();
    }
    case kCodeRelativeFile:
      EmitRelativeFile(false);
      break;
    case kCodeLanguage:
      // The language's name, which the Language type finds among the
      // application's languages; its type reads nothing more of the file.
      EmitQuoted(String());
      break;
    case kCodeTypedConstant:
      return TypedConstant();
    case kCodeCursorNode:
      return CursorNodeValue();
    case kCodeImageStruct:
      return ImageValue();
    default:
      return NotRead("constant", code);
  }
  return Check();
}

bool Decoder::TypedConstant() {
  const size_t start = text_.size();
  if (!Type()) return false;
  const std::string type = text_.substr(start);
  text_.resize(start);
  Emit("const " + type + " (");
  if (!Constant()) return false;
  Emit(")");
  return Check();
}

// The class is looked up when the text is compiled, which refuses the file
// when the application defines no class of that name. A script class reads
// nothing after the string, which names the object that is the value (the
// text of a value of an object type is an object path).
bool Decoder::CursorNodeValue() {
  const std::string path = String();
  if (!Check()) return false;
  Emit("const CursorNode (");
  if (path.empty() || path == "Null" || path == "null")
    Emit("null");
  else if (!EmitPath(path))
    return false;
  Emit(")");
  return Check();
}

// The file name, then the colour word: blue, green and red in its low
// bytes (0 for no transparent colour), and in its top byte how many
// tolerance words follow (0x80 the low one, 0x81 low and high).
bool Decoder::ImageValue() {
  const std::string file = String();
  const uint32_t colour = r_.U32();
  const int tolerances = colour >> 24 == 0x80 ? 1 : colour >> 24 == 0x81 ? 2 : 0;
  uint32_t bounds[2] = {0, 0};
  for (int i = 0; i < tolerances; ++i) bounds[i] = r_.U32();
  if (!Check()) return false;
  Emit("const ImageStruct (");
  const uint32_t rgb = colour & 0xFFFFFF;
  if (rgb == 0) {
    EmitQuoted(file);
  } else {
    // The colour as the number 0xRRGGBB that the colour reader takes;
    // a tolerance past the largest number of the text counts as none.
    Emit("(");
    EmitQuoted(file);
    Emit(", " + std::to_string(rgb));
    for (const uint32_t bound : bounds) Emit(", " + std::to_string(bound > INT32_MAX ? 0 : bound));
    Emit(")");
  }
  Emit(")");
  return Check();
}

void Decoder::EmitRelativeFile(bool expression) {
  const std::string name = String();
  if (expression && folder.empty()) return EmitQuoted(name);
  std::string place = folder;
  for (char& c : place)
    if (c == '\\') c = '/';
  EmitQuoted(": \"" + place + "\" " + name);
}

// "(e1, e2, ...)": an element with a repeat count stands there that many
// times; no more elements than the count given are written.
bool Decoder::ElementList(bool stream) {
  const uint32_t count = r_.U32();
  r_.U32();  // the element size: the compiler knows it from the type
  if (!Check()) return false;
  if (count > kMaxElements) return Fail("CompiledFileTooLarge");
  Emit("(");
  uint32_t written = 0;
  uint8_t code = Byte();
  while ((code == kSymComma || code == kCodeInt) && Check()) {
    const uint32_t repeat = code == kCodeInt ? r_.U32() : 1;
    if (!stream && repeat > count - std::min(written, count)) return Damaged();
    if (stream && repeat > kMaxElements - written) return Fail("CompiledFileTooLarge");
    const size_t start = text_.size();
    if (!Constant()) return false;
    const std::string element = text_.substr(start);
    text_.resize(start);
    for (uint32_t i = 0; i < repeat && Check(); ++i) {
      if (written++) Emit(", ");
      Emit(element);
    }
    code = Byte();
  }
  // One element alone would read as a value in parentheses.
  if (written == 1) Emit(",");
  Emit(")");
  return Check();
}

// "[rows, columns] (element;run, ...)": a run gives how often its element
// stands there in all, and never reaches past the last element.
bool Decoder::Matrix(uint8_t code) {
  const uint64_t rows = r_.U32();
  const uint64_t columns = r_.U32();
  if (!Check()) return false;
  const uint64_t count = rows * columns;
  if (count > kMaxElements) return Fail("CompiledFileTooLarge");
  if (count == 0) return Damaged();
  Emit("[" + std::to_string(rows) + ", " + std::to_string(columns) + "] (");
  const int coordinates = code == kCodeXYMatrix ? 2 : code == kCodeXYZMatrix ? 3 : 0;
  for (uint64_t written = 0; written < count && Check();) {
    std::string element;
    if (coordinates == 0) {
      // An integer, or a colour as the word of its red, green, blue and
      // alpha bytes.
      const int32_t value = r_.I32();
      element = value < 0 ? "(" + std::to_string(int64_t(value)) + ")" : std::to_string(value);
    } else {
      element = "(";
      for (int i = 0; i < coordinates; ++i) {
        const std::string number = FloatText(r_.Float());
        if (number.empty()) return Check() && NotRead("constant that is not finite", code);
        element += (i ? ", " : "") + number;
      }
      element += ")";
    }
    uint32_t run = 1;
    if (Byte() == kCodeMatrixRepeat) run = r_.U32();
    if (!Check()) return false;
    if (run == 0 || run > count - written) return Damaged();
    Emit(element + (run > 1 ? ";" + std::to_string(run) : std::string()) + ", ");
    written += run;
  }
  Emit(")");
  return Check();
}

// "(e1, e2, ...)": the elements of a tuple in order.
bool Decoder::TupleList() {
  r_.U32();  // the storage size: the compiler knows it from the type
  Emit("(");
  uint32_t written = 0;
  uint8_t code = Byte();
  while (code == kSymComma && Check()) {
    if (written++ == kMaxElements) return Fail("CompiledFileTooLarge");
    if (written > 1) Emit(", ");
    if (!Constant()) return false;
    code = Byte();
  }
  if (written == 1) Emit(",");
  Emit(")");
  return Check();
}

// ---- Expressions --------------------------------------------------------------------------

// An expression that must be there.
bool Decoder::Required() {
  bool made = false;
  if (!Expression(made)) return false;
  return made || Damaged();
}

bool Decoder::Expression(bool& made) {
  Level level(*this);
  made = false;
  if (!level.Fits() || !Check()) return false;
  const uint8_t code = Byte();
  if (r_.Failed()) return Damaged();
  switch (code) {
    case kSymRParen:
    case kSymRBrace:
    case kSymSemicolon:
    case kSymComma:
      return true;
    case kSymLBrace:
    case kSymIf:
    case kSymWhile:
    case kSymReturn:
    case kSymBreak:
    case kSymContinue:
    case kCodeDeclaration:
      return Statement(code, made);
    case kSymDo:
    case kSymFor:
    case kSymForeach:
      made = true;
      return Loop(code);
    case kSymWith:
      made = true;
      return With();
    case kSymAssume:
      made = true;
      return Assume();
    case kSymInspect:
      made = true;
      return Inspect();
    case kSymSwitch:
      made = true;
      return Switch();
    default:
      return Operand(code, made);
  }
}

// The statement's label as source text: "label: ".
static std::string LabelText(const std::string& label) { return label.empty() ? std::string() : label + ": "; }

bool Decoder::Statement(uint8_t code, bool& made) {
  made = true;
  switch (code) {
    case kSymLBrace: {
      const std::string label = String();
      r_.U32();
      if (!EmitLabel(label)) return false;
      Emit("{\n");
      for (bool item = true; item;) {
        if (!Expression(item)) return false;
        if (item) Emit(";\n");
      }
      Emit("}");
      return Check();
    }
    case kSymIf: {
      // The text labels only compound statements and loops: a labelled if
      // becomes a labelled compound holding it, which a break leaves alike.
      const std::string label = String();
      if (!label.empty()) {
        if (!EmitLabel(label)) return false;
        Emit("{ ");
      }
      Emit("if (");
      uint8_t next = Byte();
      if (next == kSymLParen) {
        if (!Required()) return false;
        next = Byte();
      }
      Emit(")");
      if (next == kSymLBrace) {
        Emit(" ");
        if (!Required()) return false;
        next = Byte();
      } else {
        Emit(" {}");
      }
      if (next == kSymElse) {
        Emit(" else ");
        if (!Required()) return false;
        Byte();
      }
      if (!label.empty()) Emit(" }");
      return Check();
    }
    case kSymWhile: {
      Emit(LabelText(String()) + "while (");
      uint8_t next = Byte();
      if (next == kSymLParen) {
        if (!Required()) return false;
        next = Byte();
      }
      Emit(") ");
      if (next == kSymLBrace) {
        if (!Required()) return false;
        Byte();
      } else {
        Emit("{}");
      }
      return Check();
    }
    case kSymReturn:
      Emit("return");
      if (Byte() == kSymLBrace) {
        Emit(" ");
        if (!Required()) return false;
        Byte();
      }
      return Check();
    case kSymBreak:
    case kSymContinue: {
      const std::string label = String();
      Byte();
      Emit(code == kSymBreak ? "break" : "continue");
      if (!label.empty()) {
        Emit(" ");
        if (!EmitName(label)) return false;
      }
      return Check();
    }
    case kCodeDeclaration: {
      if (!DeclarationFlags(code)) return false;
      if (!EmitName(String())) return false;
      Emit(" : ");
      if (!Type()) return false;
      if (Byte() == kCodeValue) {
        Emit(" = ");
        if (!Required()) return false;
        Byte();
      }
      return Check();
    }
    default:
      return NotRead("statement", code);
  }
}

bool Decoder::Held() {
  if (!Required()) return false;
  if (text_.empty() || text_.back() != '}') Emit(";");
  return Check();
}

bool Decoder::HeldOrEmpty(uint8_t& next) {
  if (next != kSymLBrace) {
    Emit("{}");
    return true;
  }
  if (!Held()) return false;
  next = Byte();
  return true;
}

// Expressions until one ends the list, joined by `separator`.
bool Decoder::ListItems(const char* separator) {
  bool first = true;
  uint8_t code = Byte();
  while (code == kSymComma && Check()) {
    if (!first) Emit(separator);
    first = false;
    if (!Required()) return false;
    code = Byte();
  }
  r_.Seek(r_.Position() - 1);
  return Check();
}

// do, for and foreach, each with its label.
bool Decoder::Loop(uint8_t code) {
  const std::string label = String();
  if (!Check()) return false;
  if (!EmitLabel(label)) return false;
  uint8_t next = Byte();
  if (code == kSymDo) {
    Emit("do ");
    if (next == kSymLBrace) {
      if (!Held()) return false;
      next = Byte();
    } else {
      Emit("{}");
    }
    Emit(" while (");
    if (next == kSymLParen) {
      if (!Required()) return false;
      Byte();
    }
    Emit(")");
    return Check();
  }
  if (code == kSymFor) {
    Emit("for (");
    if (next == kSymLParen) {
      if (!ListItems(", ")) return false;
      next = Byte();
    }
    Emit("; ");
    if (next == kSymRParen) {
      if (!Required()) return false;
      next = Byte();
    }
    Emit("; ");
    if (next == kSymColon) {
      if (!ListItems(", ")) return false;
      next = Byte();
    }
    Emit(")");
  } else {
    Emit("foreach (");
    if (next != kSymLParen) return Check() && Damaged();
    if (!EmitName(String())) return false;
    next = Byte();
    Emit(" in ");
    if (next != kSymColon) return Check() && Damaged();
    if (!Required()) return false;
    next = Byte();
    Emit(")");
  }
  Emit(" ");
  if (!HeldOrEmpty(next)) return false;
  return Check();
}

// "[label:] keyword ([name:] value": the opening that with and inspect share.
bool Decoder::NamedValueOpening(const char* keyword) {
  const std::string label = String();
  if (!Check() || !EmitLabel(label)) return false;
  Emit(std::string(keyword) + " (");
  uint8_t next = Byte();
  if (next == kSymLParen) {
    if (!EmitName(String())) return false;
    Emit(": ");
    next = Byte();
  }
  if (next != kSymColon) return Check() && Damaged();
  return Required();
}

// "with ([name:] object) body": the body's names are looked up in the object.
bool Decoder::With() {
  if (!NamedValueOpening("with")) return false;
  uint8_t next = Byte();
  Emit(") ");
  if (!HeldOrEmpty(next)) return false;
  return Check();
}

// "assume ([name:] value is [sub|super] Type) then [else other]".
bool Decoder::Assume() {
  const std::string name = String();
  if (!Check()) return false;
  Emit("assume (");
  if (!name.empty()) {
    if (!EmitName(name)) return false;
    Emit(": ");
  }
  if (Byte() != kSymColon || !Required()) return Check() && Damaged();
  Byte();
  const uint32_t mode = r_.U32();
  if (mode > 2) return Check() && Damaged();
  Emit(mode == 1 ? " is sub " : mode == 2 ? " is super " : " is ");
  if (!EmitName(String())) return false;
  Emit(") ");
  uint8_t next = Byte();
  if (!HeldOrEmpty(next)) return false;
  if (next == kSymElse) {
    Emit(" else ");
    if (!Held()) return false;
    Byte();
  }
  return Check();
}

// "inspect ([name:] value) { case [sub|super] Type: ... default: ... }":
// a case's body compound gives the statements of its clause.
bool Decoder::Inspect() {
  if (!NamedValueOpening("inspect")) return false;
  Emit(") {\n");
  uint8_t next = Byte();
  while (next == kSymCase && Check()) {
    const std::string type = String();
    const uint32_t mode = r_.U32();
    if (mode > 2) return Check() && Damaged();
    if (type == "default") {
      Emit("default:");
    } else {
      Emit(mode == 1 ? "case sub " : mode == 2 ? "case super " : "case ");
      if (!EmitName(type)) return false;
      Emit(":");
    }
    next = Byte();
    if (next == kSymLBrace) {
      std::string body;
      if (!ClauseBody(body)) return false;
      Emit(" " + body);
      next = Byte();
    }
    Emit("\n");
  }
  Emit("}");
  return Check();
}

bool Decoder::ClauseBody(std::string& body) {
  const size_t start = text_.size();
  if (!Required()) return false;
  body = text_.substr(start);
  text_.resize(start);
  if (body.size() >= 2 && body.front() == '{' && body.back() == '}')
    body = body.substr(1, body.size() - 2);
  else
    body += ";";
  return Check();
}

// "switch (selector) { case 1, 2: ... default: ... }": the first group of a
// case list holds the statements; the other values of the list name it.
bool Decoder::Switch() {
  const std::string label = String();
  if (!Check()) return false;
  if (!EmitLabel(label)) return false;
  Emit("switch (");
  if (Byte() != kSymLParen || !Required()) return Check() && Damaged();
  Emit(") {\n");
  struct Clause {
    std::string name;
    std::string values;
    std::string body;
  };
  std::vector<Clause> clauses;
  // The first group of each name, so that a long case list is not searched
  // once per entry.
  std::unordered_map<std::string, size_t> groups;
  uint8_t next = Byte();
  while ((next == kSymCase || next == kSymRange) && Check()) {
    if (clauses.size() >= kMaxElements) return Fail("CompiledFileTooLarge");
    const std::string name = String();
    const std::string value = std::to_string(int32_t(r_.U32()));
    if (Byte() == kSymLBrace) {
      Clause clause{name, value, {}};
      if (!ClauseBody(clause.body)) return false;
      groups.try_emplace(name, clauses.size());
      clauses.push_back(std::move(clause));
    } else {
      const std::string first = String();
      const auto group = groups.find(first);
      if (group != groups.end() && first != "default") {
        clauses[group->second].values += ", " + value;
      } else {
        groups.try_emplace(name, clauses.size());
        clauses.push_back({name, value, {}});
      }
    }
    next = Byte();
  }
  if (!Check()) return false;
  for (const Clause& clause : clauses) {
    if (clause.name == "default")
      Emit("default: ");
    else
      Emit("case " + clause.values + ": ");
    Emit(clause.body + "\n");
  }
  Emit("}");
  return Check();
}

bool Decoder::Operand(uint8_t code, bool& made) {
  made = true;
  switch (code) {
    case kCodeInt:
      EmitInt(r_.I32());
      return Check();
    case kCodeName:
      EmitQuoted(String());
      return Check();
    case kCodeWord:
    case kCodeChar:
    case kCodeFloat:
    case kCodeDouble:
    case kCodeNull:
    case kCodeArrayConstant:
    case kCodeStreamConstant:
    case kCodeTupleConstant:
    case kCodeObjectReference:
    case kCodeXYMatrix:
    case kCodeXYZMatrix:
    case kCodeColorMatrix:
    case kCodeIntMatrix:
    case kCodeGeoScalar:
    case kCodeFontWeight:
    case kCodeFontSize:
    case kCodeLanguage:
    case kCodeNameText:
    case kCodeCursorNode:
    case kCodeImageStruct:
      r_.Seek(r_.Position() - 1);
      return Constant();
    case kCodeRelativeFile:
      EmitRelativeFile(true);
      return Check();
    case kSymSelf: {
      bool unused = false;
      const size_t start = text_.size();
      if (!Expression(unused)) return false;
      text_.resize(start);
      Emit("self");
      return Check();
    }
    case kSymOwner: {
      // The static context: the text names the encloser again.
      bool unused = false;
      const size_t start = text_.size();
      if (!Expression(unused)) return false;
      text_.resize(start);
      Emit("owner");
      return Check();
    }
    case kSymRoot:
      Emit("root");
      return Check();
    case kCodeRefLiteral: {
      // The referenced object by its name, found again from the context.
      r_.U32();
      Byte();
      return EmitPath(String()) && Check();
    }
    case kCodeExistingNode:
    case kCodeLocalNameFirst:
    case kCodeLocalNameFirst + 1:
    case kCodeLocalNameFirst + 2:
    case kCodeLocalNameLast:
      return EmitName(String()) && Check();
    case kCodeNameNode:
      Byte();
      return Required();
    case kCodeMember: {
      r_.U32();
      scopeSelector_ = false;
      if (!Required()) return false;
      // "Class::member" after a scope selector, "a.member" otherwise.
      Emit(scopeSelector_ ? "::" : ".");
      scopeSelector_ = false;
      return Required();
    }
    case kSymScope:
    case kCodeScopeSelector: {
      const std::string className = String();
      // The static context: the text finds it again by the class name.
      bool unused = false;
      const size_t start = text_.size();
      if (!Expression(unused)) return false;
      text_.resize(start);
      if (!EmitName(className)) return false;
      scopeSelector_ = true;
      return Check();
    }
    case kCodeDynamicName: {
      // An object found by its path at run time: the text names the path.
      bool start = false;
      if (!Expression(start)) return false;
      if (start) Emit(".");
      r_.U32();
      return EmitPath(String()) && Check();
    }
    case kCodeIndex:
      if (!Required()) return false;
      Emit("[");
      if (!Required()) return false;
      Emit("]");
      return Check();
    case kCodeAssign: {
      if (!Required()) return false;
      const std::string op = String();
      if (!op.empty() && (op.size() > 4 || op.back() != '=' || !IsOperatorText(op))) return Damaged();
      Byte();
      Emit(" " + op + (op.empty() ? "= " : " "));
      if (!Required()) return false;
      Byte();
      return Check();
    }
    case kCodeBinary: {
      Emit("(");
      uint8_t next = Byte();
      if (next == kSymLParen) {
        if (!Required()) return false;
        next = Byte();
      }
      if (next == kSymOperatorKeyword) {
        const std::string op = String();
        if (op.empty() || op.size() > 4 || !IsOperatorText(op)) return Damaged();
        Emit(" " + op + " ");
        next = Byte();
      }
      if (next == kSymRParen) {
        if (!Required()) return false;
        Byte();
      }
      Emit(")");
      return Check();
    }
    case kCodePrefix: {
      Emit("(");
      uint8_t next = Byte();
      if (next == kSymOperatorKeyword) {
        const std::string op = String();
        if (op.empty() || op.size() > 2 || !IsOperatorText(op)) return Damaged();
        Emit(op);
        next = Byte();
      }
      if (next == kSymLParen) {
        if (!Required()) return false;
        Byte();
      }
      Emit(")");
      return Check();
    }
    case kCodeCall: {
      bool target = false;
      if (!Expression(target)) return false;
      if (target) Emit(".");
      const std::string method = String();
      r_.U32();  // the overload: the compiler matches the arguments again
      String();  // the declaring class: found again by the lookup
      if (!EmitName(method)) return false;
      if (Byte() == kSymLParen) {
        bool tuple = false;
        if (!Expression(tuple)) return false;
        if (!tuple) Emit("()");
        Byte();
      } else {
        Emit("()");
      }
      return Check();
    }
    case kSymLParen: {
      // Named items read "name = value".
      const bool named = Byte() != 0;
      Emit("(");
      bool first = true;
      uint8_t next = Byte();
      while (next == kSymComma && Check()) {
        if (!first) Emit(", ");
        first = false;
        if (named) {
          if (!EmitName(String())) return false;
          Emit(" = ");
        }
        if (!Required()) return false;
        next = Byte();
      }
      Emit(")");
      return Check();
    }
    default:
      made = false;
      // Every other code ends a list and makes no node.
      return true;
  }
}

}  // namespace

bool DecodeCompiledBody(ByteReader& reader, CompiledLayout layout, CompiledSource& out) {
  out.text.clear();
  Decoder decoder(reader, out);
  decoder.folder = out.folder;
  const bool ok = layout == CompiledLayout::kClass ? decoder.ClassFile() : decoder.ObjectFile(layout);
  if (!ok && out.errorKey.empty()) out.errorKey = "CompiledFileDamaged";
  if (!ok) out.text.clear();
  return ok;
}
