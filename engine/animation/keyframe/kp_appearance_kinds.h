// The kinds that change how a drawable looks rather than where it is:
// "KPFrame" (the frame number shown), "KPColor" (a colour attribute
// named like the interpolator) and "KPOutline" (an outline attribute so
// named, morphed between the interpolator's outline children). Both reach the actor through its attribute
// of the interpolator's name unless the actor's class reads them itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/animation/keyframe/interpolator.h"

class Outline;

class KPFrame : public Interpolator {
 public:
  KPFrame(unsigned long classID, const char* name, NamedObject* parent);
  int KPType() override { return 2; }
  ObjType* KPAttrType() override;
  void Current(KPSection* section, TaggedValue& out) override;
  void Clearance() override;
  unsigned ValueKind() override { return kInterpolateFrame; }
  // The frame of the section's current step; `frame` when the keys leave it
  // as it was.
  int32_t FrameNumberAtStep(KPSection* section, int32_t frame);

  int32_t startFrame = 0;    // script "start_frame"
  int32_t endFrame = 0;      // script "end_frame"
  void* pattern = nullptr;   // script "pattern": an Integers block, owned
};

// Bits of the colour kind: which channels are driven and what the driven
// attribute holds.
enum : uint32_t {
  kColorAlphaOnly = 1u << 5,
  kColorRGBOnly = 1u << 6,
  kColorRedOnly = 1u << 7,
  kColorGreenOnly = 1u << 8,
  kColorBlueOnly = 1u << 9,
  kColorDrivesRGBA = 1u << 23,
  kColorDrivesColor = 1u << 24,
};

class KPColor : public Interpolator {
 public:
  KPColor(unsigned long classID, const char* name, NamedObject* parent);
  int KPType() override { return 8; }
  int Dimension() override;
  ObjType* KPAttrType() override;
  void Current(KPSection* section, TaggedValue& out) override;
  void Clearance() override;
  // The four channels (0 to 255, in the byte order of the keys) of the
  // section's current step.
  std::array<float, 4> ColorAtStep(KPSection* section);
  // The four channels as bytes of an RGBA word (first channel low).
  uint32_t RGBAAtStep(KPSection* section);

  void* color = nullptr;  // script "color": a ColorStream block, owned
  uint32_t colorKind = 0;

 private:
  // Finds from the actor's attribute of this name what is driven.
  void FindColorKind();
  ObjType* driven_ = nullptr;
};

class KPOutline : public Interpolator {
 public:
  KPOutline(unsigned long classID, const char* name, NamedObject* parent);
  int KPType() override { return kKPTypeOutline; }
  ObjType* KPAttrType() override;
  void Clearance() override;
  unsigned ValueKind() override { return kInterpolateOutline; }
  // The outline between the keys of the section's current step; null
  // without keys. It replaces the previous one and stays the
  // interpolator's until the next step or until it is taken.
  Outline* OutlineAtStep(KPSection* section);
  Outline* InBetween() const { return inBetween_.get(); }
  // The step's in-between, no longer the interpolator's (owned by the
  // caller).
  NamedObject* MakeValueObject(KPSectionInterface* section) override;
  // The actor's outline takes over the made one's description when it is
  // of the same kind.
  bool TakeOver(NamedObject* existing, NamedObject* made) override;

 private:
  void DropInBetween();
  struct Free {
    void operator()(Outline* outline) const;
  };
  std::unique_ptr<Outline, Free> inBetween_;
};
