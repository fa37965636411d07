/*
 * Decodes one video or audio stream of a file through FFmpeg, whose functions are reached through
 * Av(). Open builds the State: container, stream, codec and, for sound, the resampler. NextFrame
 * and ReadAudio both pull through Decode, which calls Feed whenever the codec wants another
 * packet, and then convert the result to 32-bit pixels or 16-bit samples. Seek moves the
 * container, flushes the codec and leaves a target time for the next read. Packet, frame and
 * position are shared by these calls without a lock, so calls on one decoder must not overlap.
 */
#include "engine/os/media_decoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <array>

#include "engine/os/shared_library.h"

namespace os {

// The value Open stores in `error` when the file has no stream of the kind asked for, as
// av_find_best_stream returns it.
const int kMediaNoSuchStream = AVERROR_STREAM_NOT_FOUND;

namespace media_decoder_detail {

// Expanded twice in FfmpegFunctions, once for the slots and once for the symbols, so both lists
// stay in step. A function must be named here before it can be called through Av().
#define WYM_FFMPEG_FUNCTIONS(X)                                                                             \
  X(av_channel_layout_default) X(av_channel_layout_uninit) X(av_dict_free) X(av_dict_set)                  \
  X(av_find_best_stream) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_log_set_level)          \
  X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_read_frame) X(av_rescale) X(av_rescale_q)   \
  X(av_rescale_q_rnd) X(av_seek_frame) X(avcodec_alloc_context3) X(avcodec_flush_buffers)                  \
  X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context) X(avcodec_receive_frame)       \
  X(avcodec_send_packet) X(avformat_close_input) X(avformat_find_stream_info) X(avformat_open_input)       \
  X(swr_alloc_set_opts2) X(swr_convert) X(swr_free) X(swr_get_out_samples) X(swr_init) X(sws_freeContext) \
  X(sws_getCachedContext) X(sws_scale)

struct FfmpegFunctions {
  WYM_FFMPEG_FUNCTIONS(WYM_LIBRARY_SLOT)
  auto Slots() { return std::to_array({WYM_FFMPEG_FUNCTIONS(WYM_LIBRARY_SYMBOL)}); }
};

