// The script type "KeySym": key codes (key_code.h) as values. Its literals
// are character and integer constants and the names Key_Enter, Key_F10 ...
#pragma once

#include "engine/script/types/obj_type.h"

class TypeKeySym : public ObjType {
 public:
  // Under the kernel type "Numeric".
  TypeKeySym();

  // A character literal (its 16-bit code), an integer literal or Key_ and
  // a special key's name: consumes the token and answers 4; any other token
  // answers 0 and stays.
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;
  // The literal that reads back as the key: 'a' for a printable key (the
  // apostrophe, the backslash and the space as their numbers), Key_ and the
  // name for a key a literal names, else the number.
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;
  using ObjType::ValueName;
};

// Makes the type and keeps it in the kernel type table.
void InitializeKeySymType();
