// Contacts between particles, the radius of collision objects, and
// splitting: emitter children within max_num, explosion sub-fragments and
// the crack grid of an exploding picture.
#include <cmath>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/core/random.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"
#include "tests/3d/objects/particles/particle_count.h"

namespace particle_split_test {
namespace {

// Fixture for tests that call the contact and split functions directly, without running the timer.
// Script handlers leave what they saw in the object "log", which the tests read back with LogInt
// and LogFloat.
class ParticleContact : public walk_test::WalkFixture {
 protected:
  // Puts the "log" object in front of the body, then looks for the name inside "world" and after
  // that at the root. The result is null if the object is not found or is not a T, so callers
  // assert on it.
  template <class T = ParticleSystem>
  T* Compile(const std::string& body, const char* name) {
    EXPECT_EQ(CompileBodyInto(root_, "object log : Object { n : Int = 0; v : Float = 0; };\n" + body, text_), 0)
        << body;
    NamedObject* world = Child(root_, "world");
    NamedObject* found = world ? Child(world, name) : nullptr;
    return dynamic_cast<T*>(found ? found : Child(root_, name));
  }
  // The node type is a parameter so that explosions can get fragments. Start equals the position,
  // which leaves the particle without a travelled path; shield tests set start afterwards to give
  // it one.
  template <class Node = ParticleNode>
  static Node* Add(ParticleSystem* system, XYZ at, XYZ dir, float v, int age) {
    auto* p = new Node;
    p->xyz = p->start = at;
    p->dir = dir;
    p->v = v;
    p->age = age;
    p->life = 10000;
    system->AppendParticle(p);
    // AppendParticle does not count the particle itself: the max_num test relies on a count of
    // exactly 10 after ten calls of Add.
    ++system->particle_count;
    return p;
  }
};

TEST_F(ParticleContact, PairsTouchUpToTwiceTheRadiusAndAHeadOnPairExchangesSpeeds) {
  auto* system = Compile("object world : World3D { object jet : ParticleSystem { }; };", "jet");
  ASSERT_NE(system, nullptr);
  // With a radius of 0.5 the limit is 0.5 + 0.5 = 1. A gap of exactly 1 still counts as contact,
  // 1.001 does not.
  const struct {
    float gap;
    bool contact;
  } gaps[] = {{1.0f, true}, {0.5f, true}, {1.001f, false}};
  for (const auto& g : gaps) {
    ParticleNode* a = Add(system, XYZ{0, 0, 0}, XYZ{1, 0, 0}, 1, 0);
    ParticleNode* b = Add(system, XYZ{g.gap, 0, 0}, XYZ{-1, 0, 0}, 1, 0);
    EXPECT_EQ(system->BounceParticles(a, b, 0.5f), g.contact) << g.gap;
  }
  // The velocities along x are +3 and -5 and change owners. The speed v stays positive and the
  // sign goes into dir, so a ends with v 5 and dir.x -1.
  ParticleNode* a = Add(system, XYZ{0, 0, 0}, XYZ{1, 0, 0}, 3, 100);
  ParticleNode* b = Add(system, XYZ{1, 0, 0}, XYZ{-1, 0, 0}, 5, 100);
  ASSERT_TRUE(system->BounceParticles(a, b, 0.5f));
  EXPECT_NEAR(a->v, 5, 1e-5f);
  EXPECT_NEAR(a->dir.x, -1, 1e-5f);
  EXPECT_NEAR(b->v, 3, 1e-5f);
  EXPECT_NEAR(b->dir.x, 1, 1e-5f);
  // The line of centres against the x axis: they pass through each other.
  ParticleNode* c = Add(system, XYZ{1, 0, 0}, XYZ{1, 0, 0}, 3, 100);
  // Same directions and speeds as a and b, but with the places swapped, so the line from the first
  // to the second particle points to negative x. The call still reports contact, yet speeds and
  // directions stay exactly as they were.
  ParticleNode* d = Add(system, XYZ{0, 0, 0}, XYZ{-1, 0, 0}, 5, 100);
  EXPECT_TRUE(system->BounceParticles(c, d, 0.5f));
  EXPECT_EQ(c->v, 3);
  EXPECT_EQ(d->dir.x, -1);
}

TEST_F(ParticleContact, ANewbornParticleThatTouchesAnotherEndsAndRaisesNoEvent) {
  auto* system = Compile("object world : World3D { object jet : ParticleSystem { "
                         "func OnParticleCollision(particle1 : Particle, particle2 : Particle) { log.n = log.n + 1; "
                         "log.v = particle2.v; particle1.v = 42; } }; };",
                         "jet");
  ASSERT_NE(system, nullptr);
  // An age of 0 makes the particle newborn. The gap of 0.5 is inside the limit of 1, so it is
  // ended at once and the handler is not run.
  ParticleNode* young = Add(system, XYZ{0, 0, 0}, XYZ{1, 0, 0}, 1, 0);
  Add(system, XYZ{0.5f, 0, 0}, XYZ{-1, 0, 0}, 1, 0);
  system->CollideParticles(young, 0.5f);
  EXPECT_EQ(young->age, young->life);
  EXPECT_EQ(LogInt("n"), 0);

  // Placed at x = 10, out of reach of the first pair. The speeds 2 and 7 are swapped by the
  // bounce, so the handler reads 2 from particle2, the partner that came in with 7. The 42 it
  // writes to particle1 then ends up in the node.
  ParticleNode* old = Add(system, XYZ{10, 0, 0}, XYZ{1, 0, 0}, 2, 500);
  Add(system, XYZ{10.5f, 0, 0}, XYZ{-1, 0, 0}, 7, 500);
  system->CollideParticles(old, 0.5f);
  EXPECT_EQ(LogInt("n"), 1);
  EXPECT_FLOAT_EQ(LogFloat("v"), 2.0f) << "the handler sees the speeds after the bounce";
  EXPECT_FLOAT_EQ(old->v, 42.0f) << "the handler's change is taken back";
}

TEST_F(ParticleContact, AParticleRunningIntoTheShieldBouncesAndRaisesOnShieldCollision) {
  auto* system = Compile(
      "object world : World3D { object ball : Shape3D { object round : Sphere { r = 2; }; surface = round; }; "
      "object jet : ParticleSystem { shield = ball; "
      "func OnShieldCollision(par : Particle) { log.n = log.n + 1; log.v = par.v; } }; };",
      "jet");
  ASSERT_NE(system, nullptr);
  ASSERT_NE(system->shield, nullptr);
  ParticleNode* p = Add(system, XYZ{0, 0, 1}, XYZ{0, 0, -1}, 400, 500);
  // The path now runs from z = 5, outside the sphere of radius 2, to z = 1 inside it, so it
  // crosses the surface at z = 2. Add had set start to the position, which would give no crossing.
  p->start = XYZ{0, 0, 5};
  ASSERT_TRUE(system->CollideParticle(p, 0.1f));
  EXPECT_EQ(LogInt("n"), 1);
  EXPECT_FLOAT_EQ(LogFloat("v"), 400.0f);
  EXPECT_GT(p->dir.z, 0.0f) << "turned back off the sphere";
  EXPECT_GT(p->xyz.z, 1.0f);
  // Passing through at a penetration rate of 1: no shield test at all.
  system->penetration_rate = 1;
  // Same place, path and speed as p, so the penetration rate is the only difference. The count in
  // "log" stays at the 1 left by the first particle.
  ParticleNode* q = Add(system, XYZ{0, 0, 1}, XYZ{0, 0, -1}, 400, 500);
  q->start = XYZ{0, 0, 5};
  EXPECT_FALSE(system->CollideParticle(q, 0.1f));
  EXPECT_EQ(q->dir.z, -1.0f);
  EXPECT_EQ(LogInt("n"), 1);
}

// Both handlers call Clear, which empties the ring while the contact is still being worked on. The
// particles passed in must not be read after that, so the checks look at the system alone.
TEST_F(ParticleContact, AHandlerThatClearsTheSystemEndsTheContactWithoutTouchingTheParticle) {
  auto* system = Compile(
      "object world : World3D { object ball : Shape3D { object round : Sphere { r = 2; }; surface = round; }; "
      "object jet : ParticleSystem { shield = ball; func OnShieldCollision(par : Particle) { Clear(); } "
      "func OnParticleCollision(particle1 : Particle, particle2 : Particle) { Clear(); } }; };",
      "jet");
  ASSERT_NE(system, nullptr);
  ParticleNode* p = Add(system, XYZ{0, 0, 1}, XYZ{0, 0, -1}, 400, 500);
  p->start = XYZ{0, 0, 5};
  // The contact is still reported as true although the handler has removed the particle.
  EXPECT_TRUE(system->CollideParticle(p, 0.1f));
  EXPECT_EQ(system->particles, nullptr);
  // Clear left the ring null, so these two start a new one, and the count of 0 below can only come
  // from the second handler.
  ParticleNode* a = Add(system, XYZ{10, 0, 0}, XYZ{1, 0, 0}, 1, 500);
  Add(system, XYZ{10.5f, 0, 0}, XYZ{-1, 0, 0}, 1, 500);
  system->CollideParticles(a, 0.5f);
  EXPECT_EQ(system->particle_count, 0);
}

TEST_F(ParticleContact, TheRadiusOfATwoDObjectIsFiveFourteenthsOfItsSides) {
  ASSERT_EQ(CompileBodyInto(root_, "object box : Blank { width = 100; height = 40; };", text_), 0);
  // (100 + 40) x 5 / 14 = 50.
  EXPECT_FLOAT_EQ(EstimateObjectRadius(Child(root_, "box")), 50.0f);
  EXPECT_EQ(EstimateObjectRadius(nullptr), 0.0f);
}

// The limit refuses a child only once the count is above max_num: at 10 of 10 a child is still
// born, at 11 it is not.
TEST_F(ParticleContact, MaxNumTenAllowsOneChildPastTenLiveParticlesAndNoneAfter) {
  auto* emitter = Compile<ParticleEmitter>("object world : World3D { object jet : ParticleEmitter { max_num = 10; }; };",
                                           "jet");
  ASSERT_NE(emitter, nullptr);
  ParticleNode* parent = nullptr;
  // After the loop parent is the last particle added, the one at z = 9, and its Next would lead
  // back to the first until a child is born.
  for (int i = 0; i < 10; ++i) parent = Add(emitter, XYZ{0, 0, float(i)}, XYZ{0, 1, 0}, 1, 100);
  emitter->SplitChild(parent);
  EXPECT_EQ(emitter->particle_count, 11);
  EXPECT_EQ(LiveParticles(emitter), 11);
  ParticleNode* child = parent->Next();
  EXPECT_EQ(child->level, 1);
  EXPECT_EQ(child->xyz.z, 9.0f) << "born where the parent is";
  emitter->SplitChild(parent);
  EXPECT_EQ(emitter->particle_count, 11);
  EXPECT_EQ(LiveParticles(emitter), 11);
}

// The handler's change to par.v does not reach the particle, unlike in OnParticleCollision, where
// a written speed is kept.
TEST_F(ParticleContact, ASplittingParticleEndsAndOnSplitCannotChangeIt) {
  auto* emitter = Compile<ParticleEmitter>(
      "object world : World3D { object jet : ParticleEmitter { "
      "func OnSplit(par : Particle) { log.n = log.n + 1; par.v = 99; } }; };",
      "jet");
  ASSERT_NE(emitter, nullptr);
  // The number of children is drawn at random; a fixed seed makes the run repeatable, and the test
  // still checks only the range 1 to 20.
  EngineSRand(11);
  ParticleNode* parent = Add(emitter, XYZ{0, 0, 0}, XYZ{0, 1, 0}, 4, 3000);
  // Starts as false so that a true afterwards must come from SplitParticle.
  bool dies = false;
  emitter->SplitParticle(parent, dies);
  EXPECT_EQ(LogInt("n"), 1);
  EXPECT_EQ(parent->v, 4.0f);
  EXPECT_TRUE(dies) << "split_times 1";
  EXPECT_EQ(parent->age, parent->life);
  // The parent has ended but is still in the system, so it is taken off the count.
  const int children = emitter->particle_count - 1;
  EXPECT_GE(children, 1);
  EXPECT_LE(children, 20);
}

// Equal values for split_min_num and split_max_num leave no room for chance: the number of pieces
// is 6.
TEST_F(ParticleContact, AFragmentWithSixPiecesIsCutTwoByThree) {
  auto* explosion = Compile<ParticleExplosion>(
      "object world : World3D { object bang : ParticleExplosion { split_min_num = 6; split_max_num = 6; }; };",
      "bang");
  ASSERT_NE(explosion, nullptr);
  auto* quad = Add<ParticleFragment>(explosion, XYZ{0.5f, 0.5f, 0}, XYZ{0, 0, 1}, 1, 5000);
  // A 6 x 6 square in order round its edge, so corner 1 lies along x and corner 3 along y from
  // corner 0. Three cells along x are 2 wide, two along y are 3 high.
  const XYZ corners[4] = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}};
  std::copy(std::begin(corners), std::end(corners), quad->corners);
  quad->fragment_kind = kFragmentTexCoords;
  quad->tex_coords[2] = XY{1, 1};
  bool dies = false;
  explosion->SplitParticle(quad, dies);
  EXPECT_TRUE(dies);
  // Six pieces and the parent, which stays in the ring after it has ended.
  ASSERT_EQ(LiveParticles(explosion), 7);
  auto* first = dynamic_cast<ParticleFragment*>(quad->Next());
  ASSERT_NE(first, nullptr);
  // Cell (0, 0): a third along corners 0 to 1, half along 0 to 3.
  EXPECT_EQ(first->corners[0].x, 0.0f);
  EXPECT_FLOAT_EQ(first->corners[1].x, 2.0f);
  EXPECT_FLOAT_EQ(first->corners[3].y, 3.0f);
  EXPECT_EQ(first->fragment_kind, kFragmentTexCoords);
  EXPECT_EQ(first->level, 1);

