// The script classes "TransitionWorld" (on "Perspective") and
// "Transition3D" (on "Transition").
#pragma once

void InitializeTransition3DClasses();
