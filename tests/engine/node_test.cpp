// Scene graph: transforms, bounding boxes, tree order and ownership, draw lists.

#include <cmath>

#include "engine/actions/action.h"
#include "engine/render/draw_list.h"
#include "engine/resources/text.h"
#include "engine/scene/label.h"
#include "engine_test_support.h"

using namespace eng;
using enginetest::EngineTest;
using enginetest::texture;

namespace {

// The class name test compares layer->className() with this exact spelling, so renaming the type
// means changing that string as well.
struct Game657GameSence : Layer {};

// Compares the lower-left corner and the size with a tolerance of 0.001, because scaling and
// rotation leave float rounding behind. The checks don't stop the test, so one failing case still
// reports all four numbers.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

class EngineNode : public EngineTest {};

// The box is the upright rectangle around the transformed content, and the anchor is the point
// that stays at the position. With anchor (0.5, 0.5) and scale (2, 0.5), 40 × 20 becomes 80 × 10,
// and the corner is (100 - 40, 50 - 5) = (60, 45). In the mirrored last case the content left of
// the anchor flips to its right, so x starts at 100 and the width stays positive.
TEST_F(EngineNode, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float sx, sy, rotation;
        Rect box;
    };
    // A 40 × 20 node at (100, 50).
    for (const Case& c : {Case{{0, 0}, 1, 1, 0, {100, 50, 40, 20}}, Case{{0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
                          Case{{0.5f, 0.5f}, 2, 0.5f, 0, {60, 45, 80, 10}},
                          Case{{0.5f, 0.5f}, 1, 1, 90, {90, 30, 20, 40}},
                          // Clockwise: the right edge swings down below the position.
                          Case{{0, 0}, 1, 1, 90, {100, 10, 20, 40}},
                          Case{{1, 1}, -1, 1, 0, {100, 30, 40, 20}}}) {
        auto n = Node::make();
        n->setContentSize({40, 20});
        n->setPosition(100, 50);
        n->setAnchor(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        // A failure inside expectRect is reported at the helper's own lines; the trace names the
        // case that caused it.
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << " scale " << c.sx << "," << c.sy << " rot "
                                        << c.rotation);
        expectRect(n->boundingBox(), c.box.minX(), c.box.minY(), c.box.size.width, c.box.size.height);
    }
}

TEST_F(EngineNode, PointConversionsRoundTripThroughNestedTransforms) {
    auto parent = Node::make();
    parent->setPosition(200, 100);
    parent->setScale(2);
    parent->setRotation(30);
    auto child = Node::make();
    child->setContentSize({10, 10});
    child->setAnchor({0.5f, 0.5f});
    child->setPosition(20, 0);
    parent->addChild(child);

    // Converting a point out and back must cancel the position, scale, rotation and anchor of both
    // levels, whatever the world value in between is.
    Vec2 corner = child->toWorldSpace({0, 0});
    Vec2 back = child->toNodeSpace(corner);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // The child's centre sits 40 points from the parent's origin, 30° clockwise from +x.
    Vec2 centre = child->toWorldSpace({5, 5});
    // 0.5235988 is 30° in radians, and 40 is the child's x of 20 times the parent's scale of 2.
    // (5, 5) is the child's anchor point, so it lands on the child's position. The sine is
    // subtracted because y points up and the turn is clockwise.
    EXPECT_NEAR(centre.x, 200 + 40 * std::cos(0.5235988f), 1e-3);
    EXPECT_NEAR(centre.y, 100 - 40 * std::sin(0.5235988f), 1e-3);

    parent->setScale(0);  // singular: conversions stay finite
    Vec2 p = child->toNodeSpace({1, 1});
    // A zero scale has no inverse, and dividing by its determinant would give infinity or NaN.
    // Only finiteness is checked, not a particular point.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(EngineNode, ChildrenOrderByZThenInsertionAndTagsFindThem) {
    auto root = Node::make();
    std::vector<Ref<Node>> made;
    for (int z : {2, 0, -1, 0, 2}) {
        made.push_back(Node::make());
        // The size is read after the push, so the tags run from 1 to 5 in order of insertion, and
        // tag t belongs to made[t - 1].
        root->addChild(made.back(), z, static_cast<int>(made.size()));
    }
    std::vector<int> tags;
    for (auto& c : root->children()) tags.push_back(c->tag());
    // z -1 comes first (tag 3), then the two nodes at 0 (tags 2 and 4), then the two at 2 (tags 1
    // and 5). Equal z values keep their insertion order, so an unstable sort could fail here.
    EXPECT_EQ(tags, (std::vector<int>{3, 2, 4, 1, 5}));
    // made[2] carries tag 3. Raising it from the lowest z to 9 must show in the next read of
    // children(), with no frame run in between.
    made[2]->setZOrder(9);
    EXPECT_EQ(root->children().back()->tag(), 3);
    EXPECT_EQ(root->childByTag(4), made[3].get());
    EXPECT_EQ(root->childByTag(42), nullptr);

    EXPECT_FALSE(root->addChild(made[0])) << "already has a parent";
    EXPECT_FALSE(made[0]->addChild(root)) << "would make a cycle";
    EXPECT_FALSE(root->addChild(nullptr));
}

TEST_F(EngineNode, RemovalFreesUnheldNodesAndCleansUpTheSubtree) {
    auto layer = runScene();
    auto parent = Node::make();
    auto child = Node::make();
    parent->addChild(child);
    layer->addChild(parent);
    int ticks = 0;
    child->runAction(repeatForever(rotateBy(1.0f, 10)));
    child->schedule([&](float) { ++ticks; }, 0, "u");
    EXPECT_TRUE(child->running());
    // Weak pointers show when a node is freed without keeping it alive themselves.
    std::weak_ptr<Node> watchParent = parent, watchChild = child;

    // Only the parent is removed, yet the child below it must stop running and lose its action and
    // its schedule too.
    parent->removeFromParent();
    EXPECT_FALSE(child->running());
    EXPECT_EQ(child->runningActionCount(), 0u);
    EXPECT_FALSE(child->isScheduled("u"));
    // This drops the last strong reference to the parent. The child survives through the test's
    // own reference, and its parent pointer must be cleared rather than left pointing at the freed
    // node.
    parent.reset();
    EXPECT_TRUE(watchParent.expired());
    EXPECT_FALSE(watchChild.expired()) << "still held by the test";
    EXPECT_EQ(child->parent(), nullptr);
    child.reset();
    EXPECT_TRUE(watchChild.expired());
    // No frame ran before the removal, so a single tick counted now would mean that the schedule
    // had outlived it.
    frames(3);
    EXPECT_EQ(ticks, 0);
}

TEST_F(EngineNode, ScheduleMayRemoveItsOwnNode) {
    auto layer = runScene();
    auto n = Node::make();
    layer->addChild(n);
    std::weak_ptr<Node> watch = n;
    int calls = 0;
    // The callback captures a raw pointer, so it adds no reference to its own node. Once n is
    // reset, removeFromParent gives up the layer's reference while the scheduler is still inside
    // this call.
    n->schedule([raw = n.get(), &calls](float) {
        ++calls;
        raw->removeFromParent();
    }, 0.1f, "u");
    n.reset();
    e().tick(0.5);  // five intervals due; the node leaves after the first
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(EngineNode, SceneAndRunningStateAndClassName) {
    auto layer = runScene<Game657GameSence>();
    auto n = Node::make();
    EXPECT_EQ(n->scene(), nullptr);
    layer->addChild(n);
    EXPECT_EQ(n->scene(), e().runningScene());
    EXPECT_EQ(e().runningScene()->mainLayer(), layer.get());
    EXPECT_EQ(layer->className(), "Game657GameSence");
    EXPECT_EQ(n->className(), "Node");
    EXPECT_EQ(layer->contentSize(), e().windowSize());
    EXPECT_TRUE(n->visibleInTree());
    // Hiding the layer leaves the node's own flag alone; visibleInTree must also look at the
    // ancestors.
    layer->setVisible(false);
    EXPECT_FALSE(n->visibleInTree());
}

TEST_F(EngineNode, DrawListFollowsDrawOrderSkipsHiddenAndMultipliesOpacity) {
    auto tex = texture("t.png", 8, 4);
    auto root = Node::make();
    auto a = Sprite::fromTexture(tex);
    auto below = Sprite::fromTexture(tex);
    auto hiddenParent = Node::make();
    auto hiddenChild = Sprite::fromTexture(tex);
    a->setOpacity(128);
    auto aChild = Sprite::fromTexture(tex);
    aChild->setOpacity(128);
    aChild->setColor({255, 0, 0});
    a->addChild(aChild);
    hiddenParent->addChild(hiddenChild);
    hiddenParent->setVisible(false);
    // The children are added out of z order, so the list is right only if it follows z: `below`,
    // then the hidden branch, which adds nothing, then `a` followed by its child. The plain root
    // gives no quad of its own.
    root->addChild(a, 1);
    root->addChild(hiddenParent, 0);
    root->addChild(below, -1);
    a->setPosition(100, 100);

    DrawList list;
    collectDrawList(*root, list);
    // An assert, because the lines below index the quads and would read past the end of a shorter
    // list.
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].color.a, 255);  // `below`
    EXPECT_EQ(list.quads[1].color.a, 128);
    // Opacity multiplies down the tree: 128 × 128 / 255 is about 64. The colour in the next check
    // is the child's own red.
    EXPECT_EQ(list.quads[2].color.a, 64);
    EXPECT_EQ(list.quads[2].color, (Color4{255, 0, 0, 64}));
    // `a` is centred on (100, 100): corners bottom-left, bottom-right, top-right, top-left.
    EXPECT_EQ(list.quads[1].corners[0], Vec2(96, 98));
    EXPECT_EQ(list.quads[1].corners[2], Vec2(104, 102));
    // Texture coordinates are in texture pixels, not in the range 0 to 1, so the far edges equal
    // the 8 × 4 picture size.
    EXPECT_EQ(list.quads[1].u1, 8);
    EXPECT_EQ(list.quads[1].v1, 4);
}

TEST_F(EngineNode, NineSliceKeepsCornersAndStretchesTheMiddle) {
    auto s = Sprite::fromTexture(texture("panel.png", 30, 30));
    // With the anchor at the corner and no position set, the quad corners can be read directly as
    // distances from the panel's lower-left corner.
    s->setAnchor({0, 0});
    s->setNineSlice(true, 5, 5, 5, 5);
    s->setContentSize({100, 50});
    DrawList list;
    collectDrawList(*s, list);
    ASSERT_EQ(list.quads.size(), 9u);
    // Bottom-left corner: 5 × 5 points from the bottom 5 texture rows.
    const Quad& bl = list.quads[0];
    EXPECT_EQ(bl.corners[0], Vec2(0, 0));
    EXPECT_EQ(bl.corners[2], Vec2(5, 5));
    EXPECT_EQ(bl.v0, 25);
    EXPECT_EQ(bl.v1, 30);
    // The quads run row by row from the bottom left, so index 4 is the centre and 8 the top right.
    // The middle 20 × 20 pixels (5 to 25) stretch over 90 × 40 points, while v counts downwards
    // from the top of the texture.
    const Quad& centre = list.quads[4];
    EXPECT_EQ(centre.corners[0], Vec2(5, 5));
    EXPECT_EQ(centre.corners[2], Vec2(95, 45));
    EXPECT_EQ(centre.u0, 5);
    EXPECT_EQ(centre.u1, 25);
    const Quad& tr = list.quads[8];
    EXPECT_EQ(tr.corners[2], Vec2(100, 50));
    EXPECT_EQ(tr.v0, 0);
}

TEST_F(EngineNode, LabelTakesItsSizeFromTheTextLayoutAndDrawsItsTintedText) {
    auto label = Label::systemFont("关卡 12", "Arial", 24);
    Size one = label->contentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    label->setText("关卡 12\n第二行");
    // Text sizes depend on the font in use, so the test compares heights instead of naming them: a
    // second line must add at least half of the first line's height.
    EXPECT_GT(label->contentSize().height, one.height * 1.5f);
    label->setColor({255, 0, 0});
    label->setOpacity(128);
    DrawList list;
    collectDrawList(*label, list);
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].texture, label->renderedTexture());
    EXPECT_EQ(list.quads[0].color, (Color4{255, 0, 0, 128}));

    auto boxed = Label::systemFont("一二三四五六七八九十", "Arial", 20, {60, 200}, HAlign::Center, VAlign::Top);
    // With dimensions given, the content size is that box and not the measured text.
    EXPECT_EQ(boxed->contentSize(), Size(60, 200));
    EXPECT_GT(boxed->layout().lines.size(), 1u) << "wraps between Chinese characters";
}

