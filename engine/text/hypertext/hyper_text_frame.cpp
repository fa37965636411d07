/*
 * Holds one shown hypertext and a caret by reference, and reveals the text gradually by changing
 * visibility marks, not its layout. Both references are reached through one list, so clearance,
 * deletion and replacement treat them alike. A frame-valued animation step ends in Reveal: zero or
 * less blanks the elements, and a positive step shows them from the start of the text.
 */
#include "engine/text/hypertext/hyper_text_frame.h"

#include "engine/platform/key_point_animation.h"
#include "engine/script/types/value.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/hyper_text.h"

HyperTextFrame::HyperTextFrame(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {
  bkg_style = kBkgSolid;
}

HyperText* HyperTextFrame::Shown() { return dynamic_cast<HyperText*>(hypertext); }

void HyperTextFrame::BeforeChildClearance() {
  for (NamedObject** reference : References())
    if (*reference) (*reference)->SubRefObject(this);
  Frame::BeforeChildClearance();
}

void* HyperTextFrame::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** reference : References()) {
    // The test of `gone` keeps a null argument from matching an empty reference.
    if (gone && *reference == gone) {
      *reference = nullptr;
      return reference;
    }
  }
  return Frame::RefObjectDeleted(gone);
}

void HyperTextFrame::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** reference : References())
    if (old && *reference == old) *reference = now;
  Frame::RefObjectChanged(old, now);
}

void HyperTextFrame::GrabKeyboard() {
  if (NamedDrawingObject* shown = DrawableOf(caret)) shown->StartBlink();
  Frame::GrabKeyboard();
}

void HyperTextFrame::LoseKeyboard() {
  if (NamedDrawingObject* shown = DrawableOf(caret)) shown->Hide(1);
  Frame::LoseKeyboard();
}

void HyperTextFrame::SetHyperText(HyperText* text) {
  // A text that holds the frame cannot move under it.
  if (text && text->IsAncestorOf(this, nullptr)) return;
  if (NamedObject* old = hypertext; old && old != text) {
    // The field is emptied before the old text is released, so a deletion notice arriving
    // meanwhile finds no match here.
    hypertext = nullptr;
    old->SubRefObject(this);
    // Deletes only a text that is the frame's own child; one with another parent just loses the
    // reference.
    if (old->parent == this) DeleteChild(old, 0, 0);
  }
  if (text && text != hypertext) {
    if (text->parent != this) text->Reparent(this);
    hypertext = text;
    text->AddRefObject(this);
  }
  WhenAttributeChanged(&hypertext);
}

void HyperTextFrame::SetChildInShow(bool show) {
  HyperText* text = Shown();
  if (!text) return;
  for (HTPara* paragraph = GetFirstPara(text); paragraph; paragraph = GetNextPara(text, paragraph)) {
    for (HTElement* e = GetParaFirstElement(paragraph, false); e; e = GetParaNextElement(paragraph, e, false)) {
      if (auto* run = dynamic_cast<HTString*>(e))
        for (HTRun& piece : run->runs) piece.visible = show ? kRunWhollyVisible : 0;
      e->shown = show;
    }
  }
}

void HyperTextFrame::Reveal(int units) {
  HyperText* text = Shown();
  if (!text) return;
  if (units <= 0) {
    // Unhides the hypertext but hides its elements, so the positive steps that follow have
    // something to uncover.
    revealing = true;
    text->draw_style &= ~kDrawStyleHidden;
    SetChildInShow(false);
  } else {
    int count = 0;
    for (HTPara* paragraph = GetFirstPara(text); paragraph && count < units; paragraph = GetNextPara(text, paragraph)) {
      for (HTElement* e = GetParaFirstElement(paragraph, false); e && count < units;
           e = GetParaNextElement(paragraph, e, false)) {
        if (auto* run = dynamic_cast<HTString*>(e)) {
          // Later runs keep what they showed: a reveal that steps back
          // leaves them as they were.
          for (HTRun& piece : run->runs) {
            if (count >= units) break;
            // With runs of 5 and 4 characters and 7 units, the first run fits whole and the count
            // becomes 5; the second has 4 against 2 left, so it shows 2 and the count reaches 7.
            if (piece.count <= units - count) {
              piece.visible = kRunWhollyVisible;
              count += piece.count;
            } else {
              piece.visible = units - count;
              count = units;
            }
          }
          e->shown = true;
        } else {
          e->shown = true;
          // An object or a break costs one unit, whatever its size.
          ++count;
        }
      }
    }
  }
  state |= kDrawStateChanged;
}

void HyperTextFrame::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  // A missing section or interpolator also takes the base class's path.
  if (!section || !interpolator || interpolator->ValueKind() != kInterpolateFrame) {
    NamedDrawingObject::StepKPAnimation(section, interpolator);
    return;
  }
  TaggedValue units;
  // Without a value the text keeps what it last showed.
  if (!interpolator->ValueAt(section, units)) return;
  Reveal(static_cast<int>(units.value.i));
}

void HyperTextFrame::KPAnimationReset() {
  // A frame that never began a reveal keeps its text visible.
  if (!revealing) return;
  if (HyperText* text = Shown()) text->draw_style |= kDrawStyleHidden;
}
