// Transition (script class "Transition"): a drawable that replaces one
// object by another over the steps of a key-point animation. At the start
// it captures the leaving object (obj_out) or the coming one (obj_in) as a
// picture, hides the real objects and draws the picture as a wipe from the
// left while the animation steps; at the end it shows obj_in, hides or
// deletes obj_out and hides itself.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/transition_interface.h"

class DrawingComposite;
class KPAnimation;

// The set "TransitionStyle".
enum : uint32_t {
  kTransitionAnimateOut = 1u << 0,
  kTransitionAnimateBoth = 1u << 1,
  kTransitionOutOverIn = 1u << 2,
  kTransitionRefreshBack = 1u << 5,
  kTransitionAutoStart = 1u << 6,
};

// The run state IsInTransition answers.
enum : uint8_t { kTransitionIdle = 0, kTransitionRunning = 1, kTransitionStarted = 2 };

// Told to the holder when a run ends.
constexpr unsigned short kActionTransitionDone = 60;

class Transition : public NamedDrawingObject, public TransitionInterface {
 public:
  Transition(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag() override { return kTagDrawable | 0x1000000; }
  unsigned long ObjTag2() override { return kKindTransition; }
  void Initialize() override;
  void BeforeChildClearance() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  WH MySize() override { return size; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override;
  void DrawTransitionBackground() override { DrawBackground(); }
  using NamedDrawingObject::GetThisClipRegion;
  // With a second image, its rectangle is part of the region.
  bool GetThisClipRegion(bool margin, os::Region& out) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  float AnimateStartFrame(float fps) override;
  void SetAnimateStartFrame(int frame, float fps) override;
  int ExecuteAnimation(unsigned short command) override;
  int ExecuteAnimation(unsigned short command, int frame) override;
  void KPAnimationStart(KPAnimationInterface* animation) override;
  using NamedObject::KPAnimationStep;
  KPSectionInterface* KPAnimationStep(KPAnimationInterface* animation, XYWH& rect, ClipRegion& region) override;
  void KPAnimationStop(KPAnimationInterface* animation) override;

  virtual void SetObjectImages();
  virtual void SetCompositeObjectImage(DrawingComposite* composite);
  virtual void ClearObjectImages();
  virtual void DrawBackground();
  void StartTransition(bool timed) override;
  virtual void StopTransition();

  void SetObjectInTransition(NamedDrawingObject* in, NamedDrawingObject* out, NamedDrawingObject* holder) override;
  KPAnimation* CreateAnimation();
  uint8_t IsInTransition() const override { return inTransition; }
  void SetOwner(NamedObject* object) override { Hold(owner, object); }
  // The script method "Start": while the content is still loading, the
  // start is tried again after 500 ms.
  void RequestStart();
  // The script method "SetStep": a positive step count becomes the steps
  // of the transition and of its animation's first section.
  void SetStep(int32_t step);
  // The script method "Transfer": builds an object of `newType` named
  // `newName` under `parent` (the transition's own parent when null) and
  // brings it in, replacing the parent's dynamic child `oldName`. The
  // new object, or null.
  NamedObject* ReplaceByNewObject(const char* oldName, const char* newName, ObjType* newType, NamedObject* parent,
                                  NamedObject* scope, NamedObject* scopeOwner, ObjEnvironment* env);
  const ImageStruct* FirstImage() const { return firstImage.get(); }
  const ImageStruct* SecondImage() const { return secondImage.get(); }

  uint32_t style = 0;                      // script "style"
  NamedDrawingObject* holder = nullptr;    // script "holder", referenced
  NamedDrawingObject* objOut = nullptr;    // script "obj_out", referenced
  NamedDrawingObject* objIn = nullptr;     // script "obj_in", referenced
  NamedObject* animation = nullptr;        // script "animation", referenced
  int32_t startTime = 0;                   // script "start_time"
  uint8_t inTransition = kTransitionIdle;
  // The second image survives ClearObjectImages.
  uint8_t keepBackground = 0;
  // The transition deletes itself at the end of a run.
  uint8_t deleteWhenDone = 0;
  WH size{0, 0};
  float delta = 0;                         // script "delta"
  int32_t steps = 20;                      // script "steps"
  XY backgroundPosition{0, 0};
  WH backgroundSize{0, 0};
  // The transition's own parent while the run moves it under its graphic
  // encloser; referenced.
  NamedObject* owner = nullptr;

 protected:
  ImagePtr firstImage;
  ImagePtr secondImage;

 private:
  void Release(NamedObject*& held);
  void Hold(NamedObject*& slot, NamedObject* object);
  template <class T>
  void HoldDrawable(T*& slot, T* object) {
    NamedObject* held = slot;
    Hold(held, object);
    slot = object;
  }
  bool ContentLoading() const;
  void GiveBackToOwner();
  // Whether this transition made its animation.
  bool BuiltAnimation() const;
};

// The transition of an object of kind 34 of this layer, or null.
Transition* AsTransitionObject(NamedObject* object);
