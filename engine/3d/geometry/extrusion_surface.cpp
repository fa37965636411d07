/*
 * Ties an ExtrusionRecord to the scene's surface node. Script edits and changes to the two
 * referenced outlines arrive through the overridden hooks, which drop what was derived from the
 * old input; GetPoints then builds a grid from the record when none is kept. Each build notes the
 * shape generations of both outlines. GetDrawPoints compares them with the current ones, so an
 * outline reshaped in place is noticed on the draw path, while GetPoints alone returns whatever
 * grid is kept.
 */
#include "engine/3d/geometry/extrusion_surface.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "engine/platform/drawable_natives.h"
#include "engine/platform/outline.h"
#include "engine/script/script_context.h"
#include "engine/script/types/type_matrix.h"

namespace {

// Clamps before narrowing, since a count above the int range would not survive the cast:
// 3000000000 becomes 2147483647.
int ExtrusionCapped(int64_t count) { return int(std::min<int64_t>(count, INT32_MAX)); }

// A missing outline counts as generation 0, so callers compare generations without testing for
// null first.
uint64_t ExtrusionGenerationOf(Outline* outline) { return outline ? outline->ShapeGeneration() : 0; }

// Without a script context the message is dropped. A null name is replaced by an empty one because
// std::string cannot be built from a null pointer.
void LogExtrusionFault(NamedObject& surface, const std::string& what) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("ExtrusionSurface \"") + (surface.Name() ? surface.Name() : "") +
                              "\": " + what);
}

}  // namespace

void ExtrusionSurface::Initialize() {
  GeneratedSurface::Initialize();
  record.Initialize();
}

// Runs in the reverse order of Initialize: the record first, the base last.
void ExtrusionSurface::Clearance() {
  record.Clearance();
  GeneratedSurface::Clearance();
}

// Gives back the references on both outlines. The loop goes over the addresses of the fields so
// that it can null them in the record, and an outline serving as both cross section and spine is
// released once for each field.
void ExtrusionSurface::BeforeChildClearance() {
  for (NamedObject** held : {&record.cross_section, &record.spine})
    if (*held) {
      (*held)->SubRefObject(this);
      *held = nullptr;
    }
  record.ClearMultiSec();
  GeneratedSurface::BeforeChildClearance();
}

bool ExtrusionSurface::IsDefaultAttrValue(void* member, void* value, unsigned char& isDefault) {
  bool atDefault = false;
  // The record is asked first; when it does not recognise the member, the base class decides.
  if (!record.IsDefaultEvolvement(member, atDefault)) return GeneratedSurface::IsDefaultAttrValue(member, value, isDefault);
  isDefault = atDefault ? 1 : 0;
  return true;
}

bool ExtrusionSurface::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &record.spine_step) {
    const std::optional<double> steps = drawable_natives::NumberOf(newValue);
    // The range is tested on the double, before any conversion to an integer. A value that is not
    // a number skips this test and is left to the base class.
    if (steps && (*steps < 0 || *steps >= double(kMaxMatrixElements))) {
      LogExtrusionFault(*this, std::to_string(int64_t(*steps)) + " spine steps are not taken (0 to " +
                                   std::to_string(kMaxMatrixElements - 1) + ")");
      return false;
    }
  }
  return GeneratedSurface::AllowAttrChange(member, newValue);
}

bool ExtrusionSurface::GeneratesGrid(void* member) {
  ExtrusionRecord& r = record;
  // Members are recognised by address. An evolving value is known by the style in its base, not by
  // the start of its record, so a new evolving input must be listed the same way.
  const void* inputs[] = {&r.cross_section,    &r.spine,         &r.style,          &r.spine_step,
                          &r.rotation.base.style, &r.scale.base.style, &r.flatness.base.style, &r.xcenter.base.style,
                          &r.ycenter.base.style,  &r.xscale_center.base.style, &r.yscale_center.base.style,
                          &r.orientation};
  for (const void* input : inputs)
    if (member == input) return true;
  return GeneratedSurface::GeneratesGrid(member);
}

void ExtrusionSurface::WhenAttributeChanged(void* member) {
  // Before initialisation has finished, assigning the cross section leaves the record's section
  // data alone.
  if (member == &record.cross_section && (flags & kObjInitialized)) record.ClearMultiSec();
  GeneratedSurface::WhenAttributeChanged(member);
}

NamedObject* ExtrusionSurface::WhenChildAdded(NamedObject* child, unsigned char flag) {
  if (flags & kObjInitialized) ClearPoints();
  return GeneratedSurface::WhenChildAdded(child, flag);
}

void* ExtrusionSurface::RefObjectDeleted(NamedObject* gone) {
  // Worked out before the base call, which may itself clear a field that holds the object; the
  // comparison would then miss it.
  const bool source = gone && (gone == record.cross_section || gone == record.spine);
  void* field = GeneratedSurface::RefObjectDeleted(gone);
  if (source) {
    // Two separate tests, because the same outline can be both the cross section and the spine.
    if (gone == record.cross_section) record.cross_section = nullptr;
    if (gone == record.spine) record.spine = nullptr;
    record.ClearMultiSec();
    ClearPoints();
  }
  return field;
}

void ExtrusionSurface::RefObjectChanged(NamedObject* old, NamedObject* now) {
  bool changed = false;
  // The test of old matters: a null old would match an empty field and put the new object into it.
  for (NamedObject** held : {&record.cross_section, &record.spine})
    if (old && *held == old) {
      *held = now;
      changed = true;
    }
  if (changed) {
    record.ClearMultiSec();
    ClearPoints();
  }
  GeneratedSurface::RefObjectChanged(old, now);
}

XYZMatrix* ExtrusionSurface::GetDrawPoints() {
  // Compared only while a grid is kept. A grid built at cross-section generation 4 is dropped once
  // that outline reports 5.
  if (points && (ExtrusionGenerationOf(record.CrossSection()) != crossGeneration_ ||
                 ExtrusionGenerationOf(record.Spine()) != spineGeneration_))
    ClearPoints();
  return GeneratedSurface::GetDrawPoints();
}

XYZMatrix* ExtrusionSurface::GetPoints() {
  if (points) return points;
  // Noted before the build, so that they describe the shapes the build started from.
  crossGeneration_ = ExtrusionGenerationOf(record.CrossSection());
  spineGeneration_ = ExtrusionGenerationOf(record.Spine());
  ExtrusionRecord::GridSize refused;
  XYZMatrix* grid = record.GetPoints(&refused);
  // Cleared before the result is known, so a failed build does not leave the closed flags of an
  // earlier grid behind. The pole flags are not set again here.
  grid_flags &= ~uint32_t(kGridRowsClosed | kGridColumnsClosed | kGridTopPole | kGridBottomPole);
  if (!grid) {
    // Only a grid too large to make is a fault; a missing outline or
    // points leave the surface empty quietly.
    if (refused.rows > 0) KeepGrid(nullptr, ExtrusionCapped(refused.rows), ExtrusionCapped(refused.columns));
    return nullptr;
  }
  if (grid->closedColumns) grid_flags |= kGridColumnsClosed;
  if (grid->closedRows) grid_flags |= kGridRowsClosed;
  return KeepGrid(grid, grid->rows, grid->columns);
}
