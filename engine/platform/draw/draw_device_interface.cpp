/*
 * Keeps the matrix and modifier stacks of a drawing device and runs points and colours through
 * them. Pushes, pops and clears walk the attached chain, so each device holds its own saved
 * matrices and stays in step with the others; each change ends in NoteStraight, which refreshes
 * the flag behind Straight(). Points take the matrix first and then the space modifiers, newest
 * first. Modifiers are held as plain pointers, so they must outlive their time on the stacks.
 */
#include "engine/platform/draw/draw_device_interface.h"

#include <cmath>
#include <cstring>

#include "engine/geometry/matrix.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/modifier.h"

namespace {

using MatrixPtr = std::unique_ptr<Matrix3[]>;

// Matrix3 is an array and cannot be assigned, hence the memcpy into a one-element allocation that
// the device owns.
MatrixPtr CopyMatrix(const Matrix3& m) {
  MatrixPtr copy(new Matrix3[1]);
  std::memcpy(copy[0], m, sizeof(Matrix3));
  return copy;
}

// A chain longer than this has a cycle that slipped past AttachDevice.
constexpr int kMaxChain = 64;

// A point in the unit square of the modifier's reference rectangle, when
// that rectangle is valid.
XY ToReference(const ModifierBase& m, XY p) {
  // With a reference rectangle at (2, 1) of size 4 x 2, the point (4, 2) becomes (0.5, 0.5).
  if (!m.HasReference()) return p;
  return XY{(p.x - m.refPosition.x) / m.refSize.w, (p.y - m.refPosition.y) / m.refSize.h};
}

XY FromReference(const ModifierBase& m, XY u) {
  if (!m.HasReference()) return u;
  return XY{u.x * m.refSize.w + m.refPosition.x, u.y * m.refSize.h + m.refPosition.y};
}

void TakeReferenceRect(ModifierBase& m) {
  XY position{0, 0};
  WH size{0, 0};
  // An empty or unavailable rectangle leaves the earlier reference as it was, so no zero size is
  // stored here for ToReference to divide by.
  if (m.DrawableRect(position, size) && size.w > 0 && size.h > 0) {
    m.refPosition = position;
    m.refSize = size;
  }
}

// Removes entries from the top until `previous` is on top; null (or a
// value not on the stack) empties it.
template <class T>
void PopTo(std::vector<T*>& stack, T* previous) {
  if (!previous) {
    stack.clear();
    return;
  }
  if (stack.empty() || !stack.back()) return;
  // The top goes before the first comparison, so a modifier pushed twice and popped with itself as
  // `previous` loses one entry, not none.
  do {
    stack.pop_back();
  } while (!stack.empty() && stack.back() != previous);
}

}  // namespace

DrawDeviceInterface::~DrawDeviceInterface() = default;

template <class F>
void DrawDeviceInterface::ForChain(F&& f) {
  DrawDeviceInterface* device = this;
  // Ends at the chain's end, on coming back to the starting device, or after kMaxChain devices.
  for (int i = 0; device && i < kMaxChain; ++i) {
    f(*device);
    device = device->GetAttachDevice();
    if (device == this) return;
  }
}

bool DrawDeviceInterface::ChainHolds(const DrawDeviceInterface* device) {
  bool found = false;
  ForChain([&](DrawDeviceInterface& d) { found = found || &d == device; });
  return found;
}

void DrawDeviceInterface::PushTransformMatrix(const Matrix3* m) {
  ForChain([m](DrawDeviceInterface& d) {
    d.transformStack_.push_back(std::move(d.current_));
    d.current_ = m ? CopyMatrix(*m) : nullptr;
    d.scaleFactor_ = m ? -1.0f : 1.0f;
    d.NoteStraight();
  });
}

void DrawDeviceInterface::MultiTransformMatrix(const Matrix3* m) {
  ForChain([m](DrawDeviceInterface& d) {
    // The product is built before current_ is moved onto the stack, since the move leaves current_
    // null. A null m duplicates the current matrix, so the matching pop still finds an entry.
    MatrixPtr next;
    if (d.current_ && m) {
      next.reset(new Matrix3[1]);
      array_multiplication_333(d.current_[0], *m, next[0]);
    } else if (m) {
      next = CopyMatrix(*m);
    } else if (d.current_) {
      next = CopyMatrix(d.current_[0]);
    }
    d.transformStack_.push_back(std::move(d.current_));
    d.current_ = std::move(next);
    d.scaleFactor_ = -1.0f;
    d.NoteStraight();
  });
}

