// Calendar (script class "Calendar"): a frame with one cell per day of a
// month (or of a given number of days), numbered and coloured by weekday,
// laid out as a list or as a weekly grid, with the year and the month's
// name shown in two companion objects. A calendar may follow another one
// and then shows the month after that one's.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/containers/frame/frame.h"

// The most day cells one calendar makes.
inline constexpr int kMaxCalendarDays = 10'000;

class Calendar : public Frame {
 public:
  Calendar(unsigned long classId, const char* name, NamedObject* parent);

  // The cell sample is hidden and kept out of the layout.
  void Initialize() override;
  // A new sample, start day, day count or predecessor rebuilds the days;
  // the calendar that follows this one follows the change.
  void WhenAttributeChanged(void* member) override;
  // Builds the days when there are none, then places them.
  bool ConfigureChildren(void* arg) override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool RestrainChild() override { return false; }
  // A point in the calendar's box hits the calendar itself.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;

  // Makes the day cells afresh and shows the year and the month's name.
  void Build();

  int32_t start_date = 0;
  NamedObject* prev_calendar = nullptr;  // referenced
  int days = 0;
  char* month_list = nullptr;          // owned
  void* day_color = nullptr;           // owned "ColorStream" block
  NamedObject* month_text = nullptr;   // referenced
  NamedObject* year_text = nullptr;    // referenced
  NamedObject* cell_sample = nullptr;  // referenced
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  int16_t weekday = 0;
  int32_t lastDay = 0;
  int32_t firstDay = 0;
  unsigned char built = 0;

 private:
  // Set while the calendar builds its days and while it passes a change
  // on to its follower, so that calendars that follow each other in a
  // ring stop where they began.
  bool building_ = false;
  bool passingOn_ = false;
  NamedDrawingObject* Sample();
  // Hides the sample and keeps it out of the layout and of the rebuilds.
  void KeepSample();
  // The first day shown, from the predecessor, `start_date` or today.
  int32_t FirstShownDay();
  // One day's cell: a copy of the sample, else a new label.
  NamedDrawingObject* MakeDayCell();
  void FillDayCell(NamedDrawingObject* cell, int32_t date);
  void ShowYearAndMonth();
  // The name of `month` from `month_list`, else the English one.
  std::string MonthName() const;
  void PlaceDays();
  void Rebuild();
  // The calendar whose predecessor this one is; null when none.
  Calendar* Follower();
};
