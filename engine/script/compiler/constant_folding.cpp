// SYCompiler: constants. Where the type an expression must have is known,
// the compiler reads a lone constant of that type, or compiles the
// expression and folds it to a value, instead of leaving a tree to
// evaluate later.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/memory.h"
#include "engine/script/compiler/compiler_nodes.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/eval/eval_result.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/evolvement.h"
#include "engine/script/types/geo_scalar_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_adapt_cost.h"
#include "engine/script/types/type_geo_scalar.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/value_blocks.h"

namespace {

// This relies on the special word codes being contiguous, from kSymMaxValue up to
// kSymPositiveInfinity. A code inserted between them is taken for a special word too, and
// ReadSpecialConstant must then handle it.
bool IsSpecialWord(unsigned long sym) { return sym >= kSymMaxValue && sym <= kSymPositiveInfinity; }

// Pairs a raw value with the tag of a kernel type slot. The caller must have filled the Value
// member that belongs to that slot, since nothing is converted here.
TaggedValue Typed(int slot, Value v) { return TaggedValue(KernelTag(slot), v); }

// A value the lexer's separator test lets stand alone: no identifier or
// operator follows.
bool IsSeparatorSym(unsigned long sym) { return sym != kSymIdentifier && sym != kSymOperator; }

// Looks up the type that a lone "null" gets where no more specific type claims it. The result is
// null without a script context, or when the name leads to no class or to the void type;
// ExpressionValue then hands "null" to the expression compiler.
ObjType* NullType() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("$NULL") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type : nullptr;
}

// Frees the values gathered for a sequence.
// One value of a sequence constant and how many elements it gives.
struct ValueRun {
  // The run owns this value until StoreRun has stored it or ClearRuns frees it. A plain vector
  // clear would not call Clearance on it.
  TaggedValue value;
  unsigned long count;
};

// The failure path of a sequence: each gathered value is released before the vector forgets it.
void ClearRuns(std::vector<ValueRun>& runs) {
  for (ValueRun& run : runs) run.value.Clearance();
  runs.clear();
}

// Stores a run at `data`, elements of `element` type `size` bytes apart,
// and gives up its value. An element whole in its bytes is stored once and
// its bytes repeated; any other element gets a copy of its own.
void StoreRun(ObjType* element, char* data, size_t size, ValueRun& run) {
  // The count must be at least 1, because the first element is written unconditionally here and
  // count - 1 is used as an index below. ReadSequenceConstant keeps that rule by never pushing a
  // run whose repetition is 0.
  if (IsPlainElement(element)) {
    element->SetInstanceValue(data, run.value, nullptr);
    for (unsigned long i = 1; i < run.count; ++i) std::memcpy(data + i * size, data, size);
    return;
  }
  // All positions but the last get a deep copy, and the last one takes the run's own value, which
  // saves one copy. With a count of 3, copies go to offsets 0 and size, and the original goes to 2
  // * size. Repeating the bytes instead would make elements share whatever they point to.
  for (unsigned long i = 0; i + 1 < run.count; ++i) {
    TaggedValue copy(run.value.tag, ZeroValue());
    DeepCopy(copy, run.value);
    element->SetInstanceValue(data + i * size, copy, nullptr);
    copy.Clearance();
  }
  element->SetInstanceValue(data + (run.count - 1) * size, run.value, nullptr);
}

}  // namespace

// ---- Look-ahead tests ---------------------------------------------------------------------

bool SYCompiler::IsExpressionSeparator() { return IsSeparatorSym(Sym()); }

// The kinds of number token are ordered, so maxKind is the widest literal that the wanted type
// accepts. The token after the number is only peeked at and then restored: the number is still
// current afterwards, and the caller reads it before moving on. For "5 + 1" the answer is false,
// which leaves the whole text to the expression compiler.
bool SYCompiler::PeerNumberExpr(unsigned long maxKind) {
  if (Sym() < kSymInteger || Sym() > maxKind) return false;
  const bool alone = IsSeparatorSym(lexer.PeerSym());
  lexer.RestoreSym();
  return alone;
}

// An integer counts as a character too, so 65 can be written for the character with that code. As
// in PeerNumberExpr, the lexer ends where it began.
bool SYCompiler::PeerCharExpr() {
  if (Sym() != kSymInteger && Sym() != kSymChar && Sym() != kSymWideChar) return false;
  const bool alone = IsSeparatorSym(lexer.PeerSym());
  lexer.RestoreSym();
  return alone;
}

// Accepts both narrow and wide string tokens. ConstantValue narrows this further and reads a lone
// constant from a narrow string only.
bool SYCompiler::PeerStringExpr() {
  if (Sym() != kSymString && Sym() != kSymWideString) return false;
  const bool alone = IsSeparatorSym(lexer.PeerSym());
  lexer.RestoreSym();
  return alone;
}

// ---- Special words and numbers ------------------------------------------------------------

