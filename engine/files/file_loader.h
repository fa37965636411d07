// `FileLoader`: a file enumerator that loads each file it steps to into a
// target (a picture, a texture or an object file's content) through the
// preload worker, one file at a time, on a timer or driven as an animation.
#pragma once

#include <cstdint>

#include "engine/files/file_enumerator.h"

struct PreloadOutcome;

// Timer codes of the loaders: the steps and the delayed start.
enum : uint32_t { kLoaderStepTimer = 8, kLoaderStartTimer = 11 };
// The code a sequence sends to ask for its next item.
inline constexpr unsigned short kActionNextItem = 298;

// The animation start frame of a loader at `framesPerSecond` (when not
// positive: 1000 / interval, or 20 without an interval), and back.
float LoaderStartFrame(int32_t startTime, int32_t interval, float framesPerSecond);
int32_t LoaderStartTime(int frame, int32_t interval, float framesPerSecond);

class FileLoader : public FileEnumerator {
 public:
  FileLoader(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void BeforeChildClearance() override;
  void Initialize() override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  using NamedObject::ExecuteAnimation;
  int ExecuteAnimation(unsigned short code) override;
  float AnimateStartFrame(float framesPerSecond) override;
  void SetAnimateStartFrame(int frame, float framesPerSecond) override;

  // Steps (and loads the file stepped to) unless a file is loading.
  FileNode* Step(int direction) override;
  // Moves without loading.
  FileNode* Move(int count, int mode) override;
  // -1: in the current direction; -2: against it.
  virtual FileNode* StepInDirection(int how);
  NamedObject* EventTarget() override { return target; }

  bool Loading() const { return loading_; }
  bool Running() const { return running_; }

  int32_t interval = 5000;
  int32_t start_time = 0;
  NamedObject* target = nullptr;
  NamedObject* start_animation = nullptr;
  NamedObject* finish_animation = nullptr;

 private:
  void StopTimers();
  void LoadFile(const FileNode& file);
  // The preload kind for the target; none (-1) when nothing is loaded.
  int PreloadKind() const;
  void TakePreload(NamedObject* loaded, const PreloadOutcome& outcome);

  bool running_ = false;
  bool loading_ = false;
  bool pending_ = false;
};
