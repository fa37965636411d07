// Loading a book: its index and chapters, the page files, the transitions
// that pages bring, and the page turns.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/transition_interface.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/books/book.h"
#include "engine/ui/containers/books/chapter.h"

namespace {

constexpr const char* kObjectFileExtension = ".yobj";
// The ObjTag2 value by which MapEntryCount and MapEntry tell map entries from the other children
// of a list.
constexpr unsigned long kKindMapNode = 14;
// More pages than any book holds: page counts and numbers from scripts stay
// below it, so that chapter numbering cannot overflow.
constexpr int kMaxBookPages = 1000000;

// NumberedFile('p', 12) gives "p12.yobj". Numbers are not padded, so page files must be named
// without leading zeros.
std::string NumberedFile(char prefix, int n) { return prefix + std::to_string(n) + kObjectFileExtension; }

// A transition file's name: "t<digit>...".
bool IsTransitionFile(const char* name) { return name[0] == 't' && name[1] >= '0' && name[1] <= '9'; }

int MapEntryCount(NamedObject* list) {
  int count = 0;
  // Children that are not map entries are skipped here and in MapEntry alike, so that a count and
  // a position refer to the same sequence.
  for (TreeNode* node : ChildrenOf(list))
    if (NamedObject* entry = NamedObjectOf(node); entry && entry->ObjTag2() == kKindMapNode) ++count;
  return count;
}

// The n-th map entry (from 1), or null.
NamedObject* MapEntry(NamedObject* list, int n) {
  for (TreeNode* node : ChildrenOf(list)) {
    NamedObject* entry = NamedObjectOf(node);
    // The counter drops only at map entries, because the tests before it fail first for other
    // children. With n = 2 and the children entry, other, entry, the third child is returned. An n
    // of 0 or less finds nothing.
    if (entry && entry->ObjTag2() == kKindMapNode && --n == 0) return entry;
  }
  return nullptr;
}

void Discard(NamedObject* object) {
  if (!object) return;
  // Deletion goes through the parent, since the object still hangs in its tree.
  if (NamedObject* keeper = object->ParentObject()) keeper->DeleteChild(object, 0, 0);
}

void LogBookFault(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogFault(what);
}

}  // namespace

// ---- Files ------------------------------------------------------------------------------------

std::string Book::BookFile(const std::string& name) const { return std::string(path ? path : "") + "/" + name; }

std::string Book::ChapterFile(Chapter* chapter, const std::string& name) const {
  return BookFile(std::string(chapter->Name()) + "/" + name);
}

// Places a book file in the file system. A path starting with "/" stays as it is; otherwise the
// book's sourceFolder goes in front, or the script's working path when that is empty. With
// neither, the relative path is returned unchanged.
std::string Book::PlaceOf(const std::string& file) {
  if (!file.empty() && file[0] == '/') return file;
  const char* base = sourceFolder && *sourceFolder ? sourceFolder : nullptr;
  if (!base && g_scriptContext) base = g_scriptContext->WorkingPath(this);
  return base && *base ? std::string(base) + "/" + file : file;
}

std::string Book::ListingFolder() { return PlaceOf(path ? path : ""); }

bool Book::FileInBook(const std::string& file) {
  // The overload with an error code reports failures as "no such file" instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(ResolveFilePath(PlaceOf(file).c_str()), error);
}

NamedDrawingObject* Book::PageContainer() { return page_holder ? page_holder : this; }

// ---- The index and the chapters ---------------------------------------------------------------

void Book::LoadIndex() {
  // The names are tried in order, and the first that loads wins. An unreadable first file is
  // logged and the second still gets its chance; with neither, index stays empty.
  for (const char* name : {"_index.yspc", "_index.yobj"}) {
    const std::string file = BookFile(name);
    if (!FileInBook(file)) continue;
    NamedObject* loaded = LoadContent(file.c_str(), nullptr, nullptr, sourceFolder, nullptr);
    if (!loaded) {
      LogBookFault("The index " + file + " of a book could not be read");
      continue;
    }
    // The loaded object leaves the tree before index takes it over, so that it has a single owner.
    loaded->Detach();
    index.reset(loaded);
    return;
  }
}