// The words MAX_VALUE ... POSITIVE_INFINITY and null for a number kind:
// handled is false when the current token is none of them.
int SYCompiler::ReadSpecialConstant(ValueType kind, TaggedValue& out, ObjType* wanted, bool& handled) {
  // With handled set, the return value is final and ReadNumberConstant passes it on, even when it
  // is -1. Only with handled false does the caller go on to try a number literal.
  const unsigned long sym = Sym();
  handled = sym == kSymNull || IsSpecialWord(sym);
  if (!handled) return -1;
  if (sym == kSymNull) {
    out = TaggedValue(kind == kValueDouble ? KernelTag(kKernelDouble) : static_cast<TypeTag*>(wanted), ZeroValue());
    NextSym();
    return 0;
  }
  const bool isMax = sym == kSymMaxValue;
  const bool isMin = sym == kSymMinValue;
  switch (kind) {
    case kValueChar:
    case kValueByte:
    case kValueWord:
    case kValueInt: {
      // NaN and the infinities have no integer or character form. The error is reported here and
      // the text skipped to the semicolon; handled stays true, so the caller does not try the same
      // text as a number.
      if (!isMax && !isMin) {
        Error(kind == kValueChar ? "CharWanted" : "IntegerWanted");
        lexer.GetToSym(kSymSemicolon);
        return -1;
      }
      const int slot = kind == kValueChar   ? kKernelChar
                       : kind == kValueByte ? kKernelByte
                       : kind == kValueWord ? kKernelWord
                                            : kKernelInt;
      int32_t number = 0;
      if (kind == kValueChar) number = isMax ? 127 : 0;
      if (kind == kValueByte) number = isMax ? 255 : 0;
      if (kind == kValueWord) number = isMax ? 65535 : 0;
      if (kind == kValueInt) number = isMax ? -1 : 1;
      // The value starts zeroed and only the member matching the slot is written: i for Int, w for
      // Word and Char, b for Byte. Readers of the value pick the member by its tag, so this choice
      // and the slot chosen above must stay in step.
      Value v = ZeroValue();
      if (kind == kValueInt)
        v.i = number;
      else if (kind == kValueWord || kind == kValueChar)
        v.w = uint16_t(number);
      else
        v.b = uint8_t(number);
      out = Typed(slot, v);
      break;
    }
    default: {
      float f = 0;
      if (isMax) f = 4294967296.0f;
      if (isMin) f = 1.0f;
      if (sym == kSymNaN) f = std::numeric_limits<float>::quiet_NaN();
      if (sym == kSymNegativeInfinity) f = -std::numeric_limits<float>::infinity();
      if (sym == kSymPositiveInfinity) f = std::numeric_limits<float>::infinity();
      out = Typed(kKernelFloat, FloatValue(f));
      break;
    }
  }
  NextSym();
  return 0;
}

// A lone number of the wanted number kind, with an optional sign for Int,
// Float and Double; -1 (nothing consumed) when the text is none.
int SYCompiler::ReadNumberConstant(ObjType* wanted, TaggedValue& out) {
  // The special words are tried first because they are single tokens that the number tests below
  // would refuse.
  const ValueType kind = wanted->ClassID();
  bool handled = false;
  const int special = ReadSpecialConstant(kind, out, wanted, handled);
  if (handled) return special;
  // Only these kinds take a sign. For Byte, Word and Char a leading "-" or "+" fails the
  // look-ahead, and the text is left to the expression compiler.
  const bool signable = kind == kValueInt || kind == kValueFloat || kind == kValueDouble;
  bool negative = false;
  unsigned long maxKind = kSymDouble;
  if (kind == kValueByte) maxKind = kSymHex8;
  if (kind == kValueWord) maxKind = kSymHex16;
  if (kind == kValueInt) maxKind = 76;
  if (kind == kValueFloat) maxKind = kSymFloat;
  // Char is settled on its own and returns early, because it accepts character tokens as well as
  // integers. The value goes into the 16-bit member, so a wide character fits.
  if (kind == kValueChar) {
    if (!PeerCharExpr()) return -1;
    Value v = ZeroValue();
    v.w = Sym() == kSymInteger ? uint16_t(lexer.IntVal()) : lexer.CharVal();
    if (Sym() == kSymWideChar) v.w = lexer.GetWChar();
    out = Typed(kKernelChar, v);
    NextSym();
    return 0;
  }
  // A sign needs two tokens of look-ahead: the number, then what follows it. Each PeerSym is
  // paired with a RestoreSym, so on failure the sign is still current and nothing has been
  // consumed. "-5," is taken; "-5 * 2" is not, because an operator follows the 5. Only after
  // success does NextSym step over the sign.
  if (signable && Sym() == kSymOperator && (std::strcmp(Text(), "-") == 0 || std::strcmp(Text(), "+") == 0)) {
    negative = Text()[0] == '-';
    const unsigned long number = lexer.PeerSym();
    bool alone = false;
    if (number >= kSymInteger && number <= maxKind) {
      alone = IsSeparatorSym(lexer.PeerSym());
      lexer.RestoreSym();
    }
    lexer.RestoreSym();
    if (!alone) return -1;
    NextSym();
  } else if (!PeerNumberExpr(maxKind)) {
    return -1;
  }
  Value v = ZeroValue();
  switch (kind) {
    case kValueByte:
      v.b = uint8_t(lexer.IntVal());
      out = Typed(kKernelByte, v);
      break;
    case kValueWord:
      v.w = uint16_t(lexer.IntVal());
      out = Typed(kKernelWord, v);
      break;
    case kValueInt:
      v.i = int32_t(Sym() == kSymHex32 ? int32_t(lexer.GetBit32()) : int32_t(lexer.IntVal()));
      // The negation is done unsigned because negating the smallest int32_t would overflow. For
      // -2147483648 the literal's bits are 0x80000000, and 0 - 0x80000000 is 0x80000000 again,
      // which is the wanted value.
      if (negative) v.i = int32_t(0u - uint32_t(v.i));
      out = Typed(kKernelInt, v);
      break;
    case kValueFloat:
      v.f = float(negative ? -lexer.DoubleVal() : lexer.DoubleVal());
      out = TaggedValue(wanted, v);
      break;
    default:
      v.d = negative ? -lexer.DoubleVal() : lexer.DoubleVal();
      out = TaggedValue(wanted, v);
      break;
  }
  NextSym();
  return 0;
}

// ---- Sets ---------------------------------------------------------------------------------

