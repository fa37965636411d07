// The animations' way into the 3D scene: a node as the actor of an
// animation, placed, carried by its holder along a track, turned and spun
// through its own operations.
#pragma once

// Installs the scene's actor hooks (once; later calls change nothing).
void InstallSceneActorHooks();
