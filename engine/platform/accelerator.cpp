/*
 * Turns key texts into a key and modifier bits, files actions under a name built from both, and
 * finds them again by that name. The entries are children of a dictionary belonging to the
 * composite. Adding, finding and deleting by key all use MakeAcceleratorKeyName, so a change there
 * affects them together. RunAccelerator then evaluates the script of an entry or passes the key on
 * to its target object.
 */
#include "engine/platform/accelerator.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "engine/platform/drawing_composite.h"
#include "engine/script/eval/block.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// Lookup names hold at most this many characters.
constexpr size_t kKeyNameLimit = 31;

// Words whose first letter may be of either case; `alternates` lists other
// letters accepted in place of the word's own (the "u" of "PgUp").
struct KeyWord {
  const char* word;
  unsigned key;  // 0 for a modifier word
  unsigned long modifier;
};

constexpr KeyWord kKeyWords[] = {
    {"Ctrl", 0, kAccelCtrl}, {"Alt", 0, kAccelAlt},   {"Shift", 0, kAccelShift}, {"Space", kKeySpace, 0},
    {"Back", kKeyBack, 0},   {"Enter", kKeyEnter, 0}, {"Break", kKeyExit, 0},    {"Exit", kKeyExit, 0},
    {"Esc", kKeyEsc, 0},     {"Tab", kKeyTab, 0},     {"Ins", kKeyIns, 0},       {"Del", kKeyDel, 0},
    {"Left", kKeyLeft, 0},   {"Right", kKeyRight, 0}, {"Up", kKeyUp, 0},         {"Down", kKeyDown, 0},
    {"Home", kKeyHome, 0},   {"End", kKeyEnd, 0},     {"PgUp", kKeyPgUp, 0},     {"PgDn", kKeyPgDn, 0},
};

bool SameLetterAnyCase(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Only the first letter is free in case: "ctrl" matches "Ctrl", "cTrl" does not.
bool MatchesWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size() || text.empty() || !SameLetterAnyCase(text[0], word[0])) return false;
  const bool page = word == "PgUp" || word == "PgDn";
  for (size_t i = 1; i < word.size(); ++i) {
    if (text[i] == word[i]) continue;
    // "PgUp" and "PgDn" also take a lower-case "u" and "d".
    if (page && i == 2 && text[i] == std::tolower(static_cast<unsigned char>(word[i]))) continue;
    return false;
  }
  return true;
}

// "F1" to "F16" in either case of the "F".
bool FunctionKey(std::string_view text, unsigned& key) {
  // The length limit keeps the number below 100. A leading zero is refused, so "F01" is not taken
  // for F1.
  if (text.size() < 2 || text.size() > 3 || (text[0] != 'F' && text[0] != 'f') || text[1] == '0') return false;
  unsigned number = 0;
  for (char c : text.substr(1)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + unsigned(c - '0');
  }
  if (number < 1 || number > 16) return false;
  // Relies on the sixteen function key codes following one another.
  key = kKeyF1 + number - 1;
  return true;
}

// Characters that stand for themselves as keys.
bool IsKeyCharacter(char c) {
  return (c >= '!' && c <= '9') || (c >= ';' && c <= '?') || (c >= '[' && c <= '`') || c == '|';
}

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)); }
bool IsWordPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

unsigned long ClassIdOf(const char* name) {
  ObjType* type = RegisteredType(name);
  return type ? type->ClassID() : 0;
}

// The accelerator becomes a control node of its parent; without a parent it
// is marked as one.
void EnterParent(NamedObject* accelerator, NamedObject* parent) {
  if (parent)
    parent->AddControlNode(accelerator);
  else
    accelerator->flags |= kObjControlNode;
}

template <typename T>
using AcceleratorClass = MakingClass<T, MakeForm::kByName>;

}  // namespace

