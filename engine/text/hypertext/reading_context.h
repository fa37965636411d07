// The reading context of one read of hypertext markup: nested character
// tags (<b>, <i>, <a>, <t ...>) push snapshots of the current settings,
// closing tags remove them, and each run takes its style from the
// snapshots, the newest deciding each field. Each read has its own.
#pragma once

#include <optional>
#include <vector>

#include "engine/text/hypertext/text_style_fields.h"

// Tag codes of the character tags, and the paragraph marker.
enum : int {
  kTagParagraphMarker = 200,
  kTagBold = 202,
  kTagItalic = 203,
  kTagUnderline = 204,
  kTagBig = 205,
  kTagEmphasis = 206,
  kTagSmall = 207,
  kTagSub = 208,
  kTagSup = 209,
  kTagTextStyle = 210,
  kTagLink = 227,
};

class ReadingContext {
 public:
  // Deeper nesting of character tags than this is refused: each run looks
  // through every open tag, so unbounded nesting would make reading
  // quadratic.
  static constexpr size_t kMaxOpenTags = 256;

  ReadingContext();

  // The current settings, which the next push records.
  TextStyleFields& Head() { return head_; }
  // Records the head under the tag's code; false (nothing recorded) when
  // kMaxOpenTags tags are open already.
  bool Push(int tag);
  // Records a paragraph marker: closing tags and styles stop at it.
  void PushParagraphMarker();
  // Removes the newest snapshot of the tag after the latest marker.
  void Remove(int tag);

  // Fills a run's style from the snapshots, newest first, up to the latest
  // marker; `skipNewest` leaves the newest snapshot out (spaces right after
  // a link tag do not take the link).
  void FillTextStyle(TextStyleFields& style, bool skipNewest = false) const;

 private:
  struct Snapshot {
    int tag;
    TextStyleFields fields;
  };
  TextStyleFields head_;
  std::vector<Snapshot> snapshots_;
  size_t openTags_ = 0;
};
