// The pointer sensors' way into the 3D scene: nodes and worlds as sensor
// targets, moved and turned through their own operations.
#pragma once

// Installs the scene's sensor hooks (once; later calls change nothing).
void InstallSceneSensorHooks();
