// Model3D (script class "World3D", with the kinds "Orthogonal" and
// "Perspective"): the 3D world view. A drawable that owns a tree of 3D scene
// nodes and keeps the viewer (eye, centre, up vector, view volume), fog,
// background, environment faces and shadow settings with which it shows
// them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/3d/scene/depth_mesh_grid.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/app/pick_struct.h"
#include "engine/os/region.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/draw/v3d_textures.h"

class DrawDeviceInterface;
class WinOSObject;

// Bits of `style` (the set View3DStyle).
enum View3DStyleBit : unsigned long {
  kView3DOrthogonal = 1ul << 0,
  kView3DLefthand = 1ul << 1,
  kView3DDetectCollision = 1ul << 2,
  kView3DLinearFog = 1ul << 3,
  kView3DExp2Fog = 1ul << 4,
  kView3DIgnoreAlphaTest = 1ul << 5,
  kView3DAntialiasing = 1ul << 6,
  kView3DUse3DAcc = 1ul << 7,
  kView3DVisibleCheck = 1ul << 8,
  kView3DIgnoreDepthTest = 1ul << 9,
  kView3DKeepRatio = 1ul << 10,
  kView3DDisableTransition = 1ul << 11,
};

// The viewer a camera hands the world that follows it (the camera's class
// fills this in).
struct Viewer3D {
  XYZ eye;
  XYZ centre;
  XYZ up;
  float right;
  float left;
  float top;
  float bottom;
  float near;
  float far;
  unsigned char orthogonal;
};
class ViewerSource {
 public:
  virtual ~ViewerSource() = default;
  virtual Viewer3D CameraViewer() = 0;
};

class Material;

// The default vertical field of view of perspective worlds, radians.
constexpr double kDefaultViewAngle = 0.78539815;

// The full vertical field of view of a view volume with the extents right
// and top at the near distance; `whenFlat` when the half angle reaches a
// right angle.
double ViewAngleOfVolume(float right, float top, float nearDistance, double whenFlat);

class Model3D : public NamedDrawingObject {
 public:
  Model3D(const char* name, NamedObject* parent);
  Model3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  unsigned long ObjTag2() override { return kKindWorldView; }
  bool SupportTransform() override { return false; }
  bool Need3DDrawDevice() override { return true; }
  unsigned long GetRenderCap() override { return 143; }
  bool Reconfigure(NamedDrawingObject*, NamedDrawingObject*, XYWH*) override { return true; }
  void Lift(NamedDrawingObject*) override {}
  void KillChild(NamedDrawingObject*) override {}
  bool LiftChild(NamedDrawingObject*) override { return true; }
  bool PlaceChild(NamedDrawingObject*) override { return true; }
  bool PlaceChildAt(NamedDrawingObject*, float, float, NamedDrawingObject*) override { return true; }
  // The world draws its children itself, pass by pass.
  void DrawChildren(ObjectTreeList*, XY&) override {}
  void DrawChildren(XY&, WH&, WinObject*) override {}
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;
  void MarkDestroy() override;
  void Clearance() override;
  void ClearDeviceHandle() override;
  // Keys go first to the node that took the world's keyboard on a press.
  NamedDrawingObject* KeyTarget() override;
  // The "blur_amount" of the edge smoothing of the world's RGBA captures.
  int CaptureBlurLevel() override { return blurAmount; }
  // A world with "Use3DAcc" is redrawn on its own: the area of its parent
  // around it does not change with its frame, and with a client window the
  // parent's redraw would not draw the frame at all.
  bool RedrawsOwnArea() override { return style & kView3DUse3DAcc; }

