// The partners of the particle-pair walk, found on a uniform grid.
//
// During one step each particle meets the particles after it in the ring,
// in ring order. The grid numbers the ring in that order, files every
// particle in the cell of its position and hands a walking particle only
// those later particles whose cells lie within its contact distance, in
// ring order: the pairs met, and therefore the responses and the handlers'
// draws, are those of the walk over the whole ring. Particles move under
// the walk only through a pair's own response (and its handler's copies),
// and the ring changes only by growing at its end or by being cleared; the
// caller reports the former (Refile, Grow) and stops at the latter.
//
// Cells, lists and candidates live in vectors kept from step to step: a
// step allocates only when the ring has grown past every earlier step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"

class ParticleNode;

class ParticlePairGrid {
 public:
  // Off, every walk goes over the whole ring (the tests compare both).
  bool enabled = true;

  // A new step: the ring is numbered again at the first walk.
  void BeginStep() {
    armed_ = enabled;
    built_ = false;
  }
  void EndStep() { armed_ = false; }

  // Makes p the walking particle, whose contact distance is reach. False
  // when the grid cannot serve this walk (outside a step, p not in the
  // ring, no usable distance): the caller walks the ring itself.
  bool Start(ParticleNode* ring, ParticleNode* p, float reach);
  // The next partner of the walking particle, null at the end.
  ParticleNode* Next();
  // After a contact: the partner may have moved, the ring may have grown
  // and the walking particle may stand elsewhere; the partners still to
  // come are found again from its place.
  void AfterContact(ParticleNode* ring);

 private:
  static constexpr int32_t kNone = -1;
  static constexpr int32_t kStray = -2;  // a position no cell holds
  static constexpr int32_t kCellLimit = 1 << 20;

  struct Cell {
    uint64_t key = 0;
    int32_t head = kNone;
    int32_t tail = kNone;
  };

  void Build(ParticleNode* ring, double reach);
  // Files the particles appended since the last look; true when any were.
  bool Grow(ParticleNode* ring);
  void Add(ParticleNode* p);
  // The cell slot of a position, made when new; kStray outside the grid.
  int32_t SlotOf(const XYZ& at);
  // False for a position outside the grid (too far, or not a number).
  bool CellOf(const XYZ& at, int64_t cell[3]) const;
  int32_t FindSlot(uint64_t key, bool create);
  // Room for one more cell, so that no slot moves while it is in use.
  void EnsureRoom();
  void Rehash(size_t slots);
  Cell& ListOf(int32_t slot);
  void Link(int32_t entry, int32_t slot);
  void Unlink(int32_t entry);
  void Refile(int32_t entry);
  // The particles after `after` in ring order that may lie within the
  // contact distance of the walking particle.
  void Gather(int32_t after);

  bool armed_ = false;
  bool built_ = false;
  double cell_size_ = 0;
  // Per entry, in ring order.
  std::vector<ParticleNode*> nodes_;
  std::vector<XYZ> filed_at_;
  std::vector<int32_t> slot_;
  std::vector<int32_t> next_;
  std::vector<int32_t> prev_;
  ParticleNode* tail_ = nullptr;
  // Open addressing, a power of two slots; used counts slots ever taken.
  std::vector<Cell> cells_;
  size_t used_ = 0;
  Cell strays_;
  // The walk under way.
  int32_t cursor_ = 0;
  ParticleNode* walker_ = nullptr;
  XYZ walker_at_{0, 0, 0};
  double reach_ = 0;
  std::vector<int32_t> candidates_;
  size_t taken_ = 0;
  int32_t last_met_ = kNone;
};
