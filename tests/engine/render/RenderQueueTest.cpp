/*
 * Exercises how a scene becomes draw lists for one camera, and the meshes those lists refer to.
 * RenderQueue::Build sorts renderers into opaque, transparent and ribbon lists, leaves out what
 * lies outside the view, and picks a coarser copy of a round mesh when it looks small on screen.
 * The tests of Mesh cover what that relies on: outward faces, the faceted flag, composed parts,
 * and detail copies that are shared and stay within the full bounds. Tests place objects in front
 * of a fixed camera, build a queue, and recognise each draw by its depth, model matrix or mesh.
 */
#include "support/SceneFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {
class RenderQueueTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto* o = scene->CreateGameObject("Main Camera");
        o->SetTag("MainCamera");
        camera = o->AddComponent<Camera>();
        // The camera looks along +z from z = -10, so an object on the axis at z has a view depth
        // of z + 10.
        o->transform().SetPosition({0, 0, -10});
    }
    // Adds a box centred on the camera's axis. Tests that need another shape, material or place
    // change it through the returned renderer, which its game object owns.
    MeshRenderer* Put(const char* name, float z, Color c) {
        auto* o = scene->CreateGameObject(name);
        o->transform().SetPosition({0, 0, z});
        return o->AddComponent<MeshRenderer>(PrimitiveType::Box, c);
    }
    Camera* camera = nullptr;
};
}  // namespace

TEST_F(RenderQueueTest, OpaqueFrontToBackThenTransparentBackToFront) {
    Put("Far", 20, Colors::Red);
    Put("Near", 0, Colors::Green);
    // An alpha below 1 is enough to put a renderer in the transparent list.
    Put("Glass far", 15, Color(1, 1, 1, 0.5f));
    Put("Glass near", 5, Color(1, 1, 1, 0.5f));
    auto* additive = Put("Glow", 10, Colors::White);
    // The colour stays opaque white, so it is the additive blend mode alone that moves this box to
    // the transparent list.
    additive->SetMaterial(MakeMaterial(Colors::White, BlendMode::Additive));
    RenderQueue q;
    q.Build(*scene, *camera);
    ASSERT_EQ(q.opaque.size(), 2u);
    ASSERT_EQ(q.transparent.size(), 3u);
    EXPECT_LT(q.opaque[0].viewDepth, q.opaque[1].viewDepth);
    // Transparent draws go from far to near: 15 + 10 = 25, then the glow at 20, then 5 + 10 = 15.
    // The additive one takes its place by depth, not in a group of its own.
    EXPECT_NEAR(q.transparent[0].viewDepth, 25.0f, 1e-4f);
    EXPECT_EQ(q.transparent[1].blend, BlendMode::Additive);
    EXPECT_NEAR(q.transparent[2].viewDepth, 15.0f, 1e-4f);
}

TEST_F(RenderQueueTest, OpaqueGoesByShadingKindThenFrontToBack) {
    // Interleaved in depth: faceted boxes, smooth spheres, double-sided meshes of either shape.
    struct Case {
        const char* name;
        PrimitiveType type;
        bool doubleSided;
        float z;
    } cases[] = {
        {"Sphere far", PrimitiveType::Sphere, false, 9}, {"Box far", PrimitiveType::Box, false, 8},
        {"Two-sided box", PrimitiveType::Box, true, 1},  {"Sphere near", PrimitiveType::Sphere, false, 2},
        {"Box near", PrimitiveType::Box, false, 3},      {"Two-sided sphere", PrimitiveType::Sphere, true, 0},
    };
    for (const Case& c : cases) {
        auto* r = Put(c.name, c.z, Colors::White);
        // Put makes a box, so the shape is swapped afterwards.
        r->SetPrimitive(c.type);
        if (c.doubleSided) {
            // Being double-sided belongs to the material, so these two get one of their own.
            auto m = MakeMaterial(Colors::White);
            m->doubleSided = true;
            r->SetMaterial(m);
        }
    }
    RenderQueue q;
    q.Build(*scene, *camera);
    std::vector<float> depths;
    // The last column of a glm matrix holds the translation, so its z tells which object a draw
    // came from.
    for (const MeshDraw& d : q.opaque) depths.push_back(d.model[3].z);
    // Faceted boxes at 3 and 8 come first, then smooth spheres at 2 and 9, then double-sided
    // meshes at 0 and 1 whatever their shape. Sorting by depth alone would give 0, 1, 2, 3, 8, 9.
    EXPECT_EQ(depths, (std::vector<float>{3, 8, 2, 9, 0, 1}));
}

