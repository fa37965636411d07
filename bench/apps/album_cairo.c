/* The drawing of the picture album as a plain Cairo program on an X window:
 * the strip of the four pictures' thumbnails, then every two seconds the
 * next picture wiped in from the left in ten steps 40 ms apart under its
 * caption, for the given seconds, with the album's tune playing in a loop
 * through OpenAL as the album plays it. Prints the wipe steps it drew.
 *   album_cairo <pictures folder> <tune.wav> <seconds> */
#include <AL/al.h>
#include <AL/alc.h>
#include <cairo-xlib.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <X11/Xlib.h>

static const char* const kNames[4] = {"1_sunrise.png", "2_sea.png", "3_meadow.png", "4_night.png"};
static const char* const kTitles[4] = {"sunrise", "sea", "meadow", "night"};

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Sleeps until `when`, at most until `end`.
static void pause_until(double when, double end) {
  const double wait = (when < end ? when : end) - now();
  if (wait <= 0) return;
  struct timespec pause = {(time_t)wait, (long)((wait - (time_t)wait) * 1e9)};
  nanosleep(&pause, NULL);
}

static void caption(cairo_t* cr, int n) {
  char text[32];
  cairo_set_source_rgb(cr, 32 / 255.0, 32 / 255.0, 32 / 255.0);
  cairo_rectangle(cr, 40, 270, 400, 90);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_font_size(cr, 16);
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_move_to(cr, 44, 290);
  cairo_show_text(cr, kTitles[n]);
  snprintf(text, sizeof text, " (%d of 4)", n + 1);
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_show_text(cr, text);
}

static ALCdevice* g_device;
static ALCcontext* g_context;

static uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// The samples of a PCM WAV file, mono or stereo, 8 or 16 bits, in a
// looping OpenAL source that plays until the program ends.
static int play_tune(const char* path) {
  FILE* file = fopen(path, "rb");
  if (!file) return 0;
  static unsigned char wav[1 << 22];
  const size_t size = fread(wav, 1, sizeof wav, file);
  fclose(file);
  if (size < 12 || memcmp(wav, "RIFF", 4) != 0 || memcmp(wav + 8, "WAVE", 4) != 0) return 0;
  int channels = 0, bits = 0, rate = 0;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t length = le32(wav + at + 4);
    if (length > size - at - 8) return 0;
    const unsigned char* body = wav + at + 8;
    if (memcmp(wav + at, "fmt ", 4) == 0 && length >= 16) {
      channels = body[2] | body[3] << 8;
      rate = (int)le32(body + 4);
      bits = body[14] | body[15] << 8;
    } else if (memcmp(wav + at, "data", 4) == 0 && channels) {
      const ALenum format = channels == 1 ? (bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                          : (bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
      g_device = alcOpenDevice(NULL);
      g_context = g_device ? alcCreateContext(g_device, NULL) : NULL;
      if (!g_context || !alcMakeContextCurrent(g_context)) return 0;
      ALuint buffer = 0, source = 0;
      alGenBuffers(1, &buffer);
      alBufferData(buffer, format, body, (ALsizei)length, rate);
      alGenSources(1, &source);
      alSourcei(source, AL_BUFFER, (ALint)buffer);
      alSourcei(source, AL_LOOPING, AL_TRUE);
      alSourcePlay(source);
      return alGetError() == AL_NO_ERROR;
    }
    at += 8 + length + (length & 1);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const double seconds = atof(argv[3]);
  cairo_surface_t* pictures[4];
  for (int i = 0; i < 4; ++i) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", argv[1], kNames[i]);
    pictures[i] = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(pictures[i]) != CAIRO_STATUS_SUCCESS) return 1;
  }
  if (!play_tune(argv[2])) return 1;
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 480, 380, 0, 0, 0);
  XMapWindow(display, window);
  XSync(display, False);
  cairo_surface_t* surface = cairo_xlib_surface_create(display, window, DefaultVisual(display, screen), 480, 380);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 32 / 255.0, 32 / 255.0, 32 / 255.0);
  cairo_paint(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 10 + i * 118, 10);
    cairo_scale(cr, 100.0 / 160, 75.0 / 120);
    cairo_set_source_surface(cr, pictures[i], 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  int frames = 0;
  const double start = now(), end = start + seconds;
  for (int shown = 0; now() < end; ++shown) {
    const int n = shown % 4;
    caption(cr, n);
    for (int step = 1; step <= 10 && now() < end; ++step) {
      cairo_save(cr);
      cairo_rectangle(cr, 160, 130, 16 * step, 120);
      cairo_clip(cr);
      cairo_set_source_surface(cr, pictures[n], 160, 130);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_flush(surface);
      XFlush(display);
      ++frames;
      pause_until(start + shown * 2.0 + step * 0.040, end);
    }
    pause_until(start + (shown + 1) * 2.0, end);
  }
  XSync(display, False);
  printf("%d\n", frames);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  for (int i = 0; i < 4; ++i) cairo_surface_destroy(pictures[i]);
  XCloseDisplay(display);
  alcMakeContextCurrent(NULL);
  alcDestroyContext(g_context);
  alcCloseDevice(g_device);
  return 0;
}
