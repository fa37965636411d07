/* The drawing of "Coin run" as a plain Cairo program on an X window: the
 * dark field, the ship, the coin, the board's text ("Score 0   Time 0:SS",
 * white, 14 points, written again each second as the seconds run down)
 * and the guard, whose walk repaints its column every 40 ms, for the given
 * seconds. Prints the frames it drew.
 *   coinrun_cairo <seconds> */
#include <cairo-xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <X11/Xlib.h>

static void box(cairo_t* cr, double r, double g, double b, int x, int y, int w, int h) {
  cairo_set_source_rgb(cr, r / 255, g / 255, b / 255);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// The board at (120, 2) over the field's colour; the two digits keep its
// width.
static void board(cairo_t* cr, int left) {
  char text[64];
  snprintf(text, sizeof text, "Score 0   Time 0:%02d", left);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  box(cr, 16, 16, 48, 120, 2, (int)extents.x_advance + 2, (int)(font.ascent + font.descent) + 2);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 120, 2 + font.ascent);
  cairo_show_text(cr, text);
}

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 10;
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 320, 240, 0, 0, 0);
  XMapWindow(display, window);
  XSync(display, False);
  cairo_surface_t* surface = cairo_xlib_surface_create(display, window, DefaultVisual(display, screen), 320, 240);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 14.0 * 96 / 72);
  box(cr, 16, 16, 48, 0, 0, 320, 240);
  box(cr, 0, 200, 0, 40, 108, 24, 24);
  box(cr, 255, 220, 0, 100, 112, 16, 16);
  int left = (int)seconds;
  board(cr, left);
  int guard = 120, step = 4, frames = 0;
  const double start = now(), end = start + seconds;
  double tick = start + 1;
  for (double next = start; next < end; next += 0.040) {
    box(cr, 16, 16, 48, 180, guard, 24, 24);
    guard += step;
    if (guard >= 216 || guard <= 120) step = -step;
    box(cr, 220, 0, 0, 180, guard, 24, 24);
    if (next >= tick && left > 0) {
      board(cr, --left);
      tick += 1;
    }
    cairo_surface_flush(surface);
    XFlush(display);
    ++frames;
    const double wait = next + 0.040 - now();
    if (wait > 0) {
      struct timespec pause = {0, (long)(wait * 1e9)};
      nanosleep(&pause, NULL);
    }
  }
  XSync(display, False);
  printf("%d\n", frames);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  XCloseDisplay(display);
  return 0;
}