int SYCompiler::ReadSetConstant(ObjType* wanted, TaggedValue& out, bool reportMissing) {
  // One member, optionally written with the set type's name and "::".
  auto memberBit = [&](uint32_t& mask) -> bool {
    // On success the lexer stands after the member. On failure the type name and "::" may already
    // be consumed, so the callers restore the lexer themselves or skip ahead after reporting.
    if (Sym() != kSymIdentifier) return false;
    // The type's name counts as a prefix only when "::" follows; otherwise the same word is looked
    // up as a member. An anonymous set type has no name to write, so it skips this test.
    if (!wanted->IsAnonymous() && std::strcmp(Text(), wanted->Name()) == 0) {
      const bool scoped = lexer.PeerSym() == kSymScope;
      lexer.RestoreSym();
      if (scoped) {
        NextSym();
        NextSym();
      }
      if (Sym() != kSymIdentifier) return false;
    }
    // The search may find something other than a set member, so the category is checked before the
    // cast.
    SearchResult r;
    wanted->SearchDown(Text(), r);
    ObjExpr* found = ExprOf(r.FirstFound());
    if (!found || found->ExprCategory() != kCategoryNameSetValue) return false;
    // Members are combined with OR, so the order and repetition of names do not matter. Members
    // with bits 0 and 3 give 1 | 8 = 9, and naming one of them twice still gives 9.
    mask |= 1u << (static_cast<NameSetValue*>(found)->bit % 32);
    NextSym();
    return true;
  };
  // The mask stays 0 for null and for an empty pair of parentheses, so both read as the empty set.
  uint32_t mask = 0;
  if (Sym() == kSymNull) {
    NextSym();
  } else if (Sym() == kSymIdentifier) {
    LexicaStatus status;
    lexer.GetStatus(status);
    if (!memberBit(mask)) {
      lexer.SetStatus(status);
      return -1;
    }
  } else if (Sym() == kSymLParen) {
    LexicaStatus status;
    lexer.GetStatus(status);
    NextSym();
    while (Sym() != kSymRParen) {
      if (!memberBit(mask)) {
        // With reportMissing, an unknown name is an error of its own and the text is skipped.
        // Without it the failure is silent and the lexer goes back to the "(", so that the caller
        // can try the text as an expression. A comma before the ")" is accepted, since the loop
        // tests for ")" again.
        if (reportMissing && Sym() == kSymIdentifier) {
          Error("SetNameWanted");
          lexer.GetToSym(kSymRParen, kSymSemicolon);
          return -1;
        }
        lexer.SetStatus(status);
        return -1;
      }
      if (Sym() != kSymComma) break;
      NextSym();
    }
    // A missing ")" is reported, but the members read so far are still returned as the value.
    if (Sym() != kSymRParen)
      Error("RParentExpected");
    else
      NextSym();
  } else {
    return -1;
  }
  Value v = ZeroValue();
  v.u = mask;
  out = TaggedValue(wanted, v);
  return 0;
}

// ---- Class texts and type names -----------------------------------------------------------

// The class text after "class": the folder of the text being read, the
// name, a parenthesised part, "at" and a place, and a body.
std::string SYCompiler::ClassText() {
  // The text is rebuilt piece by piece, so the order of the tests is the order in which the parts
  // may be written. With classPath "ui\forms" and the name Button, the result starts with :
  // "ui/forms" Button. Each part that is taken moves the lexer past itself, and on return the
  // current token is the first one after the class text.
  std::string text;
  if (!classPath.empty()) {
    std::string folder = classPath;
    for (char& c : folder)
      if (c == '\\') c = '/';
    text += ": \"" + folder + "\" ";
  }
  text += Text();
  NextSym();
  if (Sym() == kSymColon) NextSym();
  if (Sym() == kSymLParen) {
    std::string part;
    lexer.GetParentheseContent(part);
    text += part;
    NextSym();
  }
  if (Sym() == kSymAt) {
    if (NextSym() == kSymString) {
      text += " at \"";
      text += lexer.Element().string.value_or("");
      text += "\"";
      NextSym();
    }
  }
  if (Sym() == kSymLBrace) {
    std::string body;
    lexer.GetCurlyBracketContent(body);
    text += "{";
    text += body;
    NextSym();
  }
  return text;
}

// A type constant is held as text: the value owns a new string with the class text, and null gives
// a zero value. A result of -1 means that neither "null" nor "class" is next and nothing was
// consumed, which lets ExpressionValue compile the text as an expression that names a class.
int SYCompiler::ReadTypeConstant(TaggedValue& out, bool folding) {
  ObjType* type = Kernel(kKernelType);
  if (Sym() == kSymNull) {
    NextSym();
    out = TaggedValue(type, ZeroValue());
    return 0;
  }
  // When no identifier follows "class", the text still counts as read and gives a zero value; only
  // folding reports it.
  if (Sym() == kSymClass) {
    if (NextSym() != kSymIdentifier) {
      if (folding) Error("ClassExpected");
      out = TaggedValue(type, ZeroValue());
      return 0;
    }
    Value v = ZeroValue();
    v.s = NewString(ClassText().c_str());
    out = TaggedValue(type, v);
    return 0;
  }
  return -1;
}

// A block needs an owner to hang under, so without currentOwner a "{" is refused before anything
// is consumed. The value carries only a pointer to the block, which was made under that owner.
int SYCompiler::ReadBlockConstant(TaggedValue& out) {
  if (Sym() == kSymNull) {
    NextSym();
    out = Typed(kKernelBlock, ZeroValue());
    return 0;
  }
  if (Sym() != kSymLBrace || !currentOwner) return -1;
  ObjBlock* block = NewBlockUnder(currentOwner);
  // The block is made the current scope before its statement is compiled, so that what the
  // statement declares is compiled inside the block. The push and the pop must stay paired around
  // Statement.
  PushScope(block);
  if (NamedObject* statement = Statement(nullptr, block)) AppendToBlock(block, statement);
  PopScope();
  Value v = ZeroValue();
  v.p = block;
  out = Typed(kKernelBlock, v);
  return 0;
}

// ---- Tuples, arrays and streams -----------------------------------------------------------

namespace {

// Like the other range tests, this depends on the number tokens being contiguous from kSymInteger
// to kSymDouble.
bool IsNumberSymbol(unsigned long symbol) { return symbol >= kSymInteger && symbol <= kSymDouble; }

}  // namespace

// A number literal, signed or not, is next.
bool SYCompiler::NumberFollows() {
  // Only looks: a peeked token is restored. Unlike PeerNumberExpr it does not ask what follows the
  // number, so "5 + 1" passes and is left for ReadEvolveNumber to fold.
  if (IsNumberSymbol(Sym())) return true;
  if (!lexer.IsOperator('-') && !lexer.IsOperator('+')) return false;
  const bool number = IsNumberSymbol(lexer.PeerSym());
  lexer.RestoreSym();
  return number;
}