void Book::TakeChapters() {
  // Every tab is hidden first, except non-client ones, and the loop below shows again just those
  // whose name matches a chapter. Tabs left from another book thus disappear.
  if (tab_list)
    for (TreeNode* node : ChildrenOf(tab_list))
      if (NamedDrawingObject* tab = DrawableOf(node); tab && !(tab->draw_style & kDrawStyleNonClient))
        tab->draw_style |= kDrawStyleHidden;
  auto* taken = new Dictionary("chapters", this);
  taken->Detach();
  chapters.reset(taken);
  for (TreeNode* node : ChildrenOf(index.get())) {
    auto* chapter = dynamic_cast<Chapter*>(NamedObjectOf(node));
    // An anonymous chapter stays in the index: neither its tab nor its folder could be found
    // without a name.
    if (!chapter || chapter->IsAnonymous()) continue;
    NamedDrawingObject* tab = tab_list ? DrawableOf(tab_list->MyChild(chapter->Name())) : nullptr;
    if (tab) {
      tab->SetText(chapter->description ? chapter->description : chapter->Name(), 0);
      tab->draw_style &= ~kDrawStyleHidden;
    }
    // Chapters move out of the index, which leaves it with the page entries alone. LoadBook relies
    // on this when it checks whether the index has become empty.
    chapter->Reparent(taken);
  }
}

// Sets the page count of a chapter that gives none: the number of entries in its page list, or
// else the number of page files in its folder.
void Book::ScanChapter(Chapter* chapter) {
  if (chapter->page_list) {
    chapter->pages += MapEntryCount(chapter->page_list);
    return;
  }
  const std::string folder = ListingFolder() + "/" + chapter->Name();
  List<FileDescription*> files;
  // The name is checked before it is used to list a folder, so a chapter whose name is not a plain
  // path component is logged and keeps 0 pages. Such a chapter holds no page.
  if (!IsSafeComponent(chapter->Name()) || !ListAllFile(folder.c_str(), files, "yobj", false, 0)) {
    LogBookFault("The folder " + folder + " of a book chapter could not be listed");
    return;
  }
  for (FileDescription* file = files.First(); file; file = files.Next())
    if (file->name && !IsSystemDirectory(file->name) && !IsTransitionFile(file->name)) ++chapter->pages;
  FreeFileDescriptions(files);
  if (chapter->pages == 0) LogBookFault("The folder " + folder + " of a book chapter holds no pages");
}

// Gives each chapter its count and first page. Chapters of 5, 3 and 4 pages without a start_page
// begin at 1, 6 and 9. A start_page from the index is kept, and running still advances by the page
// count alone.
void Book::NumberChapters() {
  int running = 1;
  for (TreeNode* node : ChildrenOf(chapters.get())) {
    auto* chapter = dynamic_cast<Chapter*>(NamedObjectOf(node));
    if (!chapter) continue;
    // Both numbers are limited before any sum is formed. The count is limited again after the
    // scan, which may have raised it.
    chapter->pages = std::clamp(int(chapter->pages), 0, kMaxBookPages);
    chapter->start_page = std::clamp(int(chapter->start_page), -kMaxBookPages, kMaxBookPages);
    if (chapter->pages == 0) ScanChapter(chapter);
    chapter->pages = std::min(int(chapter->pages), kMaxBookPages);
    if (chapter->start_page == 0) chapter->start_page = running;
    running = std::min(running + chapter->pages, kMaxBookPages);
  }
}

Chapter* Book::ChapterNamed(const char* name) {
  if (!chapters || !name) return nullptr;
  return dynamic_cast<Chapter*>(NamedObjectOf(chapters->MyChild(name)));
}

// Caches the chapter's range for TurnToPage and the chapter file names. A start of 6 with 3 pages
// gives 6 to 8; with 0 pages the last page lies before the first, an empty range.
void Book::EnterChapter(Chapter* chapter) {
  currentChapter = chapter;
  chapterFirstPage = chapter->start_page;
  chapterLastPage = chapter->start_page + chapter->pages - 1;
}

