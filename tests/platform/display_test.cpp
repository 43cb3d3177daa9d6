// The display tree: building, removing, layering, geometry, frames and frame loops.
#include "platform/display.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/console.h"
#include "platform/timer.h"
#include "tests/support/asset_directory.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// Builds small trees of groups, boxes, images and text on the stage of a fresh app and checks
// ownership, order, geometry, frame loops and text size. Parents hold shared pointers to their
// children and a test holds its own handles, so an object may outlive its place in the tree;
// remove takes it off its parent and empties the handle passed in. Frame loops move on only when a
// test advances the clock. Tests that load absent or broken pictures capture the console first,
// because the error line is written while the image is made.
class DisplayTest : public ::testing::Test {
 protected:
  TestApp app;
};

TEST_F(DisplayTest, RemoveTakesTheObjectOffAndClearsTheHandleTwiceHarmlessly) {
  GroupPtr screen = newGroup();
  BoxPtr box = newBox(10, 10, 50, 50, screen.get());
  // Observes the box without owning it, so it expires only when both the tree and the handle have
  // let go.
  std::weak_ptr<Box> watch = box;
  DisplayObject* raw = box.get();
  remove(box);
  EXPECT_EQ(box, nullptr);
  EXPECT_TRUE(watch.expired()) << "the tree must not keep a removed object";
  EXPECT_TRUE(screen->children().empty());
  remove(box);  // an empty handle
  EXPECT_TRUE(screen->children().empty());
  (void)raw;
}

TEST_F(DisplayTest, RemovingAGroupTakesItsChildrenOffTheStage) {
  GroupPtr screen = newGroup();
  TextPtr label = newText("credits", {}, 0, 0, screen.get());
  EXPECT_TRUE(label->onStage());
  remove(screen);
  EXPECT_FALSE(label->onStage()) << "a child held by its own handle is off the stage with its group";
  // The label's handle still owns it, but its group is already gone, so this removal has no group
  // to take it from.
  remove(label);  // still harmless after its group went
  EXPECT_TRUE(stage().children().empty());
}

TEST_F(DisplayTest, RemovingAnObjectWhoseGroupWasRemovedFirstDoesNotDangle) {
  GroupPtr screen = newGroup();
  BoxPtr box = newBox(0, 0, 10, 10, screen.get());
  remove(screen);
  // The box outlived its group through its own handle; removing it must not reach for the parent
  // that was destroyed.
  remove(box);
  EXPECT_EQ(box, nullptr);
}

TEST_F(DisplayTest, InsertMovesAnObjectFromItsOldParent) {
  GroupPtr a = newGroup();
  GroupPtr b = newGroup();
  BoxPtr box = newBox(0, 0, 10, 10, a.get());
  // An object has one parent at a time: inserting it into b also takes it out of a's children.
  b->insert(box);
  EXPECT_TRUE(a->children().empty());
  ASSERT_EQ(b->children().size(), 1u);
  EXPECT_EQ(box->parent(), b.get());
}

TEST_F(DisplayTest, AGroupCannotHoldItsOwnAncestor) {
  GroupPtr outer = newGroup();
  GroupPtr inner = newGroup(outer.get());
  // Accepting this would make a cycle in which each group holds the other. The insert is ignored
  // and outer stays on the stage.
  inner->insert(outer);
  EXPECT_EQ(outer->parent(), &stage());
}

TEST_F(DisplayTest, ToFrontAndToBackReorderSiblings) {
  GroupPtr g = newGroup();
  BoxPtr a = newBox(0, 0, 1, 1, g.get());
  BoxPtr b = newBox(0, 0, 1, 1, g.get());
  BoxPtr c = newBox(0, 0, 1, 1, g.get());
  // The order goes from a, b, c to b, c, a here, and to c, b, a after toBack. The last child is
  // the front one.
  toFront(*a);
  EXPECT_EQ(g->children().back(), a);
  toBack(*c);
  EXPECT_EQ(g->children().front(), c);
  EXPECT_EQ(g->children()[1], b);
}

TEST_F(DisplayTest, NewObjectsWithoutParentGoInFrontOnTheStage) {
  BoxPtr a = newBox(0, 0, 1, 1);
  BoxPtr b = newBox(0, 0, 1, 1);
  EXPECT_EQ(stage().children().back(), b);
}

