// A window owned by the main window, asked for from a dialog, stays above that dialog.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStacking.h"

namespace {

using namespace plat;

CreateParams stackingParams(const Rect& r, WindowId owner = 0) {
  CreateParams p;
  p.className = "StackTop";
  p.rect = r;
  p.style = WS_POPUP | WS_VISIBLE;
  p.owner = owner;
  return p;
}

QWindow* handleOf(Window& w) { return w.widget() ? w.widget()->window()->windowHandle() : nullptr; }

TEST(WindowStacking, AnOwnedWindowStaysAboveTheDialogOfTheWindowAskingForIt) {
  Window main, dialog, field, lookup;
  ASSERT_TRUE(main.create(stackingParams({0, 0, 400, 300})));
  ASSERT_TRUE(dialog.create(stackingParams({50, 50, 300, 250}, main.id())));
  ASSERT_TRUE(field.createChild(dialog, {10, 10, 100, 30}, 7));
  ASSERT_TRUE(lookup.create(stackingParams({60, 260, 200, 360}, main.id())));
  App::processEvents(10);
  ASSERT_NE(handleOf(lookup), nullptr);
  EXPECT_EQ(handleOf(lookup)->transientParent(), handleOf(main));  // its owner to begin with

  const struct {
    WindowId asking;
    Window* above;
  } cases[] = {
      {field.id(), &dialog},  // a control in the dialog: the dialog
      {dialog.id(), &dialog},
      {main.id(), &main},     // the owner itself: as it was
      {0, &main},             // nobody: nothing changes
      {lookup.id(), &main},   // itself: nothing changes
  };
  for (const auto& c : cases) {
    stayAbove(lookup, c.asking);
    EXPECT_EQ(handleOf(lookup)->transientParent(), handleOf(*c.above)) << c.asking;
  }
  // A child window has no stacking of its own: its dialog stays where it was.
  stayAbove(field, lookup.id());
  EXPECT_EQ(handleOf(dialog)->transientParent(), handleOf(main));
}

}  // namespace
