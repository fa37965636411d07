#include "engine/media/media_module.h"

#include "engine/media/movie/movie_class.h"
#include "engine/media/play_station.h"

void RegisterMediaModule(ModuleRegistrar& registrar) {
  // Network play, a unit of the 2D classes; its events reach the stations
  // through the main loop.
  registrar.ClassUnit("InitializePlayStationClasses", InitializePlayStationClasses);
  registrar.NetworkPlay(DeliverPlayStationEvents);
  registrar.ClassUnit("InitializeMovieClasses", InitializeMovieClasses);
}
