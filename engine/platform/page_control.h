// PageControl (script class "PageControl"): shows the numbered page files of
// a folder in a container drawable and steps through them with buttons,
// keys, a slider, a page number display and a timer (looping or
// ping-ponging). It starts a page's entry transition and steps through the
// page's "headline" children. It is no drawable: it lives among its parent's
// control nodes and its container finds it among its referrers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/script/objects/named_object.h"

class NamedDrawingObject;
class WinEventStruct;

// Bits of the set PageControlStyle.
enum PageControlStyleBit : unsigned long {
  kPageAutoStart = 0x1,
  kPageLoop = 0x2,
  kPagePingPong = 0x4,
  kPageUseThread = 0x8,
  kPageStartFirst = 0x10,
};

// Timer codes of the page control: the first timed step and the later ones.
enum : unsigned { kPageTimerStep = 8, kPageTimerStart = 11 };

// Notification codes the page control sends and hears.
enum : unsigned short {
  kActionButtonPressed = 31,
  kActionScaleChanged = 41,
  kActionHeadlineStep = 298,
  kActionPreloadFinished = 299,
};

class PageControl : public NamedObject {
 public:
  // Joins the parent's control nodes when there is a parent.
  PageControl(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object
  void Clearance() override;
  void BeforeChildClearance() override;
  unsigned long ObjTag() override { return 0x1000001; }
  unsigned long ObjTag2() override;
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  int ActionNotify(NamedObject* notifier, unsigned short code, void* data) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  void SetAnimateStartFrame(int frame, float framesPerSecond) override;
  float AnimateStartFrame(float framesPerSecond) override;
  using NamedObject::ExecuteAnimation;
  int ExecuteAnimation(unsigned short how) override;

  // ---- Steps
  // Keys the container left (engine key codes); true when used up.
  virtual bool HandleKey(unsigned key, const char* text);
  // A press no handler took: the right button goes back, any other forward.
  virtual int HandlePress(NamedDrawingObject* window, int code, WinEventStruct* event);
  // -1 a step in the playing direction, -2 against it.
  virtual void StepPage(int direction);
  // Shows page n (clamped to 1..pages); ignored while a threaded load runs.
  void ShowPage(int n);
  void NextPage();
  void PreviousPage();
  // "<page folder>/<file of page n>"; none outside the listed pages.
  std::optional<std::string> PagePath(int n);
  // The title of page n from the index; none without one.
  std::optional<std::string> PageTitle(int n);

  // Script fields.
  unsigned long style = 0;
  NamedDrawingObject* container = nullptr;
  char* page_folder = nullptr;
  int32_t pages = 10;
  int32_t interval = 5000;
  int32_t start_time = 0;
  NamedDrawingObject* next_button = nullptr;
  NamedDrawingObject* back_button = nullptr;
  NamedDrawingObject* home_button = nullptr;
  NamedDrawingObject* page_number = nullptr;
  NamedDrawingObject* page_slider = nullptr;

  int current_page = 0;
  int requested_page = 0;
  bool reverse = false;
  bool loading = false;
  bool playing = false;
  bool step_pending = false;
  bool index_read = false;
  NamedObject* page_object = nullptr;
  NamedObject* next_headline = nullptr;
  NamedObject* current_headline = nullptr;
  std::vector<NamedObject*> headlines;
  int typed_number = -1;

 private:
  // Connects the buttons, the page number and the slider.
  void ConnectControls();
  void LoadPageIndex();
  void ListPageFolder();
  std::string ListingFolder();
  void ResetHeadlines();
  void StartPage();
  // Loads the path into the container and shows it as the requested page.
  void PresentPage(const std::string& path);
  void ShowPageNumber();
  bool StepHeadline(unsigned key);
  NamedDrawingObject** ConnectedField(void* field);
  void StopTimers();
  float FramesPerSecond(float framesPerSecond) const;

  std::vector<std::string> pageFiles_;
  std::vector<std::optional<std::string>> pageTitles_;
  size_t headlineCursor_ = 0;
};

// Registers the set "PageControlStyle" and the class "PageControl".
void InitializePageControlClass();