// Gathers modifier words from left to right until the first key, which ends the reading; later
// text is ignored. "Ctrl+S" gives 'S' with kAccelCtrl, and "S" alone gives 'S' with kAccelAlt.
// When no key follows, as in "Ctrl+", key stays 0 while the modifiers are kept.
void ParseAccelerator(const char* text, unsigned& key, unsigned long& modifiers) {
  key = 0;
  modifiers = 0;
  if (!text) return;
  const char* p = text;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (IsKeyCharacter(*p)) {
      key = static_cast<unsigned char>(*p);
      if (!modifiers) modifiers = kAccelAlt;
      return;
    }
    if (!IsWordStart(*p)) return;
    const char* start = p;
    while (IsWordPart(*p)) ++p;
    const std::string_view word(start, size_t(p - start));
    const KeyWord* found = nullptr;
    for (const KeyWord& entry : kKeyWords)
      if (MatchesWord(word, entry.word)) found = &entry;
    if (found && found->modifier) {
      modifiers |= found->modifier;
      // Just one '+' is skipped, so in "Ctrl++" the second is the key.
      if (*p == '+') ++p;
      continue;
    }
    if (found) {
      // Named keys, like function keys, do not get the default Alt that single characters get.
      key = found->key;
      return;
    }
    if (FunctionKey(word, key)) return;
    // An unknown word counts as its first letter: "Save" gives 'S'.
    key = static_cast<unsigned char>(word[0]);
    if (!modifiers) modifiers = kAccelAlt;
    return;
  }
}

std::string MakeAcceleratorKeyName(unsigned key, unsigned long modifiers) {
  std::string name = KeyName(key);
  // A shifted key's name starts in lower case, so that an upper-case letter
  // is filed as its lower-case one: "CTRL+S" adds 'S', the keyboard
  // delivers 's'.
  unsigned unshifted = 0;
  if (GetLowercaseKey(key, unshifted) && !name.empty())
    name[0] = char(std::tolower(static_cast<unsigned char>(name[0])));
  // Leaves room for the three flag characters within the limit. Without the cut a long key name
  // could push them out, and entries differing only in modifiers would share a name.
  if (name.size() > kKeyNameLimit - 3) name.resize(kKeyNameLimit - 3);
  // Each modifier has a fixed place: Ctrl alone adds "_C_", Shift with Alt "S_M".
  name += (modifiers & kAccelShift) ? 'S' : '_';
  name += (modifiers & kAccelCtrl) ? 'C' : '_';
  name += (modifiers & kAccelAlt) ? 'M' : '_';
  return name;
}

// ---- The accelerators ---------------------------------------------------------------------------

AcceleratorObject::AcceleratorObject(const char* name, NamedObject* parent)
    : NamedObject(ClassIdOf("AccObject"), name, static_cast<NamedNode*>(parent)) {
  EnterParent(this, parent);
}

void AcceleratorObject::NotifyObject(NamedObject* window) {
  if (target) target->AcceleratorKey(window);
}

AcceleratorScript::AcceleratorScript(const char* name, NamedObject* parent)
    : NamedObject(ClassIdOf("AccScript"), name, static_cast<NamedNode*>(parent)) {
  EnterParent(this, parent);
}

void AcceleratorScript::DoScript(NamedObject* window) {
  if (!script) return;
  TaggedValue result;
  // The scope given with the script goes first; the window stands in when there is none.
  script->Evaluate(owner ? owner : window, result, 1);
  result.Clearance();
}

// owner is a plain pointer, so it is cleared before DoScript could use a deleted scope.
void* AcceleratorScript::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == owner) owner = nullptr;
  return NamedObject::RefObjectDeleted(gone);
}

void AcceleratorScript::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (owner == old) owner = now;
  NamedObject::RefObjectChanged(old, now);
}

// Undoes the AddRefObject of AddAcceleratorScript, so that the scope does not go on referring to
// an entry that is being cleared.
void AcceleratorScript::BeforeChildClearance() {
  if (owner) owner->SubRefObject(this);
  owner = nullptr;
  NamedObject::BeforeChildClearance();
}

