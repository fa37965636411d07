/*
 * Cuts one sheet picture into a grid of child cels and shows one of them at a time as a frame.
 * Each cel holds a rectangle of the sheet, and a change of the rows, columns or picture throws the
 * cels away and cuts new ones. The first old cel is kept aside as a template, so its settings pass
 * to the whole new grid. SetFrameArray makes missing cels and brings the current frame into range,
 * so it runs before the current cel is looked up for showing or for pixels.
 */
#include "engine/animation/animators/animate_cel.h"

#include <algorithm>
#include <string>

#include "engine/geometry/path_measure.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// Takes the pointer by reference so that the caller's field is null afterwards and a second
// release does nothing.
void Release(DataShared*& entry, NamedObject* user) {
  if (entry) UnregisterSharedData(entry, user);
  entry = nullptr;
}

// The rectangle, position and owner are left out because they belong to a cel's place in the new
// grid.
void CopyCelSettings(const ImageCell& from, ImageCell& to) {
  to.transparency = from.transparency;
  to.redIntensity = from.redIntensity;
  to.greenIntensity = from.greenIntensity;
  to.blueIntensity = from.blueIntensity;
  to.threshold = from.threshold;
  to.quality = from.quality;
  to.shear = from.shear;
  to.angle = from.angle;
  to.center = from.center;
  to.scale = from.scale;
  to.initialCenter = from.initialCenter;
  to.width = from.width;
  to.height = from.height;
}

}  // namespace

AnimationCell::AnimationCell(unsigned long classId, const char* name, NamedObject* parent)
    : AnimateFrame(classId, name, parent) {
  style = 0;
}

// Builds a new list at each call, so DeleteImageCels can take cels out of the tree while it walks
// the list. The pointers are not owned.
std::vector<ImageCell*> AnimationCell::Cels() {
  std::vector<ImageCell*> cels;
  for (NamedDrawingObject* child : DrawingChildren())
    if (auto* cel = dynamic_cast<ImageCell*>(child)) cels.push_back(cel);
  return cels;
}

void AnimationCell::Initialize() {
  const std::vector<NamedDrawingObject*> children = DrawingChildren();
  // Must come before the cels are replaced: the position is read from the first child, and
  // CreateImageCels then gives it to each new cel.
  if ((x == kUnsetCoordinate || y == kUnsetCoordinate) && !children.empty()) {
    x = children.front()->x;
    y = children.front()->y;
  }
  if (rows > 0 && cols > 0) {
    DeleteImageCels();
    CreateImageCels();
  }
  AnimateFrame::Initialize();
  ImageStruct* sheet = PixmapImage();
  ImageStruct* alpha = SharedEntryPicture(mask);
  if (sheet && alpha) sheet->SetIntensity(alpha, 1.0f, 1.0f, 1.0f, 1.0f);
}

// The template is outside the tree, so it is freed here rather than with the children. The shared
// pictures are given back while this object is still a valid user of them.
void AnimationCell::Clearance() {
  templateCel_.reset();
  Release(pixmap, this);
  Release(mask, this);
  AnimateFrame::Clearance();
}

void AnimationCell::WhenAttributeChanged(void* field) {
  const bool gridField = field == &rows || field == &cols || field == &pixmap;
  // Before initialization the fields are only being filled in, and Initialize cuts the grid once
  // they are set.
  if (gridField && (flags & kObjInitialized)) RebuildGrid();
  NamedDrawingObject::WhenAttributeChanged(field);
}

void AnimationCell::RebuildGrid() {
  // With no valid grid the old cels stay, and SetFrameArray then finds them and cuts nothing.
  if (rows > 0 && cols > 0) DeleteImageCels();
  SetFrameArray();
  if (flags & kObjConfigured) ShowCurrentCel();
}

// Hides the other cels instead of removing them, so a frame change needs no new objects. Every cel
// is marked changed and moved to the same spot, the hidden ones too.
void AnimationCell::ShowCurrentCel() {
  NamedDrawingObject* current = CurrentFrameObject();
  for (ImageCell* cel : Cels()) {
    if (cel == current)
      cel->draw_style &= ~kDrawStyleHidden;
    else
      cel->draw_style |= kDrawStyleHidden;
    cel->state |= kDrawStateChanged;
  }
  const XY at = NamedDrawingObject::PositionBeforeTransform();
  for (ImageCell* cel : Cels()) cel->PositionConfigure(at.x, at.y, 1);
  state |= kDrawStateChanged;
}

