// Recording and playback of what the user does in a top-level window. A
// recording is a script object of class "UserActions" whose attribute
// "actions" is a stream of "WinEvent" tuples, saved and loaded like any
// other object. Playback feeds each action at its recorded time to the
// window's WhenEvent and moves the real pointer along, until the user takes
// the pointer back (for three seconds of playback time).
#pragma once

#include <cstdint>
#include <string>

#include "engine/script/objects/named_object.h"

class DrawingComposite;
class WinEventStruct;

// One recorded action: seven 32-bit words, as scripts see the tuple
// "WinEvent".
struct WinEventRecord {
  int32_t action;  // engine event code
  uint32_t time;   // ms since the first recorded action
  float x, y;      // the position, or the size for size events
  int32_t button;
  uint32_t kstate;  // Shift 1, Ctrl 2, Alt 4
  int32_t key;      // the character's key code; the wheel's x delta in pixels
};
static_assert(sizeof(WinEventRecord) == 28);

// Window status bit: the user took the pointer back during a playback.
constexpr uint32_t kCompositeTakenOver = 0x4000;
// The timer code of a playback step.
constexpr uint32_t kPlaybackTimerCode = 8;
// Last pointer position unknown.
constexpr int32_t kNoPointer = 1000000;
// The recording grows by this many actions.
constexpr uint32_t kActionBlockStep = 100;
// The delay before an action recorded at time 0, and between two actions
// recorded in the same millisecond.
constexpr uint32_t kFirstActionDelay = 50;
constexpr uint32_t kSameTimeDelay = 20;
// Pixels the user moves the pointer to take over, and playback time the
// user must leave it alone to hand it back.
constexpr int kTakeOverDistance = 8;
constexpr uint32_t kTakeOverQuietTime = 3000;
// The key that stops a recording (F4) and is not delivered.
constexpr unsigned kStopRecordingKey = 0x10000003;
// The largest recording file a window loads (about 130000 actions).
constexpr size_t kMaxRecordingFileSize = 8u << 20;
// The longest recording file name a window takes.
constexpr size_t kMaxRecordingNameLength = 255;

class UserActions : public NamedObject {
 public:
  // Without a class id: the script class "UserActions".
  UserActions(const char* name, NamedObject* parent);
  UserActions(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  // Timer code 8 plays the next action; other codes are ignored.
  void WhenTimerEvent(unsigned int code, void* data) override;

  // Appends one action at the clock's time; nothing without an event.
  void RecordUserAction(int code, WinEventStruct* event);
  // The same at `now` (GetSysTime ms).
  void RecordUserActionAt(int code, WinEventStruct* event, uint32_t now);
  void StartUserActionPlayback();
  void StopUserActionPlayback();
  void StepUserActionPlayback();

  uint32_t Count() const;
  WinEventRecord* Entries() const;
  // Empties the recorded actions; the block stays.
  void ClearActions();
  bool Playing() const { return state & 1; }

  void* actions = nullptr;  // WinEventStream block, owned
  uint32_t capacity = 0;
  uint32_t firstTime = 0;
  uint32_t state = 0;  // bit 0: playing
  uint32_t next = 0;
  std::string fileName;
  int32_t lastPointerX = kNoPointer;
  int32_t lastPointerY = kNoPointer;
  uint8_t quiet = 1;
  uint32_t takeOverTime = 0;
  DrawingComposite* window = nullptr;

 private:
  bool GrowBlock();
  void EndPlayback();
  void MovePointer(WinEventStruct* event);

  // Cleared when the recording is freed while it replays an action.
  bool* aliveFlag_ = nullptr;
};

// The window's recording object (its child of class "UserActions"); null
// when it has none.
UserActions* WindowRecorder(DrawingComposite* window);

// The recording hook of a recording window: F4 (a key-down 1045) stops the
// recording and answers false, so the key is not delivered; any other event
// is recorded; true.
bool RecordWindowEvent(DrawingComposite* window, int code, WinEventStruct* event);
// Starts recording (status 0x1000), making the window's recording object
// when it has none. An existing recording goes on only when restart is
// false and the file name is the same (without regard to case); otherwise
// its actions are emptied and it takes the new file name. A file name that
// is not a plain, bounded file name is not taken.
void StartWindowRecording(DrawingComposite* window, const char* file, unsigned char restart);
// Stops recording and saves the recording into the application's folder
// under its file name; without a file name, or where the application's
// scripts may not write, nothing is saved.
void StopWindowRecording(DrawingComposite* window);
// Stops a recording, loads a recording from the file when one is given
// (from the application's folder), and plays the window's recording.
void StartWindowPlayback(DrawingComposite* window, const char* file);
// Stops a playback and drops the recording.
void StopWindowPlayback(DrawingComposite* window);
// A live activation of a playing window forgets the last pointer position.
void ForgetPlaybackPointer(DrawingComposite* window);

// The tuple "WinEvent", its stream "WinEventStream" and the class
// "UserActions" with its field "actions".
void InitializeUserActionClasses();
