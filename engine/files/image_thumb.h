// ImageThumb (script class "ImageThumb", a file icon): one cell of a
// thumbnail frame: a file's thumbnail (its ThumbSpec record, drawn from the frame's grid
// picture), a border, the file's name under it and, on request, its order
// number. The record is the icon's `image` and its child; it stays hidden
// as a child and is drawn by the cell inside its image box. Description
// values (categories, collections, captions) live in the record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/files/file_icon.h"

class ThumbFrame;
class ThumbSpec;

// Bits of `thumbFlags`.
enum ImageThumbFlag : uint32_t {
  kThumbDone = 0x1,
  kThumbIsFolder = 0x1000,
  kThumbOnCdRom = 0x2000,
  kThumbRecordLookedUp = 0x4000,
};

class ImageThumb : public FileIcon {
 public:
  ImageThumb(unsigned long classId, const char* name, NamedObject* parent);

  // The cell's facts come from the folder's listing: it reads none again.
  void Initialize() override;
  void DefaSizeSettings() override;
  WH MySize() override;
  WH ThisItemSize() override;
  bool ConfigureChildren(void* arg) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // The hint: the own info text, else what the parent's "OnFileInfo"
  // answers for the cell, else the path (or the name).
  const char* GetInfoText() override;
  void WhenAttributeChanged(void* member) override;
  // The pointer entering the cell shows its information line; leaving it
  // shows the line of the frame's one selected cell. A button released on
  // a cell whose file was written since its thumbnail remakes it.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;

  // The frame the cell belongs to: its owner frame, else its parent when
  // that is a thumbnail frame.
  ThumbFrame* Frame() const;
  // The record: `image` when it is a ThumbSpec, else the first ThumbSpec
  // child.
  ThumbSpec* Record() const;
  // Makes the record the cell's own (its child, its image), hidden.
  void TakeRecord(ThumbSpec* record);
  // The image box and the cell's size, in application units.
  WH ImageBox() const;
  WH CellSize() const;
  // Where the image box starts inside the cell.
  XY BorderOffset() const;
  // Whether the record names a picture to draw; the caller holds the
  // frame's lock when a worker may be filling cells.
  bool HasThumbnail() const;

  // The description value of that name; empty when there is none.
  std::string GetDescriptionValue(const char* node) const;
  // Stores a value (an empty one removes it); see AddToCategory for lists.
  void SetDescriptionValue(const char* node, const char* value);
  // Adds the name after "|Category" or "|MyCollection" in `target` to the
  // category ("ImgCategory") or collection ("VirtualLink") list; a name
  // the list holds already (any case) changes nothing. True when the list
  // changed.
  bool AddToCategory(const char* target, bool announce);
  // The values of an information panel: each drawable in it named with a
  // capital letter shows the description value of its name; then the
  // panel's first drawable hears "OnFileSelected" with the file's path.
  void FillInfoPanel(NamedObject* panel);
  // Takes the panel's values back into the description: a blank, "0" or
  // "null" removes the value.
  void CollectInfoPanel(NamedObject* panel);
  // Losing the selection in a browser's main frame takes the browser's
  // info panel back into the cell.
  unsigned char Deselected(unsigned char update) override;
  // The menu of a cell in a frame: "<menu>Thumb" of the frame's or its
  // browser's `menu` (the class's name without one), from the
  // application's instance menus; none in the Small style. Its commands go
  // to the frame.
  NamedDrawingObject* GetInstanceMenu(DrawingComposite* requester) override;
  // The file's creation date and time, "%Y:%m:%D %H:%N:%S".
  std::string GetFileCreatedTime();
  // Remakes the thumbnail in the cell's own grid cell (else a free one), in
  // a frame of its own or a browser's main frame; the cell is redrawn and
  // its information line shown. False when none was made.
  bool RemakeThumb();
  // Shows the information line (ThumbInfoLine) of a cell with a record in
  // its browser's info label; without one the browser (or the frame)
  // hears "ShowThumbInfo" with "info" the line.
  void ShowThumbInfo();

  int32_t date = 0, time = 0;  // last write
  int64_t fileSize = 0;
  uint32_t thumbFlags = 0;
  ThumbFrame* ownerFrame = nullptr;  // not owned; the frame when it is not the parent
  bool pathAsInfo = true;
  int32_t order = -1;                 // 1-based place among the frame's cells
  uint32_t background = 0xFFFFFFFFu;  // of the cell and of snapshots

 protected:
  // Whether the cell draws its thumbnail in its image box.
  virtual bool ShowsThumbnail() const { return true; }

 private:
  // What the parent's "OnFileInfo" answers for the cell; none without a
  // handler or a text.
  std::optional<std::string> ScriptedInfo();
  // A thumbnail made, or a record kept, before the file's last write takes
  // the file's date and time and is made again.
  void RemakeIfWritten();

  std::string infoText_;  // what GetInfoText answered last
};

ImageThumb* ImageThumbOf(TreeNode* node);
// A new cell of the class "ImageThumb" under `parent`; null before the
// class is registered.
ImageThumb* NewImageThumb(const char* name, NamedObject* parent);

// A file size as the information line shows it: up to 1000 bytes the
// number, to a million kilobytes with one decimal and "K", above that
// millions with two decimals and "M".
std::string ThumbFileSizeText(int64_t bytes);

// The information line of a cell, "<name>: <type>, <size>, <modified>
// <date>, <filesize> <bytes>".
std::string ThumbInfoLine(ImageThumb& thumb);

// Registers "ImageThumb" (on "FileIcon"); once.
void InitializeImageThumbClass();

// Empties the value fields of an information panel.
void ClearInfoPanel(NamedObject* panel);