void RegisterAcceleratorTypes() {
  // The second test makes repeated calls harmless.
  if (!g_scriptContext || RegisteredType("AccObject")) return;
  new AcceleratorClass<AcceleratorObject>("AccObject", KernelType(kKernelObject));
  auto* scriptClass = new AcceleratorClass<AcceleratorScript>("AccScript", KernelType(kKernelObject));
  // A temporary object that serves to measure where `script` lies; the place has to be taken
  // before it is freed. It is made after its class, since its constructor looks the class up by
  // name.
  auto* sample = new AcceleratorScript(nullptr, nullptr);
  const FieldPlace place = FieldAt(sample, &sample->script);
  TreeNode::Free(sample);
  scriptClass->AddField("script", KernelType(kKernelBlock), place, ZeroValue(), 1);
}

// ---- The composite's accelerators ---------------------------------------------------------------

namespace {

// Makes the dictionary on the first addition. Lookups and deletions test the pointer themselves
// and so never create one.
Dictionary* AcceleratorsOf(DrawingComposite* composite) {
  if (!composite->accelerators) {
    composite->accelerators = new Dictionary(nullptr, composite);
    composite->accelerators->flags |= kObjInternal;
    composite->AddControlNode(composite->accelerators);
  }
  return composite->accelerators;
}

// RemoveForDelete works on the entry and so has to run before the entry is freed.
void FreeEntry(NamedObject* entry) {
  entry->RemoveForDelete();
  TreeNode::Free(entry);
}

}  // namespace

void DrawingComposite::AddAcceleratorScript(unsigned key, unsigned long modifiers, ObjBlock* block,
                                            NamedObject* scope) {
  const std::string name = MakeAcceleratorKeyName(key, modifiers);
  auto* accelerator = new AcceleratorScript(name.c_str(), AcceleratorsOf(this));
  accelerator->script = block;
  accelerator->owner = scope;
  // Lets the scope report its deletion or replacement to the entry, which then corrects owner.
  if (scope) scope->AddRefObject(accelerator);
}

void DrawingComposite::AddAcceleratorObject(unsigned key, unsigned long modifiers, NamedObject* pressed) {
  const std::string name = MakeAcceleratorKeyName(key, modifiers);
  auto* accelerator = new AcceleratorObject(name.c_str(), AcceleratorsOf(this));
  accelerator->target = pressed;
}

NamedObject* DrawingComposite::FindAccelerator(unsigned key, unsigned long modifiers) {
  if (!accelerators) return nullptr;
  return NamedObjectOf(accelerators->MyChild(MakeAcceleratorKeyName(key, modifiers).c_str()));
}

// True means that an entry was found, even if its script or target is null and nothing ran.
bool DrawingComposite::RunAccelerator(unsigned key, unsigned long modifiers) {
  NamedObject* entry = FindAccelerator(key, modifiers);
  if (auto* running = dynamic_cast<AcceleratorScript*>(entry)) {
    running->DoScript(this);
    return true;
  }
  if (auto* pressing = dynamic_cast<AcceleratorObject*>(entry)) {
    pressing->NotifyObject(this);
    return true;
  }
  return false;
}

void DrawingComposite::DeleteAccelerator(unsigned key, unsigned long modifiers) {
  if (NamedObject* entry = FindAccelerator(key, modifiers)) FreeEntry(entry);
}

void DrawingComposite::DeleteAccelerator(NamedObject* object) {
  if (!accelerators || !object) return;
  for (TreeNode* node : ChildrenOf(accelerators)) {
    NamedObject* entry = NamedObjectOf(node);
    auto* pressing = dynamic_cast<AcceleratorObject*>(entry);
    auto* running = dynamic_cast<AcceleratorScript*>(entry);
    if ((pressing && pressing->target == object) || (running && running->owner == object)) {
      // One call removes at most the first match, so an object with several accelerators needs
      // several calls. Returning here also ends the walk over a child list that has just lost a
      // node.
      FreeEntry(entry);
      return;
    }
  }
}
