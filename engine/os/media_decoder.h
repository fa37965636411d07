// A local media file read through FFmpeg, one stream kind per reader: the
// video frames as 32-bit pixels (blue, green, red, alpha bytes) or the
// sound as interleaved 16-bit samples. Only plain files open: no network
// protocol, no playlist or concatenation demuxer. A reader belongs to one
// thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace os {

// Times are in 100-nanosecond units.
constexpr int64_t kMediaTimeUnitsPerSecond = 10'000'000;
// The reason Open gives when the file has no stream of the kind asked for
// (other reasons: the file or the stream cannot be read).
extern const int kMediaNoSuchStream;
// Frames larger than this on either side are refused.
constexpr int kMaxMediaFrameSide = 8192;

// A frame as a pixel block: `bitCount` bits a pixel, rows `pitch` bytes
// apart, top row first; the masks place the channels within a pixel read
// as a little-endian word.
struct VideoSurface {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  int pitch = 0;
  std::vector<uint8_t> pixels;
};

// Interleaved signed 16-bit samples.
struct PcmFormat {
  int channels = 0;
  int samplesPerSecond = 0;
  int BlockAlign() const { return channels * 2; }
  int BytesPerSecond() const { return BlockAlign() * samplesPerSecond; }
};

enum class MediaKind { kVideo, kAudio };

// What a read gives: kDamaged for a frame the decoder refused as damaged
// (the next read goes on after it).
enum class MediaRead { kData, kEnd, kFailed, kDamaged };

class MediaDecoder {
 public:
  // Opens the first stream of `kind` of the file; null when the file does
  // not open or has no such stream, with `error` the (negative) reason.
  static std::unique_ptr<MediaDecoder> Open(const std::string& path, MediaKind kind, int* error);
  ~MediaDecoder();
  MediaDecoder(const MediaDecoder&) = delete;
  MediaDecoder& operator=(const MediaDecoder&) = delete;

  // One frame's time from the stream's average frame rate; 0 when the
  // file names none.
  int64_t FrameDuration() const;
  // The stream's (else the file's) duration; 0 when unknown.
  int64_t Duration() const;
  int Width() const;
  int Height() const;

  // Decodes the next frame (the first one at or after a seek's target)
  // into `surface`, which takes the frame's size. A damaged frame answers
  // kDamaged and leaves `surface` as it was: it costs its own read.
  MediaRead NextFrame(VideoSurface& surface);
  // The time of the last frame given, or of the last seek's target.
  int64_t Time() const;
  // The next frame or samples are those at `position`: back to the key
  // frame before it, then decoded up to it.
  bool Seek(int64_t position);

  const PcmFormat& Format() const;
  // Fills `out` with the next samples (whole sample frames), as many as
  // there are; kEnd with `filled` 0 after the last.
  MediaRead ReadAudio(std::span<uint8_t> out, size_t& filled);

 private:
  struct State;
  explicit MediaDecoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace os