// A plain number written for a whole evolution: the value at both ends.
int SYCompiler::ReadEvolveNumber(EvolveType& wanted, TaggedValue& out) {
  // The number is folded in the evolution's number type, and FromNumber then builds the evolution
  // from it. A remaining node means the expression did not fold to a constant, which is refused.
  // The number is released on both paths because the result is built separately in out.
  TaggedValue number;
  NamedObject* node = nullptr;
  const int read = ExpressionValue(wanted.NumberType(), number, node, 12, false);
  if (read != 0 || node || !wanted.FromNumber(number, out)) {
    DropNode(node);
    number.Clearance();
    Error("ConstExprExpected");
    return -1;
  }
  number.Clearance();
  return 0;
}

int SYCompiler::ReadTupleConstant(ObjType* wanted, TaggedValue& out, bool folding) {
  // A null tuple is a zeroed block and not a null pointer, so that code reading its elements finds
  // memory there. Only the folding mode takes it; ConstantValue leaves "null" alone for tuples.
  if (Sym() == kSymNull && folding) {
    NextSym();
    Value v = ZeroValue();
    v.p = MemAlloc(wanted->StaticSize() ? wanted->StaticSize() : 1);
    std::memset(v.p, 0, wanted->StaticSize() ? wanted->StaticSize() : 1);
    out = TaggedValue(wanted, v);
    return 0;
  }
  if (Sym() != kSymLParen || !wanted->FirstElement()) return -1;
  LexicaStatus status;
  lexer.GetStatus(status);
  const unsigned size = wanted->StaticSize() ? wanted->StaticSize() : 1;
  // The block is zeroed before any element is set. Elements that the text leaves out therefore
  // read as zero, and fail can clear a half-filled tuple without meeting stray bytes.
  auto* block = static_cast<char*>(MemAlloc(size));
  std::memset(block, 0, size);
  Value holder = ZeroValue();
  holder.p = block;
  // Releases the elements set so far together with the block. Without folding the lexer also goes
  // back to the "(", so the attempt leaves no trace and another reading can be tried.
  auto fail = [&]() {
    wanted->ClearValue(holder, 0);
    if (!folding) lexer.SetStatus(status);
    return -1;
  };
  NextSym();
  ObjTupleEleName* element = wanted->FirstElement();
  while (Sym() != kSymRParen && Sym() != kSymEnd) {
    ObjTupleEleName* target = element;
    // While a token is peeked, Text() gives that token's text, so the comparison tests the
    // operator after the name. RestoreSym must run before the name itself is read.
    if (Sym() == kSymIdentifier && lexer.PeerSym() == kSymOperator && std::strcmp(Text(), "=") == 0) {
      lexer.RestoreSym();
      ObjName* named = wanted->SearchMember(Text());
      target = named && named->ExprCategory() == kCategoryTupleEleName ? static_cast<ObjTupleEleName*>(named) : nullptr;
      if (!target) {
        if (!folding) return fail();
        ErrorWithName("NameNotDefined", Text());
      }
      NextSym();
      NextSym();
    } else {
      lexer.RestoreSym();
    }
    // A value without a target, from an unknown name or past the last element, is still read, as
    // type Any. It is then released without being stored, which keeps the lexer in step with the
    // commas.
    ObjType* type = target ? target->GetFaceType() : Kernel(kKernelAny);
    // Nested readers consult expectedType: with it equal to the element's type, ReadLengthConstant
    // accepts a plain number without a unit, and ReadSequenceConstant lets a stream type read its
    // own form. The old value is put back right after the element, so it does not leak into the
    // next one.
    ObjType* savedExpected = expectedType;
    if (type && type->IsCustomized()) expectedType = type;
    TaggedValue value;
    NamedObject* node = nullptr;
    const int read = folding ? ExpressionValue(type, value, node, 12, false) : ConstantValue(type, value);
    expectedType = savedExpected;
    if (read != 0 || node) {
      DropNode(node);
      value.Clearance();
      if (!folding) return fail();
      Error("ConstExprExpected");
    } else if (target) {
      target->SetValue(block, value, nullptr);
    }
    value.Clearance();
    // The position moves on only when the value went to the element whose turn it is. For elements
    // x and y, "(x = 1, 2)" puts 2 in y, while "(y = 7, 5)" leaves the turn at x and puts 5 there.
    if (target == element && element) element = wanted->NextElement(element);
    if (Sym() != kSymComma) break;
    NextSym();
  }
  if (Sym() != kSymRParen) {
    if (!folding) return fail();
    Error("RParentExpected");
  } else {
    NextSym();
  }
  out = TaggedValue(wanted, holder);
  return 0;
}

