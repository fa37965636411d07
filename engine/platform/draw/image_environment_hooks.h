// The picture layer's questions to the drawing side: the display scale, the
// screen depth, device pixels of application lengths and the current blend.
#pragma once

// Answers the picture layer's hooks from the current graphics context, the
// display and the 3D state, then defines the picture value types. Run once
// by the class registration at start-up.
void InitializeImageEnvironment();
