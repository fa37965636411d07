// Layout lines: the places of the docked and floating toolbars as text for
// the application's own layout files. Numbers are written as in the C
// locale whatever the process's locale; names are quoted with `"` and `\`
// escaped, so that a line read as script text gives the name back.
#include <charconv>
#include <string>
#include <string_view>

#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/floating_dock.h"
#include "engine/ui/containers/docking/workspace.h"

namespace {

constexpr std::string_view kLineSeparator = ",\n\t\t";

void AppendQuoted(std::string& line, const char* name) {
  line += '"';
  for (const char* c = name ? name : ""; *c; ++c) {
    if (*c == '"' || *c == '\\') line += '\\';
    line += *c;
  }
  line += '"';
}

// Six decimals, as "%f" gives them in the C locale.
void AppendFixed(std::string& line, float value) {
  char digits[64];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, double(value), std::chars_format::fixed, 6);
  if (error == std::errc()) line.append(digits, end);
}

bool Write(std::FILE* file, std::string_view text) {
  if (!file) return false;
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && !std::ferror(file);
}

}  // namespace

bool VWorkspace::SaveDockableFrame(std::FILE* file, NamedDrawingObject* dock, int slot, DockableFrame* toolbar) {
  if (!toolbar) return false;
  std::string line = "(";
  AppendQuoted(line, toolbar->Name());
  line += ',';
  AppendQuoted(line, dock ? dock->Name() : nullptr);
  line += ',';
  line += std::to_string(slot);
  line += ',';
  AppendFixed(line, toolbar->x);
  line += ',';
  AppendFixed(line, toolbar->y);
  line += ",Dock)";
  return Write(file, line);
}

bool VWorkspace::SaveFloatingDock(std::FILE* file, NamedDrawingObject* parent, FloatingDock* window) {
  if (!window) return false;
  DockableFrame* toolbar = window->frame;
  std::string line = "(";
  AppendQuoted(line, window->Name());
  line += ',';
  AppendQuoted(line, parent ? parent->Name() : nullptr);
  line += ",0,";
  AppendFixed(line, window->win_x);
  line += ',';
  AppendFixed(line, window->win_y);
  line += ',';
  AppendFixed(line, toolbar ? toolbar->fref_width : 0);
  line += ',';
  AppendFixed(line, toolbar ? toolbar->fref_height : 0);
  line += ",Floating)";
  return Write(file, line);
}

bool VWorkspace::SaveDockFrame(std::FILE* file, DockFrame* dock) {
  if (!file || !dock) return false;
  int k = 0;
  for (TreeNode* slotNode : ChildrenOf(dock)) {
    DockSlot* slot = SlotOf(slotNode);
    if (!slot) continue;
    for (TreeNode* node : ChildrenOf(slot))
      if (DockableFrame* toolbar = DockableOf(node))
        if (!SaveDockableFrame(file, dock, k, toolbar) || !Write(file, kLineSeparator)) return false;
    ++k;
  }
  return true;
}
