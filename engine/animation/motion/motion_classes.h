// The script class "Animation" of motion animation and its style set
// "AnimationStyle".
#pragma once

void InitializeAnimationClasses();
