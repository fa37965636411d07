// The panel the column view shows for a chosen file: its kind, size and
// date, and a preview of pictures, object files, sounds and movies with
// the buttons that make and play it. 3D models show no preview: they need
// a 3D world view, which is not there.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/sizable.h"

class ButtonIcon;
class Label;

class FileInfoPanel : public Sizable {
 public:
  // `size` in kilobytes; `date` and `time` the file's last write.
  FileInfoPanel(NamedObject* parent, const char* name, const char* path, long size, int32_t date, int32_t time);

  // Makes the labels and buttons; nothing without both a name and a path.
  void Initialize() override;
  // The first button makes the preview (once) and plays or lays it out,
  // the second pauses a sound or movie, the third stops it at its start.
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  using Sizable::DrawSelf;
  // The interface style's picture while there is no drawable preview.
  void DrawSelf(XY& at, WH& size) override;

  std::string name;
  std::string path;
  long size = 0;
  int32_t date = 0;
  int32_t time = 0;
  uint16_t kind = 0;  // the category of the file's type
  NamedObject* preview = nullptr;
  ButtonIcon* first = nullptr;
  ButtonIcon* second = nullptr;
  ButtonIcon* third = nullptr;
  Label* message = nullptr;
  Label* kind_label = nullptr;
  Label* size_label = nullptr;
  Label* date_label = nullptr;
  Label* time_label = nullptr;

 private:
  void MakeButtons();
  void MakeLabels(float row);
  void MakePreview();
  void ShowMessage(const char* text);
  // Fits a drawable preview into the 128-pixel box at the top.
  void FitPreview();
  NamedDrawingObject* DrawablePreview() const;
  bool messageShown_ = false;
};

// An icon button in `parent` at (x, y) pixels showing the icon, with the
// hint as its pop-up hint; connected to `target` when one is given.
ButtonIcon* CreateIconButton(const char* hint, const char* icon, NamedObject* parent, NamedObject* target, float x,
                             float y);