// Values "(" v1, v2 ; n, ... ")" of an array or a stream; each value may be
// followed by ";" and a repetition count.
int SYCompiler::ReadSequenceConstant(ObjType* wanted, TaggedValue& out, bool folding) {
  // Arrays and streams share this reader. An array has a fixed length and its block is always
  // allocated; a stream is as long as its values, up to kMaxConstantElements, and an empty one is
  // a null pointer.
  const bool isArray = wanted->ClassID() == kValueArray;
  ObjType* element = wanted->ElementType() ? wanted->ElementType() : Kernel(kKernelAny);
  const unsigned long fixed =
      isArray ? static_cast<unsigned long>(std::max(wanted->ArrayLength(), 0)) : kMaxConstantElements;
  // A stream type that is exactly what the context expects may have a literal form of its own, so
  // it gets the first try. If it reads nothing, the parenthesised form follows.
  if (!isArray && folding && expectedType == wanted) {
    const long read = wanted->ReadInstanceValue(this, out, currentOwner);
    if (read > 0) return 0;
  }
  if (Sym() == kSymNull) {
    NextSym();
    Value v = ZeroValue();
    if (isArray) {
      const size_t bytes = std::max<size_t>(wanted->StaticSize(), 1);
      v.p = MemAlloc(bytes);
      std::memset(v.p, 0, bytes);
    }
    out = TaggedValue(wanted, v);
    return 0;
  }
  if (Sym() != kSymLParen) return -1;
  LexicaStatus status;
  lexer.GetStatus(status);
  // Each value is kept once with its repetition count: a short text may
  // ask for the most elements a constant holds.
  std::vector<ValueRun> runs;
  unsigned long count = 0;
  bool failed = false;
  NextSym();
  while (Sym() != kSymRParen && Sym() != kSymEnd) {
    // When the elements are of type Any, the first value decides: later ones are read in its type,
    // because the data is stored as one block of equal elements.
    ObjType* type = element == Kernel(kKernelAny) && !runs.empty() && runs.front().value.Type()
                        ? runs.front().value.Type()
                        : element;
    TaggedValue value;
    NamedObject* node = nullptr;
    const int read = folding ? ExpressionValue(type, value, node, 12, false) : ConstantValue(type, value);
    if (read != 0 || node) {
      DropNode(node);
      value.Clearance();
      failed = true;
      if (folding) {
        Error("ConstExprExpected");
        lexer.GetToSym(kSymComma, kSymRParen, kSymSemicolon);
      }
      break;
    }
    unsigned long repeat = 1;
    if (Sym() == kSymSemicolon) {
      NextSym();
      // The count must be an integer literal. Anything else gives 0, as a negative number does,
      // and the value before the ";" is then dropped.
      repeat = Sym() >= kSymInteger && Sym() <= 76 ? static_cast<unsigned long>(std::max<long>(lexer.IntVal(), 0)) : 0;
      NextSym();
    }
    // Values beyond the fixed count or the cap of constant streams are not kept.
    repeat = std::min(repeat, count < fixed ? fixed - count : 0ul);
    if (repeat > 0) {
      // Ownership passes to the run. The local value is reset at once, because the Clearance below
      // would otherwise free what the run now holds.
      runs.push_back({value, repeat});
      value = TaggedValue();
    }
    count += repeat;
    value.Clearance();
    if (Sym() != kSymComma) break;
    NextSym();
  }
  if (!failed && Sym() == kSymRParen) {
    NextSym();
  } else if (!failed) {
    failed = true;
    if (folding) Error("RParentExpected");
  }
  // No block has been allocated yet, so only the gathered values need freeing. Without folding the
  // lexer goes back to the "(" and the failure is silent. With folding, a stream counts as read
  // with a zero value, while an array returns -1.
  if (failed) {
    ClearRuns(runs);
    if (!folding) {
      lexer.SetStatus(status);
      return -1;
    }
    out = TaggedValue(wanted, ZeroValue());
    return isArray ? -1 : 0;
  }
  // For Any elements the block is laid out in the first value's type, and both the element size
  // and the data offset follow from that choice.
  ObjType* stored = element;
  const bool anyElements = element == Kernel(kKernelAny);
  if (anyElements && !runs.empty() && runs.front().value.Type()) stored = runs.front().value.Type();
  char* data = nullptr;
  Value v = ZeroValue();
  if (isArray) {
    const size_t bytes = std::max<size_t>(wanted->StaticSize(), 1);
    data = static_cast<char*>(MemAlloc(bytes));
    // An array given fewer values than its length keeps zeroes in the rest: in an array of 5, "(1,
    // 2)" leaves the last three elements zero.
    std::memset(data, 0, bytes);
    v.p = data;
    data += element->HeadOffset();
  } else if (count > 0) {
    v.p = NewStreamBlock(stored, anyElements, uint32_t(count));
    data = static_cast<char*>(v.p) + (anyElements ? kAnyStreamHeaderSize : kStreamHeaderSize);
  }
  const size_t size = ElementSize(stored);
  // This counts elements, not runs: after a run of 3 the next one starts at 3 * size. The sum
  // equals count, which is what the block was sized for.
  size_t at = 0;
  for (ValueRun& run : runs) {
    if (v.p) StoreRun(stored, data + at * size, size, run);
    run.value.Clearance();
    at += run.count;
  }
  out = TaggedValue(wanted, v);
  return 0;
}

// ---- The three operations -----------------------------------------------------------------

int SYCompiler::ConstantValue(ObjType* wanted, TaggedValue& out) {
  // Returns 0 when a lone constant was read and -1 when the text must be read some other way. It
  // never compiles an expression for a number, string or enum, so ExpressionValue uses it as a
  // quick first try and ReadValueFromText as its main reader.
  out = TaggedValue();
  if (!wanted) return -1;
  switch (wanted->ClassID()) {
    case kValueEnum: {
      if (Sym() == kSymNull) {
        NextSym();
        out = TaggedValue(wanted, ZeroValue());
        return 0;
      }
      if (Sym() != kSymIdentifier) return -1;
      const bool scoped = lexer.PeerSym() == kSymScope;
      lexer.RestoreSym();
      // A name followed by "::" is qualified, and the expression compiler resolves it. Only a bare
      // name is searched for in the wanted enum.
      if (scoped) return -1;
      SearchResult r;
      wanted->SearchDown(Text(), r);
      auto* name = static_cast<NameEnumValue*>(ExprOf(r.FirstFound()));
      if (!name || name->ExprCategory() != kCategoryNameEnumValue) return -1;
      Value v = ZeroValue();
      v.w = name->code;
      out = TaggedValue(wanted, v);
      NextSym();
      return 0;
    }
    case kValueChar:
    case kValueByte:
    case kValueWord:
    case kValueInt:
    case kValueFloat:
    case kValueDouble:
      return ReadNumberConstant(wanted, out);
    case kValueSet:
      return ReadSetConstant(wanted, out, false);
    case kValueTypeName:
      return ReadTypeConstant(out, false);
    case kValueStatement:
    case kValueBlock:
      return ReadBlockConstant(out);
    case kValueString:
      if (Sym() == kSymNull) {
        NextSym();
        out = TaggedValue(wanted, ZeroValue());
        return 0;
      }
      if (Sym() != kSymString || !PeerStringExpr()) return -1;
      out = TaggedValue(wanted, ZeroValue());
      out.value.s = lexer.GetString();
      if (!out.value.s) out.value.s = NewString("");
      NextSym();
      return 0;
    case kValueTuple:
      return ReadTupleConstant(wanted, out, false);
    case kValueArray:
    case kValueStream:
      return ReadSequenceConstant(wanted, out, false);
    default:
      return ReadLengthConstant(wanted, out);
  }
}