  // ---- Content loading (model_3d_loading.cpp)
  // Loads an object file; a world file is taken over: its content node (or
  // its 3D children, gathered in the group "$Model3DControler" when there
  // are several), background, faces, viewer settings, default light and
  // other shown children move into this world, its start transition starts.
  // Answers the content, or the loaded object when it is not a world.
  NamedObject* LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                           ThreadPreload* worker) override;
  NamedObject* LoadChildren(const char* path, const char* key, unsigned char configure, const char* folder,
                            ObjEnvironment* env) override;
  // Called when the world takes over a loaded world file, before its
  // settings are copied: what the world loaded for its old content goes
  // (walk-through worlds).
  virtual void BeforeWorldTaken(Model3D& /*loaded*/) {}

  // ---- Size and client window (model_3d_window.cpp)
  // (width, height), an unusable side replaced by the view port's size and
  // then by 2.
  WH DefaChildrenSize() override;
  void DefaSizeSettings() override;
  // The size setting; one exactly as large as the display (less the pixel
  // its client window gives up) reports the full display height.
  WH MySize() override;
  // Stores the new size in the unit kind of the old setting and fits the
  // view and the client window to it; false, and nothing else happens,
  // when the setting stays as it was.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  bool ConfigureChildren(void* unused) override;
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  void ResetChildTransformMatrix() override;
  // Hiding destroys the client window with the world's device handles.
  void Hide(unsigned char update) override;
  bool EnvironmentChanged(unsigned short code) override;
  WinObject* Window() override;
  // With a client window: draws the frame in it (resized first when the
  // world's size changed), else the base's erasing.
  void Erase(XYWH* rect, bool keepSelf, const os::Region* limit, const os::Region* update) override;
  // Whether the world draws in a client window of its own: Use3DAcc on a
  // display with windows of its own; headless worlds draw off screen.
  bool DrawsInClientWindow();
  // Opens the client window over the world's rectangle in its view port's
  // window; nothing without a view port or a positive size.
  void CreateClientWin();
  void CloseClientWin();
  // The client window's visible part: the view clip's area at the world's
  // size, or all of it.
  void ResetClientRegion();
  // The size a client window takes for a world of `size` (logical units):
  // a world as large as the display leaves out a pixel row, except on
  // drivers named "3Dfx...", which cannot show a window larger than the
  // display less a row.
  WH ClientWindowSize(WH size);

  // ---- Colours: the material's; handed on to the shown 3D children.
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* factors) override;
  void SetFillColor(const RGBA& colour, bool changeAlpha) override;
  bool IsTransparent() override;
  // A frame whose background colour is not opaque clears only the depth
  // buffer (alpha 0) or lays a translucent quad: its picture
  // starts from what lies under the world.
  bool PictureShowsUnder() override;
  unsigned long GetBackgroundColor(unsigned char inherit) override;

  // ---- The viewer turned, rolled and moved by animations
  // Rolls the viewer from its saved place about its line of sight.
  void SetAngle(double angle) override;
  // Turns the saved viewer about (axis.x, -axis.y, axis.z) through the centre.
  void SetRotation(const XYZ& axis, double angle) override;
  // Turns the viewer from the orientation toward the direction (x and y
  // mirrored), adding the key section's rotation angle and, under a
  // reversing section, a half turn; marks the section as oriented.
  using NamedDrawingObject::SetOrientation;
  void SetOrientation(KPSectionInterface* section, const XYZ& direction) override;
  // Moves the world's rectangle to (x, y); a z off the centre's scales the
  // world by 1 + 0.2 per unit (at least 0.1 toward the back).
  void SetPosition(const XYZ& p) override;
  // A key-frame rotation turns the viewer about the keys' axis (rolls it
  // about its line of sight without axis keys); the drawable's own step
  // would hand SetRotation the world's centre on the screen as the axis.
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;

  // ---- The world's own operations
  unsigned char IsOrthogonal() const { return orthogonal; }
  virtual NamedObject* GetMaterial() { return material; }
  // The material's texture, or null.
  virtual NamedObject* GetTexture();
  virtual bool HasTransparentMaterial();
  // Takes the viewer of the world's camera, when the camera offers one.
  void CopyCameraViewer();
  // Numbers the world's lights from 0, its own lights first and then those
  // inside its nodes depth first, up to what OpenGL offers, and sets up
  // those that shine, each as GL_LIGHT0 + its number; the others are
  // switched off. Lighting is on when any light is set. Answers the count.
  int SetLights();
  // The same for the lights below a node; true once no light is left.
  unsigned char SetChdLights(Object3D* node, unsigned char& anyOn);

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing (model_3d_draw.cpp)
  // Off screen, into the current device's picture (worlds without a
  // client window).
  void DrawSelf(XY& position, WH& size) override;
  // The frame drawn off screen and laid in at `position`, for devices
  // without a rendering context.
  void DrawThroughPicture(XY& position);
  // With a view clip that has an area at this place and size: the frame is
  // drawn whole in an off-screen picture on the background colour and laid
  // in only within that area (and the device's clip). False, and nothing
  // drawn, without such an area or picture.
  bool DrawViewClipped(DrawDeviceInterface& device, XY& position, WH& size);
  // One frame: view, lights, fog, background, scene passes, 2D children,
  // mask colour.
  void DrawWorld(XY& position, WH& size, const os::Region* clip);
  // View port, projection and view, lights, fog, background and clearing.
  void SetOpenGL(unsigned char withBackground, WH& size);
  // The scene passes: the nodes that the render mode selects, drawn with
  // the flag and argument handed on to each node.
  void DrawContents(unsigned char drawFlag, unsigned long drawArgument);
  // The world's 2D children laid over the frame of w x h.
  void DrawOverlayChildren(float w, float h);
  // Sets the scenery for the current eye (walk-through worlds).
  virtual void SetScenery() {}

  // ---- Shadows (model_3d_shadows.cpp)
  // Renders the depth image of the shadow light and leaves render mode 1;
  // false when the world draws no shadows.
  unsigned char GetShadowTexture();
  // Tells the material whether the node lies flat on the ground, for its
  // mirror view; a plain world has no ground.
  virtual void SetObjectMaterial(Material* material, Object3D* node);

  // ---- Viewer and view volume
  // The clip distances drawing uses: the set ones, else -200 and 200
  // (orthogonal) or 10 and 1000 (perspective).
  float EffectiveNear() const;
  float EffectiveFar() const;
  // Fits the view volume to `size` (geometric scalars; the size setting
  // when null, else stored as the new setting) and to the world's own
  // aspect: a perspective volume first takes the view angle at the near
  // distance. For a size wider than the volume the volume's height
  // shrinks (its width grows with `grow`), for a taller one its width.
  virtual void SetViewer(WH* size, unsigned char grow, unsigned char);
  // The view angle that the volume spans.
  void SetViewAngle();
  // The matrix that takes a world point to the world's rectangle: x to the
  // right, y up from the bottom-left corner, in the engine's logical units.
  void GetModel3DMatrix(Matrix4& m);
  // The distances from the eye to the near side (kept within 0.1 to 10)
  // and the far side of the content it sees toward the centre; 0 and 0
  // without content.
  void GetNearFarPoint(float& nearDistance, float& farDistance, XYZ& from);
  // Turns the viewer by -angle about the axis through the point: an unset
  // axis (x 100000) is the line of sight, an unset point the centre, which
  // moves only about another point.
  void Rotate(double angle, XYZ axis, XYZ point);
  // The viewer as it was at the start; the projection as the class has it.
  void ResetWorld();
  // A world point in the coordinates of the window that shows the world.
  XY Get2DPos(XYZ position);
  // The world point that the view matrix takes to (x, y, z), x and y
  // geometric scalars within the world's size; the point itself when the
  // matrix cannot be inverted.
  XYZ Get3DPos(float x, float y, float z);
  // Hands the view volume and the viewer to OpenGL: glOrtho or glFrustum
  // with the effective distances, and the look from the eye at the centre
  // (up (0, -1, 0) with Lefthand).
  void SetViewPort();

  // ---- Picking and ray queries (model_3d_pick.cpp)
  // A window point in the world's rectangle: x to the right, y up from the
  // bottom-left corner.
  XY RectanglePoint(XY windowPoint);
  // The node under the window point: with a filter, every named 3D child
  // whose name begins with it (case-sensitive); without one, every shown
  // child that picking may reach. The nearest hit wins, the first in child
  // order on equal depth; the application's pick record keeps the winner.
  // `mask` 1 asks only cursor-sensitive nodes (pointer moves).
  NamedDrawingObject* Pick(XY point, const char* filter, unsigned long mask);
  // The first member of the object group that the rectangle point hits,
  // without a depth comparison; the pick record is not reset.
  Object3D* PickInGroup(XY point, const char* groupName);
  // The node's hit at the rectangle point as (position, direction).
  std::optional<std::array<float, 6>> GetHitPosition(XY point, Object3D* node);
  // Along the ray (position, direction): the group member whose box lies
  // nearest, and the node's hit as (position, direction).
  Object3D* GetRayHit(const std::array<float, 6>& ray, const char* groupName);
  std::optional<std::array<float, 6>> GetRayHitPosition(const std::array<float, 6>& ray, Object3D* node);
  // The group member whose centre lies nearest to the point.
  Object3D* GetNearestObject(XYZ point, const char* groupName);
  // The path over a surface shape between the two points, held by the
  // world until it goes; null for other nodes or without a path.
  NamedObject* FindPath(XYZ start, XYZ destination, Object3D* node);

  // The node's own pick at a window point of its world, with "Group" and
  // "GrabMouse" set aside meanwhile; the pick record takes the hit. Null
  // outside a world or without a hit.
  static NamedDrawingObject* PickObjectInFrame(Object3D* node, XY& point);
  // Whether the window point falls on the node's object texture: the point
  // becomes the place on the drawing the texture shows.
  static bool MapPointToObjectTexture(Object3D* node, XY& point);
  // Mirrors every 3D child about its own centre.
  void HFlip(float x, bool unused) override;
  void VFlip(float y, bool unused) override;

  // ---- Pointer events (model_3d_pick_events.cpp)
  // Hit on the world's box, within its view clip's area when it has one;
  // never while the world is being deleted.
  float CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  // Whether the event is the copy that the world's own window is handing
  // on to the window around the world (the world saw it once already).
  bool IsForwardedCopy(const WinEventStruct* event) const { return event && event == forwarding_; }
  // A pointer move: the node under the pointer becomes the hover object
  // (leave to the old one, then enter to the new one).
  void WhenPointerMove(WinObject* window, WinEventStruct* event);
  // The cursor for the pointer over the hover object (or the world), set
  // in the world's window; an object cursor follows the pointer.
  void UpdateCursor(WinEventStruct* event);
  // The hotspot shape with a link on the picture the node's texture shows,
  // under the last picked texture point; null when none.
  NamedDrawingObject* GetTextureDrawable(NamedDrawingObject* node);

  // ---- Pointer navigation (model_3d_navigation.cpp)
  // Turns eye and up vector about the centre: axisKind 0 about up x (eye -
  // centre), 1 about up, 2 about the line of sight.
  void RotateWorld(float angle, unsigned short axisKind);
  // A drag from `from` to `to`: kinds 4, 5 and 6 turn about one axis, any
  // other about the two screen axes.
  void RotateWorld(XY& from, XY& to, unsigned short kind);
  void ZoomWorld(float amount);
  // Moves centre and eye by the drag between two window points (kinds 4, 5,
  // 6 along x, y or z only).
  void MoveWorld(XY& from, XY& to, unsigned short kind);
  void DragRotateObject(Object3D* node, float x0, float y0, float x1, float y1, unsigned short kind);

  unsigned long style = kView3DUse3DAcc;
  int32_t lightCount = 0;
  WH sizeSetting{2, 2};
  float width = 2;
  float height = 2;
  XYZ savedCentre{0, 0, 0};
  XYZ savedUp{0, 1, 0};
  XYZ savedEye{0, 10, 100};
  XYZ eye{0, 10, 100};
  XYZ centre{0, 0, 0};
  XYZ up{0, 1, 0};
  float viewRight = kUnsetValue;
  float viewLeft = kUnsetValue;
  float viewNear = 0;
  float viewFar = 0;
  float viewTop = kUnsetValue;
  float viewBottom = kUnsetValue;
  double viewAngle = kDefaultViewAngle;
  XYZ orientation{0, 0, 1};
  uint32_t fogColor;
  RGBA bkgColor{0, 0, 0, 0};
  RGBA maskColor{0, 0, 0, 0};
  float fogDensity = 0;
  float visibleRange = 0;
  float fogStart = 0;
  NamedObject* material = nullptr;    // referenced
  NamedObject* frontMask = nullptr;   // referenced
  std::vector<uint8_t> stencilCache;  // dropped when most attributes change
  NamedObject* background = nullptr;  // referenced
  unsigned char orthogonal = 0;
  unsigned char sceneryPerView = 0;
  unsigned char fullClear = 1;
  V3DTexture backgroundTexture;
  // The fixed environment cube faces: +x, -x, +y, -y, +z, -z.
  NamedObject* xPosFace = nullptr;  // referenced
  NamedObject* xNegFace = nullptr;  // referenced
  NamedObject* yPosFace = nullptr;  // referenced
  NamedObject* yNegFace = nullptr;  // referenced
  NamedObject* zPosFace = nullptr;  // referenced
  NamedObject* zNegFace = nullptr;  // referenced
  V3DTexture envTexture;
  // Takes a copy of the view port at the start of the next frame; the
  // world holds a registration with it until then.
  NamedObject* captureTexture = nullptr;  // referenced
  int32_t envMapSize = 0;
  unsigned long dynamicSides = 0;
  int16_t renderMode = 0;
  int16_t drawSide = 0;
  uint16_t blurAmount = 0;
  V3DTexture shadowTexture;
  V3DTexture shadowTexture2;
  OwnedMatrix4 lightViewMatrix;
  OwnedMatrix4 lightProjMatrix;
  int32_t shadowMapSize = 0;
  // The depth image of the shadow light read back and its edge marks, made
  // for the shadow map size when stencil shadows first need them.
  std::optional<DepthMeshGrid> depthMesh;
  float shadowNear = 0;
  float shadowFar = 0;
  NamedObject* shadowLight = nullptr;    // referenced
  NamedObject* hoverObject = nullptr;    // referenced
  NamedObject* focusObject = nullptr;    // referenced
  NamedObject* pressedObject = nullptr;  // referenced
  NamedObject* camera = nullptr;         // referenced
  NamedObject* viewClip = nullptr;       // referenced
  // The name of the world file last taken over.
  std::string loadedName;
  // The accelerated child window; a child of the view port's window object
  // in the object tree, closed and freed by the world.
  WinOSObject* clientWindow = nullptr;

 protected:
  bool Realized() const { return flags & kObjInitialized; }
  // The reference fields in the order RefObjectDeleted examines them.
  std::vector<NamedObject**> ReferenceFields();
  // Drops what the background made for drawing.
  void DropBackgroundPicture();
  void DropTextures();
  // The capture texture is let go (after its copy, or with the world).
  void ReleaseCaptureTexture();
  void FreeDepthMatrices();

 private:
  // The 2D background's picture over the whole view (kept in a texture);
  // false when it has none.
  bool LayBackgroundPicture(NamedDrawingObject& picture);
  // Fog as the fog attributes say, or none.
  void SetFog();
  // Whether a node is drawn in the current render mode's sweep (0: nodes
  // under the depth test, 1: "TopLevel" nodes over everything).
  bool TakesPart(Object3D* node, int sweep);
  // The nodes of a sweep in child order: all (transparency -1), the opaque
  // ones (0) or the transparent ones (1).
  void DrawSweep(int sweep, int transparency, unsigned char drawFlag, unsigned long drawArgument,
                 ModifierStack3D& stack);
  // Opaque nodes, then the opaque pixels of transparent nodes, then their
  // translucent pixels twice (drawSide 1, 2) without writing depth.
  void DrawAlphaTestedSweep(int sweep, unsigned char drawFlag, unsigned long drawArgument, ModifierStack3D& stack);
  // A frame of the world's own window: nothing lies under it, so even a
  // transparent world clears it to its background colour (else a moved
  // node would leave its old picture behind).
  void DrawClientWindowFrame(WH& size);
  bool clientFrame_ = false;
  // The event of the world's own window while it is handed on.
  const WinEventStruct* forwarding_ = nullptr;
  // The off-screen picture with its rendering context that the world draws
  // through on devices without one, kept from frame to frame; made anew
  // when the world's size changes or the display goes.
  std::unique_ptr<DrawDeviceContext> picture_;

  // The lights SetLights switched on.
  int litLights_ = 0;
  // The pick record as the nearest node so far left it (kept between picks
  // so that its lists keep their room).
  PickStruct pickWinner_;
};

