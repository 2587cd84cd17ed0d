// The dialog-bar registry of a frame: one live bar per type, replaced after its window died.
#include "frame/bars/DialogBarRegistry.h"

#include "../FrameTestSupport.h"
#include "app/bars/DlgToolBarInfoTree.h"
#include "app/mainframe/ProgramHostImpl.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "frame/bars/DialogBarBaseEx.h"

#include <gtest/gtest.h>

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

TEST_F(DialogBarRegistryTest, ARegisteredTypeIsMadeByItsMakerOnceAndNoneWithoutOne)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    BarMap& map = frame->GetBarMap();
    int made = 0;
    RegisterDialogBarMaker(kBarTypeLevel2Bottom, [&made] {
        ++made;
        return std::make_unique<CDialogBarBaseEx>();
    });
    plat::ControlBar* bar = CreateDialogBar(&map, frame, nullptr, kBarTypeLevel2Bottom);
    EXPECT_NE(dynamic_cast<CDialogBarBaseEx*>(bar), nullptr);
    EXPECT_EQ(CreateDialogBar(&map, frame, nullptr, kBarTypeLevel2Bottom), bar);
    EXPECT_EQ(made, 1);
    RemoveDialogBar(&map, kBarTypeLevel2Bottom, true);
    RegisterDialogBarMaker(kBarTypeLevel2Bottom, nullptr);
    EXPECT_EQ(CreateDialogBar(&map, frame, nullptr, kBarTypeLevel2Bottom), nullptr);
    EXPECT_EQ(FindControlBar(&map, kBarTypeLevel2Bottom), nullptr);
    // The program's makers come back with its hosts.
    InstallProgramHost();
    EXPECT_NE(CreateDialogBar(&map, frame, nullptr, kBarTypeLevel2Bottom), nullptr);
    EXPECT_EQ(made, 1);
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

} // namespace dialogbarregistrytest_local