// A lone length with its unit (20p, 10mm, 50%) where a length is wanted,
// an argument or a tuple's element, and a plain number as a tuple's element:
// the length type reads it. Anything longer is left for the expression
// compiler.
int SYCompiler::ReadLengthConstant(ObjType* wanted, TaggedValue& out) {
  // A unit is demanded unless the length type is what the context expects. Elsewhere a plain "20"
  // is refused here, and the expression compiler decides what it is.
  if (!dynamic_cast<TypeGeoScalar*>(wanted) || !LengthAhead(expectedType != wanted)) return -1;
  LexicaStatus status;
  lexer.GetStatus(status);
  // Only a comma or ")" shows that the length is the whole argument or element. In "(10p + 5p)"
  // the 10p is read, but "+" follows, so the value is released and the lexer goes back before the
  // 10p.
  if (wanted->ReadInstanceValue(this, out, currentOwner) > 0 && (Sym() == kSymComma || Sym() == kSymRParen))
    return 0;
  out.Clearance();
  out = TaggedValue();
  lexer.SetStatus(status);
  return -1;
}

// Whether the text ahead is a number, signed or not, followed by a unit
// word or "%" when `unitWanted`. The lexer is left where it was.
bool SYCompiler::LengthAhead(bool unitWanted) {
  // The full lexer state is saved instead of peeking, because up to three tokens are examined:
  // sign, number and unit. "-20p" passes, and "20" passes only when no unit is wanted.
  LexicaStatus status;
  lexer.GetStatus(status);
  if (lexer.IsOperator('+') || lexer.IsOperator('-')) NextSym();
  bool found = false;
  if (Sym() >= kSymInteger && Sym() <= kSymDouble) {
    NextSym();
    found = !unitWanted || (Sym() == kSymIdentifier && ParseGeoUnit(Text()) != kUnitNone) || lexer.IsOperator('%');
  }
  lexer.SetStatus(status);
  return found;
}

int SYCompiler::ExpressionValue(ObjType* wanted, TaggedValue& out, NamedObject*& node, int level, bool nameWanted) {
  // A result of 0 means out holds the value, a positive one means node holds a checked expression
  // that must be evaluated later, and a negative one means failure. The cases below first try the
  // short forms of the wanted type; those that do not settle the text fall through to
  // GetExpressionValue.
  node = nullptr;
  out = TaggedValue();
  if (!wanted) return -1;
  // The value keeps its own type even where another one is wanted (an
  // attribute of type Any, an element of a named tuple).
  if (Sym() == kSymConst && lexer.ReadsCompiledText()) return TypedConstant(out);
  // Conversion form: a record value type applied to an expression.
  if (Sym() == kSymIdentifier && g_scriptContext) {
    ObjType* record = g_scriptContext->GetObjectClass(Text());
    // The peek comes last in the condition, so it happens only for a record value type. That is
    // why the restore after this block repeats the same test: a type name without "(" must have
    // its peeked token put back, while other identifiers were never peeked past.
    if (record && record->ClassID() == kValueTypeDefined && lexer.PeerSym() == kSymLParen) {
      lexer.RestoreSym();
      NextSym();
      NextSym();
      TaggedValue inner;
      NamedObject* innerNode = nullptr;
      const int read = ExpressionValue(record, inner, innerNode, 12, false);
      DropNode(innerNode);
      if (read == 0 && wanted->InstanceConvertFrom(out, inner, currentOwner) < 0) Error("TypeMismatch");
      inner.Clearance();
      if (Sym() != kSymRParen)
        Error("RParentExpected");
      else
        NextSym();
      return 0;
    }
    if (record && record->ClassID() == kValueTypeDefined) lexer.RestoreSym();
  }
  switch (wanted->ClassID()) {
    case kValueEnum:
    case kValueChar:
    case kValueByte:
    case kValueWord:
    case kValueInt:
    case kValueFloat:
    case kValueDouble:
    case kValueString: {
      ErrorList* errors = lexer.Errors();
      // The error count tells two failures apart. If ConstantValue reported something, compiling
      // the same text again would only add errors, so the reading stops. If it stayed silent, the
      // text is simply more than a lone constant and goes to the expression compiler.
      const int before = errors ? errors->Total() : 0;
      if (ConstantValue(wanted, out) == 0) return 0;
      if (errors && errors->Total() != before) return -1;
      break;
    }
    case kValueSet:
      if (ReadSetConstant(wanted, out, true) == 0) return 0;
      if (lexer.Errors() && Sym() != kSymIdentifier && Sym() != kSymLParen && Sym() != kSymNull) break;
      break;
    case kValueTypeName: {
      if (ReadTypeConstant(out, true) == 0) return 0;
      const int read = GetExpressionValue(wanted, out, node, level, nameWanted);
      if (read < 0 || !node) return read;
      // An expression that names a class is turned into the class's name as new text. The node is
      // then cleared, so the caller sees a folded value and does not drop the class itself.
      if (!node->IsExpr() || !static_cast<ObjExpr*>(node)->IsClass()) {
        Error("ClassExpected");
        return -1;
      }
      Value v = ZeroValue();
      v.s = NewString(node->Name());
      out = TaggedValue(wanted, v);
      node = nullptr;
      return 0;
    }
    case kValueStatement:
    case kValueBlock:
      if (DataOnly()) {
        // A block in data would run later.
        Error("ConstExprExpected");
        return -1;
      }
      if (ReadBlockConstant(out) == 0) return 0;
      break;
    case kValueTuple:
      if (Sym() == kSymNull || (Sym() == kSymLParen && wanted->FirstElement()))
        return ReadTupleConstant(wanted, out, true);
      // A bare number where an evolution is wanted is a short form for a constant one. The test
      // comes after the parenthesised form, which gives the elements one by one.
      if (auto* evolve = dynamic_cast<EvolveType*>(wanted); evolve && evolve->NumberType() && NumberFollows())
        return ReadEvolveNumber(*evolve, out);
      break;
    case kValueArray:
    case kValueStream:
      if (Sym() == kSymNull || Sym() == kSymLParen || (wanted->ClassID() == kValueStream && expectedType == wanted))
        if (ReadSequenceConstant(wanted, out, true) == 0) return 0;
      break;
    default:
      // Any is left out because it has no literal form of its own to try.
      if (wanted != Kernel(kKernelAny) && wanted->ClassID() <= kValueTypeDefined && InstanceValueAlone(wanted, out))
        return 0;
      // "null" alone is the value; one an operator follows ("null &&", as
      // in "o == null && n > 0") is an operand the expression compiler reads.
      if (Sym() == kSymNull && NullType()) {
        const bool alone = lexer.PeerSym() != kSymOperator;
        lexer.RestoreSym();
        if (alone) {
          NextSym();
          out = TaggedValue(NullType(), ZeroValue());
          return 0;
        }
      }
      break;
  }
  return GetExpressionValue(wanted, out, node, level, nameWanted);
}

