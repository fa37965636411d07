#include "engine/media/media_module.h"

#include "engine/media/sound/sound_class.h"

void RegisterMediaModule(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kResources, InitializeSoundClasses);
  registrar.Sounds(SoundObjectHooks());
  // The network clients and network play register their classes and hooks
  // here as they come.
}
