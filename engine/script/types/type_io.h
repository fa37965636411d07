// Calling interfaces: one TypeIO per overload of a method or class, a
// tuple of formal parameters with a result type and, for methods defined
// in script text, the compiled body. Operators written in several words
// keep those words in a ring of OperatorString.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/node.h"
#include "engine/script/types/type_tuple.h"

// One word of a multi-part operator signature and the group of parameters
// that follows it (filled by the compiler).
class OperatorString : public RingNode {
 public:
  static constexpr int kMaxWord = 515;

  // Copies the word (at most kMaxWord characters).
  explicit OperatorString(const char* text);

  char word[kMaxWord + 1];
  int parameterCount = 0;
  ObjTupleEleName* firstParameter = nullptr;
};

class TypeIO : public TypeTuple {
 public:
  // The generic type "io".
  TypeIO();
  // Interfaces under the kernel "tuple" type. An interface made for a
  // method passes the method as owner together with the result type.
  explicit TypeIO(const char* name);
  TypeIO(const char* name, NamedObject* owner);
  TypeIO(const char* name, ObjType* result);
  TypeIO(const char* name, NamedObject* owner, ObjType* result);

  unsigned long ExprCategory() override { return kCategoryTypeIO; }
  bool IsIOType() override { return true; }
  // Frees the compiled body and the operator words, then the type.
  void Clearance() override;

  // A prefix operator (name flag 0x8000000).
  bool IsPrefix() { return nameFlags & kNamePrefixOperator; }

  int leadingParameters = 0;
  OperatorString* words = nullptr;
  // Null: no result.
  ObjType* resultType = nullptr;
  // The compiled body, owned.
  TreeNode* body = nullptr;

  // A formal parameter as binding an argument to it reads it.
  struct Parameter {
    ObjTupleEleName* element = nullptr;
    // Its declared type, null for none.
    ObjType* type = nullptr;
    // It takes a type value: a class named as the argument is its name.
    bool takesType = false;
    // A value of exactly its type (a number or a kernel String) is taken
    // without a conversion.
    bool takesOwnTypeAsItIs = false;
    // Its type is the generic tuple type: a tuple expression given is
    // bound itself.
    bool takesTupleExpression = false;
  };
  // The parameters in order, listed again only when the class epoch has
  // moved since they were listed. A call made while arguments are bound may
  // list them again: a reader holding an entry across such a call copies it.
  // Only calls of methods written in script read it; a native's method
  // keeps a described copy of its own (Describe).
  const std::vector<Parameter>& Parameters();
  // One parameter as the list gives it, read from the element itself.
  static Parameter Describe(ObjTupleEleName* element);

 private:
  uint64_t parametersEpoch_ = 0;
  std::vector<Parameter> parameters_;
};
