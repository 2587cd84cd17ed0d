// The dialog-bar registry of a frame: one live bar per type, replaced after its window died.
#include "frame/bars/DialogBarRegistry.h"

#include "../FrameTestSupport.h"
#include "app/bars/DlgToolBarInfoTree.h"
#include "app/mainframe/ProgramHostImpl.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "frame/bars/DialogBarBaseEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace dialogbarregistrytest_local {

using namespace frametest;

class DialogBarRegistryTest : public FrameTest {};

TEST_F(DialogBarRegistryTest, OneBarPerTypeAndANewOneAfterItDied)
{
    BarMap map;
    EXPECT_EQ(FindControlBar(&map, kBarTypeOrderEntry), nullptr);
    EXPECT_EQ(FindControlBar(nullptr, kBarTypeOrderEntry), nullptr);
    EXPECT_EQ(CreateDialogBar(nullptr, &main, nullptr, kBarTypeOrderEntry), nullptr);
    plat::ControlBar* first = CreateDialogBar(&map, &main, nullptr, kBarTypeOrderEntry);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<CDlgToolBarInfoXiaDan*>(first), nullptr);
    EXPECT_EQ(CreateDialogBar(&map, &main, nullptr, kBarTypeOrderEntry), first);
    EXPECT_EQ(FindControlBar(&map, kBarTypeOrderEntry), first);
    first->destroy();
    plat::ControlBar* second = CreateDialogBar(&map, &main, nullptr, kBarTypeOrderEntry);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->exists());
}

TEST_F(DialogBarRegistryTest, BarsOfTheirTypesAndRemoval)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    BarMap& map = frame->GetBarMap();
    plat::ControlBar* info = CreateDialogBar(&map, frame, nullptr, kBarTypeInfoBar);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(dynamic_cast<CDialogBarBaseEx*>(info), nullptr);
    plat::ControlBar* tree = CreateDialogBar(&map, frame, nullptr, kBarTypeInfoTree);
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(dynamic_cast<CDlgToolBarInfoTree*>(tree), nullptr);
    // Unknown types give none; the level-2 panels are made like the others.
    EXPECT_EQ(CreateDialogBar(&map, frame, nullptr, 4111), nullptr);
    EXPECT_EQ(map.size(), 2u);
    plat::ControlBar* level2 = CreateDialogBar(&map, frame, nullptr, kBarTypeLevel2Right);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(map.size(), 3u);
    RemoveDialogBar(&map, kBarTypeLevel2Right, true);
    RemoveDialogBar(&map, kBarTypeInfoBar, true);
    EXPECT_FALSE(info->exists());
    EXPECT_EQ(FindControlBar(&map, kBarTypeInfoBar), nullptr);
    RemoveDialogBar(&map, kBarTypeInfoTree, false);
    EXPECT_TRUE(tree->exists());
    CreateDialogBar(&map, frame, nullptr, kBarTypeOrderEntry);
    plat::ControlBar* order = FindControlBar(&map, kBarTypeOrderEntry);
    ASSERT_NE(order, nullptr);
    DestroyAllDialogBars(&map, true);
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(order->exists());
}

int g_level2Made = 0;
std::unique_ptr<plat::ControlBar> CountingLevel2Maker(plat::FrameWindow& frame, CViewCutPage*, std::uint32_t style)
{
    ++g_level2Made;
    auto bar = std::make_unique<CDialogBarBaseEx>();
    if (!bar->Create(&frame, kDialogBarTemplate, style, kDialogBarTemplate)) return nullptr;
    return bar;
}

