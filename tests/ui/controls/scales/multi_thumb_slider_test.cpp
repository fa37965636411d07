// Multi-thumb sliders: the straight path a slider makes for itself, thumbs
// added by a press clamped by half a thumb at both ends, the sorted thumb
// list, selection, and a thumb dragged off the path going away with the
// events its removal raises.
#include "engine/ui/controls/scales/multi_thumb_slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"

namespace {

using testing_support::StubEvent;

constexpr EngineModule kSliderTestModules[] = {kDrawingModule, kUiModule};

float Px(float n) { return n * frame_scalars::Unit(); }

class LoggedSlider : public MultiThumbSlider {
 public:
  LoggedSlider(unsigned long classId, NamedObject* parent, std::vector<std::string>& log)
      : MultiThumbSlider(classId, "slider", parent), log_(log) {}
  bool CallScriptHandler(const char* handler, DictionaryPtr, TaggedValue&) override {
    log_.push_back(handler);
    return false;
  }

 private:
  std::vector<std::string>& log_;
};

class SliderParent : public Frame {
 public:
  SliderParent(unsigned long classId, std::vector<std::string>& log) : Frame(classId, "root", nullptr), log_(log) {}
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    log_.push_back("action " + std::to_string(code));
    return 0;
  }

 private:
  std::vector<std::string>& log_;
};

class MultiThumbSliderModel : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSliderTestModules); }
  void SetUp() override {
    root_ = new SliderParent(context_.GetObjectClass("Frame")->ClassID(), log_);
    root_->width = kGeoPixelZero + 1000;
    root_->height = kGeoPixelZero + 600;
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  LoggedSlider* Make(float w, float h) {
    auto* slider = new LoggedSlider(context_.GetObjectClass("MultiThumbSlider")->ClassID(), root_, log_);
    slider->x = 0;
    slider->y = 0;
    slider->width = Px(w);
    slider->height = Px(h);
    slider->Initialize();
    root_->ConfigureChildren(nullptr);
    log_.clear();
    return slider;
  }

  void Press(MultiThumbSlider* slider, float px, float py) {
    StubEvent event(kEventButtonPress, XY{Px(px), Px(py)});
    slider->WhenEvent(nullptr, kEventButtonPress, &event);
  }

  AppContext context_;
  std::vector<std::string> log_;
  SliderParent* root_ = nullptr;
};

TEST_F(MultiThumbSliderModel, WithoutAPathTheSliderRunsALineThroughItsLongerSide) {
  struct Case {
    float w, h;
    XYZ start, end;
  } cases[] = {{40, 200, {0.5f, 0, 0}, {0.5f, 1, 0}}, {200, 40, {0, 0.5f, 0}, {1, 0.5f, 0}}};
  for (const Case& c : cases) {
    MultiThumbSlider* slider = Make(c.w, c.h);
    auto* line = dynamic_cast<OutlineCurveLine*>(slider->thumb_path);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parent, slider);
    EXPECT_TRUE(line->flags & kObjInternal) << "the slider's own path is not saved";
    EXPECT_TRUE(slider->draw_style & kThumbPathRelative);
    const std::vector<XYZ> points = line->ControlPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], c.start);
    EXPECT_EQ(points[1], c.end);
  }
}

TEST_F(MultiThumbSliderModel, APressAtEitherEndOfThePathGivesZeroAndOne) {
  LoggedSlider* slider = Make(200, 40);
  const struct {
    float x;
    float position;
  } presses[] = {{0, 0}, {200, 1}, {100, 0.5f}, {4, 0}, {196, 1}};
  for (const auto& p : presses) {
    log_.clear();
    Press(slider, p.x, 20);
    ASSERT_FALSE(log_.empty()) << p.x;
    EXPECT_EQ(log_, (std::vector<std::string>{"action 4", "OnValueChanged"}));
  }
  ASSERT_EQ(slider->ThumbCount(), 5);
  const std::vector<float> sorted = {0, 0, 0.5f, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(slider->Entries()[i].position, sorted[i], 1e-5f) << i;
  log_.clear();
  Press(slider, 100, 2);
  EXPECT_EQ(slider->ThumbCount(), 5) << "a press beyond half a thumb off the path adds nothing";
  EXPECT_TRUE(log_.empty());
}

TEST_F(MultiThumbSliderModel, TheNewestOfEqualPositionsComesFirstAndSelectionIsSingle) {
  MultiThumbSlider* slider = Make(200, 40);
  auto first = slider->AddThumbAt(XY{Px(100), Px(20)});
  auto second = slider->AddThumbAt(XY{Px(100), Px(20)});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(slider->Entries()[0].thumb, second->thumb);
  EXPECT_EQ(slider->Entries()[1].thumb, first->thumb);
  int index = 0;
  EXPECT_EQ(slider->FirstSelectedThumb(index), nullptr);
  EXPECT_EQ(index, -1);
  slider->SelectThumb(1, false);
  slider->SelectThumb(0, false);
  EXPECT_EQ(slider->FirstSelectedThumb(index), second->thumb);
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(first->thumb->state & kDrawStateFocus) << "selecting one deselects the other";
  slider->UpdateEntry(second->thumb, 0.9f);
  EXPECT_EQ(slider->Entries()[1].thumb, second->thumb);
}

TEST_F(MultiThumbSliderModel, DraggingAThumbOffThePathRemovesIt) {
  LoggedSlider* slider = Make(200, 40);
  auto added = slider->AddThumbAt(XY{Px(50), Px(20)});
  ASSERT_TRUE(added);
  slider->MoveThumb(added->thumb, Px(150), Px(20));
  EXPECT_NEAR(slider->Entries()[0].position, 0.75f, 1e-4f);
  log_.clear();
  slider->MoveThumb(added->thumb, Px(150), Px(-60));
  EXPECT_EQ(slider->ThumbCount(), 0);
  const std::vector<std::string> removal = {"OnChildRemoved", "action 94", "action 5", "OnValueChanged"};
  EXPECT_EQ(log_, removal) << "the removal of any child, then the thumb's";
}

}  // namespace
