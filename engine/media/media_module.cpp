#include "engine/media/media_module.h"

#include "engine/media/movie/movie_class.h"

void RegisterMediaModule(ModuleRegistrar& registrar) {
  // The network clients and network play register their classes and hooks
  // here as they come.
  registrar.ClassUnit("InitializeMovieClasses", InitializeMovieClasses);
}
