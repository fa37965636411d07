#include "engine/app/message_box.h"

#include <optional>
#include <string>

#include "engine/app/app_context.h"

int ShowMessageBox(const char* text, const char* caption, MessageIcon, const char* buttons, int refusal,
                   MessageText kind) {
  return StartMessageDialogue(text, caption, buttons, MessageOwner(nullptr), 0, refusal, kind);
}

int StartTransMessageDialogue(const char* name, const char* title, const char* buttons, DrawingComposite* owner) {
  std::optional<std::string> text = g_appContext && name ? g_appContext->GetNativeHypertext(name, "message")
                                                         : std::nullopt;
  const std::string message = text ? *text : name ? name : "";
  return StartMessageDialogue(message.c_str(), title, buttons, MessageOwner(owner), 0, QuestionRefusal(buttons),
                              MessageText::kMarkup);
}
