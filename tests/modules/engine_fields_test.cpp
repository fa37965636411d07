// Every native field of every class the engine's modules make: its type
// writes no more bytes than its member holds, so a script that sets it
// leaves the members after it as they were.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"

namespace {

struct FieldCensus {
  size_t classes = 0;
  size_t fields = 0;
  std::string misfits;
};

// The native fields a type declares itself (its children).
void CountTypeFields(ObjType* type, FieldCensus& census) {
  ++census.classes;
  TreeNode* first = type->firstChild;
  if (!first) return;
  TreeNode* node = first;
  do {
    if (auto* field = dynamic_cast<ObjFrozenName*>(node); field && field->type) {
      ++census.fields;
      if (field->type->StaticSize() > field->memberSize)
        census.misfits += std::string(type->Name() ? type->Name() : "?") + "." + (field->Name() ? field->Name() : "?") +
                          ": " + std::to_string(field->type->StaticSize()) + " bytes into " +
                          std::to_string(field->memberSize) + "\n";
    }
    node = node->Next();
  } while (node != first);
}

// Every type of the class table and of the kernel's table, once each.
FieldCensus CensusOfEveryClass(AppContext& context) {
  FieldCensus census;
  std::set<ObjType*> seen;
  auto visit = [&](ObjType* type) {
    if (type && seen.insert(type).second) CountTypeFields(type, census);
  };
  for (unsigned long id = 0; id < context.ClassTableSize(); ++id) visit(context.ClassTableEntry(id));
  for (ObjType* type : context.KernelTypes) visit(type);
  return census;
}

// Making the context runs every module's registrations at every level of
// the class table and the units of the 2D class group: a field that does
// not fit is refused there and reported, and every field that was added is
// measured again once all types are made (a type's size may be settled
// after a field of it was added).
TEST(EngineFields, EveryFieldOfEveryModulesClassFitsItsMember) {
  RegisterEngineModules();
  testing::internal::CaptureStderr();
  FieldCensus census;
  {
    AppContext context;
    census = CensusOfEveryClass(context);
  }
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reported.find("into a member of"), std::string::npos) << reported;
  EXPECT_EQ(census.misfits, "");
  // The whole class table was there to walk.
  EXPECT_GT(census.classes, 1000u);
  EXPECT_GT(census.fields, 1500u);
}

}  // namespace
