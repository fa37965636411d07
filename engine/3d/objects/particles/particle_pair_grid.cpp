/*
 * Serves a particle's walk over later ring members from a hash table of grid cells. The first
 * Start of a step numbers and files the whole ring, and each Start gathers the walker's candidates
 * as ascending entry numbers, which Next hands out one by one. Entry numbers are ring positions,
 * so comparing them is enough to keep a walk to later particles in ring order. AfterContact
 * belongs between a contact and the following Next: it refiles the partner just met and gathers
 * again if the walker changed cell or the ring grew.
 */
#include "engine/3d/objects/particles/particle_pair_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/3d/objects/particles/particle_system.h"

namespace {

// Cells are a little wider than the contact distance and the search a
// little wider than the distance, so that rounding in the contact test
// never finds a pair the cells missed.
constexpr double kGridCellMargin = 1.01;
constexpr double kGridSearchMargin = 1.001;
// Beyond this many cells a walk looks at every later particle instead.
constexpr int64_t kGridMostCellsSearched = 125;
constexpr size_t kGridFewestSlots = 64;

// Compares bits, not values: a NaN position equals itself and is not refiled after each contact,
// while 0 and -0 differ, which costs only a needless refile.
bool SameGridPlace(const XYZ& a, const XYZ& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Cell numbers lie strictly within 2^20 of zero, so each biased number is 1 to 2097151 and fits
// its 21 bits. No key is therefore 0, the mark of a free slot.
uint64_t GridKeyOf(const int64_t cell[3]) {
  constexpr int64_t kBias = int64_t(1) << 20;
  return (uint64_t(cell[0] + kBias) << 42) | (uint64_t(cell[1] + kBias) << 21) | uint64_t(cell[2] + kBias);
}

size_t GridHashOf(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 20); }

}  // namespace

bool ParticlePairGrid::Start(ParticleNode* ring, ParticleNode* p, float reach) {
  if (!armed_ || !ring || !std::isfinite(reach) || reach <= 0) return false;
  if (!built_) Build(ring, reach);
  Grow(ring);
  // The search resumes at the last walker, so walkers must come in ring order within a step. A
  // particle before the cursor is not found; the cursor then stays put for the next caller.
  int32_t at = cursor_;
  const auto count = int32_t(nodes_.size());
  while (at < count && nodes_[size_t(at)] != p) ++at;
  if (at == count) return false;
  cursor_ = at;
  walker_ = p;
  walker_at_ = p->xyz;
  reach_ = reach;
  last_met_ = kNone;
  Gather(cursor_);
  return true;
}

ParticleNode* ParticlePairGrid::Next() {
  if (taken_ >= candidates_.size()) return nullptr;
  last_met_ = candidates_[taken_++];
  return nodes_[size_t(last_met_)];
}

void ParticlePairGrid::AfterContact(ParticleNode* ring) {
  if (last_met_ == kNone) return;
  // Only the partner is refiled. The walker's own filing may go stale, because this and later
  // walks take only entries beyond it.
  Refile(last_met_);
  const bool grown = Grow(ring);
  if (SameGridPlace(walker_->xyz, walker_at_) && !grown) return;
  int64_t before[3], now[3];
  const bool wasOnGrid = CellOf(walker_at_, before);
  walker_at_ = walker_->xyz;
  const bool onGrid = CellOf(walker_at_, now);
  const bool sameCell = wasOnGrid && onGrid && std::equal(before, before + 3, now);
  // The cells around an unchanged cell hold every partner still to come;
  // a walk over the whole ring holds them wherever the walker stands.
  if (grown || (wasOnGrid && !sameCell) || (!wasOnGrid && onGrid)) Gather(last_met_);
}

void ParticlePairGrid::Build(ParticleNode* ring, double reach) {
  built_ = true;
  cursor_ = 0;
  cell_size_ = reach * kGridCellMargin;
  nodes_.clear();
  filed_at_.clear();
  slot_.clear();
  next_.clear();
  prev_.clear();
  strays_ = Cell{};
  size_t count = 0;
  ParticleNode* p = ring;
  do {
    ++count;
    p = p->Next();
  } while (p != ring);
  size_t slots = kGridFewestSlots;
  while (slots < 4 * count) slots *= 2;
  Rehash(slots);
  p = ring;
  do {
    Add(p);
    p = p->Next();
  } while (p != ring);
  tail_ = static_cast<ParticleNode*>(ring->prev);
}

bool ParticlePairGrid::Grow(ParticleNode* ring) {
  ParticleNode* last = static_cast<ParticleNode*>(ring->prev);
  if (last == tail_) return false;
  for (ParticleNode* p = tail_->Next(); p != ring; p = p->Next()) Add(p);
  tail_ = last;
  return true;
}

void ParticlePairGrid::Add(ParticleNode* p) {
  // Must precede the push_backs, since a rehash walks nodes_ and would link the half-made entry.
  EnsureRoom();
  const auto entry = int32_t(nodes_.size());
  nodes_.push_back(p);
  filed_at_.push_back(p->xyz);
  slot_.push_back(kNone);
  next_.push_back(kNone);
  prev_.push_back(kNone);
  Link(entry, SlotOf(p->xyz));
}

