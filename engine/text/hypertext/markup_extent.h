// Where a piece of markup ends, found one character at a time: a body from
// its "<" to its "</ht>", or a tag from after its word to its ">". Strings
// and braces inside tags are passed over whole, and so are the bodies that
// the hypertexts of style and object definitions hold inside their braces,
// however deep they nest; their text may hold any character but "<".
#pragma once

#include <string>
#include <vector>

class MarkupExtent {
 public:
  enum class Start { kBody, kTag };
  explicit MarkupExtent(Start start);

  // Takes the next character; true once the piece is complete (with the
  // character that completes it).
  bool Take(char c);
  // Whether the character is the ">" that ends the tag the extent started
  // in (Start::kTag).
  bool EndsTag(char c) const;
  // Whether the last character taken closed the outermost braces of the
  // tag the extent started in: a definition's body is complete.
  bool ClosedBraces() const;

 private:
  struct Frame {
    bool body = false;
    std::string word;  // a tag's first characters: "<", "/", its word
    int braces = 0;
    bool closedBraces = false;  // the last character closed the outermost braces
    bool quoted = false;
    bool escaped = false;
    // A "<" inside braces and the letters after it: perhaps a body begins.
    std::string opening;
  };
  void TakeInTag(Frame& tag, char c);
  // The tag is over; a body it closes is over too.
  void EndTag();
  // The characters after a "<" inside braces: when they began a body, the
  // body and its first tag are entered.
  bool EnterBody(Frame& tag, char c);

  std::vector<Frame> frames_;
};
