// `TextLoader`: shows the lines of a text file one after another in the
// text of a target, on a timer or driven as an animation.
#pragma once

#include <cstdint>

#include "engine/script/objects/named_object.h"

struct StringStream;

// Bits of the set TextLoadStyle (bit 1, the ping-pong of the file loaders,
// has no name here but is honoured).
enum TextLoadStyleBit : uint32_t {
  kTextLoop = 1u << 0,
  kTextPingPong = 1u << 1,
  kTextAutoStart = 1u << 2,
  kTextNoUpdate = 1u << 4,
};

class TextLoader : public NamedObject {
 public:
  TextLoader(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void BeforeChildClearance() override;
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  using NamedObject::ExecuteAnimation;
  int ExecuteAnimation(unsigned short code) override;
  float AnimateStartFrame(float framesPerSecond) override;
  void SetAnimateStartFrame(int frame, float framesPerSecond) override;

  // 0 next, 1 previous, 2 first, 3 last.
  virtual void Step(int direction);
  // Reads the lines of `path` anew; nothing changes for a missing or empty
  // file.
  virtual void LoadLines();
  virtual void StepInDirection(int how);

  int LineIndex() const { return line_; }
  bool Running() const { return running_; }

  uint32_t style = 0;
  char* path = nullptr;          // owned
  StringStream* text = nullptr;  // owned: the lines
  int32_t start_time = 0;
  int32_t interval = 5000;
  NamedObject* target = nullptr;
  NamedObject* start_animation = nullptr;
  NamedObject* finish_animation = nullptr;

 private:
  void StopTimers();
  int LineCount() const;
  // Shows line `line_` when it is one.
  bool ShowLine();

  bool backward_ = false;
  bool running_ = false;
  int line_ = -1;
};
