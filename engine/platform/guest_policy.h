// What an application's scripts may do to the user's machine. Applications
// come from other people, so their scripts are guests: they change files
// freely only inside the application's places and send requests freely only
// to the host the application was loaded from. Any other folder or host is
// asked about once, and the answer holds for the rest of the run; when
// nobody can answer (headless, no display) the answer is no. A refusal is
// written to the error log with the path or address it refused.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Where an application is at home.
struct GuestPlaces {
  std::string application;           // its name, as the questions show it
  std::vector<std::string> folders;  // changed freely, with everything below them
  std::vector<std::string> closed;   // never free, even inside a place
  std::string home;                  // "host:port" it was loaded from; empty for a local file
};

// The absolute path `path` names once ".." steps and symbolic links (the
// last component's too) are resolved; empty when it names no file of the
// file system.
std::string JudgedPath(const char* path);
// True when the judged path lies below one of the places' folders (itself
// resolved) and not at or below a closed one.
bool InsidePlaces(const std::string& judged, const GuestPlaces& places);
// The host and port of an "http://" or "ftp://" address in lower case, the
// port 80 (21 for ftp) unless the address names one; empty when the address
// names no host.
std::string HostOf(std::string_view address);

class GuestPolicy {
 public:
  // True when a script may write, copy to, link, rename, delete or make
  // `path`: inside the places, or in a folder the user allowed in this run
  // (asked here the first time).
  bool MayChange(const char* path, const GuestPlaces& places);
  // True when a script may send a request to `address`: the application's
  // own host, or a host the user allowed in this run (asked here the first
  // time). A local application asks for every host.
  bool MaySend(std::string_view address, const GuestPlaces& places);
  // True when a script may play over the network at `endpoint` ("host:port",
  // a session hosted there or looked for there): a host the user allowed
  // in this run (asked here the first time).
  bool MayPlay(const std::string& endpoint, const GuestPlaces& places);
  // True when `path` lies inside the places: a file the application may
  // hand to the installed player.
  static bool IsOwnFile(const char* path, const GuestPlaces& places);

 private:
  // The user's answer for a folder or host, asked once.
  bool Answer(std::map<std::string, bool>& answers, const std::string& key, const std::string& question);

  std::map<std::string, bool> folderAnswers_;
  std::map<std::string, bool> hostAnswers_;
};
