// Hands the animation layer's classes and readers to the layers below,
// which call them through hooks. Call once before the application context
// is made (the player and the engine library do).
#pragma once

void InstallAnimationLayer();
