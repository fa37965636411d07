/*
 * Sizes, places and transforms a graph and hands the rest on to the vector objects directly under
 * it. Position, scale, shear, angle and centre meet in one matrix: SetRotation, SetShear or
 * SizeConfigure drops it, and GetSelfTransformMatrix builds it again from the current values when
 * next asked. SizeConfigure turns a requested size into a scale, or into a new width and height,
 * and then tells the script. Colour, text and hit calls run over a list taken by VectorChildren.
 * The arrow dictionary is held outside the child list, so reading, writing, copying and freeing it
 * each take a step of their own.
 */
#include "engine/vector/v_graph.h"

#include <algorithm>
#include <cstring>

#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"

namespace {

constexpr double kTurn = 6.2831852;
constexpr float kLeastSide = 0.00001f;
constexpr const char* kArrowsName = "__arrows";

// Lengths in this band are offsets in pixel units around 120000: SetTransformMatrix reads 120010
// as 10 units and 119990 as -10.
bool InUnitBand(float v) { return v >= 110000 && v < 200000; }

// Sizes a graph cannot have: unset, negative, a negative unit offset, or a
// relative kind below 600000.
bool UnusableSide(float v) {
  // 115000 would be -5 units and is refused, while 120005, which is 5 units, passes.
  return v == kUnsetValue || v < 0 || (v >= 200000 && v < 600000) || (v > 110000 && v < 120000);
}

}  // namespace

VGraph::VGraph(const char* name, NamedObject* parent) : VGraph(ClassIdByName("VGraph"), name, parent) {}

VGraph::VGraph(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

void VGraph::Initialize() {
  NamedDrawingObject::Initialize();
  if (Dictionary* read = ReadArrowDictionary()) {
    if (arrows) TreeNode::Free(arrows);
    arrows = read;
  }
  // Counts are not written: a graph read back counts the names its shapes give.
  RecountArrows();
  initialCentre = centre;
  if (UnusableSide(width)) width = 2.0f;
  if (UnusableSide(height)) height = 2.0f;
}

// Takes the first dictionary with the right name, looking among the children before the control
// nodes. The caller owns the result, which no longer hangs in the tree; null means there was none.
Dictionary* VGraph::ReadArrowDictionary() {
  auto isArrows = [](TreeNode* node) {
    auto* dictionary = dynamic_cast<Dictionary*>(NamedObjectOf(node));
    return dictionary && dictionary->Name() && std::strcmp(dictionary->Name(), kArrowsName) == 0 ? dictionary
                                                                                                    : nullptr;
  };
  Dictionary* found = nullptr;
  for (TreeNode* node : ChildrenOf(this))
    if ((found = isArrows(node))) break;
  // A dictionary set up before the graph went among its control nodes.
  if (!found && controlNodes)
    for (TreeNode* node : ChildrenOf(controlNodes))
      if ((found = isArrows(node))) break;
  if (!found) return nullptr;
  if (found->parent != this) {
    // The flag goes before the move, so the dictionary arrives under the graph as an ordinary
    // child and Detach takes it from there.
    found->flags &= ~kObjControlNode;
    found->Reparent(this);
  }
  found->Detach();
  return found;
}

void VGraph::WhenAttributeChanged(void* field) {
  const void* transformFields[] = {&shear,    &shear.x, &shear.y, &angle, &centre, &centre.x,
                                   &centre.y, &width,   &height,  &x,     &y};
  // These fields feed the matrix, so dropping it is enough and the base handler is skipped. The
  // position counts too, because the matrix is built at it.
  if (std::find(std::begin(transformFields), std::end(transformFields), field) != std::end(transformFields)) {
    if (flags & kObjInitialized) ClearTransformMatrix();
    return;
  }
  NamedDrawingObject::WhenAttributeChanged(field);
}

void VGraph::Clearance() {
  // The dictionary is detached from the tree, so clearing the children would not reach it.
  if (arrows) TreeNode::Free(arrows);
  arrows = nullptr;
  matrix_.reset();
  NamedDrawingObject::Clearance();
}

void VGraph::WriteChildrenToFile(const char* fileName, NamedObject* root, FILE* f, int& lines, int indent,
                                 unsigned long options) {
  NamedDrawingObject::WriteChildrenToFile(fileName, root, f, lines, indent, options);
  if (arrows && f) arrows->WriteToFile(fileName, root, f, lines, indent, options | kWriteHeader);
}

void VGraph::TransferChildren(Object* target, Dictionary* map) {
  ScriptContext* context = g_scriptContext;
  // Both pointers are put back at the end, so the caller finds its own copy target and source
  // whatever the nested copies set.
  Object* const savedTarget = context ? context->CopyTarget : nullptr;
  Object* const savedSource = context ? context->CopySource : nullptr;
  NamedDrawingObject::TransferChildren(target, map);
  auto* graph = dynamic_cast<VGraph*>(target ? target->AsNamedObject() : nullptr);
  if (arrows && graph) {
    auto* copy = dynamic_cast<Dictionary*>(arrows->Copy(graph, map, kArrowsName, 0, 1));
    if (copy) {
      // The copy is made under the target graph; detaching it leaves the arrows field as its one
      // owner.
      copy->Detach();
      if (graph->arrows) TreeNode::Free(graph->arrows);
      graph->arrows = copy;
    }
  }
  if (context) {
    context->CopyTarget = savedTarget;
    context->CopySource = savedSource;
  }
}

bool VGraph::ConfigureChildren(void* p) {
  // 0x400 is up only while the loop runs, and 0x800 stays set after it. Vector children are passed
  // over, since they work out their size from the graph when asked.
  flags |= 0x400;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && !(child->ObjTag() & kTagVectorObject)) child->ConfigureChildren(p);
  }
  flags &= ~0x400ul;
  flags |= 0x800;
  return true;
}

