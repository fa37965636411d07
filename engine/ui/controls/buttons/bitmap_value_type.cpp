/*
 * Lets scripts hold a picture in a pointer-sized slot and read, write, convert and print it by
 * name. Text becomes a picture through FindBitmap, and ValueName turns it back into quoted text.
 * The slot does not own its picture: clearing or overwriting it only changes the pointer. Since
 * slots are read back as BitmapSpec pointers without a check, nothing else may be stored in them.
 */
#include "engine/ui/controls/buttons/bitmap_value_type.h"

#include <string>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"

namespace {

bool EndsBitmapItem(unsigned long sym) {
  return sym == kSymEnd || sym == kSymRParen || sym == kSymRBrace || sym == kSymSemicolon || sym == kSymComma;
}

}  // namespace

TypeBitmap::TypeBitmap() : ObjType(kValueTypeDefined, "Bitmap", KernelType(kKernelAny)) {}

unsigned TypeBitmap::GetInstanceValue(void* address, TaggedValue& out, unsigned char) {
  out = TaggedValue(this, ZeroValue());
  if (!address) return 0;
  out.value.p = LoadPointer(address);
  return unsigned(sizeof(void*));
}

unsigned TypeBitmap::GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject*) {
  const unsigned size = GetInstanceValue(address, out, 0);
  // Cleared only after the value has been copied out; a null address gives size 0 and a null
  // picture.
  if (address) StorePointer(address, nullptr);
  return size;
}

bool TypeBitmap::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  if (!address) return false;
  if (in.Kind() == kValueString) {
    // An unknown name stores null and still counts as set. The text is freed either way, and its
    // pointer is nulled so that the caller's value does not keep a dangling one.
    StorePointer(address, FindBitmap(owner, in.value.s));
    MemFree(in.value.s);
    in.value.s = nullptr;
    return true;
  }
  StorePointer(address, in.tag == this ? in.value.p : nullptr);
  return true;
}

bool TypeBitmap::ClearInstanceValue(void* address, NamedObject*, unsigned char) {
  if (address) StorePointer(address, nullptr);
  return false;
}

long TypeBitmap::InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject* context) {
  if (to != this) return -2;
  return InstanceConvertFrom(out, in, context);
}

// Returns 0 when the value already has this type, 1 when a text was looked up, and -2 when it
// cannot convert. An unknown name still returns 1, with a null picture.
long TypeBitmap::InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* context) {
  if (in.tag == this) {
    out = TaggedValue(this, in.value);
    return 0;
  }
  if (in.Kind() == kValueString && in.value.s) {
    out = TaggedValue(this, ZeroValue());
    out.value.p = FindBitmap(context, in.value.s);
    return 1;
  }
  return -2;
}

void TypeBitmap::ValueName(DynamicString& out, void* address, NamedObject*) {
  auto* picture = address ? static_cast<BitmapSpec*>(LoadPointer(address)) : nullptr;
  if (!picture) {
    out.PutString("null");
    return;
  }
  out.PutChar('"');
  out.PutString(picture->IsAnonymous() || !picture->Name() ? "" : picture->Name());
  out.PutChar('"');
}

long TypeBitmap::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) {
  if (!compiler) return 0;
  Lexica& lexer = compiler->Lexer();
  BitmapSpec* picture = nullptr;
  if (lexer.Sym() == kSymString) {
    char* name = lexer.GetString();
    picture = FindBitmap(owner, name);
    MemFree(name);
  } else if (lexer.Sym() == kSymIdentifier) {
    const std::string name = lexer.Text();
    // Looks one symbol ahead and goes back, so a name that starts a longer expression is refused
    // with nothing consumed.
    const unsigned long next = lexer.PeerSym();
    lexer.RestoreSym();
    if (!EndsBitmapItem(next)) return 0;
    if (name != "null" && g_appContext)
      picture = dynamic_cast<BitmapSpec*>(g_appContext->GetIcon(owner, name.c_str()));
  } else {
    return 0;
  }
  // Reached only for an accepted item, which is now stepped over; an unknown name gives a null
  // picture and still returns 4.
  lexer.GetSym();
  out = TaggedValue(this, ZeroValue());
  out.value.p = picture;
  return 4;
}