void AnimationCell::CreateImageCels() {
  const int r = std::max(rows, 1);
  const int c = std::max(cols, 1);
  ImageStruct* sheet = PixmapImage();
  const WH size = sheet ? sheet->DisplaySize() : WH{0, 0};
  // The divisors are at least 1. A 400 by 200 sheet with 2 rows and 4 columns gives cels of 100 by
  // 100, and row 1, column 2 starts at 200, 100.
  const float cellWidth = size.w / float(c);
  const float cellHeight = size.h / float(r);
  if (cellWidth <= 0 || cellHeight <= 0) return;
  // Multiplied in 64 bits because the script's numbers can overflow an int: 70000 by 70000 is 4.9
  // billion. The check comes before any cel is made.
  if (int64_t(rows) * int64_t(cols) > kMaxCels) {
    if (g_scriptContext)
      g_scriptContext->LogRefusal("a sheet of " + std::to_string(rows) + " x " + std::to_string(cols) +
                                  " cels (the most is " + std::to_string(kMaxCels) + ")");
    return;
  }
  ObjType* celClass = RegisteredType("ImageCel");
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      auto* cel = dynamic_cast<ImageCell*>(CreateObject(celClass, nullptr, this));
      if (!cel) return;
      cel->width = cellWidth;
      cel->height = cellHeight;
      cel->rect = XYWH{float(col) * cellWidth, float(row) * cellHeight, cellWidth, cellHeight};
      cel->x = x;
      cel->y = y;
      cel->flags |= kObjInternal;
      // Copied after the size is set, so the template's width and height win, while the rectangle
      // keeps the new grid's cut.
      if (templateCel_) CopyCelSettings(*templateCel_, *cel);
      cel->owner = this;
      cel->Initialize();
    }
  templateCel_.reset();
}

// The first cel moves from the tree into templateCel_, which then owns it; the others are freed.
// With no cels it returns early, so a template left by a sheet that could not be cut is kept for
// the next attempt.
void AnimationCell::DeleteImageCels() {
  std::vector<ImageCell*> cels = Cels();
  if (cels.empty()) return;
  templateCel_.reset(cels.front());
  cels.front()->Detach();
  for (size_t i = 1; i < cels.size(); ++i) {
    cels[i]->RemoveForDelete();
    TreeNode::Free(cels[i]);
  }
}

void AnimationCell::SetFrameArray() {
  if (Cels().empty()) CreateImageCels();
  const int count = int(Frames().size());
  // With 12 cels a current frame of 15 becomes 11; with none it becomes 0.
  if (currentFrame >= count) currentFrame = std::max(count - 1, 0);
}

void AnimationCell::GetDefaultRect() {
  ImageStruct* sheet = PixmapImage();
  if (!sheet || rows <= 0 || cols <= 0) return;
  const int w = sheet->Width();
  const int h = sheet->Height();
  const float unit = GetScreenMetrics().pixelSize;
  const int cellWidth = w / cols;
  const int cellHeight = h / rows;
  int i = 0;
  for (ImageCell* cel : Cels()) {
    // Cels are counted along each row: with 5 columns and 2 rows, cel 7 is column 2, row 1. The
    // remainder by rows wraps surplus cels back to the top.
    const int col = i % cols;
    const int row = (i / cols) % rows;
    // Multiplying before dividing spreads the rounding over the sheet: 100 pixels in 7 columns put
    // column 4 at 57, where 4 times the cell width of 14 would give 56.
    cel->rect = XYWH{float(col * w / cols) * unit, float(row * h / rows) * unit, float(cellWidth) * unit,
                     float(cellHeight) * unit};
    ++i;
  }
}

std::vector<uint8_t> AnimationCell::GetObjectRGBAPixels(int& w, int& h, AntialiasData& ad, bool transformed,
                                                        bool antialiasEdges) {
  // Zeroed first so that the early return reports an empty size with its empty pixels.
  w = h = 0;
  if (!PixmapImage()) return {};
  SetFrameArray();
  NamedDrawingObject* current = CurrentFrameObject();
  return current ? current->GetObjectRGBAPixels(w, h, ad, transformed, antialiasEdges) : std::vector<uint8_t>{};
}

void AnimationCell::SetImage(const char* pixmapFile, const char* maskFile) {
  auto replace = [this](DataShared*& slot, const char* file) {
    if (!file || !*file) return;
    DataShared* loaded = LoadOneSharedImage(file, sourceFolder, this, kLoadEmptyIfMissing, nullptr);
    if (!loaded) return;
    // Every load records this object as a user once more: the same picture
    // again, or an entry without one (a missing or broken file), gives
    // that record back and keeps the old picture.
    if (loaded == slot || !SharedEntryPicture(loaded)) {
      UnregisterSharedData(loaded, this);
      return;
    }
    // The old picture is released only once the new one is known to hold an image.
    Release(slot, this);
    slot = loaded;
  };
  replace(pixmap, pixmapFile);
  replace(mask, maskFile);
}

