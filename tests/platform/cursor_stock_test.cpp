// The stock cursor table and the cursor's show count.
#include "engine/platform/cursor_stock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CursorStock, StylesAndNamesReachTheirEntries) {
  ASSERT_EQ(StockCursorTable().size(), 30u);
  EXPECT_STREQ(StockCursorOfStyle(5).name, "Pointer");  // no such code
  EXPECT_EQ(StockCursorOfStyle(5).shape, os::StockCursor::kArrow);
  EXPECT_STREQ(StockCursorOfStyle(kCursorForbid).name, "No");
  EXPECT_EQ(StockCursorOfStyle(kCursorForbid).shape, os::StockCursor::kNo);
  EXPECT_STREQ(StockCursorOfStyle(kCursorSizeWE).name, "SizeNE");
  EXPECT_EQ(StockCursorOfStyle(kCursorSizeWE).shape, os::StockCursor::kSizeWE);
  // The dividers and the hands have shapes of their own on the window
  // system.
  EXPECT_EQ(StockCursorNamed("HDivide").shape, os::StockCursor::kColResize);
  EXPECT_EQ(StockCursorNamed("VDivide").shape, os::StockCursor::kRowResize);
  EXPECT_EQ(StockCursorNamed("Hand").shape, os::StockCursor::kGrab);
  EXPECT_EQ(StockCursorNamed("HandGrip").shape, os::StockCursor::kGrabbing);
  EXPECT_EQ(StockCursorNamed("Move4Way").shape, os::StockCursor::kSizeAll);
  EXPECT_STREQ(StockCursorNamed("Rotate").name, "Rotate");
  EXPECT_STREQ(StockCursorNamed("Nothing").name, "Pointer");
  // Every style code of the enumeration reaches an entry of its own.
  for (int code : {1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24, 30, 31, 32, 33, 34, 35}) {
    EXPECT_STRNE(StockCursorOfStyle(code).name, "Pointer") << code;
  }
}

TEST(CursorStock, HidingCompletelyMakesTheCountNegative) {
  const int start = CursorShowCount();
  EXPECT_EQ(ShowCursorCount(true), start + 1);
  HideCursorCompletely();
  EXPECT_EQ(CursorShowCount(), -1);
  HideCursorCompletely();
  EXPECT_EQ(CursorShowCount(), -1);
  while (CursorShowCount() < start) ShowCursorCount(true);
}

}  // namespace