struct BoundsCase {
  const char* name;
  // A fraction of the object's own size: 0 puts its left or top edge on the position, 1 its right
  // or bottom edge.
  Vec2 anchor;
  float scale;
  Rect expected;
};

class BoundsTest : public DisplayTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTest, AnchorAndScalePlaceTheBoxAroundThePosition) {
  const BoundsCase& c = GetParam();
  GroupPtr g = newGroup();
  g->setPosition(100, 50);
  BoxPtr box = newBox(200, 100, 40, 20, g.get());
  box->setAnchor(c.anchor.x, c.anchor.y);
  box->setScale(c.scale);
  const Rect b = box->screenBounds();
  EXPECT_FLOAT_EQ(b.x, c.expected.x);
  EXPECT_FLOAT_EQ(b.y, c.expected.y);
  EXPECT_FLOAT_EQ(b.w, c.expected.w);
  EXPECT_FLOAT_EQ(b.h, c.expected.h);
}

// The position on screen is (100 + 200, 50 + 100) = (300, 150). A centred 40 by 20 box starts half
// its size earlier, at (280, 140). Scaled by 2 it is 80 by 40 and starts at (260, 130), since the
// scale works around the anchor.
INSTANTIATE_TEST_SUITE_P(Cases, BoundsTest,
                         ::testing::Values(BoundsCase{"TopLeft", {0, 0}, 1, {300, 150, 40, 20}},
                                           BoundsCase{"Centre", {0.5f, 0.5f}, 1, {280, 140, 40, 20}},
                                           BoundsCase{"CentreScaled", {0.5f, 0.5f}, 2, {260, 130, 80, 40}},
                                           BoundsCase{"BottomRight", {1, 1}, 0.5f, {280, 140, 20, 10}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DisplayTest, AGroupIsAsLargeAsItsChildrenAndItsAnchorMovesThem) {
  GroupPtr g = newGroup();
  newBox(0, 0, 100, 40, g.get());
  newBox(50, 20, 100, 40, g.get());
  // The second box reaches 50 + 100 = 150 across and 20 + 40 = 60 down, so the overlap is not
  // counted twice.
  EXPECT_FLOAT_EQ(g->size().x, 150);
  EXPECT_FLOAT_EQ(g->size().y, 60);
  g->setAnchor(0.5f, 0.5f);
  g->setPosition(640, 360);
  // Half of 150 by 60 is taken off the position: 640 - 75 = 565 and 360 - 30 = 330.
  const Rect b = g->screenBounds();
  EXPECT_FLOAT_EQ(b.x, 565);
  EXPECT_FLOAT_EQ(b.y, 330);
}

TEST_F(DisplayTest, AClippingGroupIsTheSizeOfItsClip) {
  GroupPtr g = newGroup();
  g->setPosition(10, 20);
  newBox(0, 0, 100, 1000, g.get());
  g->setClip({0, 0, 100, 300});
  // The clip decides the height although the child is 1000 high; clearing it below brings the
  // children's size back.
  EXPECT_FLOAT_EQ(g->size().y, 300);
  ASSERT_NE(g->clip(), nullptr);
  EXPECT_FLOAT_EQ(g->screenBounds().y, 20);
  g->clearClip();
  EXPECT_FLOAT_EQ(g->size().y, 1000);
}

TEST_F(DisplayTest, AlphaIsClampedAndVisibilityKept) {
  BoxPtr box = newBox(0, 0, 1, 1);
  box->setAlpha(2);
  EXPECT_FLOAT_EQ(box->alpha(), 1);
  box->setAlpha(-1);
  EXPECT_FLOAT_EQ(box->alpha(), 0);
  box->setVisible(false);
  EXPECT_FALSE(box->visible());
}

TEST_F(DisplayTest, CirclesStandOnTheirCentre) {
  CirclePtr c = newCircle(100, 100, 20);
  const Rect b = c->screenBounds();
  // 100 less the radius of 20 gives 80, and the width is the diameter of 40.
  EXPECT_FLOAT_EQ(b.x, 80);
  EXPECT_FLOAT_EQ(b.w, 40);
}

// ----- images and frames

TEST_F(DisplayTest, AMissingImageGivesOneErrorLineAndAMagentaPlaceholder) {
  ConsoleCapture console;
  ImagePtr image = newImage("no_such_picture.png", 100, 100);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("ERROR: "), std::string::npos);
  EXPECT_NE(console.lines()[0].find("no_such_picture.png"), std::string::npos);
  EXPECT_FLOAT_EQ(image->size().x, 64);
  EXPECT_FLOAT_EQ(image->size().y, 64);
  // A missing file reports size 0, unlike the 64 of its placeholder, and asking must not log
  // again, as the line count at the end shows.
  EXPECT_EQ(imageFileSize("no_such_picture.png").x, 0);
  // A frame and a screenshot make the toolkit really draw the image, which is when a second load
  // attempt would show up as another error line.
  app.frames(1);
  const std::string shot = app.dataDir() + "/placeholder.png";
  app.screenshot(shot);
  EXPECT_EQ(console.lines().size(), 1u) << "drawing the placeholder must not repeat the error";
}

TEST_F(DisplayTest, AnUnreadableImageGivesOneErrorLineAndAMagentaPlaceholder) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // image is read.
  std::ofstream(app.dataDir() + "/broken.png") << "not a picture";
  testing::AssetDirectory assetDirectory(app.dataDir());
  ConsoleCapture console;
  ImagePtr image = newImage("broken.png", 100, 100);
  ASSERT_EQ(console.lines().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks that the line
  // begins with the prefix.
  EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u);
  EXPECT_NE(console.lines()[0].find("(broken.png)"), std::string::npos);
  EXPECT_FLOAT_EQ(image->size().x, 64);
  app.screenshot(app.dataDir() + "/shot.png");
  EXPECT_EQ(console.lines().size(), 1u);
}

