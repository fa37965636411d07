// The tab list's layouts, the choice of the current tab, the arrows'
// scrolling and the torn edge. The layouts of rows and columns are one:
// "along" is x for rows and y for columns, "across" the other way, and the
// far side (away from the top or the left) is AtBottom for rows and AtRight
// for columns.
#include <algorithm>
#include <vector>

#include "engine/platform/outline_curves.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/containers/tabs/tab_list.h"
#include "engine/ui/containers/tabs/tabbed_frame.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

using frame_scalars::IsExplicitSize;
using frame_scalars::Unit;
using frame_scalars::UnitDecoded;

// The torn clip has seven points of two floats.
constexpr int kTornPoints = 7;

float Along(bool column, const WH& s) { return column ? s.h : s.w; }
float Across(bool column, const WH& s) { return column ? s.w : s.h; }
float Along(bool column, const XY& p) { return column ? p.y : p.x; }

void Place(NamedDrawingObject* button, bool column, float along, float across, float length, float thickness) {
  if (column) {
    button->SizeConfigure(thickness, length, 1);
    button->PositionConfigure(across, along, 1);
  } else {
    button->SizeConfigure(length, thickness, 1);
    button->PositionConfigure(along, across, 1);
  }
}

void SetShown(NamedDrawingObject* object, bool shown) {
  if (!object) return;
  if (shown)
    object->Show(0);
  else
    object->Hide(0);
}

}  // namespace

TabList::Spaces TabList::ReadSpaces(bool column) {
  Spaces spaces;
  if (!owner) return spaces;
  spaces.e = UnitDecoded(owner->expand_space);
  spaces.g = UnitDecoded(owner->grow_space);
  spaces.s = owner->SinkSpace(nullptr);
  spaces.spacing = UnitDecoded(column ? vspacing : hspacing);
  return spaces;
}

// With a sample every tab takes the sample's size, whatever its text. The layouts start from this
// size and not from the button's present one, which an earlier layout may have enlarged, shrunk or
// stretched.
WH TabList::NaturalSize(NamedDrawingObject* button) {
  if (NamedDrawingObject* sample = owner ? DrawableOf(owner->tab_sample) : nullptr) return sample->SizeBeforeTransform();
  return button->DefaSize();
}

void TabList::Put(NamedDrawingObject* button, float x, float y, float w, float h) {
  button->SizeConfigure(w, h, 1);
  button->PositionConfigure(x, y, 1);
}

// ---- The current tab -----------------------------------------------------------------------