void DrawDeviceInterface::PopTransformMatrix() {
  ForChain([](DrawDeviceInterface& d) {
    d.current_.reset();
    if (!d.transformStack_.empty()) {
      d.current_ = std::move(d.transformStack_.back());
      d.transformStack_.pop_back();
    }
    d.scaleFactor_ = -1.0f;
    d.NoteStraight();
  });
}

void DrawDeviceInterface::ClearTransformMatrix() {
  ForChain([](DrawDeviceInterface& d) {
    d.transformStack_.clear();
    d.current_.reset();
    d.spaceModifiers_.clear();
    d.colorModifiers_.clear();
    d.scaleFactor_ = -1.0f;
    d.NoteStraight();
  });
}

float DrawDeviceInterface::GetScaleFactor() {
  if (!current_ || !transformEnabled_) return 1.0f;
  // A negative value marks the factor as not yet worked out; matrix changes set it again.
  // Subtracting the transformed origin removes any translation, so doubling y gives 2 wherever the
  // matrix moves things.
  if (scaleFactor_ < 0) {
    XY origin{0, 0};
    XY unitY{0, 1.0f};
    Transform(current_[0], origin);
    Transform(current_[0], unitY);
    scaleFactor_ = std::hypot(unitY.x - origin.x, unitY.y - origin.y);
  }
  return scaleFactor_;
}

void DrawDeviceInterface::PushSpaceModifier(ModifierBase* m) {
  ForChain([m](DrawDeviceInterface& d) {
    d.spaceModifiers_.push_back(m);
    d.NoteStraight();
  });
  if (m) TakeReferenceRect(*m);
}

void DrawDeviceInterface::PopSpaceModifier(ModifierBase* previous) {
  ForChain([previous](DrawDeviceInterface& d) {
    PopTo(d.spaceModifiers_, previous);
    d.NoteStraight();
  });
}

void DrawDeviceInterface::PushColorModifier(ModifierBase* m) {
  ForChain([m](DrawDeviceInterface& d) {
    d.colorModifiers_.push_back(m);
    d.NoteStraight();
  });
  if (m) TakeReferenceRect(*m);
}

void DrawDeviceInterface::PopColorModifier(ModifierBase* previous) {
  ForChain([previous](DrawDeviceInterface& d) {
    PopTo(d.colorModifiers_, previous);
    d.NoteStraight();
  });
}

XY DrawDeviceInterface::BendPoint(XY p) const {
  if (current_ && transformEnabled_) Transform(current_[0], p);
  for (auto it = spaceModifiers_.rbegin(); it != spaceModifiers_.rend(); ++it) {
    if (!*it) continue;
    XY u = ToReference(**it, p);
    (*it)->Modify(u);
    // Back to logical units before the next modifier, which may have a different reference
    // rectangle.
    p = FromReference(**it, u);
  }
  return p;
}

os::IPoint DrawDeviceInterface::PipelinePixel(XY p) const {
  p = TransformPoint(p);
  const DrawGC& gc = CurrentDrawGC();
  return os::IPoint{int(gc.PixelX(p.x)), int(gc.PixelY(p.y))};
}

uint32_t DrawDeviceInterface::ModifyColor(uint32_t colour, XY p, os::Color32 under) const {
  if (colorModifiers_.empty()) return colour;
  RGBA c{uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255};
  for (auto it = colorModifiers_.rbegin(); it != colorModifiers_.rend(); ++it) {
    if (!*it) continue;
    XY u = ToReference(**it, p);
    (*it)->Modify(u, c);
  }
  // Modifiers may lower the alpha; the result is then mixed with the pixel below. Channel 200 at
  // alpha 128 over 100 gives (200 * 128 + 127 * 100) / 255 = 150, rounded down.
  if (c.alpha != 255) {
    const int a = c.alpha;
    const auto blend = [a](int channel, int destination) {
      return uint8_t((channel * a + (255 - a) * destination) / 255);
    };
    c.red = blend(c.red, under.r);
    c.green = blend(c.green, under.g);
    c.blue = blend(c.blue, under.b);
  }
  return AllocColor(c.red, c.green, c.blue);
}

RGBA DrawDeviceInterface::ModifyRGBA(RGBA colour, XY p) const {
  for (auto it = colorModifiers_.rbegin(); it != colorModifiers_.rend(); ++it) {
    if (!*it) continue;
    // A fresh copy for each modifier, so a point changed by one does not reach the next.
    XY u = p;
    (*it)->Modify(u, colour);
  }
  return colour;
}