TEST_F(RenderQueueTest, HitTintOverridesOneRendererAndDisabledOnesAreSkipped) {
    auto shared = MakeMaterial(Colors::Blue);
    auto* a = Put("A", 0, Colors::Blue);
    auto* b = Put("B", 1, Colors::Blue);
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    // The colour is set on the renderer and not on the material: B and the shared material must
    // stay blue, and ClearColor must uncover the material's colour again.
    a->SetColor(Colors::Red);
    EXPECT_EQ(a->GetColor(), Colors::Red);
    EXPECT_EQ(b->GetColor(), Colors::Blue);
    EXPECT_EQ(shared->color, Colors::Blue);
    a->ClearColor();
    EXPECT_EQ(a->GetColor(), Colors::Blue);
    // There are two ways to be skipped: B's component is disabled, while C's whole object is
    // inactive. Only A is left to draw.
    b->SetEnabled(false);
    auto* c = Put("C", 2, Colors::Blue);
    c->gameObject().SetActive(false);
    RenderQueue q;
    q.Build(*scene, *camera);
    EXPECT_EQ(q.opaque.size(), 1u);
    // The null renderer gathers the same through the render phase.
    RenderSystem::Install(*scene, std::make_unique<NullRenderer>());
    Frames(1);
    EXPECT_EQ(RenderSystem::Get(*scene)->LastFrame().meshDraws, 1);
}

TEST_F(RenderQueueTest, MeshesWhollyOutsideTheViewAreLeftOut) {
    // The camera at z = -10 looks along +z with a 60-degree vertical view.
    struct Case {
        const char* name;
        glm::vec3 position;
        float scale;
        bool drawn;
    };
    // Boxes are one unit wide before scaling. The one at y = 5.9 spans 5.4 to 6.4 and so crosses
    // the edge at 5.77; its centre alone would put it outside. The tiny one reaches only 0.005
    // around -5.7 and lies just inside.
    const Case cases[] = {
        {"ahead", {0, 0, 0}, 1, true},
        {"behind", {0, 0, -15}, 1, false},
        {"far to the right", {40, 0, 0}, 1, false},
        {"below", {0, -30, 0}, 1, false},
        {"straddling the top edge", {0, 5.9f, 0}, 1, true},  // the edge lies at y = 10 tan 30 = 5.77
        {"around the camera", {0, 0, -10}, 4, true},
        {"tiny, just inside the bottom edge", {0, -5.7f, 0}, 0.01f, true},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = Put(c.name, 0, Colors::White);
        r->transform().SetPosition(c.position);
        r->transform().SetLocalScale(glm::vec3(c.scale));
    }
    // Placed by its local matrix alone, outside the view.
    Put("offset limb", 0, Colors::White)->SetLocalMatrix(glm::translate(glm::mat4(1.0f), {0, 0, -20}));
    RenderQueue q;
    q.Build(*scene, *camera);
    int expected = 0;
    for (const Case& c : cases) {
        bool found = false;
        // Looks a case up by position, as the sum of absolute differences along the three axes,
        // since draws come back in sorted order.
        for (const MeshDraw& d : q.opaque) found = found || std::abs(d.model[3].x - c.position.x) + std::abs(d.model[3].y - c.position.y) +
                                                                   std::abs(d.model[3].z - c.position.z) < 1e-4f;
        EXPECT_EQ(found, c.drawn) << c.name;
        expected += c.drawn ? 1 : 0;
    }
    // The loop above does not look for the offset limb; this total does. Its object sits in view
    // at the origin, so it is left out only if the local matrix counts towards its bounds.
    EXPECT_EQ(int(q.opaque.size()), expected);
    // Drawn and culled must add up to everything placed: 7 cases and the limb make 8, of which 4
    // are drawn and 4 culled.
    EXPECT_EQ(q.culled, int(std::size(cases)) + 1 - expected);
}

