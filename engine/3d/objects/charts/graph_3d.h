// Graph3D (script class "Graph3D"): a 3D chart of a data sheet inside a 3D
// world. It builds its shapes lazily as built-in children (clusters of
// bars, stacks, pies, line ribbons, surfaces and areas), labels its lines
// and columns with 3D labels, may fill a legend and lets the user step
// through its items with the keyboard, a page control or the pointer, with
// showing and focusing effects, show and hide animations and script
// events ("OnItemShow", "OnItemFocus", "OnItemLoseFocus").
//
// graph_3d.cpp: the object model and the build; graph_3d_texts.cpp: texts
// and legend; graph_3d_items.cpp: items and interaction; graph_3d_bars.cpp,
// graph_3d_lines.cpp, graph_3d_surfaces.cpp, graph_3d_pies.cpp: the
// geometry of each kind.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/3d/scene/group_3d.h"

class DataLine;
class DataSheet;
class ExtrusionSurface;
class Outline;

// GraphType.
enum GraphType : uint16_t {
  kGraphBar = 0,
  kGraphStackBar = 1,
  kGraphZStackBar = 2,
  kGraphLine = 3,
  kGraphPie = 4,
  kGraphSurface = 5,
  kGraphArea = 6,
  kGraphCube = 7,
};

// Bits of GraphStyle (bit 3 has no name).
enum GraphStyleBit : uint32_t {
  kGraphClusterByLine = 1u << 0,
  kGraphShowOneByOne = 1u << 1,
  kGraphShowCurrentOnly = 1u << 2,
  kGraphShowByHeight = 1u << 4,
  kGraphShowBySweep = 1u << 5,
  kGraphShowByOpacity = 1u << 6,
  kGraphShowByOffset = 1u << 7,
  kGraphFocusByScale = 1u << 8,
  kGraphFocusByEmission = 1u << 9,
  kGraphFocusByOffset = 1u << 10,
  kGraphFocusByGroup = 1u << 11,
  kGraphDefaLineText = 1u << 12,
  kGraphDefaColText = 1u << 13,
  kGraphAutoText = 1u << 14,
  kGraphAutoLegend = 1u << 15,
};

// The state bit that marks a generated chart item.
constexpr unsigned long kDrawStateChartItem = 0x200000;
// The object kind (ObjTag2) by which a page control knows a chart.
constexpr unsigned long kKindGraph3D = 111;
// The action a page control sends to ask an object to advance.
constexpr unsigned short kActionAdvanceItem = 298;
// A full turn, as the chart measures its pies.
constexpr double kGraphTurn = 6.2831852;
// The most value cells (lines × columns) a chart builds.
constexpr int64_t kMaxGraphCells = int64_t(1) << 20;

// The marker kinds of pies (1 to 5) and lines (2, 4, 6) that a copied
// data_marker gives; 0 is the chart's own shape.
enum GraphMarkerKind : uint16_t {
  kMarkerOwn = 0,
  kMarkerSurfaceSection = 1,
  kMarkerSurfaceSpine = 2,
  kMarkerExtrusionSection = 3,
  kMarkerExtrusionSpine = 4,
  kMarkerSweep = 5,
  kMarkerOutline3D = 6,
};

// The data a build works from: the sheet's lines in child order, the
// column count and the greatest and least value truncated to integers.
struct GraphData {
  DataSheet* sheet = nullptr;
  std::vector<DataLine*> lines;
  int columns = 0;
  int most = 0;
  int least = 0;

  int LineCount() const { return int(lines.size()); }
  // Whether line i has a value for column j, and the value.
  bool HasValue(int i, int j) const;
  float Value(int i, int j) const;
  // The divisor of the value heights: `most` when it is above 0, else the
  // greatest magnitude of any value (1 when all are 0), so that values
  // below 1 still give finite heights.
  float HeightBase(float most) const;
};

// The extrusion surface of a shape, or null.
ExtrusionSurface* ExtrusionSurfaceOf(Object3D* object);

// Named items of a chart (the top items are its item children).
bool IsGraphItem(TreeNode* node);