namespace {

// Lends a class's hidden members away for the scope: none count as hidden.
class HiddenMembersLent {
 public:
  explicit HiddenMembersLent(ObjType* type) : type_(type) {
    if (!type_) return;
    members_ = type_->hiddenMembers;
    flags_ = type_->classFlags & kClassHidesMembers;
    type_->hiddenMembers = nullptr;
    type_->classFlags &= ~kClassHidesMembers;
  }
  ~HiddenMembersLent() {
    if (!type_) return;
    type_->hiddenMembers = members_;
    // Puts the bit back only if it was set before, since flags_ holds just that one bit or zero.
    type_->classFlags |= flags_;
  }
  HiddenMembersLent(const HiddenMembersLent&) = delete;
  HiddenMembersLent& operator=(const HiddenMembersLent&) = delete;

 private:
  ObjType* type_;
  NamedNode* members_ = nullptr;
  unsigned long flags_ = 0;
};

}  // namespace

void AnimationCell::WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f,
                                           int& lines, int indent, unsigned long options) {
  const XY kept{x, y};
  const std::vector<NamedDrawingObject*> children = DrawingChildren();
  // The file gets the first child's position in place of this object's own, which is put back
  // after the write.
  if (!children.empty()) {
    x = children.front()->x;
    y = children.front()->y;
  }
  {
    // The inner block ends the lending as soon as the write returns, so the shared class
    // description is changed no longer than needed.
    HiddenMembersLent shown(RegisteredType("Group"));
    NamedObject::WriteToFileWhenEditing(fileName, name, root, f, lines, indent, options);
  }
  x = kept.x;
  y = kept.y;
}

// ---- Registration ----------------------------------------------------------------------------

namespace {

void RegisterImageCelClass() {
  auto* cls = new MakingClass<ImageCell>("ImageCel", KernelType(kKernelDrawable));
  SampleFields<ImageCell> fields(cls);
  ObjType* float01 = KernelType(kKernelFloat01);
  ObjType* dimension = KernelType(kKernelGeoDimension);
  fields.Add("width", dimension, &ImageCell::width, FloatValue(kImageSideUnset));
  fields.Add("height", dimension, &ImageCell::height, FloatValue(kImageSideUnset));
  fields.Add("center", KernelType(kKernelXYScale), &ImageCell::center, FloatPairValue(0.5f, 0.5f));
  fields.Add("angle", KernelType(kKernelAngle360), &ImageCell::angle);
  fields.Add("shear", KernelType(kKernelXYScale), &ImageCell::shear, FloatPairValue(0, 0));
  fields.Add("rect", KernelType(kKernelXYWH), &ImageCell::rect);
  fields.Add("transparency", float01, &ImageCell::transparency);
  fields.AddAsMade("red_intense", float01, &ImageCell::redIntensity);
  fields.AddAsMade("green_intense", float01, &ImageCell::greenIntensity);
  fields.AddAsMade("blue_intense", float01, &ImageCell::blueIntensity);
  fields.Add("threshold", KernelType(kKernelFloat), &ImageCell::threshold, FloatValue(1.0f));
  fields.Add("quality", RegisteredTypeOrAny("Quality"), &ImageCell::quality);
}

void RegisterAnimateCelClass(ObjType* frames) {
  auto* cls = new MakingClass<AnimationCell>("AnimateCel", frames);
  SampleFields<AnimationCell> fields(cls);
  ObjType* picture = KernelType(kKernelImageStruct);
  fields.Add("pixmap", picture, &AnimationCell::pixmap);
  fields.Add("mask", picture, &AnimationCell::mask);
  fields.Add("rows", KernelType(kKernelInt), &AnimationCell::rows);
  fields.Add("cols", KernelType(kKernelInt), &AnimationCell::cols);
}

}  // namespace

void InitializeCelClasses() {
  ObjType* frames = RegisteredType("AnimateFrame");
  // Does nothing when the frame class is not registered yet, or when an earlier call already made
  // these classes.
  if (!g_scriptContext || !frames || RegisteredType("AnimateCel") || !KernelType(kKernelDrawable)) return;
  // CreateImageCels finds this class by its registered name, so the two must agree.
  RegisterImageCelClass();
  RegisterAnimateCelClass(frames);
}