TEST_F(RenderQueueTest, LinesAndTrailsBecomeRibbons) {
    auto* line = scene->CreateGameObject("Line")->AddComponent<LineRenderer>();
    // Points are now relative to the object at x = 5, so the queue has to shift them: (0, 0, 4)
    // becomes (5, 0, 4).
    line->useWorldSpace = false;
    line->transform().SetPosition({5, 0, 0});
    line->SetPositionCount(3);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(2, {0, 0, 4});
    line->SetPosition(7, {1, 1, 1});  // out of range: logged and ignored
    line->SetColors(Colors::White, Color(1, 1, 1, 0));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "7"));
    auto* mover = scene->CreateGameObject("Bullet");
    auto* trail = mover->AddComponent<TrailRenderer>();
    // Short enough for the trail to run dry during the ten frames below, yet long enough to keep
    // the points of the first four.
    trail->time = 0.1f;
    for (int i = 0; i < 4; ++i) {
        mover->transform().SetPosition({0, 0, float(i)});
        Frames(1);
    }
    EXPECT_EQ(trail->Points().size(), 4u);
    trail->SetEmitting(false);
    Frames(10);  // old points drop off, none are added
    EXPECT_TRUE(trail->Points().empty());
    RenderQueue q;
    q.Build(*scene, *camera);
    // The trail has no points left and gives no ribbon, so the only one is the line's.
    ASSERT_EQ(q.ribbons.size(), 1u);
    EXPECT_EQ(q.ribbons[0].points[2], glm::vec3(5, 0, 4));
    // Alpha runs from 1 to 0 over three points, which leaves 0.5 at the middle one. The colour
    // goes by a point's index, so it does not matter that this point was given no position.
    EXPECT_FLOAT_EQ(q.ribbons[0].colors[1].a, 0.5f);

    // Built again, the queue refills the lists of the frame before: nothing of them stays.
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 2, 0});
    q.Build(*scene, *camera);
    ASSERT_EQ(q.ribbons.size(), 1u);
    const RibbonDraw& r = q.ribbons[0];
    // The ribbon shrinks from three points to two. Widths and colours run parallel to the points,
    // so a leftover entry in either would put them out of step.
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.widths.size(), 2u);
    EXPECT_EQ(r.colors.size(), 2u);
    EXPECT_EQ(r.points[1], glm::vec3(5, 2, 0));
    // The second point is now the last and takes the end colour in full, where it had 0.5 before.
    EXPECT_FLOAT_EQ(r.colors[1].a, 0.0f);
    // A line without points must add no ribbon at all, rather than an empty one.
    line->SetPositionCount(0);
    q.Build(*scene, *camera);
    EXPECT_TRUE(q.ribbons.empty());
}

TEST(Mesh, PrimitivesAreClosedWithOutwardNormals) {
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                            PrimitiveType::Cone})
    for (int level = 0; level < Mesh::kDetailLevels; ++level)
    for (int profile = 0; profile < Mesh::kDetailLevels; ++profile) {
        SCOPED_TRACE(::testing::Message() << level << "/" << profile);
        auto m = Mesh::Primitive(t, level, profile);
        ASSERT_FALSE(m->Indices().empty()) << ToString(t);
        // These shapes are convex, so the direction from the middle of the bounds to a triangle is
        // a fair measure of outward.
        glm::vec3 centre = (m->BoundsMin() + m->BoundsMax()) * 0.5f;
        const auto& v = m->Vertices();
        const auto& idx = m->Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            glm::vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) < 1e-7f) continue;  // the poles of a sphere
            glm::vec3 mid = (a + b + c) / 3.0f;
            // The cross product follows the winding of the corners. A positive dot product means
            // that the triangle is wound counter-clockwise as seen from outside.
            ASSERT_GT(glm::dot(n, mid - centre), -1e-6f) << ToString(t) << " triangle " << i / 3;
            // The stored normal is checked apart from the winding, at the first corner of each
            // triangle and with a wider tolerance.
            ASSERT_GT(glm::dot(v[idx[i]].normal, mid - centre), -1e-3f) << ToString(t);
        }
    }
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box)->BoundsMax(), glm::vec3(0.5f));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Capsule)->BoundsMax().y, 1.0f);
    // The coarsest capsule must reach the same height as the full one, or its ends would shift as
    // the level changes.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Capsule, 4)->BoundsMax().y, 1.0f);
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->BoundsMax(), glm::vec3(5, 0, 5));
    // Two requests give the same pointer: primitives are shared, not built anew for each caller.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Sphere).get(), Mesh::Primitive(PrimitiveType::Sphere).get());
}