  auto* small = Add<ParticleFragment>(explosion, XYZ{0, 0, 0}, XYZ{0, 0, 1}, 1, 5000);
  // The range is now 0 to 0, so no piece can be made. The ring grows only by the fragment added
  // here, from 7 to 8.
  explosion->split_min_num = explosion->split_max_num = 0;
  dies = false;
  explosion->SplitParticle(small, dies);
  EXPECT_TRUE(dies) << "with fewer than one piece it ends without children";
  EXPECT_EQ(LiveParticles(explosion), 8);
}

// A size of 0.25 gives 1 / 0.25 = 4 cells a side, which need 5 points a side and 25 in all,
// running from -0.5 to 0.5.
TEST_F(ParticleContact, TheCrackGridSpansTheUnitSquareInCellsOfTheSize) {
  auto* explosion =
      Compile<ParticleExplosion>("object world : World3D { object bang : ParticleExplosion { size = 0.25; }; };", "bang");
  ASSERT_NE(explosion, nullptr);
  int side = 0;
  std::vector<XYZ> grid = explosion->CrackGrid(side);
  ASSERT_EQ(side, 5);
  ASSERT_EQ(grid.size(), 25u);
  EXPECT_EQ(grid.front().x, -0.5f);
  EXPECT_EQ(grid.front().y, -0.5f);
  EXPECT_EQ(grid.back().x, 0.5f);
  EXPECT_EQ(grid.back().y, 0.5f);
  // A cell larger than the unit square leaves no room for a second point, so the grid shrinks to
  // one.
  explosion->size = 3;
  EXPECT_EQ(explosion->CrackGrid(side).size(), 1u);
  explosion->size = 0;
  // A size of 0 would ask for endless cells. The cells are held at kMaxCrackSide, and the points
  // are one more than the cells.
  grid = explosion->CrackGrid(side);
  EXPECT_EQ(side, kMaxCrackSide + 1) << "a size of 0 is bounded";
}

}  // namespace
}  // namespace particle_split_test