class Orthogonal : public Model3D {
 public:
  Orthogonal(const char* name, NamedObject* parent);
  Orthogonal(unsigned long classId, const char* name, NamedObject* parent);
  void Initialize() override;
  // Fits the volume's aspect to `size` without the view angle.
  void SetViewer(WH* size, unsigned char grow, unsigned char) override;
};

class Perspective : public Model3D {
 public:
  Perspective(const char* name, NamedObject* parent);
  Perspective(unsigned long classId, const char* name, NamedObject* parent);
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  // A new view angle, near distance or size fits the volume again.
  void WhenAttributeChanged(void* member) override;
};

// Makes the next frame start the transition from the picture on screen:
// the view port is copied into the diffuse texture of the transition's
// material (an image texture "difuse_map" made when it has none). Nothing
// without a material.
void PrepareTransitionTexture(Model3D& world, Object3D* transition);

// Shadows in a frame after the frame set-up: stencil volumes or, with
// textureShadows, the shadow light's depth texture.
void DrawShadows(Model3D& world, bool textureShadows, unsigned long drawArgument);
// Renders the views that the environment cube maps and the mirror and
// refraction textures of the materials show; with no node, the world's own
// cube first, then the geometry below the node.
void UpdateEnvironmentMaps(Model3D& world, Object3D* node);

// The matrix that takes `from` to the origin and the direction toward `to`
// onto +z (onto -z with `flip`).
void MakeLookAlongMatrix(XYZ from, XYZ to, Matrix4& matrix, unsigned char flip);
