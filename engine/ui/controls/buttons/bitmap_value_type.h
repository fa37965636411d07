// The value type "Bitmap": a named picture of the icon library, written as
// its name in double quotes, or null for none.
#pragma once

#include "engine/script/types/obj_type.h"

class TypeBitmap : public ObjType {
 public:
  TypeBitmap();

  unsigned InstanceSize(void*) override { return unsigned(sizeof(void*)); }
  unsigned StaticSize() override { return unsigned(sizeof(void*)); }
  bool IsCustomized() override { return true; }
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  unsigned GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject* owner) override;
  // A picture, or a text naming one (the text is freed).
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  bool ClearInstanceValue(void* address, NamedObject*, unsigned char) override;
  long InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject* context) override;
  // A text converts by the name's look-up; no other kind converts.
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* context) override;
  using ObjType::ValueName;
  void ValueName(DynamicString& out, void* address, NamedObject* owner) override;
  // A string (the library, then its first IconImage) or a bare name that
  // ends the item (the library).
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;
};