// A literal of the wanted type's own form ("10p") that is the whole value.
// One that an operator follows ("10p + 5p") is the first operand of an
// expression: the lexer goes back for the expression compiler.
bool SYCompiler::InstanceValueAlone(ObjType* wanted, TaggedValue& out) {
  LexicaStatus status;
  lexer.GetStatus(status);
  // A positive result alone is not enough: the token after the literal decides whether it is the
  // whole value.
  if (wanted->ReadInstanceValue(this, out, currentOwner) <= 0) return false;
  if (Sym() != kSymOperator) return true;
  out.Clearance();
  out = TaggedValue();
  lexer.SetStatus(status);
  return false;
}

// Compiles an expression and folds it when its value is already known. When it is not, the static
// type is checked now, and the positive result leaves the tree in node for evaluation at run time.
int SYCompiler::GetExpressionValue(ObjType* wanted, TaggedValue& out, NamedObject*& node, int level, bool nameWanted) {
  node = Expression(level);
  if (!node) return -1;
  const unsigned long tag = node->ObjTag();
  if (tag == kTagEnumValue) {
    Value v = ZeroValue();
    v.w = static_cast<NameEnumValue*>(node)->code;
    out = TaggedValue(node->MyClass(), v);
    return 0;
  }
  if (tag == kTagSetValue) {
    Value v = ZeroValue();
    v.u = 1u << (static_cast<NameSetValue*>(node)->bit % 32);
    out = TaggedValue(node->MyClass(), v);
    return 0;
  }
  ObjExpr* expr = ExprOf(node);
  const unsigned long category = expr ? expr->ExprCategory() : 0;
  if (category == kCategoryMemberExpr) {
    NamedObject* member = MemberOf(expr);
    // A member that is itself an expression has to be evaluated against its designator, so the
    // tree is kept. Otherwise the member expression only names an object, and that object takes
    // its place in node.
    if (nameWanted || (member && member->IsExpr())) return 1;
    if (member) {
      DropNode(node);
      node = member;
    }
  } else if (!nameWanted && IsContextName(category)) {
    // A context name such as self may already stand for a known object. That object replaces the
    // name here, unless the caller asked to keep the name.
    NamedObject* object = StaticContextOf(expr);
    if (object) {
      DropNode(node);
      node = object;
    }
  }
  TaggedValue value;
  const long read = node->GetValueInType(wanted, value);
  // No value is known at compile time, so only the type can be checked. Returning 1 below means
  // the expression suits the wanted type and is worked out later.
  if (read < 0) {
    ObjType* type = StaticType(node);
    // A tuple expression that does not adapt as a whole is judged by its single item, so that
    // parentheses around one value do not cause a mismatch.
    if (type && type->IsTupleType() && GetTypeAdaptCost(type, wanted) < 0 && node->IsExpr())
      if (ObjType* single = SingleItemType(node)) type = single;
    if (!type || (GetTypeAdaptCost(type, wanted) < 0 && !wanted->AcceptType(type))) {
      // The count is taken before the error is reported, because the hint is given the number of
      // entries from before it.
      const int entries = ErrorEntries();
      Error("TypeMismatch");
      HintForMismatch(entries, wanted, node);
      return -1;
    }
    if (wanted->IsExpr() && static_cast<ObjExpr*>(static_cast<NamedObject*>(wanted))->ExprCategory() == kCategoryTypeOf)
      return 1;
    if (node->IsType()) {
      Error("ObjectNameExpected");
      return -1;
    }
    return 1;
  }
  // The value is known but of a kind that does not match the wanted type directly. It is released
  // if it was handed over (read > 0), and the node is kept for evaluation.
  if (GetValueTypeResultKind(wanted->GetValueType(), value.Kind()) != 0) {
    if (read > 0) value.Clearance();
    return 1;
  }
  // The value may share a block with the node that is now dropped.
  if (read == 0 && IsPointerKind(value.Kind())) {
    TaggedValue copy(value.tag, ZeroValue());
    DeepCopy(copy, value);
    value = copy;
  }
  out = value;
  DropTempExpr(node);
  node = nullptr;
  return 0;
}

int SYCompiler::ConstantExpression(ObjType* wanted, TaggedValue& out) {
  out = TaggedValue();
  // Outside any scope the nodes compiled on the way would have no owner: a
  // scratch scope takes them and goes with them.
  NamedObject* scratch = currentScope ? nullptr : new NamedObject(0, nullptr);
  // The scope must be in place before ExpressionValue creates any node. At the end the node is
  // dropped before the scratch scope is freed, because freeing the scope first would leave node
  // dangling.
  if (scratch) PushScope(scratch);
  ObjType* saved = expectedType;
  expectedType = wanted;
  NamedObject* node = nullptr;
  const int read = ExpressionValue(wanted, out, node, 12, false);
  expectedType = saved;
  DropNode(node);
  if (scratch) {
    PopScope();
    TreeNode::Free(scratch);
  }
  // Only a folded value counts. A positive result, an expression that would need evaluating, ends
  // as -1 like a failure, and its node has already been dropped.
  if (read == 0) return 0;
  out.Clearance();
  return -1;
}

