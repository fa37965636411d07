// A fixture that runs each test against the headless display (1024 × 768 at
// 96 dpi) and restores it afterwards, whatever the test changed.
#pragma once

#include <gtest/gtest.h>

#include "engine/geometry/screen_metrics.h"

class HeadlessScreen : public ::testing::Test {
 protected:
  void SetUp() override { SetScreenMetrics(Headless()); }
  void TearDown() override { SetScreenMetrics(Headless()); }

  static ScreenMetrics Headless() {
    return ScreenMetrics::FromDisplay(kHeadlessScreenWidth, kHeadlessScreenHeight, kDefaultDpi, kDefaultDpi);
  }
  // Changes the current metrics through a callback on a copy.
  template <class Change>
  static void Modify(Change change) {
    ScreenMetrics m = GetScreenMetrics();
    change(m);
    SetScreenMetrics(m);
  }
};
