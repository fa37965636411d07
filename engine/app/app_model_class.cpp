// The script class "AppModel": the application object as scripts see it.
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/type_io.h"

namespace {

// Answers as a failed statement does while quitting: the running script
// ends here instead of going on with the application torn down under it
// later.
unsigned long Quit(NamedObject*, Dictionary*, TaggedValue&, ObjEnvironment*) {
  QuitApplication(g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr);
  return 1;
}

}  // namespace

void InitializeAppClasses() {
  if (!g_scriptContext || KernelType(kKernelAppModel)) return;
  // Its super class becomes the composite class of top-level windows once
  // the application object is one.
  auto* model = PutKernelType(kKernelAppModel, new ObjClass("AppModel", KernelType(kKernelObject)));
  model->AddClass("Quit", static_cast<ObjType*>(nullptr), Quit, 0)->AddInterface(nullptr)->Initialize();
}
