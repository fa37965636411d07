/*
 * Keeps one unowned global hooks pointer, null until installed; installing replaces it.
 */
#include "engine/animation/motion/actor_3d_hooks.h"

namespace {

Actor3DHooks* g_actor3DHooks = nullptr;

}  // namespace

Actor3DHooks* InstalledActor3DHooks() { return g_actor3DHooks; }
void InstallActor3DHooks(Actor3DHooks* hooks) { g_actor3DHooks = hooks; }