// Returns a list of its own in child order, so callers may add or move children while they loop
// over it.
std::vector<VObject*> VGraph::VectorChildren() {
  std::vector<VObject*> children;
  for (TreeNode* node : ChildrenOf(this))
    if (auto* child = dynamic_cast<VObject*>(NamedObjectOf(node))) children.push_back(child);
  return children;
}

// ---- Size -------------------------------------------------------------------------------------

WH VGraph::MySize() { return width >= 0 && height >= 0 ? WH{width, height} : WH{2, 2}; }

void VGraph::DefaSizeSettings() {
  const WH s = DefaChildrenSize();
  width = s.w;
  height = s.h;
}

// Without force the stored size stays and only the scale changes: a 2 by 2 graph asked for 3 by 1
// gets the scale 1.5 by 0.5. With force the request becomes the width and height, and the scale
// returns to 1.
bool VGraph::SizeConfigure(float w, float h, unsigned char force) {
  WH now = SizeBeforeTransform();
  // A side near zero is replaced by one pixel unit, which keeps the divisions below finite.
  if (now.w < kLeastSide) now.w = VectorScaleUnit();
  if (now.h < kLeastSide) now.h = VectorScaleUnit();
  const XY factors{w / now.w, h / now.h};
  if (factors == scale) return false;
  scale = factors;
  if (force) {
    const ScreenMetrics& metrics = GetScreenMetrics();
    // A width given in pixel units stays in them: with a unit of 0.01, a request of 3 is stored as
    // 120300.
    width = InUnitBand(width) && metrics.pixelUnit[0] > 0 ? w / metrics.pixelUnit[0] + 120000 : w;
    height = InUnitBand(height) && metrics.pixelUnit[0] > 0 ? h / metrics.pixelUnit[0] + 120000 : h;
    scale = XY{1, 1};
  }
  // Stale matrices go before the script runs, so a handler that asks for one gets it at the new
  // size.
  ResetChildTransformMatrix();
  TaggedValue result;
  CallScript("OnSizeChanged", nullptr, result);
  return true;
}

bool VGraph::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool moved = NamedDrawingObject::PositionConfigure(px, py, overwrite);
  if (moved) ResetChildTransformMatrix();
  return moved;
}

XYWH VGraph::BoundRect() {
  // Only a box with area counts as cached. EmptyBox brings on a new union, and a flat box is
  // worked out again on each call.
  if (boundBox.w > 0 && boundBox.h > 0) return boundBox;
  const std::vector<VObject*> children = VectorChildren();
  if (children.empty()) return boundBox;
  XYWH box = children.front()->BoundRect(0);
  for (size_t i = 1; i < children.size(); ++i) {
    const XYWH next = children[i]->BoundRect(0);
    const float left = std::min(box.x, next.x), top = std::min(box.y, next.y);
    box = XYWH{left, top, std::max(box.x + box.w, next.x + next.w) - left,
               std::max(box.y + box.h, next.y + next.h) - top};
  }
  boundBox = box;
  return boundBox;
}

// ---- Transform --------------------------------------------------------------------------------

double VGraph::InTurn(double a) {
  // One turn at most is applied: -1 becomes 5.2831852 and 7 becomes 0.7168148, but 13 becomes
  // 6.7168148. Callers should stay within a turn of the range.
  if (a < 0) return a + kTurn;
  if (a >= kTurn) return a - kTurn;
  return a;
}

void VGraph::SetCenterPosition(const XYZ& c) {
  centre = XY{c.x, c.y};
  ResetChildTransformMatrix();
}

void VGraph::SetShear(const XY& s) {
  shear = s;
  ResetChildTransformMatrix();
}

void VGraph::SetRotation(const XYZ& c, double a) {
  centre = XY{c.x, c.y};
  angle = InTurn(a);
  ResetChildTransformMatrix();
}

// Vector children drop their records, while other drawables repeat this call, so a nested graph
// clears its own matrix and children too.
void VGraph::ResetChildTransformMatrix() {
  ClearTransformMatrix();
  for (TreeNode* node : ChildrenOf(this)) {
    if (auto* vector = dynamic_cast<VObject*>(NamedObjectOf(node)))
      vector->ClearInternalRecords();
    else if (NamedDrawingObject* drawable = DrawableOf(node))
      drawable->ResetChildTransformMatrix();
  }
}

