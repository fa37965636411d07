/*
 * Records a window's events as timed entries and plays them back through the same WhenEvent
 * handler. The recorder is a child object of its window and keeps its entries in one growing
 * block, which is also the script field "actions". Playback is a chain of timer events: each step
 * wraps one entry as an event, hands it to the window and sets the timer for the next. Status bits
 * on the window tell whether it is recording, replaying or taken over by the user, and the window
 * functions keep these bits in step with the recorder. Recordings are saved to and loaded from the
 * script's working folder.
 */
#include "engine/platform/user_actions.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/display.h"
#include "engine/os/tick.h"
#include "engine/os/window.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/type_tuple.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"

namespace {

// The drawable state bit of an active window.
constexpr unsigned long kDrawStateActive = 0x1000;
// Recorded above this time, the window starts watching for a take-over.
constexpr uint32_t kQuietEnd = 100;
constexpr size_t kRecordSize = sizeof(WinEventRecord);

// The fallback of 1 keeps pixel-band coordinates from all collapsing to zero when no usable unit
// is known.
float ScaleUnit() {
  const float unit = GetScreenMetrics().pixelUnit[0];
  return unit > 0 ? unit : 1.0f;
}

// A recorded coordinate: a pixel-band value is that many pixels, any other
// code 0, a plain value itself.
float ResolveRecorded(float v) {
  // With a unit of 0.5, a value of kGeoPixelZero + 10 resolves to 5; values in the band below
  // kGeoPixelZero give negative positions.
  if (v >= kGeoPixelBandStart && v < kGeoRelativeStart) return (v - kGeoPixelZero) * ScaleUnit();
  if (v >= kGeoUnset) return 0;
  return v;
}

// Codes whose recorded pair is the event's size rather than its position.
bool RecordsSize(int code) { return code == 1028 || code == 1037 || code == 1038 || code == 1040; }

// The message number a replayed action carries, so that the queries that
// depend on it (motion, screen position) answer as for a live event.
unsigned ReplayMessage(int code) {
  switch (code) {
    case kEventDrag:
    case kEventPointerMove:
      return kWmMouseMove;
    case kEventWheel:
      return kWmMouseWheel;
    case kEventButtonPress:
      return kWmLButtonDown;
    case kEventButtonRelease:
      return kWmLButtonUp;
    case kEventDoubleClick:
      return kWmLButtonDblClk;
    case kEventCharacter:
      return kWmChar;
    case kEventFunctionKey:
    case kEventKeyDown:
      return kWmKeyDown;
    case kEventKeyUp:
      return kWmKeyUp;
    case kEventMoved:
      return kWmMove;
    case kEventResized:
      return kWmSize;
    default:
      return kWmNull;
  }
}

// One recorded action as an event: every query answers from the entry.
class RecordedEvent final : public WinEventStruct {
 public:
  // The event keeps a reference to the entry, so the entry must outlive it and SetPosition changes
  // the caller's record.
  RecordedEvent(WinEventRecord& entry, os::Window* window)
      : entry_(entry), window_(window), message_(ReplayMessage(entry.action)) {}

