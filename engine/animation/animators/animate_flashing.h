// AnimateFlashing: an animator that drives the float "intensity" in random
// or patterned bursts and routes each new value to whatever the script has
// connected to that attribute.
#pragma once

#include <cstdint>

#include "engine/vector/modifiers/animate_object.h"

// The enumeration "FlashingStyle".
enum class FlashingStyle : uint16_t {
  kRandom = 0,
  kRandomOnOff = 1,
  kOnOff = 2,
  kFlash01 = 3,
  kFlash10 = 4,
  kFlash010 = 5,
  kFlash101 = 6,
};

// The enumeration "FlashingMode": the intensity shown between bursts.
enum class FlashingMode : uint16_t { kShowAsIs = 0, kShowFull = 1, kHidden = 2 };

class AnimateFlashing : public AnimateObject {
 public:
  AnimateFlashing(unsigned long classID, const char* name, NamedObject* parent);

  void AnimationStep(int unused, int code) override;
  void StartAnimation() override;
  void StopAnimation() override;
  void WhenTimerEvent(unsigned int code, void* data) override;

  float maxIntensity = 2.0f;
  int32_t burstMean = 1;  // mean number of frame cycles in a burst
  float subNumShift = 0;
  int32_t flashInterval = 1500;  // mean pause between bursts, ms
  float flashShift = 0;
  float intervalShift = 0;
  int32_t maxFlashNum = 0;  // bursts before the animator stops; 0: no end
  uint16_t flashStyle = uint16_t(FlashingStyle::kRandom);
  uint16_t showStyle = uint16_t(FlashingMode::kShowAsIs);
  float intensity = 1.0f;
  int32_t cyclesLeft = 0;  // frame cycles left in the current burst
  int32_t burstCount = 0;  // bursts begun since the start

 private:
  float Candidate();
  void SetIntensity(float value);
  int32_t NewBurstCycles();
};