TEST(Mesh, FacetedWhenEveryTriangleHasOneNormalAndColour) {
    EXPECT_TRUE(Mesh::Primitive(PrimitiveType::Box)->Faceted());
    EXPECT_TRUE(Mesh::Primitive(PrimitiveType::Plane)->Faceted());
    EXPECT_TRUE(Mesh::Primitive(PrimitiveType::Quad)->Faceted());
    EXPECT_FALSE(Mesh::Primitive(PrimitiveType::Sphere)->Faceted());
    EXPECT_FALSE(Mesh::Primitive(PrimitiveType::Capsule)->Faceted());
    EXPECT_FALSE(Mesh::Primitive(PrimitiveType::Cylinder)->Faceted());
    glm::mat4 away = glm::translate(glm::mat4(1.0f), {2, 0, 0});
    // Two colours in one mesh do no harm here, since each triangle keeps to a single one.
    EXPECT_TRUE(Mesh::Compose("boxes", {{PrimitiveType::Box, glm::mat4(1.0f), Colors::Red},
                                        {PrimitiveType::Box, away, Colors::Green}})->Faceted());
    // One smooth part is enough to make the whole mesh not faceted, even when the colours agree.
    EXPECT_FALSE(Mesh::Compose("box and ball", {{PrimitiveType::Box, glm::mat4(1.0f), Colors::Red},
                                                {PrimitiveType::Sphere, away, Colors::Red}})->Faceted());
    // One corner of another colour, or an index past the vertices, and the mesh is not faceted.
    MeshVertex v{{0, 0, 0}, {0, 1, 0}, glm::vec4(1.0f)};
    MeshVertex w = v;
    w.color = glm::vec4(1, 0, 0, 1);
    EXPECT_TRUE(Mesh("tri", {v, v, v}, {0, 1, 2}).Faceted());
    EXPECT_FALSE(Mesh("tinted", {v, v, w}, {0, 1, 2}).Faceted());
    EXPECT_FALSE(Mesh("broken", {v, v, v}, {0, 1, 3}).Faceted());
    EXPECT_FALSE(Mesh("empty", {}, {}).Faceted());
}

TEST(Mesh, ComposedMeshesPlaceAndTintTheirParts) {
    // The second part has a scale of -1 along x, which mirrors it. Mirroring reverses the winding
    // of its triangles.
    auto m = Mesh::Compose("pair", {{PrimitiveType::Box, glm::translate(glm::mat4(1.0f), {2, 0, 0}), Colors::Red},
                                     {PrimitiveType::Box, glm::scale(glm::mat4(1.0f), {-1, 1, 1}), Colors::Green}});
    size_t box = Mesh::Primitive(PrimitiveType::Box)->Vertices().size();
    ASSERT_EQ(m->Vertices().size(), 2 * box);
    // The first box is moved by 2 and reaches 0.5 further, so the bounds follow the placed parts.
    EXPECT_EQ(m->BoundsMax().x, 2.5f);
    EXPECT_EQ(m->Vertices()[0].color, Colors::Red);
    // Parts are laid out in the order given, so the second one starts right after the vertices of
    // the first.
    EXPECT_EQ(m->Vertices()[box].color, Colors::Green);
    // A mirrored part keeps its faces outward.
    const auto& v = m->Vertices();
    const auto& idx = m->Indices();
    size_t firstMirrored = Mesh::Primitive(PrimitiveType::Box)->Indices().size();
    glm::vec3 a = v[idx[firstMirrored]].position, b = v[idx[firstMirrored + 1]].position, c = v[idx[firstMirrored + 2]].position;
    // The mirrored box is centred on the origin, so a triangle's midpoint itself points outward.
    // Without a correction for the reversed winding, the product would be negative.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f);
}

