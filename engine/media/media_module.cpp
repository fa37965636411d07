#include "engine/media/media_module.h"

#include "engine/media/play_station.h"
#include "engine/media/sound/sound_class.h"

void RegisterMediaModule(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kResources, InitializeSoundClasses);
  registrar.Sounds(SoundObjectHooks());
  // Network play, a unit of the 2D classes; its events reach the stations
  // through the main loop.
  registrar.ClassUnit("InitializePlayStationClasses", InitializePlayStationClasses);
  registrar.NetworkPlay(DeliverPlayStationEvents);
}