bool TabList::ActivateTab(NamedDrawingObject* button, bool notify, bool update) {
  if (!button) return false;
  // A press may have toggled the current tab off, so its state is put back to 1. False tells the
  // caller that no switch took place; update is read only here.
  if (button == current_tab) {
    if (DrawingButton* pressed = ButtonOf(button)) pressed->SetState(1.0f, 0);
    if (update) button->UpdateSelf(0);
    return false;
  }
  const bool column = owner && owner->TabsAtSide();
  const Spaces sp = ReadSpaces(column);
  const bool far = owner && (owner->style & (column ? kTabsAtRight : kTabsAtBottom));
  SetToLast(button);
  if (owner && (owner->style & kTabsStacked)) {
    current_tab = button;
    // The current tab's row is laid next to the page, so a switch can move whole rows and needs a
    // full layout.
    ConfigureChildren(nullptr);
  } else {
    // Ordinary tabs lie reach away from the list's top or left edge, and the current one starts at
    // that edge. With e 2, g 3, s 1 and tabs at the top, a tab at (50, 3) of 80 by 20 goes to (48,
    // 0) and becomes 84 by 24.
    const float reach = far ? sp.s : sp.g;
    const WH size = button->SizeBeforeTransform();
    const XY at = button->PositionBeforeTransform();
    float& start = column ? start_xy.y : start_xy.x;
    if (column) {
      Put(button, at.x - reach, at.y - sp.e, size.w + sp.s + sp.g, size.h + 2 * sp.e);
    } else {
      Put(button, at.x - sp.e, at.y - reach, size.w + 2 * sp.e, size.h + sp.s + sp.g);
    }
    // A tab that begins before the scroll start is brought into view: with lead 48 and start 60,
    // start becomes 48.
    const float lead = Along(column, at) - sp.e;
    if (lead < start) start = lead;
    // The old tab gives back exactly what it gained, so both steps must use the same lengths. If
    // its button was deleted, ClearChildRecord has set current_tab to null and there is nothing to
    // undo.
    if (NamedDrawingObject* old = current_tab) {
      const WH oldSize = old->SizeBeforeTransform();
      const XY oldAt = old->PositionBeforeTransform();
      if (column)
        Put(old, oldAt.x + reach, oldAt.y + sp.e, oldSize.w - sp.s - sp.g, oldSize.h - 2 * sp.e);
      else
        Put(old, oldAt.x + sp.e, oldAt.y + reach, oldSize.w - 2 * sp.e, oldSize.h - sp.s - sp.g);
    }
    current_tab = button;
  }
  for (const TabPair& pair : tab_pairs)
    if (DrawingButton* pressed = ButtonOf(pair.button)) pressed->SetState(pair.button == current_tab ? 1.0f : 0.0f, 0);
  if (notify) {
    if (GetFirstConnection())
      NotifyConnection(this, kActionTabChosen, button);
    else if (NamedObject* holder = ParentObject())
      holder->ActionNotify(this, kActionTabChosen, button);
  }
  return true;
}

// ---- Layouts -------------------------------------------------------------------------------

bool TabList::ConfigureChildren(void*) {
  if (!owner || tab_pairs.empty()) return true;
  const unsigned long tabs = owner->style;
  const bool column = owner->TabsAtSide();
  if (tabs & kTabsScrolled)
    LayScrolled(column);
  else if (tabs & kTabsStacked)
    LayStacked(column);
  else
    LayPlain(column);
  flags |= kObjConfigured;
  return true;
}

WH TabList::DefaChildrenSize() {
  const WH laid{UnitDecoded(stored_size.w), UnitDecoded(stored_size.h)};
  return WH{std::max(0.0f, laid.w - LeftMargin() - RightMargin()), std::max(0.0f, laid.h - TopMargin() - BottomMargin())};
}

void TabList::DeleteClip(bool ownOnly) {
  NamedObject* clip = client_clip;
  // The flag and the parent together mark a clip made by MakeTornClip; with ownOnly any other clip
  // survives.
  if (!clip || (ownOnly && !((clip->flags & kObjDynamic) && clip->parent == this))) return;
  // Cleared before the deletion, so nothing that runs during it can reach the dying clip through
  // this pointer.
  client_clip = nullptr;
  DeleteChild(clip, 0, 0);
}

void TabList::ResetPlainLayout() {
  SetShown(DrawableOf(owner->back), false);
  SetShown(DrawableOf(owner->forward), false);
  DeleteClip(false);
  right_frame_margin = 0;
  bottom_frame_margin = 0;
}

