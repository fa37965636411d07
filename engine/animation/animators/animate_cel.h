// AnimateCel (script class "AnimateCel", under "AnimateFrame"): a frame
// animation whose frames are image cels cut from one picture, the sprite
// sheet of rows x cols equal cells. The cels share the sheet; none copies
// pixels.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/animation/animators/animate_frame.h"
#include "engine/platform/image/objects/image_cel.h"

class AnimationCell : public AnimateFrame, public CelSheet {
 public:
  AnimationCell(unsigned long classId, const char* name, NamedObject* parent);

  // Builds the grid once rows and cols are set; a mask becomes the sheet's
  // alpha.
  void Initialize() override;
  void Clearance() override;
  // Rows, cols or a new sheet rebuild the grid once initialised.
  void WhenAttributeChanged(void* field) override;
  // The current cel's pixels.
  std::vector<uint8_t> GetObjectRGBAPixels(int& w, int& h, AntialiasData& ad, bool transformed,
                                           bool antialiasEdges) override;
  void GetDefaultRect() override;
  // Written with "x" and "y" (its first cel's), which "Group" keeps out of
  // the text of every other group; its own place stays.
  void WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f, int& lines,
                              int indent, unsigned long options) override;

  // Loads a new sheet and mask (an empty name or a failed load keeps the
  // old one); the grid stays.
  void SetImage(const char* pixmapFile, const char* maskFile);
  // Cuts one cel for every cell, row by row; the template cel's settings
  // pass to every new one.
  void CreateImageCels();
  // Removes the cels, keeping the first as the template of the next grid.
  void DeleteImageCels();
  // Makes the cels when there are none and keeps the current frame among
  // them.
  void SetFrameArray();
  std::vector<ImageCell*> Cels();

  // A sheet cut into more cels than this is refused.
  static constexpr int kMaxCels = 4096;

 private:
  void RebuildGrid();
  // The current cel alone shown, as after the first configuration.
  void ShowCurrentCel();

  std::unique_ptr<ImageCell, NodeFree> templateCel_;
};

// Registers "ImageCel" under "Drawable" and "AnimateCel" under
// "AnimateFrame".
void InitializeCelClasses();