  int EventCode() override { return entry_.action; }
  int RecordedAction() override { return 1; }
  int Button() override { return entry_.button; }
  XY Position() override { return XY{ResolveRecorded(entry_.x), ResolveRecorded(entry_.y)}; }
  // Pointer motion is measured from the last press, not from the previous move: a press at (10,
  // 10) and a move to (14, 9) give (4, -1). StepUserActionPlayback must therefore store the press
  // position before the drags that follow it.
  XY MotionDelta() override {
    if (message_ == kWmMouseMove) {
      const XY at = Position();
      const XY press = g_platformContext ? g_platformContext->lastPressPosition : XY{0, 0};
      return XY{at.x - press.x, at.y - press.y};
    }
    if (message_ == kWmMouseWheel) {
      // Recording stored the wheel's motion in `key` as pixels; this turns it back into a length
      // and answers it on both axes.
      const float delta = GEO_SCALAR_X(entry_.key);
      return XY{delta, delta};
    }
    return XY{0, 0};
  }
  void SetPosition(const XY& position, bool add) override {
    // Adding starts from the resolved position, so a pixel-band coordinate is replaced by a plain
    // one.
    const XY base = add ? Position() : XY{0, 0};
    entry_.x = base.x + position.x;
    entry_.y = base.y + position.y;
  }
  void PixelPosition(int& px, int& py) override {
    const XY at = Position();
    px = GetScreenMetrics().PixelX(at.x);
    py = GetScreenMetrics().PixelY(at.y);
  }
  void ScreenPixelPosition(int& px, int& py) override {
    PixelPosition(px, py);
    // The pair of a move message is used without adding the window's origin; other positions are
    // relative to the window and need it.
    if (message_ == kWmMove || !window_) return;
    const os::IPoint origin = window_->ScreenOrigin();
    px += origin.x;
    py += origin.y;
  }
  XY Size() override { return XY{entry_.x, entry_.y}; }
  // The entry has one pair for position and size, so the pixel conversion of the position serves
  // for the size too.
  void PixelSize(int& w, int& h) override { PixelPosition(w, h); }
  bool ShiftDown() override { return entry_.kstate & kKeyStatusShift; }
  bool AltDown() override { return entry_.kstate & kKeyStatusAlt; }
  bool ControlDown() override { return entry_.kstate & kKeyStatusCtrl; }
  unsigned KeyStatus() override { return entry_.kstate; }
  unsigned Character(char* buffer, int size, int) override {
    // The buffer needs room for the character and its terminator; a smaller one is left untouched,
    // and the full key is still returned.
    if (buffer && size >= 2) {
      buffer[0] = char(entry_.key & 0xFF);
      buffer[1] = 0;
    }
    return unsigned(entry_.key);
  }
  int ScrollCode(int*) override { return 8; }
  bool IsVerticalScroll() override { return false; }
  uintptr_t WParam() override { return 0; }
  intptr_t LParam() override { return 0; }
  void SetWParam(uintptr_t) override {}
  void SetLParam(intptr_t) override {}
  void SetMessage(unsigned message) override { message_ = message; }

 private:
  WinEventRecord& entry_;
  os::Window* window_;
  unsigned message_;
};

bool IsActive(DrawingComposite* window) {
  if (window->state & kDrawStateActive) return true;
  auto* model = g_platformContext ? dynamic_cast<NamedDrawingObject*>(g_platformContext->appModel) : nullptr;
  return model && (model->state & kDrawStateActive);
}

// A recording's file name: a plain file name of bounded length, else none.
std::string PlainRecordingName(const char* file) {
  // The name is later joined to a folder, so one that is too long, holds a colon or is not
  // accepted as a path component becomes empty. Callers take an empty name as no file.
  if (!file) return {};
  std::string name(file);
  if (name.size() > kMaxRecordingNameLength || !IsSafeComponent(name) || name.find(':') != std::string::npos) return {};
  return name;
}

std::string RecordingPath(DrawingComposite* window, const std::string& name) {
  // An empty result means there is no place to read or write; a non-empty one also proves that
  // g_scriptContext is set.
  const char* folder = g_scriptContext ? g_scriptContext->WorkingPath(window) : nullptr;
  if (!folder || !*folder || name.empty()) return {};
  std::string path(folder);
  if (path.back() != '/') path += '/';
  return path + name;
}

void DropRecorder(NamedObject* recorder) {
  recorder->RemoveForDelete();
  TreeNode::Free(recorder);
}

// Reads a recording file's object text under the window as plain objects:
// a recording is data, and nothing in the file runs. Only the first
// recording object stays.
void LoadRecording(DrawingComposite* window, const std::string& path) {
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  // The buffer is one byte longer than the limit, so a read that fills it shows the file is too
  // large without asking for its size.
  std::string text(kMaxRecordingFileSize + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  if (size_t(in.gcount()) > kMaxRecordingFileSize) return;
  text.resize(size_t(in.gcount()));
  // A recording names no folder to search classes in.
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || text.compare(start, 6, "object") != 0) return;
  bool kept = false;
  for (NamedObject* loaded : LoadObjectsFromText(text.c_str(), window)) {
    auto* recording = dynamic_cast<UserActions*>(loaded);
    if (recording && !kept) {
      kept = true;
      continue;
    }
    DropRecorder(loaded);
  }
}

}  // namespace

// ---- The recording object ----------------------------------------------------------------

UserActions::UserActions(const char* name, NamedObject* parentObject)
    : UserActions(ClassIdByName("UserActions"), name, parentObject) {}

