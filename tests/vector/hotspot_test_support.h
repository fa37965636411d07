// Test support of picture links: an application context that records the
// links it is asked to follow (with what "ActionImageSpec" held meanwhile)
// and the cursors and hints it is asked to show, and a pointer event at a
// point.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/library/global_values.h"
#include "engine/platform/image/objects/image_object_hotspots.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"

namespace hotspot_testing {

// Records the links followed and what "ActionImageSpec" held meanwhile.
class LinkRecordingContext : public AppContext {
 public:
  NamedDrawingObject* LoadHyperTarget(const char* link, const char*, NamedDrawingObject*) override {
    links.push_back(link);
    TaggedValue spec;
    specs.push_back(GetGlobalValue(kActionImageSpec, spec) ? static_cast<NamedObject*>(spec.value.p) : nullptr);
    spec.Clearance();
    return answer;
  }
  void ChangeCursor(NamedDrawingObject* object, NamedObject* cursor) override {
    cursorChanges.emplace_back(object, cursor);
  }
  void HintInfoPending(NamedDrawingObject* object) override {
    hints.push_back(object && object->GetInfoText() ? object->GetInfoText() : "");
    AppContext::HintInfoPending(object);
  }
  std::vector<std::string> links;
  std::vector<NamedObject*> specs;
  std::vector<std::pair<NamedDrawingObject*, NamedObject*>> cursorChanges;
  std::vector<std::string> hints;  // the texts of the hints asked for
  NamedDrawingObject* answer = nullptr;
};

// A press or a move at a point, in logical units.
class PointEvent final : public WinEventStruct {
 public:
  PointEvent(int code, XY point) : code_(code), point_(point) {}
  int EventCode() override { return code_; }
  int RecordedAction() override { return 0; }
  int Button() override { return code_ == kEventButtonPress ? 1 : 0; }
  XY Position() override { return point_; }
  XY MotionDelta() override { return XY{0, 0}; }
  void SetPosition(const XY& position, bool) override { point_ = position; }
  void PixelPosition(int& px, int& py) override { px = int(point_.x), py = int(point_.y); }
  void ScreenPixelPosition(int& px, int& py) override { PixelPosition(px, py); }
  XY Size() override { return XY{0, 0}; }
  void PixelSize(int& w, int& h) override { w = h = 0; }
  bool ShiftDown() override { return false; }
  bool AltDown() override { return false; }
  bool ControlDown() override { return false; }
  unsigned KeyStatus() override { return 0; }
  unsigned Character(char*, int, int) override { return 0; }
  int ScrollCode(int*) override { return 0; }
  bool IsVerticalScroll() override { return false; }
  uintptr_t WParam() override { return 0; }
  intptr_t LParam() override { return 0; }
  void SetWParam(uintptr_t) override {}
  void SetLParam(intptr_t) override {}
  void SetMessage(unsigned) override {}

 private:
  int code_;
  XY point_;
};

}  // namespace hotspot_testing
