// A picture of several frames: an ordered list of ImageStruct frames that an
// animated GIF, an image list for a file filter or an animated image holds.
// Loaders collect frames in a List<ImageStruct*> and move them in.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/list.h"
#include "engine/pixels/image_struct.h"

class ImageStream {
 public:
  ImageStream() = default;
  // Deletes every frame.
  ~ImageStream();
  ImageStream(const ImageStream&) = delete;
  ImageStream& operator=(const ImageStream&) = delete;

  int FrameCount() const { return int(frames_.size()); }
  // The frame at `index`; null out of range.
  ImageStruct* Frame(int index) const;
  // The first frame; null when there is none.
  ImageStruct* FirstImage() const { return Frame(0); }
  // The image becomes the last frame; null is ignored.
  void AppendImage(ImageStruct* image);
  // Inserts the image (or, for null, a blank frame of the first frame's size,
  // else 100 x 100, in the application's colour for new pictures) at
  // `index`; an index past the end is set to the end. Always true.
  bool InsertOneFrame(int& index, ImageStruct* image);
  // Hands the frame at `index` to the caller and removes it; false and null
  // when the index is out of range.
  bool DeleteOneFrame(int index, ImageStruct*& frame);
  // Appends every frame, in order, to `list`; the stream keeps them. False
  // when there are no frames.
  bool GetImageList(List<ImageStruct*>& list) const;
  // Deletes the frames and takes the images of `list` in order; the list is
  // left empty.
  void SetImageList(List<ImageStruct*>& list);
  // Appends the images of `list` after the frames; the list is left empty.
  void CombineImageList(List<ImageStruct*>& list);

 private:
  void DeleteFrames();

  std::vector<ImageStruct*> frames_;  // owned
};

ImageStream* NewImageStream();
// Deletes every image of the list and empties it.
void DeleteImageList(List<ImageStruct*>& list);
