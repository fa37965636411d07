/* The drawing of the picture album as a plain Cairo program on an X window:
 * the strip of the four pictures' thumbnails, then every two seconds the
 * next picture wiped in from the left in ten steps 40 ms apart under its
 * caption, for the given seconds. Prints the wipe steps it drew.
 *   album_cairo <pictures folder> <seconds> */
#include <cairo-xlib.h>
#include <stdio.h>
#include <stdlib.h>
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

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const double seconds = atof(argv[2]);
  cairo_surface_t* pictures[4];
  for (int i = 0; i < 4; ++i) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", argv[1], kNames[i]);
    pictures[i] = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(pictures[i]) != CAIRO_STATUS_SUCCESS) return 1;
  }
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
  return 0;
}
