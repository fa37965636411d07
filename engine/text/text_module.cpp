#include "engine/text/text_module.h"

#include "engine/text/hypertext/hypertext_class.h"

void RegisterTextModule(ModuleRegistrar& registrar) {
  // With the 2D classes, after the interface's frames, which a hypertext
  // scrolls to its anchors.
  registrar.Classes(ClassLevel::kLibrary, InitializeHyperTextClasses);
}