void TabList::LayPlain(bool column) {
  ResetPlainLayout();
  const Spaces sp = ReadSpaces(column);
  const bool far = owner->style & (column ? kTabsAtRight : kTabsAtBottom);
  const float length = Along(column, ClientSize());
  float total = 0;
  float thickest = 0;
  for (const TabPair& pair : tab_pairs) {
    if (!pair.button) continue;
    const WH natural = NaturalSize(pair.button);
    total += Along(column, natural);
    thickest = std::max(thickest, Across(column, natural));
  }
  const float count = static_cast<float>(tab_pairs.size());
  // The even share of the length. With length 308, e 0, spacing 4 and tabs of 200, 100 and 60, it
  // is (308 - 8) / 3 = 100. As 360 exceeds 308, the tabs become 100, 100 and 60: short tabs keep
  // their size, and the row may end early.
  const float average = (length - sp.e - sp.spacing * (count - 1)) / count;
  float& stored = column ? stored_size.w : stored_size.h;
  // An explicit thickness is left alone. Otherwise s and g are added to the thickest tab, and the
  // maximum keeps room for that tab when their sum is negative.
  if (!IsExplicitSize(stored)) stored = std::max(thickest, thickest + sp.s + sp.g);
  float at = sp.e;
  for (const TabPair& pair : tab_pairs) {
    if (!pair.button) continue;
    float w = Along(column, NaturalSize(pair.button));
    if (w > average && total > length) w = average;
    if (pair.button == current_tab)
      Place(pair.button, column, at - sp.e, 0, w + 2 * sp.e, thickest + sp.s + sp.g);
    else
      Place(pair.button, column, at, far ? sp.s : sp.g, w, thickest);
    // The step leaves out the 2 * e of the current tab, so the other tabs keep their places
    // whichever one is current.
    at += sp.spacing + w;
  }
}

void TabList::LayScrolled(bool column) {
  const Spaces sp = ReadSpaces(column);
  const bool far = owner->style & (column ? kTabsAtRight : kTabsAtBottom);
  float& start = column ? start_xy.y : start_xy.x;
  float at = sp.e;
  float thickest = 0;
  for (const TabPair& pair : tab_pairs) {
    if (!pair.button) continue;
    const WH natural = NaturalSize(pair.button);
    const float a = Along(column, natural);
    const float c = Across(column, natural);
    if (pair.button == current_tab) {
      Place(pair.button, column, at - sp.e, 0, a + 2 * sp.e, c + sp.s + sp.g);
      SetShown(pair.button, (column ? at + a : at - 2 * sp.e + a) > start);
    } else {
      Place(pair.button, column, at, far ? sp.s : sp.g, a, c);
      // A tab that ends at or before start is hidden: one at 0 with length 80 shows while start is
      // 79 and hides at 80.
      SetShown(pair.button, a + at > start);
    }
    at += sp.spacing + a;
    thickest = std::max(thickest, c);
  }
  float& stored = column ? stored_size.w : stored_size.h;
  if (!IsExplicitSize(stored)) stored = std::max(thickest, thickest + sp.s + sp.g);
  const WH size = SizeBeforeTransform();
  const float end = at - sp.spacing;
  owner->CreateArrowButtons();
  if (end <= Along(column, size)) {
    start = 0;
    SetShown(DrawableOf(owner->back), false);
    SetShown(DrawableOf(owner->forward), false);
    if (column) {
      top_frame_margin = 0;
      bottom_frame_margin = 0;
    } else {
      right_frame_margin = 0;
    }
    DeleteClip(true);
    return;
  }
  // Has to come before the scroll limit below, which reads the margin set by this call.
  PlaceArrows(column, size, sp.s);
  if (!client_clip) MakeTornClip();
  WriteTornClip(column);
  const float margin = column ? bottom_frame_margin : right_frame_margin;
  // The furthest useful start lets the last tab end where the arrows' margin begins. With end 400,
  // length 300 and margin 50 it is 150, so a start of 200 falls back to 150.
  if (end - Along(column, size) + margin < start) start = end - Along(column, size) + margin;
}

