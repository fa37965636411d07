// FileInput (script class "FileInput"): a one-line path field with a pick
// button that opens the file dialogue. A typed or picked path is checked
// as typed paths are before it is taken; the field starts with the last
// folder of its data kind's "recent" memo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/sizable.h"

class FileInput : public Sizable {
 public:
  FileInput(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool ConfigureChildren(void* arg) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  void Enable(unsigned char update) override;
  void Disable(unsigned char update) override;
  void AcceleratorKey(NamedObject* window) override;
  // The window's state keeps the line's text in the portable form ('/'
  // separators, no virtual prefix); restoring sets the line and "path".
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;

  // The accepted path of a text: none when the text is refused (the user
  // was told); the text itself when it is taken without a check.
  virtual std::optional<std::string> ValidateText(const std::string& text);
  // Takes a typed or picked text: "path" becomes it, "OnSelect" is raised
  // and the input notifies (10); a refused text puts "path" back into the
  // line. False when refused.
  bool CommitText(const std::string& text);
  // The pick button: "OnStartPick", then the file dialogue.
  void Pick();
  // The line's text; empty when there is none.
  std::string LineText();
  void SetLineText(const char* text, bool update);

  char* category = nullptr;       // owned
  NamedObject* input = nullptr;    // referenced: the input line
  NamedObject* pick_btn = nullptr; // referenced: the pick button
  char* path = nullptr;           // owned
  uint16_t pick_folder = 0;
  uint16_t no_history = 0;
  uint16_t check_valid = 0;
  uint16_t dont_check = 0;
  unsigned short dialog_type = 0;
  char* dialog_title = nullptr;  // owned

 private:
  void MakeInputLine();
  void MakePickButton();
  void TakeRecentFolder();
  void Announce();
};

FileInput* FileInputOf(TreeNode* node);

// Registers "DirectoryView" (on "Frame") and "FileInput" (on "Sizable");
// once, after "FileView".
void InitializeFolderControlClasses();
