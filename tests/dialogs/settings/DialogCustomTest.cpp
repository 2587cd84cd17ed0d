// The title bar's market buttons and drop-down: the checks of a chosen market, its move from the
// menu to a button, the caption cut, and the file OK writes.
#include "dialogs/settings/DialogCustom.h"

#include "app/title/TitleServices.h"
#include "dialogs/DlgSelStock.h"
#include "dialogs/blocks/TabMarketTypes.h"
#include "dialogs/settings/SystemSetProSheet.h"
#include "tests/dialogs/blocks/TabSetTestSupport.h"

#include <gtest/gtest.h>

namespace title_custom_test {

using tabtest::TabDialogTest;

constexpr const char* kButtons =
    "[行情2]\n1=a.bmp,128,30001,x,1101,A股,A股\n2=b.bmp,256,30002,y,8101,直盘,直盘\n"
    "3=c.bmp,128,30003,z,4101,六个字的名称,六个字的名称\n";
constexpr const char* kMenu = "[更多行情]\n1=m.bmp,128,1,102,5901,黄金现货,黄金现货,黄金现货\n"
                              "2=外汇空.bmp,128,1,102,,自定义,自定义,自定义\n";

class TitleCustom : public TabDialogTest {
protected:
    std::string File() const { return (dir / "Setting" / "TopTitleButton.cfg").string(); }
    // The market chooser answers the market words in turn (0: cancelled): each is offered as an
    // exchange row named as the market tables name it, and taken.
    void Choose(std::vector<std::uint16_t> markets)
    {
        chosen = std::move(markets);
        next = 0;
        script.dialogs[CDlgSelStockType::kDialogId] = [this](plat::Dialog& d, int) {
            if (next >= chosen.size() || chosen[next] == 0) {
                ++next;
                return plat::IDCANCEL;
            }
            auto& chooser = dynamic_cast<CDlgSelStockType&>(d);
            const std::uint16_t market = chosen[next++];
            chooser.m_exchangeList.deleteAllItems();
            const int row = chooser.m_exchangeList.insertItem(0, MarketTypeNameOf(market));
            chooser.m_exchangeList.setItemData(row, market);
            chooser.m_exchangeList.setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED,
                                                plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
            chooser.m_nLastClicked = CDlgSelStockType::kExchangeListId;
            return plat::IDOK;
        };
    }
    int Run(const std::function<void(CDialogCustom&)>& body)
    {
        script.dialogs[CDialogCustom::kDialogId] = [&](plat::Dialog& d, int) {
            body(dynamic_cast<CDialogCustom&>(d));
            return plat::IDOK;
        };
        CDialogCustom dialog;
        return dialog.DoModal();
    }
    std::vector<std::uint16_t> chosen;
    std::size_t next = 0;
};

std::vector<std::string> Rows(const plat::ListBox& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.getCount(); ++i) out.push_back(list.getText(i));
    return out;
}