class Graph3D : public Group3D {
 public:
  Graph3D(unsigned long classId, const char* name, NamedObject* parent);
  Graph3D(const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  unsigned long ObjTag2() override { return kKindGraph3D; }
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void KPAnimationStop(KPAnimationInterface* animation) override;
  bool WhenKey(unsigned key, const char* text) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // Builds first: the answer depends on the built items' materials, and the
  // world asks before it draws, so the shapes exist before the pass starts.
  bool HasTransparentMaterial() override;
  void WhenAttributeChanged(void* member) override;

  // ---- Build (graph_3d.cpp)
  // Builds the chart once from its data sheet.
  void BuildGraph();
  // Drops everything built; the next draw builds again.
  void ClearGraph();
  // Reads the sheet; false (with a logged reason when the data is too
  // large) when there is nothing to build.
  bool GatherData(GraphData& data);
  bool IsBuilt() const { return built_; }

  // ---- Items (graph_3d_items.cpp)
  Object3D* FirstItem();
  Object3D* LastItem();
  // Counted from 1.
  Object3D* NthItem(int n);
  static Object3D* NextItem(Object3D* item);
  static Object3D* PreviousItem(Object3D* item);
  // The 0-based index among item siblings, -1 when absent.
  static int ItemIndex(Object3D* item);
  Object3D* CurrentItem() const { return currentItem_; }
  Object3D* PointerItem() const { return pointerItem_; }
  void SetCurrentItem(Object3D* item);
  void ApplyShowLevel();
  void ApplyLevelToItem(Object3D* item, float level, int row);
  void SetPointerFocus(Object3D* item, bool on);
  // Gives the object a material of its own when it has none and writes the
  // colour into its diffuse and base colour.
  void SetItemColor(Object3D* object, RGBA colour);
  // Raises "OnItemFocus" (0), "OnItemLoseFocus" (1) or "OnItemShow" (2).
  void FireItemEvent(Object3D* object, int kind);
  // Marks a generated object as a built-in item, hidden and unpickable
  // when items are shown one by one.
  void MarkItem(Object3D* object);

  // ---- Texts and legend (graph_3d_texts.cpp)
  void MakeDefaultTexts(const GraphData& data);
  NamedObject* MakeGraphLabel(const char* name, const char* text, NamedObject* parent);
  void PlaceItemText(const char* prefix, int n, XYZ position, const char* text, bool visible);
  void BuildLegend(const GraphData& data);
  void ShowPieTexts(Object3D* item, bool hideTitle, bool hideSlices);
  // The chart's child of that name, else the text group's.
  Object3D* FindText(const char* prefix, int n);

  // ---- Geometry (graph_3d_bars.cpp, _lines.cpp, _surfaces.cpp, _pies.cpp)
  void BuildBarGraph(const GraphData& data);
  void BuildLineGraph(const GraphData& data);
  void BuildSurfaceGraph(const GraphData& data);
  void BuildAreaGraph(const GraphData& data);
  void BuildPieGraph(const GraphData& data);
  void SweepSlice(Object3D* slice, int pie, int index, double angle);
  void SweepLineItem(Object3D* item, float level);
  // The (start, sweep) of a used slot, false for a slot without a slice.
  bool SliceAngles(int pie, int index, double& start, double& sweep) const;
  uint16_t MarkerKind() const { return markerKind_; }

  // Script fields.
  uint16_t graph_type = kGraphBar;
  uint32_t graph_style = 0;
  NamedObject* data_sheet = nullptr;   // referenced
  NamedObject* data_marker = nullptr;  // referenced
  XYZ size{60, 60, 60};
  float depth = 0;
  float show_level = 1.0f;
  XYZ show_offset{0, 0, 0};
  XYZ focus_offset{0, 0, 0};
  XYZ focus_scale{1, 1, 1};
  char* font_name = nullptr;  // owned
  uint32_t font_style = 1;    // AsIs
  int32_t font_weight = 0;
  int32_t font_size = 0;
  uint16_t char_set = 0;
  uint32_t color = 0;
  NamedObject* text_marker = nullptr;  // referenced
  XYZ text_offset{0, 0, 0};
  float text_zlift = 0;

 private:
  // The geometry builders' shared steps.
  Object3D* MakeBarMarker(NamedObject* parent);
  // A line item of that many path points; `path` is its new path.
  Object3D* MakeLineItem(int points, uint32_t lineColour, Outline*& path);
  // A path of `points` 3D points at the origin held in the owner's
  // reference field (its own old straight path reused).
  Outline* MakeLinePath(NamedObject*& field, NamedObject* owner, int points);
  Object3D* MakePieSlice(NamedObject* pie, double start, double sweep);
  void SetSliceAngles(Object3D* slice, double start, double sweep);
  uint16_t PieMarkerKind();
  uint16_t LineMarkerKind();
  void BuildSurfaceBlock(const GraphData& data, float rowDepth);
  Object3D* MakeLegendEntry(NamedObject* legend);
  // Shows (and makes pickable) or hides (and makes unpickable).
  static void ShowObject(Object3D* object, bool show);
  // Starts the chart's named animation when it exists; false without one.
  bool StartAnimation(const char* name);
  void RequestRedraw();
  void ForgetItem(NamedObject* child);
  bool StepWithKey(unsigned key);

  std::vector<double> pieStart_;
  std::vector<double> pieSweep_;
  Object3D* currentItem_ = nullptr;
  Object3D* pointerItem_ = nullptr;
  XYZ focusRestoreScale_{1, 1, 1};
  bool dataBuilt_ = false;
  int typedNumber_ = -1;
  uint16_t markerKind_ = kMarkerOwn;
  int slotsPerPie_ = 0;
  int pieCount_ = 0;
  bool built_ = false;
  Group3D* textGroup_ = nullptr;
};

Graph3D* AsGraph3D(TreeNode* node);

// "<title cut to 32 characters> <n>%", n the rounded percentage.
std::string FormatPercentText(const char* title, double fraction);

// Registers the enumeration "GraphType", the set "GraphStyle" and the class
// "Graph3D" (on "Group3D").
void RegisterGraph3DClasses();