TEST_F(DisplayTest, FramesAreOneBasedAndClamped) {
  ConsoleCapture console;  // the frames are missing files; only their numbering matters here
  ImagePtr image = newImageFrames({"a.png", "b.png", "c.png"}, 0, 0);
  EXPECT_EQ(image->frameCount(), 3);
  EXPECT_EQ(image->frame(), 1);
  EXPECT_EQ(image->fileName(), "a.png");
  image->setFrame(3);
  EXPECT_EQ(image->fileName(), "c.png");
  // There are three frames, so 9 becomes 3, and 0 becomes 1 because counting starts at 1.
  image->setFrame(9);
  EXPECT_EQ(image->frame(), 3);
  image->setFrame(0);
  EXPECT_EQ(image->frame(), 1);
}

struct LoopCase {
  const char* name;
  // Its values are, in order, the frame time in milliseconds, the speed, the number of passes with
  // 0 for endless, and whether to remove the image when done.
  Image::Loop loop;
  double afterMs;
  int expectedFrame;
  bool expectedPlaying;
};

class FrameLoopTest : public DisplayTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(FrameLoopTest, AdvancesByFrameTimeOverSpeed) {
  const LoopCase& c = GetParam();
  ConsoleCapture console;
  ImagePtr image = newImageFrames({"a.png", "b.png", "c.png"}, 0, 0);
  image->play(c.loop);
  app.advance(c.afterMs);
  EXPECT_EQ(image->frame(), c.expectedFrame);
  EXPECT_EQ(image->playing(), c.expectedPlaying);
}

