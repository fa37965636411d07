// The find and replace dialogue of the text editor. `FindDialog` (script
// class "FindDialog") is a dialogue window holding one `FindTemplate`
// (script class "FindTemplate"): a grey frame with the remembering fields
// "FindListHistory" and "ReplaceListHistory", the push buttons, the check
// boxes and the Up and Down pair. The dialogue never searches itself: it
// packs the user's choices into a `FindRequest` and hands it to its editor
// (its parent when it has none), which finds, replaces or replaces all.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/app_dialogue.h"
#include "engine/ui/containers/frame/frame.h"

class ButtonText;
class InputHistory;
class TextEditFrame;

// What the template and the dialogue ask of the editor.
enum FindActionCode : unsigned short {
  kFindNextAction = 70,
  kFindReplaceAction = 71,
  kFindReplaceAllAction = 72,
  kFindCancelAction = 73,
};

// Options of a template: each set bit leaves its controls out.
enum FindTemplateOption : uint32_t {
  kFindWithoutFindNext = 0x1,  // "Find Next" and "Match Whole Word"
  kFindWithoutReplace = 0x2,
  kFindWithoutReplaceAll = 0x4,
  kFindWithoutMatchCase = 0x8,
  kFindWithoutRegularExpression = 0x20,
  kFindWithoutAllDocuments = 0x40,
  kFindWithoutDown = 0x80,
  kFindWithoutUp = 0x100,
  kFindWithoutReplaceRow = 0x200,
};
// The find dialogue leaves out everything that replaces.
inline constexpr uint32_t kFindOnlyOptions = kFindWithoutReplace | kFindWithoutReplaceAll | kFindWithoutReplaceRow;

// The user's choices at one press; the texts are copies, empty when the
// template has no such field.
struct FindRequest {
  bool matchCase = false;
  bool wholeWord = false;
  bool regularExpression = false;
  bool allDocuments = false;
  bool upward = false;
  std::string findText;
  std::string replaceText;
};

class FindTemplate : public Frame {
 public:
  FindTemplate(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  // The request as the controls stand now.
  FindRequest Request();

  NamedObject* notifyTarget = nullptr;  // null: the parent
  uint32_t options = 0;
  InputHistory* findField = nullptr;
  InputHistory* replaceField = nullptr;
  ButtonText* findNextButton = nullptr;
  ButtonText* replaceButton = nullptr;
  ButtonText* replaceAllButton = nullptr;
  ButtonText* cancelButton = nullptr;
  ButtonText* wholeWordBox = nullptr;
  ButtonText* matchCaseBox = nullptr;
  ButtonText* regularExpressionBox = nullptr;
  ButtonText* allDocumentsBox = nullptr;
  ButtonText* upButton = nullptr;
  ButtonText* downButton = nullptr;

 private:
  void BuildControls();
  InputHistory* AddField(const char* caption, const char* name, float y);
  ButtonText* AddPushButton(const char* text, int& placed);
  ButtonText* AddCheckBox(const char* text, int& placed);
  ButtonText* AddDirectionButton(const char* text, float y);
  void NotifyTarget(unsigned short code);
  // Exactly one of Up and Down stays on: the one just changed.
  void ChooseDirection(ButtonText* changed);
};

class FindDialog : public AppDialogue {
 public:
  FindDialog(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* from, unsigned short kind, void* data) override;

  virtual void OpenFindWindow();
  virtual void SetFindTarget(NamedObject* editor);
  virtual void CloseFindWindow();

  NamedObject* target = nullptr;  // the editor, referenced
  FindTemplate* findTemplate = nullptr;  // a child
  uint32_t options = 0;
};

// Ctrl+F (find) and Ctrl+H (replace): a new dialogue over the editor's
// window, aimed at the editor and open; null without a window to open it
// over.
FindDialog* OpenFindDialogue(TextEditFrame* editor, bool replace);

// Registers "FindTemplate" after "Frame" and "FindDialog" after
// "Dialogue"; once.
void RegisterFindDialogue();
