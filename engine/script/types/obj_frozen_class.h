// Native methods: an ObjFrozenClass is a method of a native class whose
// body is a native function. A call binds the arguments, converted to the
// parameters' types, by position into a NativeArguments record on the
// stack and hands it to the native, which reads them by parameter name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"

class ObjFrozenClass : public ObjClass {
 public:
  // A method of `ownerClass` (its child); its super type is the result
  // type (null: no result).
  ObjFrozenClass(const char* name, ObjType* ownerClass, ObjType* result, NativeFunction function);

  unsigned long ExprCategory() override { return kCategoryFrozenClass; }
  bool IsFrozenClass() override { return true; }
  // Answers 1 without a native or when an argument is refused (the native
  // is then not called); otherwise what the native answers.
  unsigned long Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io, TaggedValue& result,
                     NamedObject* scope, NamedObject* owner) override;

  unsigned long reserved = 0;
  NativeFunction native;
  // The native only reads its arguments and runs no script: a String local
  // given as an argument is lent to it instead of copied.
  bool lendsTexts = false;

 private:
  // The parameters of one interface in order, with their names.
  struct Interface {
    std::vector<TypeIO::Parameter> parameters;
    std::vector<std::string> names;
  };
  struct KnownInterface {
    TypeIO* io;
    std::unique_ptr<const Interface> described;
  };
  // Counts the calls under way, nested ones too, for the time it lives.
  class CallUnderWay;
  // The parameters of `io`, read on the first call through it and kept
  // while the class epoch stays. Lists of a past epoch are set aside while
  // a call is under way (an argument or the native may run script that
  // moves the epoch) and freed when the last call is over.
  const Interface* Describe(TypeIO* io);

  std::vector<KnownInterface> interfaces_;
  std::vector<KnownInterface> retired_;
  unsigned callsUnderWay_ = 0;
  uint64_t namesEpoch_ = 0;
};
