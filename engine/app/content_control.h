// ContentControl (script class "ContentControl"): turns a container drawable
// into a viewer of script object files ("contents") with back, forward,
// home, refresh and bookmarks, and a history that persists under a
// registry key when one is given. It is no drawable: it lives among its
// parent's control nodes and its container finds it among its referrers.
#pragma once

#include "engine/script/objects/named_object.h"

class NamedDrawingObject;
class VHistoryMemo;

// Capacity of a content control's history.
constexpr int kContentHistorySize = 24;

class ContentControl : public NamedObject {
 public:
  // Joins the parent's control nodes when there is a parent.
  ContentControl(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void BeforeChildClearance() override;
  unsigned long ObjTag2() override;
  // Refers to the objects of the object fields and connects the buttons
  // and lists.
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  int ActionNotify(NamedObject* notifier, unsigned short code, void* data) override;

  void GoBack();
  void GoForward();
  void GoHome();
  void Reload();
  void AddBookmark();
  // The control's history, held for the caller, who lets it go with
  // ReleaseHistoryMemo.
  VHistoryMemo* HistoryMemo();

  // Script fields.
  char* start_content = nullptr;
  NamedDrawingObject* container = nullptr;
  char* registry = nullptr;
  NamedDrawingObject* back_button = nullptr;
  NamedDrawingObject* forw_button = nullptr;
  NamedDrawingObject* fresh_button = nullptr;
  NamedDrawingObject* home_button = nullptr;
  NamedDrawingObject* book_button = nullptr;
  NamedDrawingObject* history = nullptr;
  NamedDrawingObject* bookmark = nullptr;
  // Set while the control loads a history item itself.
  bool navigating = false;

 private:
  // Replaces the container's contents with the file.
  void LoadIntoContainer(const char* path);
  void UpdateButtons(VHistoryMemo* memo);
  void StepInHistory(bool back);
  NamedDrawingObject** ConnectedField(void* field);
};

// Registers "ContentControl", then the page control's classes.
void InitializeContentAndPageControlClasses();