TEST_F(TitleCustom, AMarketGoesOnceIntoTheMenuOrOnAButtonAndOKWritesBothSections)
{
    WriteSetting("TopTitleButton.cfg", std::string(kButtons) + kMenu);
    std::vector<std::string> captions, menuAtOpening, menuAfterButton;
    Choose({0x8101, 0x5901, 0x5901, 0x4101});
    EXPECT_EQ(Run([&](CDialogCustom& d) {
                  for (int i = 0; i < 3; ++i) captions.push_back(d.getDlgItemText(CDialogCustom::kFirstButtonId + i));
                  menuAtOpening = Rows(d.m_listMenu);
                  d.pressButton(CDialogCustom::kAddId);                  // 直盘 is on a button
                  d.pressButton(CDialogCustom::kAddId);                  // 黄金现货 is in the menu
                  d.pressButton(CDialogCustom::kFirstButtonId);          // 黄金现货 moves to button 0
                  menuAfterButton = Rows(d.m_listMenu);
                  d.pressButton(CDialogCustom::kAddId);                  // 上海期货: on the last entry only
              }),
              plat::IDOK);
    EXPECT_EQ(captions, (std::vector<std::string>{"A股", "直盘", "六个字的.."}));
    EXPECT_EQ(menuAtOpening, (std::vector<std::string>{"黄金现货"})) << "without the closing entry";
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"已在按键中添加该行情板块,请重新选择!",
                                                      "已在更多菜单中添加该行情板块,请重新选择!"}));
    EXPECT_EQ(menuAfterButton, (std::vector<std::string>{}));
    EXPECT_EQ(plat::profile::sectionEntries("行情2", File()),
              (std::vector<std::pair<std::string, std::string>>{
                  {"1", "m.bmp,128,1,102,5901,黄金现货,黄金现货"},
                  {"2", "b.bmp,256,30002,y,8101,直盘,直盘"},
                  {"3", "c.bmp,128,30003,z,4101,六个字的名称,六个字的名称"}}));
    // The new menu entry copies fields 0-3 of the next-to-last button entry.
    EXPECT_EQ(plat::profile::sectionEntries("更多行情", File()),
              (std::vector<std::pair<std::string, std::string>>{
                  {"1", "b.bmp,256,30002,y,4101,上海期货,上海期货,上海期货"},
                  {"2", "外汇空.bmp,128,1,102,,自定义,自定义,自定义"}}));
}

TEST_F(TitleCustom, TheMenuHoldsAtMostTwentyFiveMarketsAndUnusableNamesAreRefused)
{
    std::string menu = "[更多行情]\n";
    for (int i = 1; i <= 25; ++i) menu += std::to_string(i) + "=m.bmp,128,1,102,1,市场" + std::to_string(i) + ",市场" + std::to_string(i) + ",x\n";
    menu += "26=外汇空.bmp,128,1,102,,自定义,自定义,自定义\n";
    WriteSetting("TopTitleButton.cfg", menu);
    int rows = 0;
    Choose({0x4101});
    Run([&](CDialogCustom& d) {
        d.pressButton(CDialogCustom::kAddId);
        d.m_listMenu.setCurSel(0);
        d.pressButton(CDialogCustom::kDeleteId);
        d.pressButton(CDialogCustom::kAddId);
        rows = d.m_listMenu.getCount();
    });
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"行情数目过大,请删除之后,继续添加!"}));
    EXPECT_EQ(next, 1u) << "the 26th was refused before the chooser";
    EXPECT_EQ(rows, 25);
    EXPECT_EQ(plat::profile::readString("更多行情", "25", "", File()), "m.bmp,128,1,102,4101,上海期货,上海期货,上海期货");

    // A market the tables don't name is refused.
    script.boxes.clear();
    Choose({0x7777});
    Run([&](CDialogCustom& d) { d.pressButton(CDialogCustom::kFirstButtonId); });
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"不存在"}));
}

TEST_F(TitleCustom, WithoutEntriesToCopyANewEntryTakesTheClosingEntrysFields)
{
    Choose({0x8101});
    Run([&](CDialogCustom& d) { d.pressButton(CDialogCustom::kAddId); });
    EXPECT_EQ(plat::profile::sectionEntries("更多行情", File()),
              (std::vector<std::pair<std::string, std::string>>{
                  {"1", "外汇空.bmp,128,1,102,8101,直盘,直盘,直盘"},
                  {"2", "外汇空.bmp,128,1,102,,自定义,自定义,自定义"}}));
}

TEST_F(TitleCustom, TheTitleBarRunsTheDialogThroughItsSlot)
{
    RegisterSystemSettingsOpeners();
    script.dialogs[CDialogCustom::kDialogId] = [](plat::Dialog&, int) { return plat::IDOK; };
    EXPECT_EQ(RunTitleCustomizeDialog(), 1);
    script.dialogs[CDialogCustom::kDialogId] = [](plat::Dialog&, int) { return plat::IDCANCEL; };
    EXPECT_EQ(RunTitleCustomizeDialog(), 0);
    SetTitleCustomizeDialog(nullptr);
}

} // namespace title_custom_test
