// Stream types: growable arrays. An instance holds a pointer to its stream
// block (a count, then the elements back to back; a stream of "Any"
// elements keeps the element type in front of the count). Also the string
// stream blocks that native code hands out as lists of texts.
#pragma once

#include <cstdint>

#include "engine/script/types/obj_type.h"

class TypeStream : public ObjType {
 public:
  // The generic type "stream" of "Any" elements, without a super type,
  // with the methods "Length", "Append" and "Remove" that every stream
  // type inherits.
  TypeStream();
  // A named stream under the kernel "stream" type.
  TypeStream(const char* name, ObjType* element);
  TypeStream(const char* name, NamedObject* owner, ObjType* element);
  // Any code and super type.
  TypeStream(unsigned long code, const char* name, ObjType* super, ObjType* element);
  TypeStream(unsigned long code, const char* name, NamedObject* owner, ObjType* super, ObjType* element);

  unsigned long ExprCategory() override { return kCategoryTypeStream; }
  bool IsStreamType() override { return true; }
  ObjType* ElementType() override { return element; }
  // Arrays whose elements adapt to this stream's elements, the kernel
  // "stream" type and this type itself.
  bool AcceptType(ObjType* from) override;

  unsigned InstanceSize(void*) override { return unsigned(sizeof(void*)); }
  unsigned StaticSize() override { return unsigned(sizeof(void*)); }
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  using ObjType::ValueName;
  // "(" the elements ")", runs of equal elements written once with ";" and
  // the run length; "null" for a null or empty block.
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;

  // The element count of a stream block; 0 for null.
  unsigned ElementNumber(void* block);
  // The first element of a stream block; null for null.
  void* ElementAddress(void* block);

  ObjType* element;

 protected:
  // Writes `count` elements at `data` separated by ",", each run of equal
  // elements once with ";" and its length. With `lineBreaks` the elements
  // of tuple and stream types go on lines of their own while object text is
  // written, and long texts are broken after 256 characters.
  static void WriteElements(DynamicString& out, ObjType* element, char* data, uint32_t count, NamedObject* context,
                            bool lineBreaks);
  // Whether a block made for `from` can be taken over as is.
  bool SameBlockLayout(ObjType* from);
};

// A block of text pointers: a count, then the texts (each owned, or null).
struct StringStream {
  uint32_t count;
  char** Texts();
};

// A string stream of `count` null texts; a count of 0 or less gives one.
StringStream* NewStringStream(int count);
// Frees every text, then the block.
void DeleteStringStream(StringStream* stream);