TEST(Mesh, RoundMeshesHaveCoarserCopiesMadeOnce) {
    auto sphere = Mesh::Primitive(PrimitiveType::Sphere);
    auto capsule = Mesh::Primitive(PrimitiveType::Capsule);
    // The full copies are the meshes drawn up close.
    EXPECT_EQ(sphere->Indices().size() / 3, 576u);
    EXPECT_EQ(capsule->Indices().size() / 3, 624u);
    for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cone}) {
        auto m = Mesh::Primitive(t);
        ASSERT_EQ(m->DetailLevelCount(), Mesh::kDetailLevels) << m->Name();
        EXPECT_EQ(m->Detail(0), m.get());
        for (int level = 1; level < Mesh::kDetailLevels; ++level) {
            EXPECT_LT(m->Detail(level)->Indices().size(), m->Detail(level - 1)->Indices().size()) << m->Name();
            // The copy reached through the mesh and the one asked for by level are the same
            // object, so pointers can be compared.
            EXPECT_EQ(m->Detail(level), Mesh::Primitive(t, level).get());
        }
        // Levels out of range are clamped: too high gives the coarsest copy, below zero the mesh
        // itself.
        EXPECT_EQ(m->Detail(99), m->Detail(Mesh::kDetailLevels - 1));
        EXPECT_EQ(m->Detail(-1), m.get());
    }

    // A composed mesh makes each coarser copy on first use, from coarser parts placed and tinted the
    // same, and hands the same copy out again.
    glm::mat4 head = glm::scale(glm::translate(glm::mat4(1.0f), {0, 1.5f, 0}), glm::vec3(0.4f));
    glm::mat4 limb = glm::scale(glm::mat4(1.0f), {0.2f, 0.35f, 0.2f});
    auto rig = Mesh::Compose("rig", {{PrimitiveType::Box, glm::mat4(1.0f), Colors::Red},
                                      {PrimitiveType::Sphere, head, Colors::Green},
                                      {PrimitiveType::Capsule, limb, Colors::Blue}});
    // A sphere of radius 0.5 scaled by 0.4 gives 0.2. That beats the limb, with 0.5 * 0.2 = 0.1
    // around and 0.5 * 0.35 = 0.175 at its ends.
    EXPECT_FLOAT_EQ(rig->RoundRadius(), 0.2f);  // the head's
    const Mesh* coarse = rig->Detail(3);
    EXPECT_EQ(rig->Detail(3), coarse);
    EXPECT_NE(rig->Detail(2), coarse);
    size_t box = Mesh::Primitive(PrimitiveType::Box)->Vertices().size();
    size_t ball = Mesh::Primitive(PrimitiveType::Sphere, 3)->Vertices().size();
    // The box has no coarser copy and goes in whole; only the ball and the capsule shrink to level
    // 3.
    ASSERT_EQ(coarse->Vertices().size(), box + ball + Mesh::Primitive(PrimitiveType::Capsule, 3)->Vertices().size());
    EXPECT_EQ(coarse->Vertices()[box].color, Colors::Green);
    EXPECT_EQ(coarse->Vertices().back().color, Colors::Blue);
    for (int axis = 0; axis < 3; ++axis) {
        // A coarse copy must stay within the full bounds, because culling tests those and would
        // otherwise drop a mesh that still shows.
        EXPECT_GE(coarse->BoundsMin()[axis], rig->BoundsMin()[axis] - 1e-5f);
        EXPECT_LE(coarse->BoundsMax()[axis], rig->BoundsMax()[axis] + 1e-5f);
    }
    // The head is centred at y = 1.5 with radius 0.2, so both levels end at 1.7.
    EXPECT_FLOAT_EQ(coarse->BoundsMax().y, rig->BoundsMax().y);  // the head's top
    EXPECT_EQ(coarse->Name(), "rig");

    // Meshes without round parts have one level: themselves.
    auto boxes = Mesh::Compose("boxes", {{PrimitiveType::Box, glm::mat4(1.0f), Colors::Red}});
    const Mesh raw("tri", {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}}, {0, 1, 2});
    // A box-only composition, a primitive box and a mesh made from raw vertices all answer a
    // request for level 3 with themselves.
    for (const Mesh* m : {boxes.get(), Mesh::Primitive(PrimitiveType::Box).get(), &raw}) {
        EXPECT_EQ(m->DetailLevelCount(), 1);
        EXPECT_EQ(m->Detail(3), m);
        EXPECT_EQ(m->RoundRadius(), 0.0f);
    }
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box, 3), Mesh::Primitive(PrimitiveType::Box));
}