// Goes further than ConstantExpression: an expression that does not fold is evaluated once, with
// self as the owner, and converted to the wanted type. The lasting result is the value in out; the
// node, environment and intermediate result are all released here.
int SYCompiler::ExpressionResult(ObjType* wanted, NamedObject* self, TaggedValue& out) {
  out = TaggedValue();
  if (!wanted) return -1;
  ObjType* saved = expectedType;
  expectedType = wanted;
  NamedObject* node = nullptr;
  int read = ExpressionValue(wanted, out, node, 12, false);
  expectedType = saved;
  // Evaluation is allowed only when the text is used up and the expression does nothing but read.
  // Calls, assignments and blocks are refused, so asking for a value cannot run script code that
  // changes something.
  if (read > 0 && node && (Sym() != kSymEnd || !ReadsDataOnly(node, DeclaredNames::kRead))) read = -1;
  if (read > 0 && node) {
    ObjEnvironment* env = NewOwnerEnvironment(nullptr, self);
    TaggedValue result;
    const unsigned long status = node->Evaluate(env, result, 1);
    FreeOwnerEnvironment(env, nullptr);
    // The conversion is tried only if evaluation did not fail. self is passed on as the context
    // for it.
    read = !(status & EvalFailed) && wanted->InstanceConvertFrom(out, result, self) >= 0 ? 0 : -1;
    result.Clearance();
  }
  DropNode(node);
  if (read == 0) return 0;
  out.Clearance();
  out = TaggedValue();
  return -1;
}

// Reads "const", a type, and a value in parentheses. ExpressionValue calls this and is called back
// for the inner value, so constants can nest; the guard refuses nesting that goes too deep before
// any token is consumed.
int SYCompiler::TypedConstant(TaggedValue& out) {
  out = TaggedValue();
  NestingGuard guard(*this);
  if (guard.Refused()) return -1;
  NextSym();
  // The name is copied before DeclaredType moves the lexer on, so that the error can still quote
  // it.
  const std::string typeName = Sym() == kSymIdentifier ? Text() : "";
  ObjType* type = DeclaredType();
  if (!type || type == Kernel(kKernelVoid)) {
    // The class is looked up when the value is met: a file may hold a
    // value of a class that the application does not define.
    ErrorWithQuotedName("NameNotDefined", typeName.c_str());
    SkipToSemicolonAndOne();
    return -1;
  }
  if (Sym() != kSymLParen) {
    Error("LParentExpected");
    return -1;
  }
  NextSym();
  // The inner value is read with its own type as the expected one, whatever the surrounding
  // context wanted, and the outer expectation is restored straight afterwards.
  ObjType* saved = expectedType;
  expectedType = type;
  NamedObject* node = nullptr;
  int read = ExpressionValue(type, out, node, 12, false);
  expectedType = saved;
  if (read > 0 && node) {
    // Text that the type does not fold, a length in parentheses for one,
    // is worked out once and converted into the type.
    TaggedValue evaluated;
    read = EvaluateInOwner(node, evaluated) && type->InstanceConvertFrom(out, evaluated, currentOwner) >= 0 ? 0 : 1;
    evaluated.Clearance();
  }
  DropNode(node);
  if (read != 0) {
    out.Clearance();
    // Only the case that could not be evaluated or converted is reported here. A negative result
    // returns without a further message.
    if (read > 0) Error("ConstExprExpected");
    return -1;
  }
  if (Sym() != kSymRParen)
    Error("RParentExpected");
  else
    NextSym();
  return 0;
}

// ---- Values from text ---------------------------------------------------------------------

namespace {

// A value type with a literal form of its own (a colour, a date) reads the
// text itself; a literal it reports an error in reads nothing.
int ReadOwnLiteral(SYCompiler& compiler, ObjType* type, TaggedValue& out, NamedObject* context) {
  if (type->ClassID() != kValueTypeDefined || type == KernelType(kKernelAny)) return -1;
  ErrorList* errors = compiler.Lexer().Errors();
  const int before = errors ? errors->Errors() : 0;
  // A reader may report an error and still claim success, so both the result and the error count
  // are checked. Any partial value is released and out is reset.
  if (type->ReadInstanceValue(&compiler, out, context) > 0 && (!errors || errors->Errors() == before)) return 0;
  out.Clearance();
  out = TaggedValue();
  return -1;
}

}  // namespace

// Returns how many characters the constant took, or -1 when none was read. Text after the constant
// is no failure: the count lets the caller see where reading stopped. On success the caller owns
// the value in out.
int ReadValueFromText(ObjType* type, const char* text, TaggedValue& out, NamedObject* context) {
  out = TaggedValue();
  if (!type || !text) return -1;
  SYCompiler compiler;
  if (compiler.PushLexica(text, 1, nullptr) != 1) return -1;
  Lexica& lexer = compiler.Lexer();
  // The context becomes the current owner, which the readers use: a block constant, for one, is
  // refused without an owner. It is popped again before the lexer, in reverse order of the pushes.
  if (context) compiler.PushOwner(context);
  lexer.GetSym();
  int read = compiler.ConstantValue(type, out);
  // General constants come first, and the type's own literal form is tried only when they fail.
  if (read != 0) read = ReadOwnLiteral(compiler, type, out, context);
  int consumed = -1;
  if (read == 0) {
    // The characters up to the token after the constant.
    const long scanned = long(lexer.Source() - lexer.SourceText());
    // At the end of the text the whole length counts as consumed, trailing blanks included.
    // Otherwise the current token has already been scanned and its length is taken off again. The
    // lower bound of 1 keeps a successful read from returning 0 or a negative number.
    consumed =
        lexer.Sym() == kSymEnd ? int(std::strlen(text)) : int(std::max(1L, scanned - lexer.Element().length - 1));
  }
  if (context) compiler.PopOwner();
  compiler.PopLexica();
  return consumed;
}