void Book::LoadBook(const char* folder, int page, bool noTransition) {
  if (!folder) return;
  if (!path || std::strcmp(path, folder) != 0) {
    // The copy is made before the old string is freed, because folder may point into it.
    char* copy = NewString(folder);
    MemFree(path);
    path = copy;
  }
  // currentChapter points into chapters, so it is cleared before they are destroyed.
  currentChapter = nullptr;
  chapterFirstPage = chapterLastPage = kNoPage;
  chapters.reset();
  index.reset();
  std::error_code error;
  if (!std::filesystem::is_directory(ResolveFilePath(ListingFolder().c_str()), error)) {
    LogBookFault("The book folder " + ListingFolder() + " is missing");
    ShowEmptyPage(kNoPage);
    return;
  }
  LoadIndex();
  if (index) {
    TakeChapters();
    NumberChapters();
    // An index that held nothing but chapters is dropped, and PageList then finds no list unless
    // the chapter has its own. The chapters live on in their own dictionary.
    if (ChildrenOf(index.get()).empty()) index.reset();
    if (tab_list && !noTransition) tab_list->UpdateSelf(0);
  }
  // Forgets the old number, since TurnToPage ignores a turn to the current page. Reloading at page
  // 1 while page 1 is showing would otherwise load nothing.
  current_page = kNoPage;
  TurnToPage(page, noTransition);
}

// ---- Page turns -------------------------------------------------------------------------------

void Book::TurnToPage(int page, bool noTransition) {
  // A turn asked for while a transition is still running is dropped, not queued.
  if (TransitionInterface* running = AsTransition(activeTransition); running && running->IsInTransition()) return;
  if (page == current_page) return;
  // Chapters are searched only when no page is current or the page leaves the cached range. With
  // the range 6 to 8, a turn from 6 to 7 skips the search and a turn to 9 does it. If no chapter
  // holds the page, the current one stays.
  const bool outside = current_page < kNoPage + 1 || page < chapterFirstPage || page > chapterLastPage;
  if (outside && chapters) {
    for (TreeNode* node : ChildrenOf(chapters.get())) {
      auto* chapter = dynamic_cast<Chapter*>(NamedObjectOf(node));
      if (chapter && chapter->Holds(page)) {
        EnterChapter(chapter);
        break;
      }
    }
  }
  ShowPage(page, noTransition);
}

void Book::TurnToChapter(const char* name) {
  Chapter* chapter = ChapterNamed(name);
  if (!chapter) return;
  EnterChapter(chapter);
  ShowPage(chapter->start_page, false);
}

NamedObject* Book::PageList() {

  // The nearest list wins: the chapter's own, then the index's child "page_list", then the index
  // itself, whose direct children may be the entries.
  if (currentChapter && currentChapter->page_list) return currentChapter->page_list;
  if (!index) return nullptr;
  if (NamedObject* list = NamedObjectOf(index->MyChild("page_list"))) return list;
  return index.get();
}

std::string Book::PageFile(int page) {
  NamedObject* list = PageList();
  NamedObject* entry = list ? MapEntry(list, page) : nullptr;
  // A named entry gives the file's path below the book folder. Without one, page 3 is "p3.yobj"
  // there.
  if (entry && !entry->IsAnonymous()) return BookFile(entry->Name());
  return BookFile(NumberedFile('p', page));
}

// Keeps two failures apart: a missing file returns null and leaves damaged alone, while a file
// that exists but yields no drawable sets it. LoadPage tries its next place either way.
NamedDrawingObject* Book::LoadPageFile(const std::string& file, bool& damaged) {
  if (!FileInBook(file)) return nullptr;
  NamedDrawingObject* holder = PageContainer();
  NamedObject* loaded = holder->LoadContent(file.c_str(), KernelType(kKernelDrawable), nullptr, sourceFolder, nullptr);
  NamedDrawingObject* page = DrawableOf(loaded);
  if (!page) {
    Discard(loaded);
    damaged = true;
    LogBookFault("The page " + file + " of a book could not be read");
  }
  return page;
}

NamedDrawingObject* Book::LoadPage(int page, bool& damaged) {
  if (NamedDrawingObject* loaded = LoadPageFile(PageFile(page), damaged)) return loaded;
  if (!currentChapter || !currentChapter->Holds(page)) return nullptr;
  // Files in a chapter's folder count from 1 again: page 7 of a chapter starting at 6 is its
  // "p2.yobj".
  const std::string file = ChapterFile(currentChapter, NumberedFile('p', page - chapterFirstPage + 1));
  if (NamedDrawingObject* loaded = LoadPageFile(file, damaged)) return loaded;
  if (!damaged) LogBookFault("The page " + file + " of a book chapter is missing");
  // A page inside the chapter's range must exist, so its absence counts as damage and ShowPage
  // empties the book. A page outside the range returned above without it, and the old page stays.
  damaged = true;
  return nullptr;
}

