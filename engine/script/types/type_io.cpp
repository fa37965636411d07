#include "engine/script/types/type_io.h"

#include <cstring>

#include "engine/script/types/kernel_types.h"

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
