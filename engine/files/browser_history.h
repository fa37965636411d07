// The history of the pages a content browser has shown, with back and
// forward steps, and its favourites. An item is "title,path" or the bare
// path; whoever reads one takes the text after its last comma as the path,
// and only as a path: an item never becomes anything but a page to load.
#pragma once

#include <optional>
#include <string>

class NamedObject;
class VHistoryMemo;

inline constexpr int kBrowserHistoryItems = 24;

// The path of a history or favourite item: the text after its last comma
// (the whole text without one), checked as any typed path is; none when it
// is empty or no valid path.
std::optional<std::string> HistoryItemPath(const char* item);
// "title,path", or the path alone without a title.
std::string HistoryItemText(const std::string& title, const std::string& path);

// What a browser lends its history: its memo owner and keys, the page it
// shows and the buttons that step.
class BrowserPages {
 public:
  virtual ~BrowserPages() = default;
  virtual NamedObject* MemoOwner() = 0;
  // The browser's name, empty when it is anonymous.
  virtual std::string BrowserName() = 0;
  // The browser's `registry`: the key of its persistent memos.
  virtual std::string RegistryKey() = 0;
  virtual bool HasSampleView() = 0;
  // The title of the first frame of the page shown; empty when none.
  virtual std::string PageTitle() = 0;
  // That frame's title, else its name; empty without a frame.
  virtual std::string PageName() = 0;
  virtual std::string HomePath() = 0;
  virtual std::string SamplePath() = 0;
  // Loads a page into the sample view (and redraws).
  virtual void LoadPage(const std::string& path) = 0;
  virtual void EnableBackButton(bool enabled) = 0;
  virtual void EnableForwardButton(bool enabled) = 0;
};

class BrowserHistory {
 public:
  explicit BrowserHistory(BrowserPages& pages) : pages_(pages) {}

  // After the browser loaded a page for `path`, unless it is navigating.
  void Push(const std::string& path);
  void Back();
  void Forward();
  void Home();
  void Refresh();
  void Bookmark();
  void ClearHistory();
  void ClearBookmark();
  // A page is being loaded by Back, Forward or Refresh.
  bool Navigating() const { return navigating_; }

  // The memos, taken for the browser; give them back with ReleaseHistoryMemo.
  VHistoryMemo* RequestHistory();
  VHistoryMemo* RequestFavourites();

 private:
  void Navigate(const char* item);
  void ShowButtons(VHistoryMemo& memo);

  BrowserPages& pages_;
  bool navigating_ = false;
};
