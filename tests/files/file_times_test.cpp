// The last-write time of files, as local dates and times, and the file
// dates hypertext variables show through it.
#include "engine/files/file_times.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <fstream>
#include <string>

#include "engine/core/date_time.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/text/hypertext/ht_variable.h"
#include "tests/support/temp_folder.h"

namespace {

// A file last written at 2020-03-04 05:06:07 local time.
std::string FileWrittenInMarch(const TempFolder& folder) {
  const std::string path = folder / "march.txt";
  // The temporary stream is closed at the end of this statement, so no later flush can move the
  // write time that utime sets below.
  std::ofstream(path) << "x";
  std::tm parts{};
  // tm_year counts from 1900 and tm_mon from 0, so 120 and 2 mean March 2020.
  parts.tm_year = 120;
  parts.tm_mon = 2;
  parts.tm_mday = 4;
  parts.tm_hour = 5;
  parts.tm_min = 6;
  parts.tm_sec = 7;
  // A value of -1 has mktime work out itself whether daylight saving was in force on that date, so
  // the hour reads back as 5 in the zone the test runs in.
  parts.tm_isdst = -1;
  const time_t at = mktime(&parts);
  const utimbuf times{at, at};
  utime(path.c_str(), &times);
  return path;
}

}  // namespace

TEST(FileModifiedTime, LocalDateAndTimeOfTheLastWriteOrNothing) {
  TempFolder folder;
  const std::string path = FileWrittenInMarch(folder);
  // Results start at -1 and expectations at 0, so a call that writes nothing cannot pass for a
  // match.
  int32_t date = -1, time = -1, expectedDate = 0, expectedTime = 0;
  SetDate(expectedDate, 2020, 3, 4);
  SetTime(expectedTime, 5, 6, 7, 0);
  ASSERT_TRUE(GetFileModifiedTime(path.c_str(), date, time));
  EXPECT_EQ(date, expectedDate);
  EXPECT_EQ(time, expectedTime);
  EXPECT_TRUE(GetFileModifiedTime(folder.Path().c_str(), date, time));
  // A failed call also clears both results to 0 instead of leaving the folder's values from the
  // call before.
  EXPECT_FALSE(GetFileModifiedTime((folder / "missing").c_str(), date, time));
  EXPECT_EQ(date, 0);
  EXPECT_EQ(time, 0);
  EXPECT_FALSE(GetFileModifiedTime(nullptr, date, time));
}

TEST(FileModifiedTime, HypertextFileDateFollowsItsPattern) {
  constexpr EngineModule modules[] = {kDrawingModule, kFilesModule};
  RegisterModules(modules);
  TempFolder folder;
  HTVariableFacts facts;
  facts.path = FileWrittenInMarch(folder);
  EXPECT_EQ(HTVariableText(kVarFileDate, "%Y", facts), "2020");
  facts.path = folder / "missing";
  EXPECT_EQ(HTVariableText(kVarFileDate, "%Y", facts), "<file date>");
  EXPECT_EQ(HTVariableText(kVarFileTime, "", facts), "<file time>");
}
