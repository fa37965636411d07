// Clips for the movie tests, written with FFmpeg's libraries: an AVI of raw
// BGR frames (lossless), one colour per frame, with an optional track of
// 16-bit samples.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

struct MovieClipSpec {
  int width = 16;
  int height = 16;
  int frames = 10;
  int framesPerSecond = 10;
  // The colour of frame i as 0xRRGGBB.
  std::function<uint32_t(int)> colour = [](int i) { return uint32_t(i * 20) << 16; };
  // Seconds of a square tone at 8000 samples a second, mono; 0 for none.
  double audioSeconds = 0;
  // The file names no frame rate (use a ".mkv" name).
  bool unknownRate = false;
  // The sound track's format tag names no codec (an AVI's only).
  bool unreadableAudio = false;
  // Video codec and the pixel format it takes.
  AVCodecID codec = AV_CODEC_ID_RAWVIDEO;
  AVPixelFormat pixelFormat = AV_PIX_FMT_BGR24;
  // Frames written as packets of zero bytes, which a decoder of pictures
  // with markers (MJPEG) refuses as damaged; none when unset.
  std::function<bool(int)> damaged;
};

namespace movie_clip_detail {

inline bool WritePacket(AVFormatContext* out, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  if (avcodec_send_frame(codec, frame) < 0) return false;
  AVPacket* packet = av_packet_alloc();
  bool ok = true;
  while (avcodec_receive_packet(codec, packet) == 0) {
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    ok = ok && av_interleaved_write_frame(out, packet) == 0;
  }
  av_packet_free(&packet);
  return ok;
}

// A packet of zero bytes in the place of frame i.
inline bool WriteDamagedPacket(AVFormatContext* out, AVCodecContext* codec, AVStream* stream, int i) {
  AVPacket* packet = av_packet_alloc();
  bool ok = packet && av_new_packet(packet, 64) == 0;
  if (ok) {
    std::fill(packet->data, packet->data + packet->size, uint8_t(0));
    packet->pts = packet->dts = i;
    packet->flags |= AV_PKT_FLAG_KEY;
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    ok = av_interleaved_write_frame(out, packet) == 0;
  }
  av_packet_free(&packet);
  return ok;
}

inline void FillColour(AVFrame* frame, uint32_t rgb) {
  const uint8_t r = uint8_t(rgb >> 16), g = uint8_t(rgb >> 8), b = uint8_t(rgb);
  if (frame->format == AV_PIX_FMT_BGR24) {
    for (int y = 0; y < frame->height; ++y)
      for (int x = 0; x < frame->width; ++x) {
        uint8_t* p = frame->data[0] + y * frame->linesize[0] + x * 3;
        p[0] = b, p[1] = g, p[2] = r;
      }
    return;
  }
  // YUV 4:2:0 (BT.601, limited range).
  const int yy = ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16;
  const int uu = ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128;
  const int vv = ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128;
  for (int y = 0; y < frame->height; ++y)
    for (int x = 0; x < frame->width; ++x) {
      frame->data[0][y * frame->linesize[0] + x] = uint8_t(yy);
      frame->data[1][(y / 2) * frame->linesize[1] + x / 2] = uint8_t(uu);
      frame->data[2][(y / 2) * frame->linesize[2] + x / 2] = uint8_t(vv);
    }
}

// Overwrites the format tag of the AVI's second stream format (the sound
// track's) with one no codec has.
inline bool SpoilSoundFormat(const std::string& path) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  const size_t first = bytes.find("strf");
  const size_t second = first == std::string::npos ? first : bytes.find("strf", first + 4);
  if (second == std::string::npos) return false;
  file.seekp(std::streamoff(second + 8));
  file.write("\x77\x77", 2);
  return bool(file);
}

}  // namespace movie_clip_detail

// Writes the clip to `path` (its extension chooses the container); false
// when FFmpeg refuses.
inline bool MakeMovieClip(const std::string& path, const MovieClipSpec& spec) {
  using namespace movie_clip_detail;
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, nullptr, path.c_str()) < 0) return false;
  const AVCodec* videoCodec = avcodec_find_encoder(spec.codec);
  AVStream* video = avformat_new_stream(out, nullptr);
  AVCodecContext* vc = videoCodec ? avcodec_alloc_context3(videoCodec) : nullptr;
  bool ok = vc && video;
  if (ok) {
    vc->width = spec.width;
    vc->height = spec.height;
    vc->pix_fmt = spec.pixelFormat;
    vc->time_base = AVRational{1, spec.framesPerSecond};
    if (!spec.unknownRate) vc->framerate = AVRational{spec.framesPerSecond, 1};
    vc->gop_size = 12;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) vc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok = avcodec_open2(vc, videoCodec, nullptr) == 0 && avcodec_parameters_from_context(video->codecpar, vc) >= 0;
    video->time_base = vc->time_base;
    if (!spec.unknownRate) video->avg_frame_rate = vc->framerate;
  }
  AVStream* audio = nullptr;
  AVCodecContext* ac = nullptr;
  if (ok && spec.audioSeconds > 0) {
    const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    audio = avformat_new_stream(out, nullptr);
    ac = avcodec_alloc_context3(audioCodec);
    ac->sample_fmt = AV_SAMPLE_FMT_S16;
    ac->sample_rate = 8000;
    av_channel_layout_default(&ac->ch_layout, 1);
    ac->time_base = AVRational{1, 8000};
    ok = avcodec_open2(ac, audioCodec, nullptr) == 0 && avcodec_parameters_from_context(audio->codecpar, ac) >= 0;
    audio->time_base = ac->time_base;
  }
  ok = ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
  ok = ok && avformat_write_header(out, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  for (int i = 0; ok && i < spec.frames; ++i) {
    if (spec.damaged && spec.damaged(i)) {
      ok = WriteDamagedPacket(out, vc, video, i);
      continue;
    }
    frame->format = spec.pixelFormat;
    frame->width = spec.width;
    frame->height = spec.height;
    ok = av_frame_get_buffer(frame, 0) == 0;
    if (!ok) break;
    FillColour(frame, spec.colour(i));
    frame->pts = i;
    ok = WritePacket(out, vc, video, frame);
    av_frame_unref(frame);
  }
  if (ok && ac) {
    const int total = int(spec.audioSeconds * 8000);
    for (int at = 0; ok && at < total; at += 800) {
      frame->format = AV_SAMPLE_FMT_S16;
      frame->sample_rate = 8000;
      av_channel_layout_default(&frame->ch_layout, 1);
      frame->nb_samples = std::min(800, total - at);
      ok = av_frame_get_buffer(frame, 0) == 0;
      if (!ok) break;
      auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
      for (int k = 0; k < frame->nb_samples; ++k) samples[k] = ((at + k) / 10) % 2 ? 8000 : -8000;
      frame->pts = at;
      ok = WritePacket(out, ac, audio, frame);
      av_frame_unref(frame);
    }
    ok = ok && WritePacket(out, ac, audio, nullptr);
  }
  ok = ok && WritePacket(out, vc, video, nullptr);
  av_frame_free(&frame);
  if (ok) ok = av_write_trailer(out) == 0;
  avcodec_free_context(&vc);
  avcodec_free_context(&ac);
  if (out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  if (ok && spec.unreadableAudio) ok = movie_clip_detail::SpoilSoundFormat(path);
  return ok;
}
