/*
 * Holds a fixed table of names and colours and hands out a read-only view of it.
 */
#include "engine/platform/draw/named_colors.h"

namespace {

// Components run red, green, blue, alpha. "null" is the one entry with alpha 0; the others are
// opaque.
constexpr NamedColor kNamedColors[] = {
    {"null", {0, 0, 0, 0}},
    {"black", {0, 0, 0, 255}},
    {"white", {255, 255, 255, 255}},
    {"light gray", {229, 229, 229, 255}},
    {"gray", {192, 192, 192, 255}},
    {"green", {0, 255, 0, 255}},
    {"blue", {0, 0, 255, 255}},
    {"red", {255, 0, 0, 255}},
    {"cyan", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
    {"brown", {153, 102, 51, 255}},
    {"sky blue", {0, 204, 255, 255}},
    {"light blue", {153, 255, 255, 255}},
    {"light green", {51, 204, 102, 255}},
    {"dark green", {0, 102, 51, 255}},
    {"orange", {255, 102, 0, 255}},
    {"pink", {255, 153, 204, 255}},
    {"yellow", {255, 255, 0, 255}},
    {"light yellow", {255, 255, 127, 255}},
    {"dim gray", {102, 102, 102, 255}},
    {"dark blue", {0, 0, 127, 255}},
};

}  // namespace

// The table has static storage, so the view stays valid for the whole run.
std::span<const NamedColor> NamedColors() { return kNamedColors; }
