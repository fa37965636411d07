// The 2D device's OpenGL side: its rendering context on its own bitmap,
// the bracket around 3D drawing, and the hand-over of every handle from one
// device to another that the graphics context's connections use.
#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/platform_context.h"

namespace {

// The largest side of a bitmap the device makes for 3D drawing.
constexpr int kMaxGLBitmapSide = 16384;

void DeleteRecord(GLContextRecord* record) { delete record; }

GLContextRecordPtr NewRecord(os::Surface& surface) {
  return GLContextRecordPtr(new GLContextRecord(os::GLContext::CreateOffscreen(surface)), &DeleteRecord);
}

}  // namespace

void DrawDeviceInterface::TakeTransforms(DrawDeviceInterface& source) {
  current_ = std::move(source.current_);
  transformStack_ = std::move(source.transformStack_);
  source.transformStack_.clear();
  transformEnabled_ = source.transformEnabled_;
  source.transformEnabled_ = true;
  scaleFactor_ = -1.0f;
  source.scaleFactor_ = -1.0f;
  NoteStraight();
  source.NoteStraight();
}

bool WinDrawDevice::Is3DAvailable() {
  MakeDeferredGLContext();
  return dc_ && GLContext() && GLContext()->HasRenderingContext();
}

bool WinDrawDevice::MakeDeferredGLContext() {
  if (!std::exchange(glContextDeferred_, false) || GLContext() || !bitmap_) return false;
  // A device without a rendering context still draws in 2D: the record
  // stays without one, and no message (that belongs to enabling 3D).
  SetGLContext(NewRecord(*bitmap_));
  if (!GLContext()->HasRenderingContext()) return true;
  // The context that was current stays so; with none, this one becomes it.
  os::GLContext* previous = os::GLContext::Current();
  MakeCurrent(GLContext());
  ProbeGLCapabilities();
  if (previous) previous->MakeCurrent();
  return true;
}

DrawDeviceInterface* WinDrawDevice::PictureGLDevice() {
  if (!dc_) return nullptr;
  if (lender_) return lender_->GetDrawDevice() == dc_ ? lender_->PictureGLDevice() : nullptr;
  if (!GLContext() && bitmap_) glContextDeferred_ = true;
  return Is3DAvailable() ? this : nullptr;
}

bool WinDrawDevice::Enable3DDevice(int width, int height, os::Window* /*window*/) {
  if (!dc_) return false;
  if (GLContext()) return Is3DAvailable();
  if (width <= 0 || height <= 0 || width > kMaxGLBitmapSide || height > kMaxGLBitmapSide) return false;
  // The new bitmap keeps the picture of the old one where they overlap.
  std::unique_ptr<os::Surface> old = std::move(bitmap_);
  CreateDeviceBitmap(width, height);
  if (old) {
    const int w = std::min(old->Width(), bitmap_->Width());
    for (int y = 0; y < std::min(old->Height(), bitmap_->Height()); ++y)
      std::memcpy(bitmap_->Row(y), old->Row(y), size_t(w) * 4);
  }
  GLContextRecordPtr record = NewRecord(*bitmap_);
  if (!record->HasRenderingContext()) {
    if (g_platformContext) g_platformContext->StartToolMessageDialogue("newdcerr", "@newdcerr", "Okay");
    return false;
  }
  SetGLContext(std::move(record));
  ProbeGLCapabilities();
  return true;
}

bool WinDrawDevice::Disable3DDevice() {
  SetGLContext(GLContextRecordPtr(nullptr, nullptr));
  return true;
}

bool WinDrawDevice::MakeCurrent(GLContextRecord* record) {
  if (!record || !record->Context()) {
    os::GLContext::ReleaseCurrent();
    return false;
  }
  return record->Context()->AcquireForGL();
}

void WinDrawDevice::BeginDraw3D() {
  savedGLContext_ = os::GLContext::Current();
  glContextSaved_ = true;
  MakeDeferredGLContext();
  if (!GLContext() && dc_ && bitmap_) {
    GLContextRecordPtr record = NewRecord(*bitmap_);
    if (!record->HasRenderingContext()) return;
    SetGLContext(std::move(record));
    MakeCurrent(GLContext());
    ProbeGLCapabilities();
    return;
  }
  if (GLContext()) MakeCurrent(GLContext());
}

void WinDrawDevice::EndDraw3D() {
  if (!glContextSaved_) return;
  // The CPU draws on what GL drew.
  if (GLContext() && GLContext()->Context()) GLContext()->Context()->AcquireForCPU();
  if (savedGLContext_) savedGLContext_->MakeCurrent();
  savedGLContext_ = nullptr;
  glContextSaved_ = false;
}

void WinDrawDevice::ProbeGLCapabilities() {
  if (!GLContext()) return;
  GLCapabilities caps{capabilityBits, quirkBits, textureUnits};
  GLContext()->ProbeCapabilities(caps);
  capabilityBits = caps.capabilityBits;
  quirkBits = caps.quirkBits;
  textureUnits = caps.textureUnits;
}

void WinDrawDevice::TakeHandles(WinDrawDevice& source) {
  if (&source == this) return;
  capabilityBits = source.capabilityBits;
  quirkBits = source.quirkBits;
  textureUnits = source.textureUnits;
  source.capabilityBits = 0;
  source.quirkBits = 0;
  source.textureUnits = 1;
  // The rendering context goes first: it draws on the bitmap that follows.
  SetGLContext(source.TakeGLContext());
  glContextDeferred_ = std::exchange(source.glContextDeferred_, false);
  ownCanvas_ = std::move(source.ownCanvas_);
  bitmap_ = std::move(source.bitmap_);
  dc_ = std::exchange(source.dc_, nullptr);
  lender_ = std::exchange(source.lender_, nullptr);
  mask_ = std::exchange(source.mask_, std::nullopt);
  initialPen_ = std::exchange(source.initialPen_, std::nullopt);
  initialBrush_ = std::exchange(source.initialBrush_, std::nullopt);
  currentColor_ = std::exchange(source.currentColor_, 0);
  backgroundColor_ = std::exchange(source.backgroundColor_, 0);
  attached_ = std::move(source.attached_);
  TakeTransforms(source);
  NoteDrawingChange();
}
