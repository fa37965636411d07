#include "engine/app/engine_dialogues.h"

#include <memory>
#include <optional>

#include "engine/app/message_box.h"
#include "engine/app/package.h"
#include "engine/app/program_launcher.h"
#include "engine/platform/printing.h"
#include "engine/script/module_registry.h"

namespace {

// The package's questions refuse with their second button, "Cancel".
constexpr int kPackageRefusal = 1;

// With more than one button the last one refuses (the launcher asks
// "@Yes, @No"); a single button only informs.
int LaunchQuestion(const char* title, const char* buttons, const char* text) {
  const std::string labels = MessageButtonLabels(buttons);
  const bool asks = labels.find(',') != std::string::npos;
  int count = 1;
  for (char c : labels) count += c == ',' ? 1 : 0;
  return ShowMessageBox(text, title, asks ? MessageIcon::Question : MessageIcon::Information, labels.c_str(),
                        asks ? count - 1 : kInformingQuestion, MessageText::kMarkup);
}

// The controls' package path dialogue asks; without them the user agrees
// to the proposed folder or cancels. Nobody to answer cancels, and the
// test hook's "Okay" (0) takes the proposal.
std::optional<std::string> AskPackageDestination(const std::string& proposal, NamedDrawingObject* owner) {
  const std::string text = "Path where the package will be unpacked:\n" + proposal;
  const DialogueHooks hooks = RegisteredDialogueHooks();
  if (!hooks.packagePath || MessageAnsweredUnattended(MessageOwner(nullptr), kPackageRefusal)) {
    if (ShowMessageBox(text.c_str(), "Package", MessageIcon::Question, "Okay,Cancel", kPackageRefusal) != 0)
      return std::nullopt;
    return proposal;
  }
  return hooks.packagePath(owner, proposal);
}

bool ConfirmPackageStart(const std::string& startFile) {
  const std::string text = "Open the package's start file " + startFile + "?";
  return ShowMessageBox(text.c_str(), "Package", MessageIcon::Question, "Yes,No", 1) == 0;
}

void WarnMissingPackageStart() {
  ShowMessageBox("Cannot Find Default Execution File.", "Warning", MessageIcon::Warning, "Okay");
}

// Printing sends the pages to the default printer once the user agreed.
std::unique_ptr<PrintJob> AskPrint() {
  if (ShowMessageBox("Print on the default printer?", "Print", MessageIcon::Question, "Print,Cancel", 1) != 0)
    return nullptr;
  std::string error;
  return DefaultPrinterJob(error);
}

}  // namespace

std::string MessageButtonLabels(const char* buttons) {
  std::string labels;
  std::string label;
  const auto take = [&] {
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (label.empty()) return;
    if (!labels.empty()) labels += ',';
    labels += label;
    label.clear();
  };
  for (const char* c = buttons ? buttons : ""; *c; ++c) {
    if (*c == ',')
      take();
    else if (!(label.empty() && (*c == ' ' || *c == '@')))
      label += *c;
  }
  take();
  return labels;
}

void InstallEngineDialogues() {
  SetLaunchMessageDialogue(LaunchQuestion);
  PackageDialogues& package = GetPackageDialogues();
  package.askDestination = AskPackageDestination;
  package.confirmStart = ConfirmPackageStart;
  package.warnMissingStart = WarnMissingPackageStart;
  SetPrintDialogue(AskPrint);
}
