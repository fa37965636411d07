// The script class "Chapter" (on the object class), the set "BookStyle" and
// the class "Book" (on "Frame") with its natives.
#include "engine/ui/containers/books/book_class.h"

#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/books/book.h"
#include "engine/ui/containers/books/chapter.h"

namespace {

// The cast gives null for an object that is not a Book, and the natives below then do nothing and
// return 0.
Book* BookOf(NamedObject* self) { return dynamic_cast<Book*>(self); }

unsigned long NextPageNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // This is the step that a left click takes in a slide show; false lets a transition play.
  if (Book* book = BookOf(self)) book->TurnToPage(book->current_page + 1, false);
  return 0;
}

unsigned long PrevPageNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // From page 3 this asks for page 2, counting from the page shown and not from any number being
  // typed.
  if (Book* book = BookOf(self)) book->TurnToPage(book->current_page - 1, false);
  return 0;
}

unsigned long TurnToPageNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // The enumerator is the index of the argument, so it must follow the order of the parameter list
  // given to AddNativeMethods in RegisterBook.
  enum Parameter : size_t { kPage };
  // The current page is handed over as the fallback for the page argument.
  if (Book* book = BookOf(self)) book->TurnToPage(object_natives::IntArg(args, kPage, book->current_page), false);
  return 0;
}

unsigned long TurnToChapterNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kChapter };
  Book* book = BookOf(self);
  const char* name = object_natives::TextArg(args, kChapter);
  // Both the book and a chapter name are needed; a null name never reaches TurnToChapter.
  if (book && name) book->TurnToChapter(name);
  return 0;
}

unsigned long LoadBookNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kBook };
  Book* book = BookOf(self);
  const char* folder = object_natives::TextArg(args, kBook);
  // A book loaded by script opens at page 1 like one loaded from `path`, but here a transition is
  // allowed, whereas Initialize and WhenAttributeChanged pass true to suppress it.
  if (book && folder) book->LoadBook(folder, 1, false);
  return 0;
}

void RegisterChapter() {
  SampleFields<Chapter> f(new MakingClass<Chapter>("Chapter", KernelType(kKernelObject)));
  f.Add("description", KernelType(kKernelString), &Chapter::description);
  // The two page numbers are declared with a default of 0.
  f.Add("start_page", KernelType(kKernelInt), &Chapter::start_page, IntValue(0));
  f.Add("pages", KernelType(kKernelInt), &Chapter::pages, IntValue(0));
  f.Add("page_list", RegisteredTypeOrObject("MapDictionary"), &Chapter::page_list);
}

void RegisterBook(ObjType* frame, ObjType* style) {
  auto* cls = new MakingClass<Book>("Book", frame);
  DeclareEvents(cls, {
      {"OnNewPage", {{"page", "Int"}}},
  });
  SampleFields<Book> f(cls);
  // The field's type is the set object passed in, so that set has to be built before this function
  // runs.
  f.Add("style", style, &Book::style);
  f.Add("path", KernelType(kKernelString), &Book::path);
  f.AddAsMade("current_page", KernelType(kKernelInt), &Book::current_page);
  f.AddAsMade("last_page", KernelType(kKernelInt), &Book::last_page);
  f.Add("page_holder", KernelType(kKernelDrawable), &Book::page_holder);
  f.Add("tab_list", KernelType(kKernelDrawable), &Book::tab_list);
  // A drawable until the animation classes bring "Transition".
  f.Add("transition", RegisteredTypeOr("Transition", kKernelDrawable), &Book::transition);
  // Each entry ties a script name to its native and lists the parameters by name and type. A
  // parameter added or moved here needs the same change in the native's Parameter enumeration.
  AddNativeMethods(cls,
                   {
                       {"NextPage", nullptr, NextPageNative, {}},
                       {"PrevPage", nullptr, PrevPageNative, {}},
                       {"TurnToPage", nullptr, TurnToPageNative, {{"page", "Int"}}},
                       {"TurnToChapter", nullptr, TurnToChapterNative, {{"chapter", "String"}}},
                       {"LoadBook", nullptr, LoadBookNative, {{"book", "String"}}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

void InitializeBookClasses() {
  ObjType* frame = RegisteredType("Frame");
  // Book is built on Frame, so nothing is registered until that class exists. The last test makes
  // a repeated call harmless, as it would otherwise create Chapter, BookStyle and Book a second
  // time.
  if (!g_scriptContext || !frame || RegisteredType("Book")) return;
  RegisterChapter();
  auto* style = new TypeSet("BookStyle");
  // Bit 0 has to agree with kBookSlideShow, 1 shifted by 0, which WhenEvent and WhenKey test in
  // the book's style.
  style->AddName("SlideShow", 0);
  RegisterBook(frame, style);
}
