/*
 * Turns a path's last-write time into the engine's local date and time; a step that fails returns
 * false and leaves both at zero.
 */
#include "engine/files/file_times.h"

#include <sys/stat.h>

#include <ctime>
#include <string>

#include "engine/core/date_time.h"

bool GetFileModifiedTime(const char* path, int32_t& date, int32_t& time) {
  date = 0;
  time = 0;
  if (!path || !*path) return false;
  std::string local(path);
  for (char& c : local)
    if (c == '\\') c = '/';
  struct stat info {};
  if (stat(local.c_str(), &info) != 0) return false;
  std::tm parts{};
  const time_t written = info.st_mtime;
  if (!localtime_r(&written, &parts)) return false;
  // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  SetDate(date, short(parts.tm_year + 1900), short(parts.tm_mon + 1), short(parts.tm_mday));
  SetTime(time, short(parts.tm_hour), short(parts.tm_min), short(parts.tm_sec), short(info.st_mtim.tv_nsec / 1000000));
  return true;
}