// FFmpeg's libraries of the versions the engine was built with, loaded
// when a movie is first opened; null without them. A decoder's state is
// made only once they are loaded.
const FfmpegFunctions* Av() {
  // Being a function-local static, this is set up on the first call, and later calls reuse the
  // outcome, failure included. The major versions come from the headers compiled against, because
  // the code reads fields of FFmpeg's structs directly and their layout may change between major
  // versions.
  static const LibraryFunctions<FfmpegFunctions> ffmpeg(
      "movies", {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                 "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
                 "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
                 "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
                 "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)});
  return ffmpeg.Get();
}

// Containers of one file each; playlists and concatenations, which name
// other files, are not among them.
constexpr const char* kDemuxers =
    "avi,mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,mpeg,mpegts,mpegvideo,m4v,h264,hevc,mp3,wav,ogg,flv,asf,aiff,au,"
    "aac,flac";
// One tick of the engine's media time as a fraction of a second, the form av_rescale_q takes to
// convert from and to a stream's own time base.
constexpr AVRational kTimeUnit{1, int(kMediaTimeUnitsPerSecond)};
// The sound is given in at most two channels.
constexpr int kMaxOutputChannels = 2;

// Several of FFmpeg's free functions take the address of the pointer in order to null it. Here
// that nulls just the deleter's own parameter; the unique_ptr does not run the deleter for null.
struct FormatCloser {
  void operator()(AVFormatContext* context) const { Av()->avformat_close_input(&context); }
};
struct CodecCloser {
  void operator()(AVCodecContext* context) const { Av()->avcodec_free_context(&context); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { Av()->av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { Av()->av_packet_free(&packet); }
};
struct ScaleFreer {
  void operator()(SwsContext* context) const { Av()->sws_freeContext(context); }
};
struct ResampleFreer {
  void operator()(SwrContext* context) const { Av()->swr_free(&context); }
};

}  // namespace media_decoder_detail

namespace decoding = media_decoder_detail;
using decoding::Av;

// The initialisers of frame and packet call Av() unchecked, so a State may be made only after Av()
// has answered non-null. Members are destroyed in reverse order, so the codec goes before the
// container.
struct MediaDecoder::State {
  std::unique_ptr<AVFormatContext, decoding::FormatCloser> format;
  std::unique_ptr<AVCodecContext, decoding::CodecCloser> codec;
  std::unique_ptr<AVFrame, decoding::FrameFreer> frame{Av()->av_frame_alloc()};
  std::unique_ptr<AVPacket, decoding::PacketFreer> packet{Av()->av_packet_alloc()};
  std::unique_ptr<SwsContext, decoding::ScaleFreer> scale;
  std::unique_ptr<SwrContext, decoding::ResampleFreer> resample;
  // Points into `format`, which owns it; not to be freed here.
  AVStream* stream = nullptr;
  MediaKind kind = MediaKind::kVideo;
  // Stays 0 when the stream gives no average frame rate, as does `duration` when neither stream
  // nor container knows its length.
  int64_t frameDuration = 0;
  int64_t duration = 0;
  // Start of the frame last delivered or of the samples last converted, or the position asked for
  // after a seek. It also stands in for frames that carry no timestamp.
  int64_t time = 0;
  // After a seek: frames and samples before this time are skipped.
  int64_t target = -1;
  // Set when reading has ended and the codec is told so. The codec takes no more packets until it
  // is flushed, which is why Seek clears this.
  bool drained = false;
  PcmFormat pcm;
  // Converted samples not yet handed out.
  std::vector<uint8_t> pending;
  // Byte offset into `pending`; the two are equal in size when everything has been handed out.
  size_t pendingAt = 0;

  // Time counts from the stream's start_time, so a stream beginning at stamp 90000 with a time
  // base of 1/90000 has its frame of stamp 180000 at one second.
  int64_t FrameTime(const AVFrame* decoded) const {
    const int64_t pts = decoded->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) return time;
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    return Av()->av_rescale_q(pts - start, stream->time_base, decoding::kTimeUnit);
  }

  // What became of a packet handed to the decoder.
  enum class Fed { kTaken, kDamaged, kFailed };
  // What a packet the decoder refuses as damaged does to a read.
  enum class Damage { kEndsRead, kPassedOver };

  // The next decoded frame of the stream into `frame`; a damaged packet
  // ends the read (kDamaged) or is passed over, as `damage` says.
  MediaRead Decode(Damage damage) {
    // Asks for a frame before feeding, because one packet may yield several frames and others
    // yield none until more packets follow.
    for (;;) {
      const int got = Av()->avcodec_receive_frame(codec.get(), frame.get());
      if (got == 0) return MediaRead::kData;
      if (got == AVERROR_EOF) return MediaRead::kEnd;
      if (got != AVERROR(EAGAIN)) return MediaRead::kFailed;
      // With the end already sent, a codec still asking for input has nothing left; feeding it
      // again would not help.
      if (drained) return MediaRead::kEnd;
      const Fed fed = Feed();
      if (fed == Fed::kFailed) return MediaRead::kFailed;
      if (fed == Fed::kDamaged && damage == Damage::kEndsRead) return MediaRead::kDamaged;
    }
  }

  // Hands the decoder the stream's next packet, or the end.
  Fed Feed() {
    for (;;) {
      const int read = Av()->av_read_frame(format.get(), packet.get());
      if (read < 0) {
        // Any read error counts as the end of the stream, not just a true end of file. The null
        // packet switches the codec to draining, so frames it still holds come out of the
        // following receive calls.
        drained = true;
        return Av()->avcodec_send_packet(codec.get(), nullptr) == 0 ? Fed::kTaken : Fed::kFailed;
      }
      const bool ours = packet->stream_index == stream->index;
      const int sent = ours ? Av()->avcodec_send_packet(codec.get(), packet.get()) : 0;
      // The packet is reused for each read, so its data is released on every path, also for
      // packets of other streams. The codec keeps its own reference if it needs one.
      Av()->av_packet_unref(packet.get());
      if (!ours) continue;
      if (sent == 0) return Fed::kTaken;
      // Decode feeds only after the codec has asked for input, so a refusal for a full queue is
      // not expected and would count as failed.
      return sent == AVERROR_INVALIDDATA ? Fed::kDamaged : Fed::kFailed;
    }
  }

  bool ConvertFrame(VideoSurface& surface) {
    const int width = frame->width;
    const int height = frame->height;
    // Checked for each frame, since the size can change within a stream after Open has checked it;
    // the bound also limits the buffer allocated below.
    if (width <= 0 || height <= 0 || width > kMaxMediaFrameSide || height > kMaxMediaFrameSide) return false;
    // sws_getCachedContext returns the context passed in if the parameters still fit, and
    // otherwise frees it and makes a new one. Ownership is therefore given up with release()
    // first; keeping it would free the old context twice.
    scale.reset(Av()->sws_getCachedContext(scale.release(), width, height, AVPixelFormat(frame->format), width, height,
                                     AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scale) return false;
    surface.width = width;
    surface.height = height;
    surface.bitCount = 32;
    // BGRA is the byte order in memory; read as a little-endian 32-bit number, blue is the lowest
    // byte and red the third, which these masks describe.
    surface.redMask = 0xFF0000;
    surface.greenMask = 0xFF00;
    surface.blueMask = 0xFF;
    surface.pitch = width * 4;
    surface.pixels.resize(size_t(surface.pitch) * size_t(height));
    uint8_t* planes[4] = {surface.pixels.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {surface.pitch, 0, 0, 0};
    // sws_scale returns the number of rows written, so a partly converted picture counts as
    // failure.
    return Av()->sws_scale(scale.get(), frame->data, frame->linesize, 0, height, planes, pitches) == height;
  }

  // Overwrites `pending`, so it may be called only when the earlier samples are used up, as
  // ReadAudio does.
  bool ConvertSamples() {
    const int count = frame->nb_samples;
    if (count <= 0) return true;
    // An upper bound in samples per channel; the buffer is cut to the number really made after the
    // conversion.
    const int room = Av()->swr_get_out_samples(resample.get(), count);
    if (room <= 0) return false;
    pending.resize(size_t(room) * size_t(pcm.BlockAlign()));
    pendingAt = 0;
    uint8_t* out = pending.data();
    const int made = Av()->swr_convert(resample.get(), &out, room, const_cast<const uint8_t**>(frame->extended_data), count);
    if (made < 0) return false;
    pending.resize(size_t(made) * size_t(pcm.BlockAlign()));
    const int64_t begin = FrameTime(frame.get());
    time = begin;
    if (target > begin) {
      // Steps over the samples of this frame that lie before the target. With the target half a
      // second past the frame's start at 44100 samples a second, skip is 22050, turned into bytes
      // by BlockAlign and capped at the buffer's end.
      const int64_t skip = Av()->av_rescale(target - begin, pcm.samplesPerSecond, kMediaTimeUnitsPerSecond);
      pendingAt = std::min(pending.size(), size_t(skip) * size_t(pcm.BlockAlign()));
    }
    target = -1;
    return true;
  }

  // Sets up conversion to interleaved 16-bit samples at the stream's own rate, so only the sample
  // format and the channel layout change. Mono stays mono, and six channels are mixed down to two.
  bool OpenResample() {
    AVChannelLayout out{};
    const int channels = std::min(codec->ch_layout.nb_channels, decoding::kMaxOutputChannels);
    if (channels <= 0 || codec->sample_rate <= 0) return false;
    Av()->av_channel_layout_default(&out, channels);
    SwrContext* made = nullptr;
    const int result = Av()->swr_alloc_set_opts2(&made, &out, AV_SAMPLE_FMT_S16, codec->sample_rate, &codec->ch_layout,
                                           codec->sample_fmt, codec->sample_rate, 0, nullptr);
    Av()->av_channel_layout_uninit(&out);
    // Ownership is taken before the result is tested, so a failure in swr_init still frees the
    // context.
    resample.reset(made);
    if (result < 0 || Av()->swr_init(resample.get()) < 0) return false;
    pcm.channels = channels;
    pcm.samplesPerSecond = codec->sample_rate;
    return true;
  }
};

// Works through container, stream, codec and converter in that order, each needing the one before.
// On failure the partly built State frees what it holds and null is returned; `error` is written
// only then.
std::unique_ptr<MediaDecoder> MediaDecoder::Open(const std::string& path, MediaKind kind, int* error) {
  int status = AVERROR_STREAM_NOT_FOUND;
  const auto fail = [&](int why) {
    if (error) *error = why < 0 ? why : AVERROR_INVALIDDATA;
    return std::unique_ptr<MediaDecoder>();
  };
  // Must come before anything else that uses FFmpeg: without the libraries each call through Av()
  // would go through a null pointer.
  if (!Av()) return fail(AVERROR(ENOSYS));
  // Broken files and damaged frames are answered through `error` and the
  // read results, not told on the console: FFmpeg reports some (a picture
  // with no data) at its fatal level.
  static const bool quiet = (Av()->av_log_set_level(AV_LOG_QUIET), true);
  (void)quiet;
  auto state = std::make_unique<State>();
  state->kind = kind;
  if (!state->frame || !state->packet) return fail(AVERROR(ENOMEM));
  AVDictionary* options = nullptr;
  Av()->av_dict_set(&options, "protocol_whitelist", "file", 0);
  Av()->av_dict_set(&options, "format_whitelist", decoding::kDemuxers, 0);
  AVFormatContext* opened = nullptr;
  // The "file:" prefix makes a path containing a colon be read as a file name, not as a protocol.
  // On failure FFmpeg frees the context itself, so `opened` is handed to the State only after the
  // check.
  status = Av()->avformat_open_input(&opened, ("file:" + path).c_str(), nullptr, &options);
  // FFmpeg leaves the options it did not use in the dictionary, which still has to be freed, on
  // success and failure alike.
  Av()->av_dict_free(&options);
  if (status < 0) return fail(status);
  state->format.reset(opened);
  status = Av()->avformat_find_stream_info(opened, nullptr);
  if (status < 0) return fail(status);
  const AVMediaType type = kind == MediaKind::kVideo ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
  const AVCodec* decoder = nullptr;
  status = Av()->av_find_best_stream(opened, type, -1, -1, &decoder, 0);
  if (status < 0) return fail(status);
  if (!decoder) return fail(AVERROR_DECODER_NOT_FOUND);
  // On success status is the index of the chosen stream, not a plain zero.
  state->stream = opened->streams[status];
  // Lets the demuxer drop the packets of other streams early; Feed still checks the index of what
  // arrives.
  for (unsigned i = 0; i < opened->nb_streams; ++i)
    if (opened->streams[i] != state->stream) opened->streams[i]->discard = AVDISCARD_ALL;
  state->codec.reset(Av()->avcodec_alloc_context3(decoder));
  if (!state->codec) return fail(AVERROR(ENOMEM));
  status = Av()->avcodec_parameters_to_context(state->codec.get(), state->stream->codecpar);
  if (status < 0) return fail(status);
  // A single thread avoids the extra frames of delay that frame threading brings.
  state->codec->thread_count = 1;
  status = Av()->avcodec_open2(state->codec.get(), decoder, nullptr);
  if (status < 0) return fail(status);
  const AVCodecContext* codec = state->codec.get();
  if (kind == MediaKind::kVideo) {
    if (codec->width <= 0 || codec->height <= 0 || codec->width > kMaxMediaFrameSide ||
        codec->height > kMaxMediaFrameSide)
      return fail(AVERROR_INVALIDDATA);
    const AVRational rate = state->stream->avg_frame_rate;
    // The length of a frame is the inverse of its rate: 30000/1001 frames a second give 1001/30000
    // of a second, in media time units.
    if (rate.num > 0 && rate.den > 0) state->frameDuration = Av()->av_rescale(kMediaTimeUnitsPerSecond, rate.den, rate.num);
  } else if (!state->OpenResample()) {
    return fail(AVERROR_INVALIDDATA);
  }
  // The stream's own length is preferred; the container's, counted in AV_TIME_BASE units, is the
  // fallback.
  if (state->stream->duration != AV_NOPTS_VALUE && state->stream->duration > 0)
    state->duration = Av()->av_rescale_q(state->stream->duration, state->stream->time_base, decoding::kTimeUnit);
  else if (opened->duration != AV_NOPTS_VALUE && opened->duration > 0)
    state->duration = Av()->av_rescale_q(opened->duration, AVRational{1, AV_TIME_BASE}, decoding::kTimeUnit);
  return std::unique_ptr<MediaDecoder>(new MediaDecoder(std::move(state)));
}

MediaDecoder::MediaDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here because destroying the unique_ptr needs the complete State type.
MediaDecoder::~MediaDecoder() = default;

int64_t MediaDecoder::FrameDuration() const { return state_->frameDuration; }
int64_t MediaDecoder::Duration() const { return state_->duration; }
int MediaDecoder::Width() const { return state_->codec->width; }
int MediaDecoder::Height() const { return state_->codec->height; }
int64_t MediaDecoder::Time() const { return state_->time; }
const PcmFormat& MediaDecoder::Format() const { return state_->pcm; }

// Delivers the next picture and moves Time() to its start. Damage ends the read without clearing
// the target, so a later call goes on with the following packets and still skips up to the target.
MediaRead MediaDecoder::NextFrame(VideoSurface& surface) {
  State& s = *state_;
  if (s.kind != MediaKind::kVideo) return MediaRead::kFailed;
  for (;;) {
    const MediaRead read = s.Decode(State::Damage::kEndsRead);
    if (read != MediaRead::kData) return read;
    const int64_t begin = s.FrameTime(s.frame.get());
    const int64_t length = s.frameDuration > 0 ? s.frameDuration : 1;
    // Skips frames that end at or before the target, so the one showing at that moment is
    // delivered. With a length of 40 and a target of 100, the frame at 40 ends at 80 and is
    // dropped; the one at 80 ends at 120 and is kept.
    if (s.target >= 0 && begin + length <= s.target) continue;
    s.target = -1;
    s.time = begin;
    const bool converted = s.ConvertFrame(surface);
    // Released only after the conversion, which reads the frame's data.
    Av()->av_frame_unref(s.frame.get());
    return converted ? MediaRead::kData : MediaRead::kFailed;
  }
}

// Positions below 0 are taken as 0. If the container cannot seek, false is returned before the
// codec, the target or pending samples are touched.
bool MediaDecoder::Seek(int64_t position) {
  State& s = *state_;
  position = std::max<int64_t>(position, 0);
  const int64_t start = s.stream->start_time == AV_NOPTS_VALUE ? 0 : s.stream->start_time;
  // Rounding down keeps the stamp from landing after the position asked for; start_time is added
  // back because FrameTime subtracts it.
  const int64_t stamp = Av()->av_rescale_q_rnd(position, decoding::kTimeUnit, s.stream->time_base, AV_ROUND_DOWN) + start;
  // Tries for a key frame at or before the stamp first, and accepts any frame only if that fails.
  if (Av()->av_seek_frame(s.format.get(), s.stream->index, stamp, AVSEEK_FLAG_BACKWARD) < 0 &&
      Av()->av_seek_frame(s.format.get(), s.stream->index, stamp, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
    return false;
  // Drops frames and references from the old position and ends draining, so the codec accepts
  // packets again.
  Av()->avcodec_flush_buffers(s.codec.get());
  s.drained = false;
  s.target = position;
  s.time = position;
  s.pending.clear();
  s.pendingAt = 0;
  return true;
}

// Fills `out` from the pending samples, decoding more whenever they run out. `filled` is set in
// every case, and an `out` smaller than one block gives kData with 0 bytes.
MediaRead MediaDecoder::ReadAudio(std::span<uint8_t> out, size_t& filled) {
  State& s = *state_;
  filled = 0;
  if (s.kind != MediaKind::kAudio) return MediaRead::kFailed;
  const size_t block = size_t(s.pcm.BlockAlign());
  // Only whole sample blocks are handed out: with a block of 4 bytes, a buffer of 1023 gets at
  // most 1020.
  const size_t wanted = out.size() / block * block;
  while (filled < wanted) {
    if (s.pendingAt < s.pending.size()) {
      const size_t count = std::min(wanted - filled, s.pending.size() - s.pendingAt);
      std::memcpy(out.data() + filled, s.pending.data() + s.pendingAt, count);
      s.pendingAt += count;
      filled += count;
      continue;
    }
    // A damaged packet of sound is passed over: the sound goes on.
    const MediaRead read = s.Decode(State::Damage::kPassedOver);
    if (read == MediaRead::kFailed) return filled ? MediaRead::kData : read;
    // Samples already copied are reported as data first; the next call then finds the codec still
    // at its end and returns kEnd.
    if (read == MediaRead::kEnd) return filled ? MediaRead::kData : MediaRead::kEnd;
    const bool converted = s.ConvertSamples();
    Av()->av_frame_unref(s.frame.get());
    if (!converted) return filled ? MediaRead::kData : MediaRead::kFailed;
  }
  return MediaRead::kData;
}

}  // namespace os
