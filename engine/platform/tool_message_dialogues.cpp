/*
 * Finds the text for a message by its name, fills in the caller's arguments and runs the dialogue
 * with the right owner and buttons. The dialogues show their text as markup, so arguments are
 * escaped before they go in. First-time hints also keep their answer in the registry, one value
 * for each key.
 */
#include "engine/platform/tool_message_dialogues.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/text_utils.h"
#include "engine/platform/message_dialogue.h"
#include "engine/platform/platform_context.h"

namespace {

constexpr char kFirstTimeGroup[] = "settings";
constexpr char kFirstTimeName[] = "FirstTimeMsg";
constexpr char kFirstTimeTitle[] = "@ToolTip";

std::optional<std::string> ToolText(const char* name) {
  return name && g_platformContext ? g_platformContext->GetToolMessage(name) : std::nullopt;
}

// `text` with its "%s" taken by the given arguments, each escaped.
std::string Filled(const std::string& text, const char* first, const char* second) {
  // Without `first` the text takes no arguments, even if `second` is given.
  if (!first) return FormMessageText(text, {});
  // `escaped` owns the strings that the views in `arguments` point to, so it must live until
  // FormMessageText returns.
  const std::array<std::string, 2> escaped = {EscapeMarkup(first), EscapeMarkup(second ? second : "")};
  const std::array<std::string_view, 2> arguments = {escaped[0], escaped[1]};
  return FormMessageText(text, std::span(arguments.data(), second ? 2 : 1));
}

}  // namespace

int StartToolMessageDialogue2(const char* name, const char* title, const char* buttons, const char* first,
                              const char* second, const char* format, DrawingComposite* owner) {
  std::optional<std::string> text = ToolText(name);
  // A text found under the name wins over `format`; the call fails only when both are absent.
  if (!text && !format) return -1;
  const std::string message = Filled(text ? *text : format, first, second);
  return StartMessageDialogue(message.c_str(), title, buttons, MessageOwner(owner), 0, QuestionRefusal(buttons),
                              MessageText::kMarkup);
}

void StartWarningMessage(const char* name, const char* arg, const char* format, DrawingComposite* owner) {
  std::optional<std::string> text = ToolText(name);
  if (!text && !format) return;
  const std::string message = Filled(text ? *text : format, arg, nullptr);
  StartMessageDialogue(message.c_str(), kWarningTitle, "Okay", MessageOwner(owner), 0, kInformingQuestion,
                       MessageText::kMarkup);
}

unsigned char StartFirstTimeMessageDialogue(const char* name, const char* title, DrawingComposite* owner) {
  // A name without a tool text is shown itself, and a null name gives an empty message.
  const std::string message = ToolText(name).value_or(name ? name : "");
  unsigned char ticked = 0;
  StartMessageDialogue(message.c_str(), title, "Okay", MessageOwner(owner), 0, kInformingQuestion,
                       MessageText::kMarkup, &ticked);
  return ticked;
}

void DisplayFirstTimeMessage(const char* name, const char* key, const char* title, DrawingComposite* owner) {
  if (!key || !g_platformContext) return;
  const char* stored = g_platformContext->GetRegistryValue(kFirstTimeGroup, kFirstTimeName, key, nullptr);
  // An absent value or one beginning with "1" shows the hint; "0" or an empty value suppresses it.
  if (stored && stored[0] != '1') return;
  const unsigned char ticked = StartFirstTimeMessageDialogue(name, title ? title : kFirstTimeTitle, owner);
  g_platformContext->SetRegistryValue(kFirstTimeGroup, kFirstTimeName, key, ticked ? "0" : "1", true);
}