TEST_F(DialogBarRegistryTest, ARegisteredTypeIsMadeByItsMakerOnceAndNoneWithoutOne)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    BarMap& map = frame->GetBarMap();
    g_level2Made = 0;
    SetDialogBarMaker(kBarTypeLevel2Bottom, &CountingLevel2Maker);
    plat::ControlBar* bar = CreateDialogBar(&map, frame, nullptr, kBarTypeLevel2Bottom);
    EXPECT_NE(dynamic_cast<CDialogBarBaseEx*>(bar), nullptr);
    EXPECT_EQ(CreateDialogBar(&map, frame, nullptr, kBarTypeLevel2Bottom), bar);
    EXPECT_EQ(g_level2Made, 1);
    RemoveDialogBar(&map, kBarTypeLevel2Bottom, true);
    SetDialogBarMaker(kBarTypeLevel2Bottom, nullptr);
    EXPECT_EQ(CreateDialogBar(&map, frame, nullptr, kBarTypeLevel2Bottom), nullptr);
    EXPECT_EQ(FindControlBar(&map, kBarTypeLevel2Bottom), nullptr);
    // The program's makers come back with its hosts.
    InstallProgramHost();
    EXPECT_NE(CreateDialogBar(&map, frame, nullptr, kBarTypeLevel2Bottom), nullptr);
    EXPECT_EQ(g_level2Made, 1);
    RemoveDialogBar(&map, kBarTypeLevel2Bottom, true);
}

TEST_F(DialogBarRegistryTest, AFramesBarsGoWithItsWindow)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    plat::ControlBar* bar = CreateDialogBar(&frame->GetBarMap(), frame, nullptr, kBarTypeInfoBar);
    ASSERT_NE(bar, nullptr);
    frame->destroy();
    EXPECT_FALSE(bar->exists());
    EXPECT_TRUE(frame->GetBarMap().empty());
}

// What the recording maker was asked, and the bar it hands back (none when refusing).
struct MakerCalls {
    int calls = 0;
    plat::FrameWindow* frame = nullptr;
    CViewCutPage* page = nullptr;
    std::uint32_t style = 0;
    bool refuse = false;
};
MakerCalls g_maker;

std::unique_ptr<plat::ControlBar> RecordingMaker(plat::FrameWindow& frame, CViewCutPage* page, std::uint32_t style)
{
    ++g_maker.calls;
    g_maker.frame = &frame;
    g_maker.page = page;
    g_maker.style = style;
    if (g_maker.refuse) return nullptr;
    auto bar = std::make_unique<CDialogBarBaseEx>();
    if (!bar->Create(&frame, kDialogBarTemplate, style, kDialogBarTemplate)) return nullptr;
    return bar;
}

TEST_F(DialogBarRegistryTest, ATypesRegisteredMakerMakesItsBarsWithTheTypesStyle)
{
    const DialogBarMaker program = SetDialogBarMaker(kBarTypeMainBar, &RecordingMaker);
    ASSERT_NE(program, nullptr);  // the program registered its own at start-up
    g_maker = {};
    BarMap map;
    plat::ControlBar* bar = CreateDialogBar(&map, &main, nullptr, kBarTypeMainBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(g_maker.calls, 1);
    EXPECT_EQ(g_maker.frame, &main);
    EXPECT_EQ(g_maker.style, 0x1400u);
    EXPECT_EQ(FindControlBar(&map, kBarTypeMainBar), bar);
    // A live bar is kept: the maker is not asked again.
    EXPECT_EQ(CreateDialogBar(&map, &main, nullptr, kBarTypeMainBar), bar);
    EXPECT_EQ(g_maker.calls, 1);
    // A refused bar leaves the map without the type; a type without a maker is made by none.
    RemoveDialogBar(&map, kBarTypeMainBar, true);
    g_maker.refuse = true;
    EXPECT_EQ(CreateDialogBar(&map, &main, nullptr, kBarTypeMainBar), nullptr);
    EXPECT_EQ(g_maker.calls, 2);
    EXPECT_EQ(SetDialogBarMaker(kBarTypeMainBar, nullptr), &RecordingMaker);
    EXPECT_EQ(CreateDialogBar(&map, &main, nullptr, kBarTypeMainBar), nullptr);
    EXPECT_TRUE(map.empty());
    SetDialogBarMaker(kBarTypeMainBar, program);
    EXPECT_EQ(GetDialogBarMaker(kBarTypeMainBar), program);
}

} // namespace dialogbarregistrytest_local