TEST_F(EngineNode, MissingPictureGivesAnEmptySpriteThatKeepsItsName) {
    auto s = Sprite::fromFile("no_such_picture.png");
    EXPECT_EQ(s->texture(), nullptr);
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    EXPECT_EQ(s->pictureName(), "no_such_picture.png");
    DrawList list;
    collectDrawList(*s, list);
    EXPECT_TRUE(list.quads.empty());
}

TEST_F(EngineNode, NodesHeldOnlyByTheirOwnActionsAndListenersAreFreedByReset) {
    // Their destructors come back to the engine while it drops them.
    auto loose = Node::make();
    std::weak_ptr<Node> watch = loose;
    loose->runAction(callback([loose](Node*) {}));
    loose->schedule([loose](float) {}, 1.0f, "u");
    // The listener's callback holds the node as well, so the test has to drop its own listener
    // reference below; otherwise the node would outlive the engine reset.
    auto listener = std::make_shared<TouchListener>();
    listener->onBegan = [loose](const Touch&) { return true; };
    loose->addTouchListener(listener);
    loose.reset();
    listener.reset();
    // The test holds nothing any more. The copies captured by the action, the schedule and the
    // listener keep the node alive until the engine lets go of them.
    EXPECT_FALSE(watch.expired());
    Engine::reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(EngineNode, NodesOutliveTheEngineResetWithoutDangling) {
    auto layer = runScene();
    auto kept = Node::make();
    layer->addChild(kept);
    kept->runAction(moveTo(1.0f, {1, 1}));
    layer.reset();  // only the scene holds the layer now
    Engine::reset();
    // The layer dies with the scene during the reset, so the surviving node must have been
    // detached from it and stopped.
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_FALSE(kept->running());
    EXPECT_EQ(kept->runningActionCount(), 0u);
    kept->runAction(delay(1.0f));  // works against the fresh engine
    EXPECT_EQ(kept->runningActionCount(), 1u);
}

}  // namespace
