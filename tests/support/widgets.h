// Test support: a native class with attributes (an object reference, a
// number and a text), script blocks and statements that log what runs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/objects/named_object.h"
#include "tests/support/kernel_types.h"

namespace testing_support {

// Records what the engine does to test objects: widgets, and statements when evaluated, append
// lines to one process-wide log that a test reads back in order. The log is a function-local
// static, so entries stay from one test to the next until something clears them. WidgetClass makes
// the widgets and, once DeclareFields has run, describes three of their members as script fields,
// through one of which SetPartner writes.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

inline std::string NameOf(NamedObject* o) { return o->IsAnonymous() ? std::string("?") : std::string(o->Name()); }

class Widget : public NamedObject {
 public:
  Widget(unsigned long id, const char* name, NamedNode* parentNode) : NamedObject(id, name, parentNode) {}
  void Initialize() override {
    Log().push_back("init " + NameOf(this));
    NamedObject::Initialize();
  }
  void WhenCopied(Object* copy) override {
    Log().push_back("copied " + NameOf(this) + " to " + NameOf(copy->AsNamedObject()));
  }
  void Clearance() override {
    // The widget owns label and releases it with MemFree, so a test that fills it has to use the
    // matching allocator. The null leaves no dangling pointer behind for the base class or a
    // second Clearance.
    MemFree(label);
    label = nullptr;
    NamedObject::Clearance();
  }
  bool ChildTogether() override { return together; }

  NamedObject* partner = nullptr;
  int32_t count = 0;
  char* label = nullptr;
  bool together = true;
};

class WidgetClass : public ObjClass {
 public:
  WidgetClass(const char* name, ObjType* super) : ObjClass(name, super) {}
  NamedObject* NewObject(const char* name, NamedObject* parentObject) override {
    return new Widget(ClassID(), name, static_cast<NamedNode*>(parentObject));
  }
  // Declares "partner", "count" and "label" at their places in a Widget.
  void DeclareFields() {
    // A throwaway widget supplies real member addresses, from which FieldAt works out the places.
    // The lambda is generic because the three members differ in type.
    Widget* sample = new Widget(ClassID(), nullptr, static_cast<NamedNode*>(nullptr));
    auto at = [&](const auto* member) { return FieldAt(sample, member); };
    partner = AddField("partner", this, at(&sample->partner), ZeroValue(), 1);
    count = AddField("count", KernelType(kKernelInt), at(&sample->count), ZeroValue(), 1);
    label = AddField("label", KernelType(kKernelString), at(&sample->label), ZeroValue(), 1);
    TreeNode::Free(sample);
  }
  ObjFrozenName* partner = nullptr;
  ObjFrozenName* count = nullptr;
  ObjFrozenName* label = nullptr;
};

// A statement that logs its text and answers a fixed result word.
class LoggingStatement : public ObjExpr {
 public:
  LoggingStatement(const char* text, NamedNode* block, unsigned long result = 0)
      : ObjExpr(nullptr, block), text_(text), result_(result) {}
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment*, TaggedValue&, unsigned char) override {
    Log().push_back(text_);
    return result_;
  }

 private:
  std::string text_;
  unsigned long result_;
};

// A statement block ("enter" or "exit").
class TestBlock : public ObjExpr {
 public:
  TestBlock(const char* name, NamedNode* owner) : ObjExpr(kValueBlock, name, owner) {}
  unsigned long ExprCategory() override { return kCategoryBlock; }
};

// Writes through the declared field instead of assigning holder->partner, so the engine's own
// setter runs. cls->partner is null until DeclareFields has been called, so that must come first.
inline void SetPartner(WidgetClass* cls, Widget* holder, NamedObject* partner) {
  TaggedValue value(cls, ZeroValue());
  value.value.p = partner;
  cls->partner->SetValue(holder, value, holder);
}

}  // namespace testing_support