NamedObject* Book::LoadTransition(const std::string& file) {
  if (!FileInBook(file)) return nullptr;
  NamedDrawingObject* viewer = GetViewHolder();
  NamedDrawingObject* holder = viewer ? viewer : this;
  NamedObject* loaded = holder->LoadContent(file.c_str(), RegisteredType("Transition"), nullptr, sourceFolder, nullptr);
  if (AsTransition(loaded)) return loaded;
  Discard(loaded);
  LogBookFault("The transition " + file + " of a book could not be read");
  return nullptr;
}

// Finds the transition into a page: the page's own "start_transition", then the numbered file,
// then the common "t.yobj". For a page in the current chapter only the chapter's folder is
// searched. Null means a turn without a transition.
NamedObject* Book::PageTransition(NamedDrawingObject* page, int number) {
  NamedObject* found = NamedObjectOf(page->MyChild("start_transition"));
  if (AsTransition(found)) {
    NamedDrawingObject* viewer = GetViewHolder();
    // The transition moves out of the page it came with, to the same parent that LoadTransition
    // uses.
    found->Reparent(viewer ? viewer : this);
  } else if (currentChapter && currentChapter->Holds(number)) {
    found = LoadTransition(ChapterFile(currentChapter, NumberedFile('t', number - chapterFirstPage + 1)));
    if (!found) found = LoadTransition(ChapterFile(currentChapter, std::string("t") + kObjectFileExtension));
  } else {
    found = LoadTransition(BookFile(NumberedFile('t', number)));
    if (!found) found = LoadTransition(BookFile(std::string("t") + kObjectFileExtension));
  }
  TransitionInterface* moving = AsTransition(found);
  if (!moving) return nullptr;
  found->ConfigureChildren(nullptr);
  moving->SetOwner(this);
  return found;
}

void Book::ShowChapterTab() {
  if (!currentChapter || !tab_list || !(tab_list->ObjTag() & kTagFrame)) return;
  NamedDrawingObject* tab = DrawableOf(tab_list->MyChild(currentChapter->Name()));
  if (!tab) return;
  tab->BackToFront(0);
  tab_list->Select(tab, 1, 0, 1);
}

void Book::RaiseNewPage() {
  DictionaryPtr args = NewHandlerArguments(this);
  TaggedValue number(KernelTag(kKernelInt), ZeroValue());
  number.value.i = current_page;
  AddObjectArgument(args.get(), "page", number);
  TaggedValue result;
  // The arguments are handed over with release(), so args must not be used after this call.
  CallScript("OnNewPage", args.release(), result);
  result.Clearance();
}

void Book::ShowEmptyPage(int page) {
  if (currentPage) {
    // The address is kept for the comparison after DeletePage and is not dereferenced there.
    NamedDrawingObject* going = currentPage;
    DeletePage(currentPage);
    if (previousPage == going) previousPage = nullptr;
  }
  current_page = page;
}

NamedDrawingObject* Book::ShowPage(int number, bool noTransition) {
  typedNumber = -1;
  // The outgoing page gives up its name before loading, so that it cannot be confused with a new
  // page of the same name.
  if (currentPage && !currentPage->IsAnonymous()) currentPage->RenameToAnonymous();
  bool damaged = false;
  NamedDrawingObject* page = LoadPage(number, damaged);
  if (!page) {
    // A damaged page still becomes the current number, with nothing shown. A page that is simply
    // not there changes neither the number nor the view.
    if (damaged) ShowEmptyPage(number);
    return nullptr;
  }
  // Set before RaiseNewPage, which passes current_page to the script handler.
  current_page = number;
  page->flags |= kObjInternal;
  if (style & kBookSlideShow) {
    page->draw_style |= kDrawStyleSelfPickDisable;
    if (NamedDrawingObject* viewer = GetViewHolder()) viewer->ChildRequestGrab(this, 0);
    bkg_style |= kBkgSolid;
  }
  ShowChapterTab();
  if (noTransition)
    ReplacePage(page);
  else
    SetPage(page, PageTransition(page, number));
  RaiseNewPage();
  return page;
}
