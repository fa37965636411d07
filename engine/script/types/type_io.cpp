#include "engine/script/types/type_io.h"

#include <cstring>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"

OperatorString::OperatorString(const char* text) {
  const size_t length = text ? strnlen(text, kMaxWord) : 0;
  std::memcpy(word, text ? text : "", length);
  word[length] = 0;
}

TypeIO::TypeIO() : TypeTuple(kValueIO, "io", KernelType(kKernelTuple)) {}
TypeIO::TypeIO(const char* name) : TypeTuple(kValueIO, name, KernelType(kKernelTuple)) {}
TypeIO::TypeIO(const char* name, NamedObject* owner) : TypeTuple(kValueIO, name, owner, KernelType(kKernelTuple)) {}
TypeIO::TypeIO(const char* name, ObjType* result)
    : TypeTuple(kValueIO, name, KernelType(kKernelTuple)), resultType(result) {}
TypeIO::TypeIO(const char* name, NamedObject* owner, ObjType* result)
    : TypeTuple(kValueIO, name, owner, KernelType(kKernelTuple)), resultType(result) {}

void TypeIO::Clearance() {
  TreeNode::Free(body);
  body = nullptr;
  RingNode::FreeChain(words);
  words = nullptr;
  TypeTuple::Clearance();
}

namespace {

// A parameter declared with a type of types (a number type is none) takes a
// type value.
bool DeclaresTypeParameter(ObjType* declared) {
  if (!declared || IsNumberKind(declared->KnownKind())) return false;
  ObjType* type = KernelType(kKernelType);
  return type && declared->IsSubtypeOf(type);
}

bool TakesOwnTypeAsItIs(ObjType* declared) {
  return declared && (IsNumberKind(declared->KnownKind()) || declared == KernelType(kKernelString));
}

}  // namespace

const std::vector<TypeIO::Parameter>& TypeIO::Parameters() {
  const uint64_t epoch = ClassEpoch();
  if (parametersEpoch_ == epoch) return parameters_;
  parameters_.clear();
  for (ObjTupleEleName* element = FirstElement(); element; element = NextElement(element))
    parameters_.push_back(Describe(element));
  parametersEpoch_ = epoch;
  return parameters_;
}

TypeIO::Parameter TypeIO::Describe(ObjTupleEleName* element) {
  ObjType* declared = element->declaredType;
  return {element, declared, DeclaresTypeParameter(declared), TakesOwnTypeAsItIs(declared),
          declared && declared == KernelType(kKernelTuple)};
}
