// Lightning (script class "Lightning"): a jagged bolt from `start` towards
// `hit_pos`, a random walk of `steps` points that may branch into shorter
// forks, grow over the frames of a flash, flicker by being built anew at
// every drawing and fade with the intensity of its flashing animator, whose
// runs also play and stop its sound. The bolt is a private line outline
// drawn by the Outline3D drawing with blending on; the forks are private
// Lightning children drawn with their parent.
//
// Main thread only: drawing and the animator's notifications both come
// from the main loop.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/objects/lines/outline_3d.h"

class OutlineCurveLine;

// Bits of `lightning_style` (the set "LightningStyle").
enum : uint32_t {
  kLightningFork = 0x1,
  kLightningElectric = 0x2,
  kLightningGrow = 0x4,
  kLightningFixedEnd = 0x8,
};

// The most points a bolt is given, whatever `steps` asks.
constexpr int kMaxBoltSteps = 10000;

class Lightning : public Outline3D {
 public:
  Lightning(unsigned long classId, const char* name, NamedObject* parent);
  // A lightning of the registered class "Lightning".
  Lightning(const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;

  using NamedDrawingObject::DrawSelf;
  // Draws the bolt, then the forks with the same arguments.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;

  // Builds the bolt (and, with Fork, its forks) unless there is one;
  // `forks` counts the forks of the whole generation.
  void GenerateBolt(int& forks);
  // Drops the bolt and the forks; the next drawing builds new ones.
  void RegenerateBolt();
  // Follows the animator: a new bolt at frame 0, the sound with the runs,
  // the grown part and the colour's alpha from the intensity.
  void UpdateFlash();
  // The forks (the Lightning children), in order.
  std::vector<Lightning*> Forks();

  // Script fields.
  XYZ start{0, 100, 0};
  XYZ hit_pos{0, 0, 0};
  int32_t steps = 50;
  uint32_t lightning_style = 0;
  NamedObject* flash_animate = nullptr;  // referenced
  float shift = 35.0f;
  float gene_length = 0.8f;
  float gene_thick = 0.5f;
  double fork_angle = 1.0;
  double fork_range = 0.2;
  int32_t max_forks = 20;
  NamedObject* sound = nullptr;  // referenced

  // Where a fork branches off its parent, as a fraction of the parent's
  // points; 0 for a main bolt.
  float forkPosition = 0;

 private:
  void FreeBolt();
  // Frees the bolt and the spare line.
  void DropBolt();
  void MakeDefaultAnimator();
  void FollowRunning(bool runningNow);
  void PropagateToFork(Lightning& fork);
  void MakeFork(XYZ from, XYZ towards, float length, int i, int& forks);

  // The flash's running state as last seen.
  bool running_ = false;
  // The points of the bolt being built, kept to reuse their room.
  std::vector<XYZ> boltPoints_;
  // The line of the last bolt, a private child kept for the next bolt.
  OutlineCurveLine* spareBolt_ = nullptr;
};

Lightning* AsLightning(TreeNode* node);

// Registers the set "LightningStyle" and the class "Lightning" (on
// "Outline3D").
void RegisterLightningClasses();
