// Movie decoding and frame conversion beside FFmpeg used directly: a 720p
// H.264 clip decoded through the movie's stream route against a plain
// one-thread libavcodec decode converted to BGRA with sws_scale, and 1080p
// frames turned into bottom-up RGBA rows by CopySurfaceToPixels against
// sws_scale from BGRA to RGBA with a negative stride.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "bench/bench_ratio.h"
#include "engine/media/movie/movie_control.h"
#include "engine/media/movie/surface_pixels.h"
#include "tests/support/movie_clip.h"
#include "tests/support/temp_folder.h"

namespace {

// The length of the generated clip, and the count that both decoding benchmarks check their frames
// against.
constexpr int kFrames = 60;

// Makes the clip on the first call and hands out the same path afterwards. The folder is static
// too, so the file it holds stays there for later calls. If the clip could not be made the path is
// empty, and the callers then report "no clip" when opening fails.
const std::string& Clip720() {
  static TempFolder folder;
  static const std::string path = [] {
    MovieClipSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.frames = kFrames;
    spec.framesPerSecond = 30;
    spec.codec = AV_CODEC_ID_H264;
    spec.pixelFormat = AV_PIX_FMT_YUV420P;
    // Gives every frame its own colour: frame 10 has 40 in bits 16 to 23, 215 in bits 8 to 15 and
    // 0x40 in the lowest byte. The last frame, 59, reaches 236, so neither changing byte
    // overflows.
    spec.colour = [](int i) { return uint32_t(i * 4) << 16 | uint32_t(255 - i * 4) << 8 | 0x40; };
    const std::string made = folder / "clip720.mp4";
    return MakeMovieClip(made, spec) ? made : std::string();
  }();
  return path;
}

// Opens the clip once, outside the timed loop; a pass is a rewind followed by pulling samples
// until the player returns something other than data.
void DecodeEngine(benchmark::State& state) {
  MovieControlStruct player;
  player.filePath = Clip720();
  if (player.OpenVideoForPlay(true) != 0) {
    state.SkipWithError("no clip");
    return;
  }
  for (auto _ : state) {
    // The previous pass read the stream to its end, so without this rewind the next one would find
    // no frames to count.
    player.videoStream->Seek(0);
    int frames = 0;
    while (player.UpdateVideoSample() == os::MediaRead::kData) ++frames;
    if (frames != kFrames) state.SkipWithError("frames lost");
  }
}

// Runs the whole libavformat and libavcodec chain in each pass: open, find the video stream,
// decode, convert to BGRA, close. Opening and closing the file are therefore part of the time
// measured here.
void DecodePlain(benchmark::State& state) {
  for (auto _ : state) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, Clip720().c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
      state.SkipWithError("no clip");
      return;
    }
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
    // Keeps the baseline to a single decoding thread; it must be set before avcodec_open2 to take
    // effect.
    codec->thread_count = 1;
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scale = nullptr;
    std::vector<uint8_t> bgra(size_t(1280) * 720 * 4);
    int frames = 0;
    // Empties the decoder of the frames it has ready. A non-zero result means that it wants more
    // input or has finished, and either ends the loop.
    const auto take = [&] {
      while (avcodec_receive_frame(codec, frame) == 0) {
        // Creates the converter at the first frame, when the pointer is still null, and returns
        // the same one while size and format stay unchanged.
        scale = sws_getCachedContext(scale, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                     frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        uint8_t* planes[4] = {bgra.data()};
        int pitches[4] = {frame->width * 4};
        sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, pitches);
        ++frames;
      }
    };
    while (av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index) avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
      take();
    }
    // A null packet starts draining: frames the decoder held back for reordering come out in the
    // next take. Without it the count could end below kFrames.
    avcodec_send_packet(codec, nullptr);
    take();
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (frames != kFrames) state.SkipWithError("frames lost");
  }
}

// Builds a 32-bit frame with a pitch of 7680 bytes. The masks put blue in the lowest byte, so in
// little-endian memory the order is B, G, R, which is what CopyScale declares as BGRA.
os::VideoSurface Surface1080() {
  os::VideoSurface surface{1920, 1080, 32, 0xFF0000, 0xFF00, 0xFF, 1920 * 4, {}};
  surface.pixels.resize(size_t(surface.pitch) * 1080);
  for (size_t i = 0; i < surface.pixels.size(); ++i) surface.pixels[i] = uint8_t(i * 7);
  return surface;
}

void CopyEngine(benchmark::State& state) {
  const os::VideoSurface surface = Surface1080();
  PixelBlock rows = NewPixelBlock(size_t(1920) * 1080 * 4);
  for (auto _ : state) {
    // The block is moved in and the returned one is stored back, so rows owns a block again before
    // the next pass.
    rows = CopySurfaceToPixels(&surface, 1920, 1080, true, false, 1.0f, std::move(rows));
    benchmark::DoNotOptimize(rows.get());
  }
}

void CopyScale(benchmark::State& state) {
  const os::VideoSurface surface = Surface1080();
  std::vector<uint8_t> rows(size_t(1920) * 1080 * 4);
  SwsContext* scale =
      sws_getContext(1920, 1080, AV_PIX_FMT_BGRA, 1920, 1080, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    // The last row first: a negative stride from the last row's start.
    const uint8_t* in[4] = {surface.pixels.data()};
    const int inPitch[4] = {surface.pitch};
    // Points at byte 1079 * 7680 = 8286720, the start of the last row. With the negative pitch the
    // first source row lands there and the last one at the start of the buffer.
    uint8_t* out[4] = {rows.data() + size_t(1079) * 1920 * 4};
    const int outPitch[4] = {-1920 * 4};
    sws_scale(scale, in, inPitch, 0, 1080, out, outPitch);
    benchmark::DoNotOptimize(rows.data());
  }
  sws_freeContext(scale);
}

}  // namespace

// The reporter finds its pairs by the names registered here, so a renamed benchmark has to be
// changed in both places.
int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Decode720p/engine", DecodeEngine)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Decode720p/libavcodec", DecodePlain)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Copy1080p/engine", CopyEngine)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Copy1080p/sws_scale", CopyScale)->Unit(benchmark::kMillisecond);
  bench::ComparisonReporter reporter({
      {"decode 720p H.264 to 32-bit frames", "Decode720p/engine", "Decode720p/libavcodec", "libavcodec + sws_scale"},
      {"1080p frame to bottom-up RGBA rows", "Copy1080p/engine", "Copy1080p/sws_scale",
       "sws_scale BGRA to RGBA, negative stride"},
  });
  return bench::RunBenchmarks(argc, argv, reporter);
}
