// The maker of the animations that the drawable starters ("Rotating",
// "Scaling", "Moving", "MoveOnPath") ask for: one "KPAnimation" under the
// drawable with one section holding one rotation, scale or motion.
#pragma once

#include "engine/platform/key_point_starters.h"

class KPAnimationMaker : public KeyPointAnimationMaker {
 public:
  bool IsRunning(NamedObject* animation) override;
  NamedObject* StartAnimation(NamedDrawingObject* actor, const KeyPointPlan& plan) override;
};

// Installs the maker for the starters; a second call changes nothing.
void InstallKeyPointAnimationMaker();
