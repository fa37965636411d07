// A growable zero-terminated text buffer in engine memory, used by every
// writer of the engine. It grows in steps (256 bytes, or the appended
// length when that is larger).
#pragma once

class DynamicString {
 public:
  DynamicString() = default;
  ~DynamicString();
  DynamicString(const DynamicString&) = delete;
  DynamicString& operator=(const DynamicString&) = delete;

  void Clearance();
  void AllocBuffer(int size);
  void PutChar(char c);
  void PutString(const char* text);
  // Exactly n characters: the text's first ones, padded with zeros.
  void PutString(const char* text, int n);
  // The text as a new engine string (null when nothing was written); the
  // buffer is released and the next write starts afresh.
  char* GetString();
  // The text written so far ("" when nothing was).
  const char* Text() const { return data ? data : ""; }

  char* data = nullptr;
  int length = 0;
  int capacity = 0;
  int step = 256;

 private:
  bool Grow(int by);
};