// The frame is the number of whole intervals passed, modulo 3, plus 1. At speed 2 an interval
// lasts 50 ms, so 110 ms is two intervals and shows frame 3; at 310 ms three intervals have passed
// and frame 1 is back. Two passes of three frames take 600 ms, so at 550 ms the loop still runs
// and at 1000 ms it rests on frame 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLoopTest,
    ::testing::Values(LoopCase{"StartsOnFrameOne", {100, 1, 0, false}, 50, 1, true},
                      LoopCase{"SecondFrameAfterOneInterval", {100, 1, 0, false}, 110, 2, true},
                      LoopCase{"WrapsToTheFirst", {100, 1, 0, false}, 310, 1, true},
                      LoopCase{"DoubleSpeedHalvesTheInterval", {100, 2, 0, false}, 110, 3, true},
                      LoopCase{"HalfSpeedDoublesIt", {100, 0.5f, 0, false}, 210, 2, true},
                      LoopCase{"StopsAfterItsLoopsOnTheLastFrame", {100, 1, 2, false}, 1000, 3, false},
                      LoopCase{"StillRunsBeforeTheLastPassEnds", {100, 1, 2, false}, 550, 3, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(DisplayTest, AFinishedLoopWithRemoveWhenDoneLeavesTheScreen) {
  ConsoleCapture console;
  GroupPtr screen = newGroup();
  ImagePtr image = newImageFrames({"a.png", "b.png"}, 0, 0, screen.get());
  // One pass of two frames at 50 ms ends after 100 ms, so the image is still there at 60 and gone
  // at 120.
  image->play({50, 1, 1, true});
  app.advance(60);
  EXPECT_TRUE(image->onStage());
  app.advance(60);
  EXPECT_FALSE(image->onStage());
  EXPECT_TRUE(screen->children().empty());
  EXPECT_FALSE(clockWantsFrames());
}

TEST_F(DisplayTest, RemovingAPlayingImageStopsItsLoop) {
  ConsoleCapture console;
  ImagePtr image = newImageFrames({"a.png", "b.png"}, 0, 0);
  image->play({50});
  EXPECT_TRUE(clockWantsFrames());
  // Shows that a running loop does not keep its image alive once the handle and the tree have
  // dropped it.
  std::weak_ptr<Image> watch = image;
  remove(image);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(clockWantsFrames()) << "nothing is left to animate";
  // Time goes on after the image is destroyed, so a loop step left behind in the clock would come
  // up here.
  app.advance(500);
}

TEST_F(DisplayTest, AStoppedLoopKeepsItsFrame) {
  ConsoleCapture console;
  ImagePtr image = newImageFrames({"a.png", "b.png", "c.png"}, 0, 0);
  image->play({100});
  app.advance(110);
  // Stopped at 110 ms on frame 2; the 500 ms that follow would otherwise move it on.
  image->stop();
  app.advance(500);
  EXPECT_EQ(image->frame(), 2);
  EXPECT_FALSE(image->playing());
}

// ----- text

TEST_F(DisplayTest, TextHasASizeThatGrowsWithItsFontSize) {
  TextStyle small;
  small.size = 20;
  TextStyle large = small;
  large.size = 40;
  TextPtr a = newText("market", small, 0, 0);
  TextPtr b = newText("market", large, 0, 0);
  EXPECT_GT(a->size().x, 10);
  // Twice the font size should give twice the width, give or take 15 percent of the smaller text's
  // width.
  EXPECT_NEAR(b->size().x, 2 * a->size().x, 0.15f * a->size().x);
  EXPECT_NEAR(b->size().y, 2 * a->size().y, 0.15f * a->size().y);
}

TEST_F(DisplayTest, WrappedTextIsAsWideAsItsWrapWidthAndBreaksIntoLines) {
  TextStyle style;
  style.size = 24;
  TextPtr one = newText("a line", style, 0, 0);
  // Set after the first text is made, so that one stays unwrapped and serves as the height of a
  // single line.
  style.wrapWidth = 300;
  TextPtr wrapped =
      newText("a long sentence of trade news that cannot fit on a line of three hundred units", style, 0, 0);
  // The size is the wrap width itself, not the width of the longest line after breaking.
  EXPECT_FLOAT_EQ(wrapped->size().x, 300);
  // More than 2.5 line heights means the sentence took at least three lines.
  EXPECT_GT(wrapped->size().y, 2.5f * one->size().y);
}

TEST_F(DisplayTest, ExplicitLineBreaksMakeLines) {
  TextStyle style;
  TextPtr one = newText("Sol", style, 0, 0);
  TextPtr three = newText("Sol\nAlpha\nBeta", style, 0, 0);
  EXPECT_NEAR(three->size().y, 3 * one->size().y, 0.2f * one->size().y);
}

TEST_F(DisplayTest, UnknownFontFamilyFallsBackWithOneErrorLine) {
  ConsoleCapture console;
  TextStyle style;
  style.font = "No Such Family Anywhere";
  TextPtr a = newText("hello", style, 0, 0);
  EXPECT_GT(a->size().x, 0);
  TextPtr b = newText("again", style, 0, 0);
  EXPECT_GT(b->size().x, 0);
  // Both texts ask for the same missing family, and only the first request may log it.
  EXPECT_EQ(console.lines().size(), 1u);
}

TEST_F(DisplayTest, SetTextChangesTheTextAndItsName) {
  TextPtr label = newText("4000", {}, 0, 0);
  // Kept as a number because the label is changed in place and its old size would be lost.
  const float before = label->size().x;
  label->setText("4000000");
  EXPECT_EQ(label->text(), "4000000");
  // The debug name follows the text, so a lookup by name does not find the old wording.
  EXPECT_EQ(label->debugName(), "4000000");
  EXPECT_GT(label->size().x, before);
}

}  // namespace
}  // namespace quorvane::platform
