// Accelerators: a key with modifiers bound to an action of a top-level
// window, either a script block to run ("AccScript") or an object to press
// ("AccObject"). A composite keeps them in its dictionary `accelerators`
// under the lookup name of the key and modifiers.
#pragma once

#include <string>

#include "engine/script/objects/named_object.h"

class ObjBlock;

// Modifiers of accelerators.
enum : unsigned long { kAccelShift = 1, kAccelCtrl = 2, kAccelAlt = 4 };

// Reads an accelerator text such as "Ctrl+S", "Shift+Ctrl+F5" or "Alt X":
// modifier words, then a key word, a character or any other word (its first
// character). A key without modifier words gets Alt. key 0: no accelerator.
void ParseAccelerator(const char* text, unsigned& key, unsigned long& modifiers);

// The lookup name of a key with modifiers: the key's name (a lower-case
// letter key starts in lower case) and "S"/"_", "C"/"_", "M"/"_" for Shift,
// Ctrl and Alt.
std::string MakeAcceleratorKeyName(unsigned key, unsigned long modifiers);

// Presses its target.
class AcceleratorObject : public NamedObject {
 public:
  AcceleratorObject(const char* name, NamedObject* parent);
  // The target's AcceleratorKey(window); nothing without a target.
  void NotifyObject(NamedObject* window);

  NamedObject* target = nullptr;  // referenced, not counted
};

// Runs its script in the scope of its owner (or the window without one).
class AcceleratorScript : public NamedObject {
 public:
  AcceleratorScript(const char* name, NamedObject* parent);
  void DoScript(NamedObject* window);
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;

  ObjBlock* script = nullptr;    // script field "script"
  NamedObject* owner = nullptr;  // counted reference
};

// Registers the script types "AccObject" and "AccScript" in the kernel type
// table; each one's NewObject makes its accelerator.
void RegisterAcceleratorTypes();
