/*
 * Keeps one set of hooks, built on the first call.
 */
#include "engine/platform/image/image_environment.h"

ImageEnvironment& ImageHooks() {
  static ImageEnvironment hooks;
  return hooks;
}
