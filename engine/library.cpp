// The shared library wymengine is the engine archive linked whole. Loading
// it installs the animation layer's hooks into the layers below, before any
// program can make the application context.
#include "engine/animation/animation_layer.h"

namespace {

[[maybe_unused]] const bool g_animationInstalled = [] {
  InstallAnimationLayer();
  return true;
}();

}  // namespace
