// A file-filter plug-in of interface version 3: its class
// "PluginTextFilter" reads ".ptx" files as strings.
#include <string>
#include <vector>

#include "engine/script/script_context.h"
#include "engine/script/system/file_filters.h"

namespace {

// Adds one file filter class to the host: the initialising entry point takes the script context as
// an untyped pointer, looks up the base class there and registers the new class.
class PluginTextFilterClass : public FileFilterClass {
 public:
  using FileFilterClass::FileFilterClass;
  std::vector<std::string> SupportedFileTypes() override { return {"ptx, Plug-in texts"}; }
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new FileFilter(ClassID(), name, parent);
  }
};

}  // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by name.
extern "C" float PluginVersion() { return 3.0f; }

extern "C" void PluginInitialize(void* context) {
  auto* scripts = static_cast<ScriptContext*>(context);
  RegisterFileFilter(new PluginTextFilterClass("PluginTextFilter", scripts->GetObjectClass("FileFilter")));
}
