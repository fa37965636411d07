// "HyperTextFrame": a frame that shows one hypertext. The caret it refers to
// blinks while the frame holds the keyboard; a key-point animation with a
// frame interpolator reveals the text unit by unit (a character of a run,
// or a whole other element), as a typewriter would.
#pragma once

#include <array>

#include "engine/ui/containers/frame/frame.h"

class HyperText;

inline constexpr unsigned long kKindHyperTextFrame = 21;

class HyperTextFrame : public Frame {
 public:
  HyperTextFrame(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kKindHyperTextFrame; }
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // The caret blinks while the frame holds the keyboard and hides when it
  // lets go.
  void GrabKeyboard() override;
  void LoseKeyboard() override;
  // Frame steps reveal the first n units of the text; other steps move the
  // frame as a drawable.
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;
  // After a reveal the text is hidden again.
  void KPAnimationReset() override;

  // Shows or hides every element of the shown hypertext, runs wholly.
  virtual void SetChildInShow(bool show);
  // Shows `text` in place of the shown hypertext, which is deleted; without
  // a text the old one only goes.
  void SetHyperText(HyperText* text);
  // Reveals the first `units` units: the characters of the runs in order,
  // each other element one unit.
  void Reveal(int units);

  // The shown hypertext; null when none is or the reference is no hypertext.
  HyperText* Shown();

  NamedObject* hypertext = nullptr;  // referenced
  NamedObject* caret = nullptr;      // referenced
  bool revealing = false;            // a reveal has run since the last reset

 private:
  std::array<NamedObject**, 2> References() { return {&hypertext, &caret}; }
};
