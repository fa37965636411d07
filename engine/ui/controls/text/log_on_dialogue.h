// LogOnDialogue: the "Log On" dialogue that asks for the password of a
// protected compiled application file. It closes with "Okay" only when
// the scrambled form of the typed text has exactly the expected bytes; a
// wrong password shows "Invalid Password." and the dialogue stays open.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/platform/app_dialogue.h"

class ButtonText;
class TextLine;

// The longest log-on block the scrambler can match.
constexpr size_t kMaxLogOnBytes = 254;

class LogOnDialogue : public AppDialogue {
 public:
  LogOnDialogue(NamedObject* parent, std::span<const uint8_t> expected);
  ~LogOnDialogue() override;

  void Initialize() override;
  int ActionNotify(NamedObject* from, unsigned short kind, void* data) override;

  // Whether the scrambled form of `typed` equals the expected bytes,
  // compared in constant time.
  bool Accepts(const char* typed) const;

  TextLine* password = nullptr;

 private:
  std::vector<uint8_t> expected_;
  NamedDrawingObject* content_ = nullptr;
  ButtonText* okay_ = nullptr;
  ButtonText* cancel_ = nullptr;
};

// Shows the "Log On" dialogue over the main window: the close reason
// ("Okay" 0 when the password was given). A block longer than
// kMaxLogOnBytes can never match and is refused ("Cancel").
int RunLogOnDialogue(std::span<const uint8_t> expected);