UserActions::UserActions(unsigned long classId, const char* name, NamedObject* parentObject)
    : NamedObject(classId, name, static_cast<NamedNode*>(parentObject)) {}

void UserActions::Clearance() {
  // The flag lies on the stack of a running StepUserActionPlayback; setting it false tells that
  // step not to touch this object again.
  if (aliveFlag_) *aliveFlag_ = false;
  aliveFlag_ = nullptr;
  MemFree(actions);
  actions = nullptr;
  capacity = 0;
  fileName.clear();
  // A timer left pending would call back into an object that is gone.
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, uint32_t(-1));
  NamedObject::Clearance();
}

uint32_t UserActions::Count() const { return actions ? LoadU32(actions) : 0; }

// The block starts with the entry count, and the records follow after kStreamHeaderSize bytes.
WinEventRecord* UserActions::Entries() const {
  return actions ? reinterpret_cast<WinEventRecord*>(static_cast<char*>(actions) + kStreamHeaderSize) : nullptr;
}

// Only the count goes back to zero; the memory stays for the next recording.
void UserActions::ClearActions() {
  if (actions) StoreU32(actions, 0);
}

bool UserActions::GrowBlock() {
  const uint32_t count = Count();
  // A block loaded from a file is as long as its count.
  if (actions && capacity < count) capacity = count;
  if (actions && count < capacity) return true;
  const uint32_t grown = capacity + kActionBlockStep;
  void* block = MemRealloc(actions, kStreamHeaderSize + size_t(grown) * kRecordSize);
  // On failure the members keep their old values, so the entries recorded so far remain and only
  // the new event is lost.
  if (!block) return false;
  // A new block has no count yet, and Count reads it as soon as `actions` is set.
  if (!actions) StoreU32(block, 0);
  actions = block;
  capacity = grown;
  return true;
}

void UserActions::RecordUserAction(int code, WinEventStruct* event) { RecordUserActionAt(code, event, os::TickMs()); }

void UserActions::RecordUserActionAt(int code, WinEventStruct* event, uint32_t now) {
  if (!event || !GrowBlock()) return;
  // The first event sets the origin, so its own time is 0. A recording that is continued keeps its
  // origin, and its times go on from there.
  if (Count() == 0 && firstTime == 0) firstTime = now;
  // Unsigned subtraction gives the right interval even when the tick counter wraps around between
  // the two readings.
  const uint32_t t = now - firstTime;
  const uint32_t count = Count();
  WinEventRecord* entries = Entries();
  // A repeat of the last code within the same tick is dropped, and the entry already there keeps
  // its position.
  if (count > 0 && entries[count - 1].action == code && entries[count - 1].time == t) return;
  WinEventRecord& entry = entries[count];
  entry.action = code;
  entry.time = t;
  const XY pair = RecordsSize(code) ? event->Size() : event->Position();
  entry.x = pair.x;
  entry.y = pair.y;
  entry.button = event->Button();
  entry.kstate = event->KeyStatus();
  if (code == kEventWheel) {
    entry.key = GetScreenMetrics().PixelX(event->MotionDelta().x);
  } else {
    char text[2] = {};
    entry.key = int32_t(event->Character(text, sizeof text, 0));
  }
  // The count rises only after the entry is filled.
  StoreU32(actions, count + 1);
}

void UserActions::StartUserActionPlayback() {
  if (Playing() || !window || Count() == 0 || !g_platformContext) return;
  state |= 1;
  next = 0;
  const uint32_t first = Entries()[0].time;
  // A first entry at time 250 waits 250; one at time 0 waits kFirstActionDelay instead.
  g_platformContext->AddTimerEvent(0, this, kPlaybackTimerCode, nullptr, first ? first : kFirstActionDelay);
}

// This leaves the window's replaying bit to the caller, while EndPlayback, reached when the
// entries run out, clears it itself.
void UserActions::StopUserActionPlayback() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, uint32_t(-1));
  state &= ~1u;
  next = 0;
}

void UserActions::EndPlayback() {
  state &= ~1u;
  next = 0;
  if (window) window->status &= ~kCompositeReplaying;
}

void UserActions::WhenTimerEvent(unsigned int code, void*) {
  if (code == kPlaybackTimerCode) StepUserActionPlayback();
}

