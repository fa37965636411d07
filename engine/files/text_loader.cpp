/*
 * Steps through the lines of a text file and puts the current one into the text of a target. Two
 * timers drive it: the start timer sets running_ and arms the step timer, which takes one step and
 * is armed again while running_ holds. Steps also come from animation codes and notifications.
 * They share line_, where -1 means that no line is current, and backward_, the direction of a
 * ping-pong. The lines are read when the path changes after initialization, or else by a step that
 * finds none.
 */
#include "engine/files/text_loader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/core/memory.h"
#include "engine/files/file_loader.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/types/type_stream.h"
#include "engine/text/editor/text_file.h"

TextLoader::TextLoader(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

void TextLoader::StopTimers() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, uint32_t(-1));
}

void TextLoader::Clearance() {
  StopTimers();
  MemFree(path);
  path = nullptr;
  DeleteStringStream(text);
  text = nullptr;
  NamedObject::Clearance();
}

void TextLoader::BeforeChildClearance() {
  // The references go back before the pointers are cleared; a repeated call finds null and does
  // nothing.
  for (NamedObject** field : {&target, &start_animation, &finish_animation}) {
    if (*field) (*field)->SubRefObject(this);
    *field = nullptr;
  }
  NamedObject::BeforeChildClearance();
}

void TextLoader::Initialize() {
  NamedObject::Initialize();
  // A negative start_time keeps an auto-start loader still, and 0 becomes a delay of 50.
  if ((style & kTextAutoStart) && start_time >= 0 && g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kLoaderStartTimer, nullptr, start_time == 0 ? 50 : uint32_t(start_time));
}

void TextLoader::WhenAttributeChanged(void* field) {
  if (field == &path && (flags & kObjInitialized)) LoadLines();
  NamedObject::WhenAttributeChanged(field);
}

int TextLoader::LineCount() const { return text ? int(text->count) : 0; }

void TextLoader::LoadLines() {
  if (!path || !*path) return;
  const std::optional<std::string> content = FindAndReadTextFile(path, this);
  if (!content || content->empty()) return;
  const std::vector<std::string> lines = GetTextLines(content->c_str());
  if (lines.empty()) return;
  // The new lines are made before the old ones go, so a failed read or allocation leaves the
  // former text and line_ as they were.
  StringStream* made = NewStringStream(int(lines.size()));
  if (!made) return;
  for (size_t i = 0; i < lines.size(); ++i) made->Texts()[i] = NewString(lines[i].c_str());
  DeleteStringStream(text);
  text = made;
  line_ = -1;
}

bool TextLoader::ShowLine() {
  if (line_ < 0 || line_ >= LineCount()) return false;
  if (NamedObject* shown = GetTextObject(target)) {
    const char* line = text->Texts()[line_];
    shown->SetText(line ? line : "", (style & kTextNoUpdate) ? 0 : 1);
  }
  // Runs after each line shown, not just after the last.
  if (finish_animation) finish_animation->ExecuteAnimation(2);
  return true;
}

void TextLoader::Step(int direction) {
  if (!text) LoadLines();
  const int count = LineCount();
  if (!count || !target) return;
  switch (direction) {
    case 0:
      // With 3 lines a ping-pong shows 0, 1, 2, then 1, 0, 1. If both bits are set, the loop wins.
      // With neither, the run ends with line_ at -1, ShowLine does nothing, and the target keeps
      // its last text.
      if (++line_ < count) break;
      if (style & kTextLoop) {
        line_ = 0;
      } else if (style & kTextPingPong) {
        backward_ = true;
        line_ = count - 2;
      } else {
        line_ = -1;
        running_ = false;
      }
      break;
    case 1:
      if (--line_ >= 0) break;
      if (style & kTextLoop) {
        line_ = count - 1;
      } else if (style & kTextPingPong) {
        backward_ = false;
        line_ = 1;
      } else {
        line_ = -1;
        running_ = false;
      }
      break;
    case 2:
      line_ = 0;
      break;
    case 3:
      line_ = count - 1;
      break;
    default:
      return;
  }
  // A ping-pong of one line has no line to turn to.
  if (line_ >= count) line_ = -1;
  ShowLine();
}

void TextLoader::StepInDirection(int how) {
  // -1 keeps the current direction; other values, such as the -2 of ExecuteAnimation, go against
  // it.
  const bool back = how == -1 ? backward_ : !backward_;
  Step(back ? 1 : 0);
}

void TextLoader::WhenTimerEvent(unsigned int code, void*) {
  if (!g_platformContext) return;
  if (code == kLoaderStartTimer) {
    running_ = true;
    g_platformContext->AddTimerEvent(0, this, kLoaderStepTimer, nullptr, uint32_t(std::max(0, int(start_time))));
    return;
  }
  if (code != kLoaderStepTimer) return;
  StepInDirection(-1);
  if (running_) g_platformContext->AddTimerEvent(0, this, kLoaderStepTimer, nullptr, uint32_t(std::max(0, int(interval))));
}

int TextLoader::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code == kActionAnimationStopped && sender && sender == start_animation) {
    StepInDirection(-1);
    return 0;
  }
  if (code == kActionNextItem) {
    if (!text) LoadLines();
    // This request ends at the last line and neither loops nor turns back, whatever the style
    // says.
    if (!target || line_ + 1 >= LineCount()) return 0;
    ++line_;
    return ShowLine() ? 1 : 0;
  }
  return NamedObject::ActionNotify(sender, code, data);
}

int TextLoader::ExecuteAnimation(unsigned short code) {
  switch (code) {
    case 0:
    case 1:
      StopTimers();
      running_ = backward_ = false;
      line_ = -1;
      break;
    case 2:
      if (!running_ && g_platformContext) {
        line_ = -1;
        running_ = true;
        g_platformContext->AddTimerEvent(0, this, kLoaderStepTimer, nullptr, uint32_t(std::max(0, int(interval))));
      }
      break;
    case 3:
      StopTimers();
      running_ = false;
      break;
    case 4:
    case 5:
      StepInDirection(-1);
      break;
    case 6:
      StepInDirection(-2);
      break;
    default:
      break;
  }
  return -1;
}

NamedObject* TextLoader::IsAnimateObj(List<NamedObject*>& out) {
  if (NamedObject* found = NamedObject::IsAnimateObj(out)) return found;
  out.Append(this);
  return this;
}

float TextLoader::AnimateStartFrame(float framesPerSecond) {
  return LoaderStartFrame(start_time, interval, framesPerSecond);
}

void TextLoader::SetAnimateStartFrame(int frame, float framesPerSecond) {
  start_time = LoaderStartTime(frame, interval, framesPerSecond);
}
