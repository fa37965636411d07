// What a text input offers beyond its line: the modal one-line editor it
// hands its text to, and its "cookie", the persistent list of texts typed
// into it, offered in a pop-up below it while a short text is typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/ui/containers/frame/frame.h"

class DrawingComposite;
class TextLine;

// How many bytes of a typed text are the start of a web address's scheme
// and "www." (0 when it does not start like one).
size_t TypedUrlPrefix(std::string_view typed);
// The same for a stored address: its whole "https://www.", "http://www.",
// "https://", "http://" or "www.".
size_t StoredUrlPrefix(std::string_view entry);
// The entries that continue the typed text (case ignored) and are longer,
// in their order; in URL mode both lose their address prefixes first. An
// empty list when the typed text is blank or, in URL mode, nothing but a
// prefix.
std::vector<std::string> CookieCandidates(std::string_view typed, bool urlMode,
                                          const std::vector<std::string>& entries);
// Whether a cookie name asks for URL mode: it begins with "URL", any case.
bool IsUrlCookie(const char* cookie);

// The top-left screen point of a pop-up of that size below the input, or
// above it when it would come within 32 pixels of the display's bottom.
XY PlaceBelowTextInput(TextLine* input, float width, float height);

// The frame of the one-line editor: its input, "@Okay" and "@Cancel". Enter
// in the input and "@Okay" close the dialogue with Okay, "@Cancel" with
// Cancel.
class TextEditPopupFrame : public Frame {
 public:
  using Frame::Frame;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // Builds the parts, with a label above the input when one is given.
  virtual void Layout(const char* label, const char* cookie);

  TextLine* input = nullptr;              // a child
  NamedDrawingObject* okay = nullptr;     // a child
  NamedDrawingObject* cancel = nullptr;   // a child
};

// The frame of the list editor of a string history: the entries, and the
// buttons "@Select", "@Add" (with a value to add), "@Remove", "@Clear" and
// "@Close". Every change of the history is saved at once.
class HistoryListFrame : public Frame {
 public:
  using Frame::Frame;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // Builds the list of the history's entries and the buttons.
  virtual void Layout(const char* group, const char* name, const char* addValue);
  // The text of the first selected entry, or none.
  std::optional<std::string> Chosen();

  std::string group;
  std::string name;
  std::string addValue;
  Frame* list = nullptr;  // a child
  NamedDrawingObject* select = nullptr;
  NamedDrawingObject* add = nullptr;
  NamedDrawingObject* remove = nullptr;
  NamedDrawingObject* clear = nullptr;
  NamedDrawingObject* close = nullptr;

 private:
  // Runs `change` on the history, then saves it.
  template <class Change>
  void ChangeHistory(Change change);
  void AddEntry(const char* text);
  void RemoveChosen();
};

// The modal list editor of the history `name` of `group` (the plain history
// `group` without a name), below `object`; the chosen entry when left with
// Select.
std::optional<std::string> StartCookieEditDialogue(const char* group, const char* name, const char* addValue,
                                                   const char* title, const char* helpName,
                                                   NamedDrawingObject* object);

// The modal one-line editor, started with `text`, at `position` (screen)
// when given, under `owner` (null: the main window). True when left with
// Okay; `result` then holds the edited text.
bool StartTextEditDialogue(const char* text, std::string& result, const char* title, const char* cookie,
                           const char* label, const char* helpName, const XY* position, DrawingComposite* owner);