void TabList::PlaceArrows(bool column, const WH& size, float s) {
  NamedDrawingObject* back = DrawableOf(owner->back);
  NamedDrawingObject* forward = DrawableOf(owner->forward);
  if (!back || !forward) return;
  const float u = Unit();
  SetShown(back, true);
  SetShown(forward, true);
  back->SetGeometric(0, 0);
  forward->SetGeometric(0, 0);
  const WH b = back->SizeBeforeTransform();
  const WH f = forward->SizeBeforeTransform();
  const XY mine = PositionBeforeTransform();
  const XY client = owner->ClientStartXY();
  // The arrows are placed in the owner's coordinates, so the owner's client origin is added to the
  // list's own position.
  const XY p{mine.x + client.x, mine.y + client.y};
  if (column) {
    back->PositionConfigure(p.x + size.w - b.w - s, p.y + size.h - f.h - b.h - 5 * u, 1);
    forward->PositionConfigure(p.x + size.w - f.w - s, p.y + size.h - f.h - 4 * u, 1);
    top_frame_margin = 0;
    bottom_frame_margin = b.h + 8 * u + f.h;
  } else {
    back->PositionConfigure(p.x + size.w - f.w - b.w - 5 * u, p.y + size.h - b.h - s, 1);
    forward->PositionConfigure(p.x + size.w - f.w - 4 * u, p.y + size.h - f.h - s, 1);
    // With a unit of 1, arrows 16 wide, a list 300 wide and p.x 0, back starts at 263 and forward
    // runs from 280 to 296. The margin of 40 stops the tabs at 260, 3 units short of back.
    right_frame_margin = b.w + 8 * u + f.w;
  }
}

void TabList::MakeTornClip() {
  auto* clip = new OutlineCurveLine(nullptr, this);
  clip->SetControlPoints(std::vector<XYZ>(kTornPoints, XYZ{0, 0, 0}));
  clip->Initialize();
  clip->flags |= kObjDynamic;
  client_clip = clip;
}

// The points are fractions of the list's size, which DrawTornEdge scales to lengths. The first and
// last are equal to close the polygon, and points 1 to 4 must remain the torn edge, since
// DrawTornEdge reads those by index.
void TabList::WriteTornClip(bool column) {
  auto* clip = dynamic_cast<OutlineCurve*>(client_clip);
  if (!clip || clip->PointNumber() < kTornPoints) return;
  const WH size = SizeBeforeTransform();
  if (column) {
    const float r = size.h > 0 ? size.w / size.h : 0;
    clip->SetControlPoints(std::vector<XYZ>{{1, 0, 0},
                                            {1, 1, 0},
                                            {0.6f, 1 - 0.3f * r, 0},
                                            {0.3f, 1 - 0.1f * r, 0},
                                            {0, 1 - 0.4f * r, 0},
                                            {0, 0, 0},
                                            {1, 0, 0}});
  } else {
    // Ties the depth of the teeth to the height: a row of 300 by 30 has r 0.1, so 1 - 0.3 * r is
    // 0.97, which lies 9 from the end, or 0.3 of the height. A width of 0 gives a straight edge
    // instead of a division by zero.
    const float r = size.w > 0 ? size.h / size.w : 0;
    clip->SetControlPoints(std::vector<XYZ>{{0, 0, 0},
                                            {1, 0, 0},
                                            {1 - 0.3f * r, 0.3f, 0},
                                            {1 - 0.1f * r, 0.6f, 0},
                                            {1 - 0.4f * r, 1, 0},
                                            {0, 1, 0},
                                            {0, 0, 0}});
  }
}