bool ParticlePairGrid::CellOf(const XYZ& at, int64_t cell[3]) const {
  const float coordinates[3] = {at.x, at.y, at.z};
  for (int i = 0; i < 3; ++i) {
    const double c = std::floor(double(coordinates[i]) / cell_size_);
    // Written as a negated test so that NaN fails too, and done before the cast, which is
    // undefined for values out of range.
    if (!(std::fabs(c) < double(kCellLimit))) return false;
    cell[i] = int64_t(c);
  }
  return true;
}

int32_t ParticlePairGrid::SlotOf(const XYZ& at) {
  int64_t cell[3];
  if (!CellOf(at, cell)) return kStray;
  return FindSlot(GridKeyOf(cell), true);
}

// Probing ends because EnsureRoom keeps free slots in the table. A slot keeps its key when its
// list empties, so removals never break a probe chain.
int32_t ParticlePairGrid::FindSlot(uint64_t key, bool create) {
  const size_t mask = cells_.size() - 1;
  for (size_t i = GridHashOf(key) & mask;; i = (i + 1) & mask) {
    Cell& cell = cells_[i];
    if (cell.key == key) return int32_t(i);
    if (cell.key != 0) continue;
    if (!create) return kNone;
    cell.key = key;
    ++used_;
    return int32_t(i);
  }
}

void ParticlePairGrid::EnsureRoom() {
  if (2 * (used_ + 1) > cells_.size()) Rehash(2 * cells_.size());
}

// Files every entry again in ring order; cells left empty are dropped.
void ParticlePairGrid::Rehash(size_t slots) {
  cells_.assign(slots, Cell{});
  used_ = 0;
  strays_ = Cell{};
  for (size_t entry = 0; entry < nodes_.size(); ++entry) {
    slot_[entry] = kNone;
    Link(int32_t(entry), SlotOf(filed_at_[entry]));
  }
}

ParticlePairGrid::Cell& ParticlePairGrid::ListOf(int32_t slot) {
  return slot == kStray ? strays_ : cells_[size_t(slot)];
}

void ParticlePairGrid::Link(int32_t entry, int32_t slot) {
  Cell& list = ListOf(slot);
  const auto e = size_t(entry);
  slot_[e] = slot;
  prev_[e] = list.tail;
  next_[e] = kNone;
  if (list.tail != kNone)
    next_[size_t(list.tail)] = entry;
  else
    list.head = entry;
  list.tail = entry;
}

void ParticlePairGrid::Unlink(int32_t entry) {
  const auto e = size_t(entry);
  Cell& list = ListOf(slot_[e]);
  if (prev_[e] != kNone)
    next_[size_t(prev_[e])] = next_[e];
  else
    list.head = next_[e];
  if (next_[e] != kNone)
    prev_[size_t(next_[e])] = prev_[e];
  else
    list.tail = prev_[e];
  slot_[e] = kNone;
}

void ParticlePairGrid::Refile(int32_t entry) {
  const auto e = size_t(entry);
  const XYZ now = nodes_[e]->xyz;
  if (SameGridPlace(now, filed_at_[e])) return;
  // Has to come before Unlink: a rehash links every entry, so an entry already taken out would end
  // up linked twice.
  EnsureRoom();
  Unlink(entry);
  filed_at_[e] = now;
  Link(entry, SlotOf(now));
}

void ParticlePairGrid::Gather(int32_t after) {
  candidates_.clear();
  taken_ = 0;
  const auto count = int32_t(nodes_.size());
  int64_t centre[3];
  // The cell size comes from the step's first reach. An equal reach gives span 1 and 27 cells, a
  // doubled one span 2 and 125 cells, a tripled one span 3 and 343 cells, which falls back to the
  // whole ring.
  const double span = std::ceil(reach_ * kGridSearchMargin / cell_size_);
  const int64_t side = 2 * int64_t(span) + 1;
  if (!CellOf(walker_at_, centre) || !(span < 8) || side * side * side > kGridMostCellsSearched) {
    for (int32_t entry = after + 1; entry < count; ++entry) candidates_.push_back(entry);
    return;
  }
  const auto reachInCells = int64_t(span);
  auto take = [&](int32_t head) {
    for (int32_t entry = head; entry != kNone; entry = next_[size_t(entry)])
      if (entry > after) candidates_.push_back(entry);
  };
  int64_t cell[3];
  for (cell[0] = centre[0] - reachInCells; cell[0] <= centre[0] + reachInCells; ++cell[0])
    for (cell[1] = centre[1] - reachInCells; cell[1] <= centre[1] + reachInCells; ++cell[1])
      for (cell[2] = centre[2] - reachInCells; cell[2] <= centre[2] + reachInCells; ++cell[2]) {
        if (std::fabs(double(cell[0])) >= kCellLimit || std::fabs(double(cell[1])) >= kCellLimit ||
            std::fabs(double(cell[2])) >= kCellLimit)
          continue;
        if (const int32_t slot = FindSlot(GridKeyOf(cell), false); slot != kNone) take(cells_[size_t(slot)].head);
      }
  // Strays have no cell to be near to, so every walk must consider them.
  take(strays_.head);
  if (!std::is_sorted(candidates_.begin(), candidates_.end())) std::sort(candidates_.begin(), candidates_.end());
}