void VGraph::SetTransformMatrix(const XY& position) {
  // An existing matrix is kept even if the position differs, so it has to be cleared before a
  // rebuild.
  if (matrix_ || position.x == kUnsetValue || position.y == kUnsetValue) return;
  if (angle == 0 && scale == XY{1, 1} && shear == XY{0, 0}) return;
  const WH size = SizeBeforeTransform();
  auto resolve = [](float c) {
    if (InUnitBand(c)) return (c - 120000) * VectorScaleUnit();
    return c >= kUnsetValue ? 0.0f : c;
  };
  // A plain centre is a fraction of the untransformed size: 0.5 on a width of 200 puts the pivot
  // at 100.
  const XY pivot{resolve(centre.x) * size.w, resolve(centre.y) * size.h};
  matrix_ = std::make_unique<OwnMatrix>();
  transform_2d(position, pivot, float(angle), scale, shear, matrix_->m);
}

Matrix3* VGraph::GetSelfTransformMatrix() {
  if (!matrix_) {
    // The matrix is built at the graph's own position when the state bit is set or no drawable is
    // above it, else at its position in the drawing. The pointer returned lasts until the matrix
    // is next cleared.
    const bool own = (state & 0x10000) || !DrawableOf(parent);
    SetTransformMatrix(own ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr));
  }
  return matrix_ ? &matrix_->m : nullptr;
}

// ---- Children ---------------------------------------------------------------------------------

RGBA VGraph::GetRGBA() {
  const std::vector<VObject*> children = VectorChildren();
  return children.empty() ? RGBA{255, 255, 255, 255} : children.front()->GetRGBA();
}

RGBA VGraph::GetRGBAIntensity() {
  const std::vector<VObject*> children = VectorChildren();
  return children.empty() ? RGBA{255, 255, 255, 255} : children.front()->GetRGBAIntensity();
}

void VGraph::SetRGBAIntensity(float* rgba) {
  for (VObject* child : VectorChildren()) child->SetRGBAIntensity(rgba);
}

void VGraph::SetLineColor(RGBA colour, bool whole) {
  for (VObject* child : VectorChildren()) child->SetLineColor(colour, whole);
}

void VGraph::SetFillColor(const RGBA& colour, bool whole) {
  for (VObject* child : VectorChildren()) child->SetFillColor(colour, whole);
}

void VGraph::SetSoftEdge(int edge) {
  for (VObject* child : VectorChildren()) child->SetSoftEdge(edge);
}

bool VGraph::Need3DDrawDevice() {
  const std::vector<VObject*> children = VectorChildren();
  return std::any_of(children.begin(), children.end(), [](VObject* c) { return c->Need3DDrawDevice(); });
}

bool VGraph::SetText(const char* text, unsigned char redraw) {
  bool taken = false;
  // SetText stands left of the || so that it still runs after a child has taken the text; swapped,
  // the loop would skip the later children.
  for (VObject* child : VectorChildren()) taken = child->SetText(text, redraw) || taken;
  return taken;
}

float VGraph::CheckHitShape(float px, float py, unsigned long& code, VObject*& shape, Outline*& outline) {
  code = 0;
  const std::vector<VObject*> children = VectorChildren();
  shape = children.empty() ? nullptr : children.back();
  if (children.empty()) return kHitMissDistance;
  // Runs from the last child to the first, so the one in front wins where shapes overlap.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // Each child has its own size, since ratio-keeping children use the shorter side. A point at
    // 50 in a size of 200 is tested at 0.25.
    WH size = (*it)->OutlineBoundSize(this);
    if (size.w <= 0 || size.h <= 0) continue;
    (*it)->HitTest(px / size.w, py / size.h, code, outline, size);
    if (code) {
      shape = *it;
      return 0.0f;
    }
  }
  code = 0;
  shape = nullptr;
  return kHitMissDistance;
}

VGraph* VGraph::MakeInBetween(VGraph* other, float t, NamedDrawingObject* parentObject) {
  // At either end an existing graph comes back, not a new one, so the caller must not free the
  // result without checking which it got.
  if (!other || t == 0) return this;
  if (t == 1) return other;
  auto* result = new VGraph(nullptr, parentObject);
  result->Initialize();
  const std::vector<VObject*> mine = VectorChildren();
  const std::vector<VObject*> theirs = other->VectorChildren();
  for (size_t i = 0; i < std::min(mine.size(), theirs.size()); ++i) mine[i]->MakeInBetween(theirs[i], t, result);
  return result;
}

void VGraph::CopyShapes(VGraph* graph, std::span<Modifier* const> before, Modifier* extra,
                        std::span<Modifier* const> after) {
  for (VObject* child : VectorChildren()) child->CreateShape(graph, before, extra, after);
}