// Breaks the tabs into rows first and then places them, the current tab's row last.
void TabList::LayStacked(bool column) {
  ResetPlainLayout();
  const Spaces sp = ReadSpaces(column);
  const bool far = owner->style & (column ? kTabsAtRight : kTabsAtBottom);
  const float room = Along(column, SizeBeforeTransform()) - sp.e;
  struct Row {
    std::vector<NamedDrawingObject*> tabs;
    float width = 0;
  };
  std::vector<Row> rows;
  float x = sp.e;
  float rowY = 0;
  float rowH = 0;
  int currentRow = -1;
  for (const TabPair& pair : tab_pairs) {
    if (!pair.button) continue;
    const WH natural = NaturalSize(pair.button);
    const float a = Along(column, natural);
    if (rows.empty()) {
      rows.push_back(Row{{pair.button}, a});
      x += sp.spacing + a;
    } else {
      // With room 200, e and spacing 0, tabs of 90 and 80 bring x to 170; a third of 70 would pass
      // 200 and opens a new row.
      if (x > 0 && x + a > room) {
        rows.push_back(Row{});
        rowY += rowH;
        x = 0;
        rowH = 0;
      }
      x += sp.spacing + a;
      rows.back().tabs.push_back(pair.button);
      rows.back().width = x;
    }
    rowH = std::max(rowH, Across(column, natural));
    if (pair.button == current_tab) currentRow = static_cast<int>(rows.size()) - 1;
  }
  if (rows.empty()) return;
  if (x > 0) rowY += rowH;
  const bool single = rows.size() == 1;
  (column ? stored_size.w : stored_size.h) = std::max(rowY, rowY + sp.s + (single ? sp.g : 0));
  // From here on rowY is the offset of the next row to place. With several rows, the current one
  // lies first on the far side, so the others start behind it; otherwise they start at 0 and it
  // follows them. Three rows of 20 at the top with the middle one current put the outer rows at 0
  // and 20 and the middle one at 40.
  if (!current_tab || single)
    rowY = far ? sp.s : sp.g;
  else
    rowY = far ? Across(column, NaturalSize(current_tab)) : 0;
  auto stretchOf = [room](const Row& row) {
    // A row 160 wide in a room of 200 gives 0.25, so a tab of 80 becomes 100. A row that already
    // fills the room gives 0 and keeps its natural lengths.
    return room > 0 && room > row.width && row.width > 0 ? (room - row.width) / row.width : 0.0f;
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!single && static_cast<int>(r) == currentRow) continue;
    const float stretch = stretchOf(rows[r]);
    float at = sp.e;
    for (NamedDrawingObject* tab : rows[r].tabs) {
      const WH natural = NaturalSize(tab);
      const float w = stretch > 0 ? Along(column, natural) * (1 + stretch) : Along(column, natural);
      const float c = Across(column, natural);
      // Only a single row gets here: with more rows, the one that holds the current tab was
      // skipped above.
      if (tab == current_tab) {
        float tw = w + 2 * sp.e;
        if (at + tw > room) tw = room - at;
        Place(tab, column, at - sp.e, single && far ? 0 : rowY - sp.g, tw, c + sp.s + sp.g);
      } else {
        const float tw = at + w > room ? room - at : w;
        Place(tab, column, at, single && far ? sp.s : rowY, tw, c);
      }
      at += sp.spacing + w;
    }
    // The last tab exists because each new row receives a tab in the same step that opens it.
    rowY += Across(column, NaturalSize(rows[r].tabs.back()));
  }
  if (!single && currentRow >= 0) {
    const Row& row = rows[static_cast<size_t>(currentRow)];
    const float stretch = stretchOf(row);
    float at = sp.e;
    for (NamedDrawingObject* tab : row.tabs) {
      const WH natural = NaturalSize(tab);
      const float w = stretch > 0 ? Along(column, natural) * (1 + stretch) : Along(column, natural);
      const float c = Across(column, natural);
      if (tab == current_tab) {
        float tw = w + 2 * sp.e;
        // The tab starts e before at, so this length ends it exactly at room: with at 150, e 2 and
        // room 200 it runs from 148 over 52.
        if (at + tw > room - sp.e) tw = room - at + sp.e;
        Place(tab, column, at - sp.e, far ? 0 : rowY - sp.g, tw, c + sp.s + sp.g);
      } else {
        Place(tab, column, at, far ? sp.s : rowY, std::min(w, room - at), c);
      }
      at += sp.spacing + w;
    }
  }
  if (current_tab) SetToLast(current_tab);
}

// ---- Scrolling -----------------------------------------------------------------------------

