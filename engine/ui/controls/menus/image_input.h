// ImageInput (script class "ImageInput"): a control that shows a picture
// chosen by the user and keeps its file as its value. A press (or its
// browse button, or "Load Image..." of its pop-up menu) asks the script or
// the file dialogue for a picture; the menu can also remove it. With
// `show_trans_color` a colour sample under the picture shows its
// transparent colour, and a press on the picture picks that colour.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/sizable.h"

class ButtonIcon;
class ColorBox;
class DataShared;
class ImageObject;
class ImageStruct;

// The action an image input reports when its picture changed.
constexpr unsigned short kImageInputChanged = 3;

class ImageInput : public Sizable {
 public:
  ImageInput(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object side
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  // ---- Drawable side
  bool ConfigureChildren(void* unused) override;
  bool SizeConfigure(float w, float h, unsigned char force) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  NamedDrawingObject* GetInstanceMenu(DrawingComposite* window) override;
  const char* GetInfoText() override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  NamedObject* GetCursor() override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* text, unsigned char reload) override;

  // ---- Operations
  // The colour sample and the browse button, when missing.
  void CreateImageInputParts();
  // Shows the file of `path` (an object file by its thumbnail or a live
  // copy), or nothing when it is empty.
  void LoadImageInputImage();
  // Shows the picture data (or the shared record's); nothing removes the
  // picture and empties `path`.
  void SetImageInputData(ImageStruct* data, DataShared* shared);
  // Asks the script or the file dialogue for a picture file and shows it.
  void OpenImageBrowser();
  // What "GetFilePath" answers: the path, with a transparent colour as
  // "(" path "," colour ")"; empty without `path`.
  std::string FilePathValue();
  // The picture shown, or null.
  ImageStruct* PictureData();

  char* path = nullptr;            // owned
  char* original_path = nullptr;   // owned
  char* dialogue_title = nullptr;  // owned
  char* catagory = nullptr;        // owned
  char* sub_cat = nullptr;         // owned
  uint16_t show_trans_color = 0;
  uint16_t start_at_default = 1;
  uint16_t no_remove = 0;

  ImageObject* picture = nullptr;  // child, referenced
  uint32_t trans_color = 0;        // a packed colour; 0 none
  uint32_t bkg_color = 0;          // 0: the interface style's grey
  ColorBox* sample = nullptr;      // child, referenced
  ButtonIcon* browse = nullptr;    // child, referenced
  // A live copy of an object file without a thumbnail.
  NamedDrawingObject* preview = nullptr;  // child, referenced

 private:
  void FreePicture();
  void FreePreview();
  // An object file: its thumbnail from its folder's index, else a live
  // copy of the file.
  void ShowObjectFile();
  bool ShowFolderThumbnail(const std::string& file);
  void ShowPreview();
  // The picture area: the input's size less the margins and the sample row.
  WH PictureBox();
  // The picture object, made when missing.
  ImageObject* EnsurePicture();
  // The sample shows the picture's transparent colour, which the input
  // keeps; without a picture the sample is emptied.
  void TakeTransparentColour();
  void ResetSample();
  void ShowParts(bool shown);
  // Action 3 to the connections, else the parent; then "OnSelect".
  void AnnounceChange();
  void RemovePicture();
  // The file the script's "OnOpenBrowser" or the file dialogue chose;
  // empty when nothing was chosen.
  std::string ChooseFile(const std::string& title);
  std::string StartPath();
  void PickColourAt(XY point);
  bool SampleShown() const;
  // The width and height of the pixel lengths the layout uses.
  float Px(float n) const;
};

// Registers "ImageInput" (after "Sizable", "ColorBox" and "ButtonIcon");
// once, as the last of the value inputs.
void RegisterImageInputClass();
