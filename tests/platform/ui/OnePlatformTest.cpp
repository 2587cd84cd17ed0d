// One window layer per process: a library loaded at run time shares the program's window
// registry and registered messages instead of carrying a copy of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/system/Library.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace {

using namespace plat;

class ProgramWindow : public Window {
 public:
  ~ProgramWindow() override { destroy(); }
};

TEST(OnePlatform, ALoadedLibrarysWindowsAndMessagesAreTheProgramsOwn) {
  Library lib;
  ASSERT_TRUE(lib.load(ORVEX_PLATFORM_USER_LIB)) << lib.error();
  auto open = lib.resolveFunction<std::uint32_t(const char*, const char*, std::uint32_t*)>(
      "orvexFixtureOpenWindow");
  auto close = lib.resolveFunction<void()>("orvexFixtureCloseWindow");
  auto registerThere = lib.resolveFunction<std::uint32_t(const char*)>("orvexFixtureRegisterMessage");
  auto seesWindow = lib.resolveFunction<bool(std::uint32_t)>("orvexFixtureSeesWindow");
  ASSERT_TRUE(open && close && registerThere && seesWindow) << lib.error();

  // A window the library makes is found by id and by class name from here.
  std::uint32_t libraryMessage = 0;
  const WindowId id = open("OnePlatformLibraryWindow", "OnePlatform.FromTheLibrary", &libraryMessage);
  ASSERT_NE(id, 0u);
  Window* found = Window::fromId(id);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->id(), id);
  EXPECT_TRUE(isWindow(id));
  EXPECT_EQ(findWindow("OnePlatformLibraryWindow", ""), id);

  // The name the library registered gives the same id here, and that id reaches its window.
  ASSERT_NE(libraryMessage, 0u);
  EXPECT_EQ(registerMessage("OnePlatform.FromTheLibrary"), libraryMessage);
  EXPECT_EQ(registeredMessageName(libraryMessage), "OnePlatform.FromTheLibrary");
  EXPECT_EQ(sendMessage(id, libraryMessage, 41, 0), 42);

  // And the other way round: a name registered here first, a window made here.
  const MsgId programMessage = registerMessage("OnePlatform.FromTheProgram");
  ASSERT_NE(programMessage, 0u);
  EXPECT_EQ(registerThere("OnePlatform.FromTheProgram"), programMessage);
  EXPECT_NE(programMessage, libraryMessage);
  ProgramWindow mine;
  CreateParams params;
  params.className = "OnePlatformProgramWindow";
  params.style = WS_POPUP;
  params.rect = {0, 0, 40, 30};
  ASSERT_TRUE(mine.create(params));
  EXPECT_TRUE(seesWindow(mine.id()));

  // Destroyed in the library, it is gone for the program too.
  close();
  EXPECT_EQ(Window::fromId(id), nullptr);
  EXPECT_FALSE(isWindow(id));
  EXPECT_EQ(findWindow("OnePlatformLibraryWindow", ""), 0u);
}

}  // namespace
