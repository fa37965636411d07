// Book (script class "Book"): a frame that shows one page at a time from a
// folder of object files: a photo album, a presentation or a slide show.
// Pages load on demand, named by number or by the book's index; chapters
// group consecutive pages, each optionally in a folder of its own, and a
// tab list can show a tab per chapter. A page turn can play a transition
// between the old and the new page. In the "SlideShow" style clicks and
// keys turn the pages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/containers/frame/frame.h"

class Chapter;
class TransitionInterface;

// Bits of the set "BookStyle".
enum BookStyleBit : unsigned long {
  kBookSlideShow = 1ul << 0,
  // The right button does not go back in a slide show.
  kBookNoRightBack = 1ul << 1,
};

// `current_page` and the chapter range before anything is shown.
inline constexpr int kNoPage = -10000;

class Book : public Frame {
 public:
  Book(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object side (book.cpp)
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  bool WhenKey(unsigned key, const char* text) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  bool ChildRequestMove(NamedDrawingObject* child, float x, float y) override;
  bool ChildRequestResize(NamedDrawingObject* child, float w, float h) override;
  // Makes `page` the page shown, through `transition` when one is given.
  virtual void SetPage(NamedDrawingObject* page, NamedObject* transition);

  // ---- Pages (book_pages.cpp)
  // Loads the index and the chapters of the folder and shows `page`.
  void LoadBook(const char* folder, int page, bool noTransition);
  void TurnToPage(int page, bool noTransition);
  void TurnToChapter(const char* name);
  // The page object shown, or null when nothing could be shown.
  NamedDrawingObject* ShowPage(int page, bool noTransition);
  // Where pages load: `page_holder`, else the book.
  NamedDrawingObject* PageContainer();
  // The chapter named so, or null.
  Chapter* ChapterNamed(const char* name);

  // Script fields.
  unsigned long style = 0;
  NamedDrawingObject* page_holder = nullptr;  // referenced
  NamedDrawingObject* tab_list = nullptr;     // referenced
  char* path = nullptr;
  int32_t current_page = kNoPage;
  int32_t last_page = kNoPage;
  NamedObject* transition = nullptr;  // referenced; the book's own

  Chapter* currentChapter = nullptr;
  int chapterFirstPage = kNoPage;
  int chapterLastPage = kNoPage;
  NamedDrawingObject* currentPage = nullptr;
  NamedDrawingObject* previousPage = nullptr;
  NamedObject* activeTransition = nullptr;  // referenced
  int typedNumber = -1;

 private:
  using NodePtr = std::unique_ptr<NamedObject, NodeFree>;

  // ---- book_pages.cpp
  void LoadIndex();
  void TakeChapters();
  void NumberChapters();
  void ScanChapter(Chapter* chapter);
  void EnterChapter(Chapter* chapter);
  NamedObject* PageList();
  std::string PageFile(int page);
  // The page of that number; `damaged` tells that it should have loaded
  // (its file is there, or a chapter holds it) and did not.
  NamedDrawingObject* LoadPage(int page, bool& damaged);
  NamedDrawingObject* LoadPageFile(const std::string& file, bool& damaged);
  NamedObject* PageTransition(NamedDrawingObject* page, int page_number);
  NamedObject* LoadTransition(const std::string& file);
  void ShowChapterTab();
  void RaiseNewPage();
  // A page that could not be loaded: the old page goes and nothing stands
  // in its place.
  void ShowEmptyPage(int page);
  // Where a file or folder named relative to the book's source lies (the
  // folder of the file that made the book, else the working folder).
  std::string PlaceOf(const std::string& file);
  // The book folder as the file system finds it, for listing.
  std::string ListingFolder();
  // Whether the file (a path as the book loads it) is there; optional
  // files are looked for before they are loaded.
  bool FileInBook(const std::string& file);
  // A file of the book folder, or of the chapter's folder.
  std::string BookFile(const std::string& name) const;
  std::string ChapterFile(Chapter* chapter, const std::string& name) const;

  // ---- book.cpp
  void ReleaseField(NamedObject*& field);
  template <class T>
  void ReleaseField(T*& field) {
    NamedObject* held = field;
    ReleaseField(held);
    field = nullptr;
  }
  void HoldTransition(NamedObject* given);
  void DeleteTransition(NamedObject*& held);
  void DeletePage(NamedDrawingObject*& page);
  void FitPage(NamedDrawingObject* page);
  // Shows the page at once in place of the current one.
  void ReplacePage(NamedDrawingObject* page);
  void EndTransition();
  bool TurnBySlideKey(unsigned key);

  NodePtr index;
  NodePtr chapters;
};
