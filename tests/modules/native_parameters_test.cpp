// The parameters of every native method of the listed classes, as the
// engine registers them, against the table of data/native_parameters.txt:
// a parameter renamed, moved, left out or added, a default lost or gained,
// a native added or dropped, fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"

namespace {

// "name" or "name=default": the table writes the default a parameter
// declares; the test asks only whether it has one.
struct Parameter {
  std::string name;
  bool hasDefault = false;
  bool operator==(const Parameter&) const = default;
};

using Parameters = std::vector<Parameter>;
// Class name, then method name.
using NativeTable = std::map<std::string, std::map<std::string, Parameters>>;

std::string Written(const Parameters& parameters) {
  std::string text = "(";
  for (const Parameter& p : parameters) text += (text.size() > 1 ? ", " : "") + p.name + (p.hasDefault ? "=" : "");
  return text + ")";
}

NativeTable ReadTable() {
  NativeTable table;
  std::ifstream file(std::string(WYM_TEST_DATA) + "/native_parameters.txt");
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string cls, method, word;
    words >> cls >> method;
    Parameters& parameters = table[cls][method];
    while (words >> word) {
      const size_t equals = word.find('=');
      parameters.push_back({word.substr(0, equals), equals != std::string::npos});
    }
  }
  return table;
}

// The first calling interface's parameters of a native method; a method
// that declares no parameter list has none.
Parameters Registered(ObjClass* method) {
  Parameters parameters;
  ObjType* io = method->FirstIO();
  if (!io) return parameters;
  for (ObjTupleEleName* p = io->FirstElement(); p; p = io->NextElement(p))
    parameters.push_back({p->Name(), p->valueHolder != nullptr});
  return parameters;
}

// The native methods a class registers itself (not those it inherits).
std::map<std::string, Parameters> NativesOf(ObjType* cls) {
  std::map<std::string, Parameters> natives;
  NamedNode* first = cls->FirstChild();
  for (NamedNode* child = first; child; child = child->NextSibling() == first ? nullptr : child->NextSibling()) {
    ObjExpr* expr = ExprOf(child);
    if (!expr || !expr->IsName() || !expr->IsClass() || child->IsAnonymous()) continue;
    auto* method = static_cast<ObjClass*>(expr);
    if (method->IsFrozenClass()) natives.emplace(child->Name(), Registered(method));
  }
  return natives;
}

TEST(NativeParameters, EveryListedClassRegistersItsNativesWithTheirParameters) {
  RegisterEngineModules();
  AppContext context;
  const NativeTable table = ReadTable();
  ASSERT_GE(table.size(), 40u) << "the table of natives was not read";
  for (const auto& [className, methods] : table) {
    SCOPED_TRACE(className);
    ObjType* cls = context.GetObjectClass(className.c_str());
    ASSERT_NE(cls, KernelType(kKernelVoid)) << className << " is not registered";
    const std::map<std::string, Parameters> natives = NativesOf(cls);
    for (const auto& [method, parameters] : methods) {
      auto found = natives.find(method);
      if (found == natives.end()) {
        ADD_FAILURE() << className << "." << method << " is not registered";
        continue;
      }
      EXPECT_EQ(Written(found->second), Written(parameters)) << className << "." << method;
    }
    for (const auto& [method, parameters] : natives)
      EXPECT_TRUE(methods.count(method)) << className << "." << method << Written(parameters) << " is not listed";
  }
}

}  // namespace
