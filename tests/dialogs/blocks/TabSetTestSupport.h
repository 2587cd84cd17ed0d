// What the tab-set and block-wizard tests share: the block dialogs' fixture with a forex market,
// a gold market and the menu commands the market tables carry, and a walk over a tree.
#pragma once

#include "common/instruments/BourseRegistry.h"
#include "platform/controls/TreeView.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"

#include <string>
#include <vector>

namespace tabtest {

// The types of every table get a command, as the menu builder gives them.
inline void GiveTypeCommands()
{
    for (CKtBourseInfo* table : AllBourses())
        for (int i = 0; i < table->record().typeCount && i < MarketRecord::kTypeSlots; ++i)
            table->record().commandIds[std::size_t(i)] = std::uint32_t(30000 + i);
}

// The item with the text under parent (the roots for TVI_ROOT): a child of the level itself
// first, then the levels below in order; 0 when none.
inline plat::TreeItem FindTreeItem(const plat::TreeView& tree, const std::string& text,
                                   plat::TreeItem parent = plat::TVI_ROOT)
{
    const plat::TreeItem first = parent == plat::TVI_ROOT ? tree.getRootItem() : tree.getChildItem(parent);
    for (plat::TreeItem item = first; item; item = tree.getNextSiblingItem(item))
        if (tree.getItemText(item) == text) return item;
    for (plat::TreeItem item = first; item; item = tree.getNextSiblingItem(item))
        if (plat::TreeItem below = FindTreeItem(tree, text, item)) return below;
    return 0;
}

// The texts of the children of an item.
inline std::vector<std::string> ChildTexts(const plat::TreeView& tree, plat::TreeItem parent)
{
    std::vector<std::string> out;
    for (plat::TreeItem item = tree.getChildItem(parent); item; item = tree.getNextSiblingItem(item))
        out.push_back(tree.getItemText(item));
    return out;
}

// Shares (0x1101 "A股"), futures (0x4101 "上海期货", code CU0 named "60铜"), forex (0x8101
// "直盘": EURUSD, USDJPY, 60ABCD) and gold (0x5901 "黄金现货": AU9999).
class TabDialogTest : public blocktest::BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        RemoveBourse(0x4100);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("期货", 0x4100, 20240102, 2, {{"上海期货", 0x4101, 1, 0}},
                                                        {{"60铜", 0x4101, "CU0", 100, 0}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("外汇", 0x8100, 20240102, 3, {{"直盘", 0x8101, 3, 0}},
                                                        {{"欧元美元", 0x8101, "EURUSD", 100, 0},
                                                         {"美元日元", 0x8101, "USDJPY", 100, 0},
                                                         {"测试", 0x8101, "60ABCD", 100, 0}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("黄金", 0x5900, 20240102, 4, {{"黄金现货", 0x5901, 1, 0}},
                                                        {{"黄金", 0x5901, "AU9999", 100, 0}})),
                  nullptr);
        GiveTypeCommands();
    }
    static StockUserInfo* Forex(const std::string& code) { return FindStockByCodeText(code, 0x8101, kFindByCode, false); }
    void WriteSetting(const std::string& file, const std::string& text) { frametest::WriteFile(dir / "Setting" / file, text); }
    std::string ReadSetting(const std::string& file) const
    {
        std::string bytes;
        plat::readFile((dir / "Setting" / file).string(), bytes);
        return bytes;
    }
};

} // namespace tabtest
