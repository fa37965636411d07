/*
 * Draws a source surface through a modifier by working on copies of its grid. The control grid is
 * copied from the source and the draw grid from the control grid, and GetDrawPoints and DrawSelf
 * have the modifier applied when no draw grid exists yet. A deleted or exchanged source or
 * modifier clears the grids so that they are made again. The top bit of ownerWord tells whether
 * the source has to be freed along with this surface.
 */
#include "engine/3d/geometry/modified_surface.h"

#include "engine/3d/geometry/surface_render.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_matrix.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// A copy of the grid with the closure flags of `flagsFrom`.
XYZMatrix* CopyWithClosure(const XYZMatrix* grid, const XYZMatrix* flagsFrom) {
  XYZMatrix* copy = grid ? NewXYZMatrix(grid) : nullptr;
  if (copy && flagsFrom) {
    copy->closedRows = flagsFrom->closedRows;
    copy->closedColumns = flagsFrom->closedColumns;
  }
  return copy;
}

}  // namespace

SurfaceModified::SurfaceModified(unsigned long classId, const char* name, NamedObject* parent)
    : Surface(classId, name, parent) {}

Modifier* SurfaceModified::TheModifier() { return dynamic_cast<Modifier*>(modifier); }

void SurfaceModified::Initialize() {
  Surface::Initialize();
  if (!surface) {
    // Without an assigned source the first child that is a surface is taken; the loop leaves the
    // field null if there is none.
    for (TreeNode* node : ChildrenOf(this))
      if ((surface = dynamic_cast<Surface*>(node))) break;
    // Held as a script assignment holds it.
    if (surface) surface->AddRefObject(this);
  }
  // The source is taken out of the tree, so the clearance of the children no longer reaches it;
  // the flag makes Clearance free it instead.
  if (surface && IsAncestorOf(surface, nullptr) && !OwnsSource()) {
    surface->Detach();
    ownerWord |= kOwnsSource;
  }
}

// The surface pointer stays set here because Clearance still needs it to free an owned source.
void SurfaceModified::BeforeChildClearance() {
  if (surface) surface->SubRefObject(this);
  if (modifier) modifier->SubRefObject(this);
  Surface::BeforeChildClearance();
}

void SurfaceModified::Clearance() {
  if (OwnsSource() && surface) TreeNode::Free(surface);
  surface = nullptr;
  ownerWord = 0;
  drawPoints.Drop();
  Surface::Clearance();
}

bool SurfaceModified::AllowAttrChange(void* member, TaggedValue& newValue) {
  // An owned source cannot be exchanged by assignment, as this surface is the one that has to free
  // it.
  if (member == &surface && OwnsSource()) return false;
  return Surface::AllowAttrChange(member, newValue);
}

void* SurfaceModified::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == surface) {
    surface = nullptr;
    // Ownership ends with the source, so Clearance does not free it a second time.
    ownerWord = 0;
    ClearPoints();
    return &surface;
  }
  if (gone && gone == modifier) {
    modifier = nullptr;
    ClearInternalPoints();
    return &modifier;
  }
  return Surface::RefObjectDeleted(gone);
}

void SurfaceModified::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == surface) {
    surface = AsSurface(now);
    ClearPoints();
  } else if (old && old == modifier) {
    modifier = now;
    ClearInternalPoints();
  }
  Surface::RefObjectChanged(old, now);
}

XYZMatrix* SurfaceModified::GetControlPoints() {
  if (!points && surface) points = CopyWithClosure(surface->GetDrawPoints(), surface->GetDrawPoints());
  return points;
}

XYZMatrix* SurfaceModified::GetPoints() {
  if (XYZMatrix* drawn = drawPoints.get()) return drawn;
  XYZMatrix* control = GetControlPoints();
  // The closure flags come from the source's own control grid when it has one, otherwise from the
  // copied grid.
  XYZMatrix* copy = CopyWithClosure(control, surface && surface->points ? surface->points : control);
  if (!copy) return nullptr;
  drawPoints.Own(copy);
  return copy;
}

void SurfaceModified::CreateModified() {
  Modifier* bend = TheModifier();
  if (!bend) return;
  if ((GetStyle() & kFaceDrawWire) && GetControlPoints()) {
    bend->Modify(points);
    ClearInternalPoints();
    return;
  }
  // GetPoints hands back an existing draw grid, and Modify would bend that one again, so the
  // callers come here only while there is none.
  if (XYZMatrix* grid = GetPoints()) bend->Modify(grid);
}

XYZMatrix* SurfaceModified::GetDrawPoints() {
  if (XYZMatrix* drawn = drawPoints.get()) return drawn;
  CreateModified();
  if (XYZMatrix* drawn = drawPoints.get()) return drawn;
  if (XYZMatrix* grid = GetPoints()) {
    // Reached without a modifier: the plain copy still goes through Combine before it is shown.
    Combine(grid, 0);
    return grid;
  }
  return surface ? surface->GetDrawPoints() : nullptr;
}

void SurfaceModified::DrawSelf(SurfaceRenderStruct* render) {
  if (!surface) return;
  if (!TheModifier()) {
    surface->DrawSelf(render);
    return;
  }
  if (!drawPoints.get()) CreateModified();
  // If no draw grid came about, the source is drawn in its own shape.
  if (!drawPoints.get()) {
    surface->DrawSelf(render);
    return;
  }
  Surface::DrawSelf(render);
}

void RegisterModifiedSurfaceClass() {
  ObjType* base = RegisteredType("Surface");
  if (!base || RegisteredType("SurfaceModified")) return;
  SampleFields<SurfaceModified> f(new MakingClass<SurfaceModified>("SurfaceModified", base));
  f.Add("surface", base, &SurfaceModified::surface);
  f.Add("modifier", RegisteredTypeOrObject("Modifier"), &SurfaceModified::modifier);
}
