/*
 * Keeps the frames of a picture as raw pointers that the stream owns from the moment they enter
 * until it deletes them or DeleteOneFrame hands one out. Lists only carry the pointers: taking
 * images in empties the list, while GetImageList merely lends them. Blank frames come from the
 * application's hook first and from an empty image otherwise.
 */
#include "engine/pixels/image_stream.h"

#include "engine/pixels/image_environment.h"

namespace {

constexpr int kBlankFrameSide = 100;
constexpr uint32_t kWhite = 0xFFFFFF;

// A new blank frame in the application's colour for new pictures.
ImageStruct* BlankFrame(int width, int height) {
  const ImageEnvironment& hooks = ImageHooks();
  const uint32_t color = hooks.newImageColor ? hooks.newImageColor() : kWhite;
  if (hooks.createFilledImage) {
    if (ImageStruct* image = hooks.createFilledImage(width, height, color)) return image;
  }
  // Without the hook, or when it gives null, the frame gets only its size.
  ImageStruct* image = CreateEmptyImage();
  image->width = width;
  image->height = height;
  return image;
}

}  // namespace

ImageStream::~ImageStream() { DeleteFrames(); }

void ImageStream::DeleteFrames() {
  for (ImageStruct* frame : frames_) delete frame;
  frames_.clear();
}

ImageStruct* ImageStream::Frame(int index) const {
  return index >= 0 && index < FrameCount() ? frames_[size_t(index)] : nullptr;
}

void ImageStream::AppendImage(ImageStruct* image) {
  if (image) frames_.push_back(image);
}

bool ImageStream::InsertOneFrame(int& index, ImageStruct* image) {
  const int count = FrameCount();
  if (index > count || index < 0) index = count;
  if (!image) {
    ImageStruct* first = FirstImage();
    image = first ? BlankFrame(first->Width(), first->Height()) : BlankFrame(kBlankFrameSide, kBlankFrameSide);
  }
  frames_.insert(frames_.begin() + index, image);
  return true;
}

bool ImageStream::DeleteOneFrame(int index, ImageStruct*& frame) {
  frame = Frame(index);
  if (!frame) return false;
  frames_.erase(frames_.begin() + index);
  return true;
}

bool ImageStream::GetImageList(List<ImageStruct*>& list) const {
  if (frames_.empty()) return false;
  for (ImageStruct* frame : frames_) list.Append(frame);
  return true;
}

void ImageStream::SetImageList(List<ImageStruct*>& list) {
  // The old frames are deleted before the list is read, so the list must not hold frames this
  // stream still owns, such as those GetImageList gives.
  DeleteFrames();
  CombineImageList(list);
}

void ImageStream::CombineImageList(List<ImageStruct*>& list) {
  // The walk ends at the first null, so the list must hold none.
  for (ImageStruct* image = list.First(); image; image = list.Next()) frames_.push_back(image);
  list.Clearance();
}

ImageStream* NewImageStream() { return new ImageStream(); }

void DeleteImageList(List<ImageStruct*>& list) {
  for (ImageStruct* image = list.First(); image; image = list.Next()) delete image;
  list.Clearance();
}