TEST(Mesh, DetailLevelKeepsTheOutlineWithinHalfAPixelInShortChords) {
    // Level segments: 24, 16, 12, 8, 6. A chord of n segments falls r (1 - cos(pi/n)) short and is
    // 2 r sin(pi/n) long.
    struct Case {
        float radiusPixels;
        int level;
    };
    // Two limits set the steps. At 3.7 px, 6 segments fall 3.7 * 0.134 = 0.496 px short, within
    // half a pixel; at 3.8 px it is 0.509, so 8 are needed. From 9.7 px on, chord length decides:
    // 12 segments give chords of 9.7 * 0.518 = 5.02 px, just over 5, so 16 take over.
    const Case cases[] = {
        {0.0f, 4}, {1.0f, 4}, {3.7f, 4},  {3.8f, 3},  {6.5f, 3},    {6.6f, 2},
        {9.6f, 2}, {9.7f, 1}, {12.8f, 1}, {12.9f, 0}, {500.0f, 0}, {std::nanf(""), 0},
    };
    // A radius that is not a number gets the full mesh, so a failed size estimate costs triangles
    // but not looks.
    for (const Case& c : cases) EXPECT_EQ(Mesh::DetailLevelFor(c.radiusPixels), c.level) << c.radiusPixels;
    // Within half a pixel, 12 segments would do from 9.7 px on; the chords' length holds it back.
    EXPECT_EQ(Mesh::DetailLevelFor(9.7f, 0.5f, 100.0f), 2);
    // A stricter tolerance keeps more.
    EXPECT_EQ(Mesh::DetailLevelFor(6.0f, 0.25f), 2);
}

TEST_F(RenderQueueTest, LimbsDropSegmentsAroundByTheirWidthAndRingsByTheirLength) {
    // Detail depends on pixels, so the screen size is fixed here. Half the height over tan 30
    // gives 480 / 0.577 = 831 px for a unit at distance 1, or 41.6 px at distance 20.
    Screen::SetSize(540, 960);
    // A limb as a rig makes it: a capsule 0.2 wide and 1 long, so its rounded ends reach 0.25
    // from their centres. At distance 20 (41.6 px a unit) its width's radius is 4.2 px (8 segments
    // do) and its ends' 10.4 px (16 segments' rings).
    auto limb = Mesh::Compose("limb", {{PrimitiveType::Capsule, glm::scale(glm::mat4(1.0f), {0.2f, 0.5f, 0.2f}), Colors::Blue}});
    // The capsule's own radius of 0.5 is scaled by 0.2 across and by 0.5 along, giving 0.1 around
    // and 0.25 for the profile.
    EXPECT_FLOAT_EQ(limb->AroundRadius(), 0.1f);
    EXPECT_FLOAT_EQ(limb->ProfileRadius(), 0.25f);
    auto* o = scene->CreateGameObject("limb");
    o->transform().SetPosition({0, 0, 10});
    o->AddComponent<MeshRenderer>(limb, MakeMaterial(Colors::White));
    RenderQueue q;
    q.Build(*scene, *camera);
    ASSERT_EQ(q.opaque.size(), 1u);
    const Mesh* drawn = q.opaque[0].mesh;
    // The two levels are chosen separately: 4.2 px around falls in level 3 and 10.4 px along the
    // ends in level 1.
    EXPECT_EQ(drawn, limb->Detail(3, 1));
    EXPECT_LT(drawn->Indices().size(), limb->Detail(1)->Indices().size());
    // Same ends as the full limb, and the copy is made once.
    EXPECT_FLOAT_EQ(drawn->BoundsMax().y, limb->BoundsMax().y);
    EXPECT_FLOAT_EQ(drawn->BoundsMin().y, limb->BoundsMin().y);
    EXPECT_EQ(limb->Detail(3, 1), drawn);
    // The same segments around with coarser rings make a different mesh, so both levels must count
    // when a copy is looked up.
    EXPECT_NE(limb->Detail(3, 3), drawn);
    // Cylinders and cones have straight profiles: their profile's level changes nothing.
    auto post = Mesh::Compose("post", {{PrimitiveType::Cylinder, glm::scale(glm::mat4(1.0f), {0.2f, 3.0f, 0.2f}), Colors::Red}});
    EXPECT_EQ(post->ProfileRadius(), 0.0f);
    // With a profile radius of 0, asking for the finest profile gives back the very copy made for
    // the level around.
    EXPECT_EQ(post->Detail(2, 0), post->Detail(2));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cone, 2, 0), Mesh::Primitive(PrimitiveType::Cone, 2));
}