void UserActions::MovePointer(WinEventStruct* event) {
  // The real pointer stays where it is while the user has taken over or neither the window nor the
  // application model is active.
  if ((window->status & kCompositeTakenOver) || !IsActive(window)) return;
  int px = 0;
  int py = 0;
  event->ScreenPixelPosition(px, py);
  lastPointerX = px;
  lastPointerY = py;
  if (g_platformContext && g_platformContext->display) g_platformContext->display->WarpPointer(os::IPoint{px, py});
}

void UserActions::StepUserActionPlayback() {
  if (!actions || next >= Count()) {
    EndPlayback();
    return;
  }
  // The step works on a copy, because a handler may move the event's position or cause the block
  // to be reallocated; the recording itself stays unchanged.
  WinEventRecord entry = Entries()[next];
  if (window) {
    if (entry.action == kEventButtonPress && g_platformContext)
      g_platformContext->lastPressPosition = XY{ResolveRecorded(entry.x), ResolveRecorded(entry.y)};
    WinObject* win = window->window;
    RecordedEvent event(entry, win ? win->WindowID() : nullptr);
    if (entry.action == kEventDrag || entry.action == kEventPointerMove) MovePointer(&event);
    // A handler may stop the playback and drop the recording.
    bool alive = true;
    aliveFlag_ = &alive;
    window->WhenEvent(win, entry.action, &event);
    // When the flag is false the object no longer exists, so even resetting aliveFlag_ would write
    // to freed memory.
    if (!alive) return;
    aliveFlag_ = nullptr;
    // A handler that stopped the playback has already reset `next`; going on would advance it and
    // set a new timer.
    if (!Playing()) return;
  }
  if (entry.time > kQuietEnd) quiet = 0;
  ++next;
  if (next >= Count()) {
    EndPlayback();
    return;
  }
  // Times 400 and 460 give a delay of 60. The signed gap turns an entry earlier than its
  // predecessor into a negative number, which gets kSameTimeDelay like an equal time.
  const int32_t gap = int32_t(Entries()[next].time - entry.time);
  const uint32_t delay = gap > 0 ? uint32_t(gap) : kSameTimeDelay;
  if (g_platformContext) g_platformContext->AddTimerEvent(0, this, kPlaybackTimerCode, nullptr, delay);
  if (window && (window->status & kCompositeTakenOver)) {
    // The take-over is measured by adding up the scheduled delays; once they exceed
    // kTakeOverQuietTime the playback may move the pointer again.
    takeOverTime += delay;
    if (takeOverTime > kTakeOverQuietTime) {
      window->status &= ~kCompositeTakenOver;
      takeOverTime = 0;
      quiet = 1;
    }
  }
}

// ---- The window's side -------------------------------------------------------------------

UserActions* WindowRecorder(DrawingComposite* window) {
  // Recorders marked for destruction are passed over, so a dying one is not reused.
  if (!window) return nullptr;
  for (TreeNode* node : ChildrenOf(window))
    if (auto* recorder = dynamic_cast<UserActions*>(NamedObjectOf(node));
        recorder && !(recorder->flags & kObjMarkedDestroy))
      return recorder;
  return nullptr;
}

bool RecordWindowEvent(DrawingComposite* window, int code, WinEventStruct* event) {
  if (!window) return true;
  if (code == kEventFunctionKey && event) {
    char text[2] = {};
    // The stop key ends the recording and is not recorded itself; false tells the caller so.
    if (event->Character(text, sizeof text, 0) == kStopRecordingKey) {
      StopWindowRecording(window);
      return false;
    }
  }
  if (UserActions* recorder = WindowRecorder(window)) recorder->RecordUserAction(code, event);
  return true;
}

void StartWindowRecording(DrawingComposite* window, const char* file, unsigned char restart) {
  if (!window) return;
  const std::string name = PlainRecordingName(file);
  UserActions* recorder = WindowRecorder(window);
  if (!recorder) {
    recorder = new UserActions(nullptr, window);
    recorder->window = window;
    recorder->fileName = name;
    // An existing recorder with the same file name and no `restart` skips both branches, so new
    // events are appended to its entries.
    recorder->Initialize();
  } else if (restart || !file || recorder->fileName.empty() || !SameFileName(recorder->fileName.c_str(), file)) {
    recorder->fileName = name;
    recorder->ClearActions();
    // Zero lets the next recorded event set a new time origin.
    recorder->firstTime = 0;
  }
  window->status |= kCompositeRecording;
}