void TabList::ScrollBack() {
  const bool column = owner && owner->TabsAtSide();
  float& start = column ? start_xy.y : start_xy.x;
  if (start != 0) {
    // The layout places tabs in pair order, so the walk from the end meets the nearest tab that
    // begins before start: with tabs at 0, 84 and 168, start goes from 168 to 84. That tab is
    // shown again, as ScrollForward may have hidden it.
    for (auto pair = tab_pairs.rbegin(); pair != tab_pairs.rend() && start > 0; ++pair) {
      if (!pair->button) continue;
      const float at = Along(column, pair->button->PositionBeforeTransform());
      if (at < start) {
        pair->button->Show(0);
        start = at;
        break;
      }
    }
  }
  ResetChildTransformMatrix();
  UpdateSelf(0);
}

void TabList::ScrollForward() {
  const bool column = owner && owner->TabsAtSide();
  float& start = column ? start_xy.y : start_xy.x;
  NamedDrawingObject* before = nullptr;
  for (const TabPair& pair : tab_pairs) {
    if (!pair.button) continue;
    const float at = Along(column, pair.button->PositionBeforeTransform());
    // The first tab beyond start becomes the leading one: with tabs at 0, 84 and 168, start goes
    // from 0 to 84 and the tab at 0 is hidden. When no tab lies beyond, start stays.
    if (at > start) {
      start = at;
      if (before) before->Hide(0);
      break;
    }
    before = pair.button;
  }
  ResetChildTransformMatrix();
  UpdateSelf(0);
}

// ---- Drawing -------------------------------------------------------------------------------

void TabList::DrawSelf(XY& position, WH&) {
  WH own = SizeBeforeTransform();
  Frame::DrawSelf(position, own);
  // BuildTabs makes its first button current while later ones are still to be added, so the order
  // is settled here as well as in ActivateTab.
  if (current_tab && LastChild() != current_tab) SetToLast(current_tab);
  if (owner && (owner->style & kTabsScrolled) && client_clip) DrawTornEdge(position);
}

void TabList::DrawTornEdge(const XY& at) {
  auto* clip = dynamic_cast<OutlineCurve*>(client_clip);
  NamedDrawingObject* last = nullptr;
  for (const TabPair& pair : tab_pairs)
    if (pair.button) last = pair.button;
  if (!clip || !last || clip->PointNumber() < 5) return;
  const bool column = owner->TabsAtSide();
  const float s = owner->SinkSpace(nullptr);
  const float u = Unit();
  const XY lastAt = last->PositionBeforeTransform();
  const WH lastSize = last->SizeBeforeTransform();
  const WH c = ClientSize();
  XYZ p[5];
  // Element 0 stays unused, so that the indexes match the clip's points.
  for (int i = 1; i <= 4; ++i) p[i] = clip->GetPoint(i);
  XY edge[4];
  if (column) {
    if (!(lastAt.y + lastSize.h - start_xy.y > c.h)) return;
    edge[0] = XY{c.w * p[1].x + u, c.h * p[1].y + u};
    edge[1] = XY{c.w * p[2].x, c.h * p[2].y + u};
    edge[2] = XY{c.w * p[3].x, c.h * p[3].y + u};
    edge[3] = XY{c.w * p[4].x - s, c.h * p[4].y + u};
  } else {
    // The edge is drawn only while the last tab runs past the client area. At 168 with width 80
    // and start 84 it ends at 164, beyond a client width of 150; with start 168 it ends at 80 and
    // there is no tear.
    if (!(lastAt.x + lastSize.w - start_xy.x > c.w)) return;
    edge[0] = XY{c.w * p[1].x + u, c.h * p[1].y + u};
    edge[1] = XY{c.w * p[2].x + u, c.h * p[2].y};
    edge[2] = XY{c.w * p[3].x + u, c.h * p[3].y};
    // The line ends s above the lower end of the cut.
    edge[3] = XY{c.w * p[4].x + u, c.h * p[4].y - s};
  }
  const XY client = ClientStartXY();
  DrawPolylineOnDevice(at.x + client.x, at.y + client.y, edge, 4, u, PaintDimGrey());
}
