/*
 * Keeps the hooks in a function-local static, so they exist whenever start-up code first asks for
 * them.
 */
#include "engine/pixels/image_environment.h"

ImageEnvironment& ImageHooks() {
  static ImageEnvironment hooks;
  return hooks;
}