TEST_F(RenderQueueTest, RoundMeshesAreDrawnCoarserTheSmallerTheyLookOnScreen) {
    Screen::SetSize(540, 960);
    // The camera at z = -10 looks along +z with a 60-degree vertical view: one unit at distance d
    // spans 831 / d pixels.
    struct Case {
        const char* name;
        float z;
        float scale;
        int level;
    };
    const Case cases[] = {
        {"close-up ball", 0, 1, 0},        // radius 45 px
        {"across the arena", 30, 1, 1},    // 10.6 px
        {"a hand", 0, 0.1f, 3},            // 4.2 px
        {"further away", 50, 1, 2},        // 7.0 px
        {"on the horizon", 290, 1, 4},     // 1.4 px
        {"around the camera", -10, 4, 0},  // the camera inside its bounds
    };
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) {
        auto* o = scene->CreateGameObject(c.name);
        o->transform().SetPosition({0, 0, c.z});
        o->transform().SetLocalScale(glm::vec3(c.scale));
        renderers.push_back(o->AddComponent<MeshRenderer>(PrimitiveType::Sphere, Colors::White));
    }
    auto* box = Put("box far away", 190, Colors::White);
    // A coarse ball straddling the left edge is still drawn: culling uses the full bounds.
    auto* edge = scene->CreateGameObject("edge")->AddComponent<MeshRenderer>(PrimitiveType::Sphere, Colors::White);
    // Half the view's width at distance 200 is 200 * tan 30 * 540 / 960 = 64.95. The centre lies
    // 0.4 beyond that edge, so a ball of radius 0.5 still reaches 0.1 into the view.
    edge->transform().SetPosition({-0.5f * 540.0f / 960.0f * 2 * 200 * std::tan(glm::radians(30.0f)) - 0.4f, 0, 190});
    RenderQueue q;
    q.Build(*scene, *camera);
    // The six cases, the box and the edge ball must all be present, or the lookups below would
    // have nothing to find.
    ASSERT_EQ(q.opaque.size(), std::size(cases) + 2);
    // Finds the mesh drawn for a renderer. The balls share one mesh, so the model matrix is needed
    // to tell them apart. meshRef is the mesh the renderer holds and mesh the level picked for
    // drawing; a missing draw gives null, which fails the comparisons.
    auto drawnOf = [&](const MeshRenderer* r) -> const Mesh* {
        for (const MeshDraw& d : q.opaque)
            if (d.meshRef == r->GetMesh() && d.model == r->ModelMatrix()) return d.mesh;
        return nullptr;
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(drawnOf(renderers[i]), renderers[i]->GetMesh()->Detail(cases[i].level)) << cases[i].name;
    // A box has a single level, so it is drawn as it is even at distance 200.
    EXPECT_EQ(drawnOf(box), box->GetMesh().get());
    EXPECT_EQ(drawnOf(edge), edge->GetMesh()->Detail(4));  // 2.1 px

    // A camera drawing into a small target sees the close-up ball a few pixels wide.
    auto* small = scene->CreateGameObject("Chest Camera")->AddComponent<Camera>();
    small->transform().SetPosition({0, 0, -10});
    // The size in pixels now follows from the 96 px target and not from the 960 px screen, so the
    // same ball at the same distance looks ten times smaller and drops from level 0 to level 3.
    small->targetTexture = MakeRenderTexture(96, 96);
    small->lens.aspect = 1.0f;
    q.Build(*scene, *small);
    EXPECT_EQ(drawnOf(renderers[0]), renderers[0]->GetMesh()->Detail(3));  // 4.6 px

    // A queue that is only counted draws every mesh as it is.
    q.levelsOfDetail = false;
    q.Build(*scene, *camera);
    // The same queue and scene as before, yet each draw must now point at the renderer's own mesh,
    // distant balls included.
    for (const MeshDraw& d : q.opaque) EXPECT_EQ(d.mesh, d.meshRef.get());
}