void StopWindowRecording(DrawingComposite* window) {
  if (!window) return;
  // The bit goes first, so recording ends even when there is no file to save to. The recorder
  // stays under the window and can be played from memory.
  window->status &= ~kCompositeRecording;
  UserActions* recorder = WindowRecorder(window);
  if (!recorder || recorder->fileName.empty()) return;
  const std::string path = RecordingPath(window, recorder->fileName);
  // The file's name comes from the script: its write is the script's.
  if (!path.empty() && g_scriptContext->ScriptMayChange(path.c_str()))
    SaveObject(recorder, "recording", path.c_str(), nullptr, 1);
}

void StartWindowPlayback(DrawingComposite* window, const char* file) {
  if (!window) return;
  // Stopping saves the recording before any file is read, so playing the same file gets the events
  // just recorded.
  if (window->status & kCompositeRecording) StopWindowRecording(window);
  window->status &= ~kCompositeReplaying;
  if (file) {
    // The old recorder must go before loading, since WindowRecorder answers the first one it finds
    // among the children.
    if (UserActions* old = WindowRecorder(window)) DropRecorder(old);
    LoadRecording(window, RecordingPath(window, PlainRecordingName(file)));
  }
  UserActions* recorder = WindowRecorder(window);
  if (!recorder) return;
  // A loaded recorder has not been given its window here yet, and StartUserActionPlayback refuses
  // to run without one.
  recorder->window = window;
  recorder->StartUserActionPlayback();
  // Only a playback that runs shuts out the user's input: an empty one
  // would never end.
  if (recorder->Playing()) window->status |= kCompositeReplaying;
}

void StopWindowPlayback(DrawingComposite* window) {
  // A window that is recording is left alone, as its recorder would otherwise be dropped along
  // with its entries.
  if (!window || (window->status & kCompositeRecording) || !(window->status & kCompositeReplaying)) return;
  if (UserActions* recorder = WindowRecorder(window)) {
    recorder->StopUserActionPlayback();
    DropRecorder(recorder);
  }
  window->status &= ~kCompositeReplaying;
}

void ForgetPlaybackPointer(DrawingComposite* window) {
  if (!window || !(window->status & kCompositeReplaying)) return;
  if (UserActions* recorder = WindowRecorder(window)) recorder->lastPointerX = kNoPointer;
}

// ---- Registration ------------------------------------------------------------------------

void InitializeUserActionClasses() {
  // Registration happens once: a class already known under this name ends the call, and the void
  // type counts as unknown.
  if (!g_scriptContext) return;
  ObjType* known = g_scriptContext->GetObjectClass("UserActions");
  if (known && known != KernelType(kKernelVoid)) return;
  auto* entry = new TypeTuple("WinEvent");
  entry->AddElement("action", KernelType(kKernelInt), offsetof(WinEventRecord, action), static_cast<ObjExpr*>(nullptr));
  entry->AddElement("time", KernelType(kKernelTime), offsetof(WinEventRecord, time), static_cast<ObjExpr*>(nullptr));
  // "pos" covers both `x` and `y` as one pair, so `y` must directly follow `x` in WinEventRecord.
  // A change to that struct needs a matching change in these elements.
  entry->AddElement("pos", KernelType(kKernelXY), offsetof(WinEventRecord, x), static_cast<ObjExpr*>(nullptr));
  entry->AddElement("button", KernelType(kKernelInt), offsetof(WinEventRecord, button), static_cast<ObjExpr*>(nullptr));
  entry->AddElement("kstate", KernelType(kKernelKeyState), offsetof(WinEventRecord, kstate),
                    static_cast<ObjExpr*>(nullptr));
  entry->AddElement("key", KernelType(kKernelInt), offsetof(WinEventRecord, key), static_cast<ObjExpr*>(nullptr));
  entry->Initialize();
  auto* stream = new TypeStream("WinEventStream", entry);

  auto* cls = new MakingClass<UserActions>("UserActions", KernelType(kKernelObject));
  // The sample exists only to measure where `actions` lies inside an object, and is freed once the
  // place is taken.
  auto* sample = new UserActions(cls->ClassID(), nullptr, nullptr);
  const FieldPlace place = FieldAt(sample, &sample->actions);
  TreeNode::Free(sample);
  cls->AddField("actions", stream, place, ZeroValue(), 1);
}
