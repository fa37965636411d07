/*
 * Records the pages a browser loads in a history memo and steps through them, with a second memo
 * for favourites. Each operation requests its memo from the browser's keys, works on it and gives
 * it back through a scoped holder, so no memo is kept between calls. Back, Forward and Refresh
 * load pages with a flag set that makes Push ignore them; Home loads without it. Stored items pass
 * through HistoryItemPath before they are loaded.
 */
#include "engine/files/browser_history.h"

#include "engine/app/history_memo.h"
#include "engine/files/path_checks.h"

namespace {

// Gives a memo back to its owner when it goes out of use.
class HeldMemo {
 public:
  // The owner must be the one the memo was requested for, as both go to the release. Copying is
  // barred so that a memo is given back once.
  HeldMemo(VHistoryMemo* memo, NamedObject* owner) : memo_(memo), owner_(owner) {}
  ~HeldMemo() { ReleaseHistoryMemo(memo_, owner_); }
  HeldMemo(const HeldMemo&) = delete;
  HeldMemo& operator=(const HeldMemo&) = delete;
  VHistoryMemo* operator->() const { return memo_; }
  explicit operator bool() const { return memo_ != nullptr; }
  VHistoryMemo& operator*() const { return *memo_; }

 private:
  VHistoryMemo* memo_;
  NamedObject* owner_;
};

}  // namespace

std::optional<std::string> HistoryItemPath(const char* item) {
  if (!item) return std::nullopt;
  std::string path = item;
  // The last comma counts, so titles may contain commas: "News, today,/a/b.htm" gives "/a/b.htm".
  if (const size_t comma = path.rfind(','); comma != std::string::npos) path.erase(0, comma + 1);
  if (path.empty()) return std::nullopt;
  // A relative page is checked as if it lay below a root, and kept relative.
  const bool relative = GetPathRootKind(path.c_str()) < 0;
  const std::optional<std::string> checked = ValidFilePath(relative ? ("/" + path).c_str() : path.c_str());
  if (!checked) return std::nullopt;
  // Drops the slash added for the check: "docs/a.htm" is checked as "/docs/a.htm" and returned
  // without it.
  return relative ? checked->substr(1) : *checked;
}

std::string HistoryItemText(const std::string& title, const std::string& path) {
  return title.empty() ? path : title + "," + path;
}

VHistoryMemo* BrowserHistory::RequestHistory() {
  const std::string name = pages_.BrowserName();
  const std::string key = pages_.RegistryKey();
  // A registry key selects a persistent memo, otherwise a plain history memo is used. The default
  // names differ between the two.
  if (!key.empty())
    return RequestPersistMemo(name.empty() ? "History" : name.c_str(), key.c_str(), pages_.MemoOwner(),
                              kBrowserHistoryItems);
  return RequestHistoryMemo(name.empty() ? "ContentHistory" : name.c_str(), kBrowserHistoryItems, nullptr,
                            pages_.MemoOwner());
}

VHistoryMemo* BrowserHistory::RequestFavourites() {
  const std::string key = pages_.RegistryKey();
  return RequestPersistMemo("Favorite", key.empty() ? "content" : key.c_str(), pages_.MemoOwner(), 0);
}

void BrowserHistory::ShowButtons(VHistoryMemo& memo) {
  pages_.EnableBackButton(memo.HasItemBefore());
  pages_.EnableForwardButton(memo.HasItemAfter());
}

void BrowserHistory::Push(const std::string& path) {
  // Without this test a page loaded by Back would be recorded as a new one.
  if (navigating_ || path.empty()) return;
  HeldMemo memo(RequestHistory(), pages_.MemoOwner());
  if (!memo) return;
  memo->PushItem(HistoryItemText(pages_.PageTitle(), path).c_str());
  ShowButtons(*memo);
}

void BrowserHistory::Navigate(const char* item) {
  const std::optional<std::string> path = HistoryItemPath(item);
  if (!path) return;
  // Set just around the load, so that a Push made during LoadPage is ignored. A Push after it
  // returns is recorded.
  navigating_ = true;
  pages_.LoadPage(*path);
  navigating_ = false;
}

void BrowserHistory::Back() {
  if (!pages_.HasSampleView()) return;
  HeldMemo memo(RequestHistory(), pages_.MemoOwner());
  if (!memo) return;
  const char* item = memo->BackItem();
  if (!item) return;
  // Copied because the item's text belongs to the memo, while loading runs browser code that may
  // reach the same memo.
  const std::string text = item;
  Navigate(text.c_str());
  // Runs even when the item held no valid path and nothing was loaded, so the buttons follow the
  // memo's position.
  ShowButtons(*memo);
}

void BrowserHistory::Forward() {
  if (!pages_.HasSampleView()) return;
  HeldMemo memo(RequestHistory(), pages_.MemoOwner());
  if (!memo) return;
  const char* item = memo->ForthItem();
  if (!item) return;
  const std::string text = item;
  Navigate(text.c_str());
  ShowButtons(*memo);
}

void BrowserHistory::Home() {
  const std::string home = pages_.HomePath();
  if (pages_.HasSampleView() && !home.empty()) pages_.LoadPage(home);
}

void BrowserHistory::Refresh() {
  if (!pages_.HasSampleView()) return;
  // Outlives the memo, which is given back at the end of the block, before the page is loaded.
  std::string item;
  {
    HeldMemo memo(RequestHistory(), pages_.MemoOwner());
    if (memo)
      if (const char* current = memo->CurrentItem()) item = current;
  }
  // With no current item the sample page itself is reloaded, again unrecorded.
  if (item.empty()) {
    const std::string sample = pages_.SamplePath();
    if (sample.empty()) return;
    navigating_ = true;
    pages_.LoadPage(sample);
    navigating_ = false;
    return;
  }
  Navigate(item.c_str());
}

void BrowserHistory::Bookmark() {
  // The page shown, whose title names the entry; after Back that is not
  // the newest page of the history.
  std::optional<std::string> path;
  if (const std::string shown = pages_.SamplePath(); !shown.empty()) path = HistoryItemPath(shown.c_str());
  // No page shown, or one without a valid path: the newest history item is used instead.
  if (!path) {
    HeldMemo history(RequestHistory(), pages_.MemoOwner());
    if (history)
      if (const char* last = history->LastItem()) path = HistoryItemPath(last);
  }
  if (!path) return;
  HeldMemo favourites(RequestFavourites(), pages_.MemoOwner());
  // The path is stored in its checked form. PageName may be the frame's name, so an untitled page
  // can still get a label.
  if (favourites) favourites->AddItem(HistoryItemText(pages_.PageName(), *path).c_str());
}

void BrowserHistory::ClearHistory() {
  HeldMemo memo(RequestHistory(), pages_.MemoOwner());
  if (memo) memo->DeleteAllItems();
}

void BrowserHistory::ClearBookmark() {
  HeldMemo memo(RequestFavourites(), pages_.MemoOwner());
  if (memo) memo->DeleteAllItems();
}
