// The page's bottom tab strip: formula lists from the profile and a menu, template tabs from the
// template file, saving, applying and the right-click delete.
#include "host/Messages.h"
#include "view/ViewCutPage.h"

#include "host/WorkspaceFrames.h"
#include "app/KtControlApp.h"
#include "chart/CutTechAnalysis.h"
#include "common/FolderBuilder.h"
#include "common/FileUtils.h"
#include "common/InfoTree.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/settings/DlgInputName.h"
#include "dialogs/TechUnionItem.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"
#include "platform/ui/ModalHook.h"
#include "view/OstCoolTab.h"
#include "view/core/PageWorkTestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace pageformulatabstest_local {

using namespace pagework;

class TabPage : public CViewCutPage {
public:
    ~TabPage() override { destroy(); }
    StockUserInfo* GetCurrentStock(int, int) override { return stock; }
    std::vector<std::string> GetStockFormulaNames(const StockUserInfo* s) override
    {
        return s ? formulas : std::vector<std::string>{};
    }
    int RouteInnerCommand(int code, void* data) override
    {
        if (code == kDragIndicatorLayout) {
            *static_cast<std::string*>(data) = layout;
            return layout.empty() ? 0 : 1;
        }
        if (code == kDragFormula) {
            const auto* items = static_cast<std::vector<std::unique_ptr<TechUnionItem>>*>(data);
            applied.clear();
            for (const auto& item : *items) applied.push_back(item->name);
            return 1;
        }
        return CViewCutPage::RouteInnerCommand(code, data);
    }
    StockUserInfo* stock = nullptr;
    std::vector<std::string> formulas;
    std::string layout = "MA,VOL;MACD;";
    std::vector<std::string> applied;
};

struct TabSeen {
    std::string title;
    int kind;
    std::uintptr_t data;
    bool operator==(const TabSeen&) const = default;
};

std::vector<TabSeen> Tabs(COstCoolTab* strip)
{
    std::vector<TabSeen> out;
    for (int i = 0; strip && i < strip->GetItemCount(); ++i) {
        const COstCoolTab::OstTCItem* item = strip->GetItemPtr(i);
        out.push_back({item->text, item->tabKind, item->id == -1 && item->tabKind == FormulaTabStrip::kTabCommand ? item->data : 0});
    }
    return out;
}

std::vector<std::string> Titles(COstCoolTab* strip)
{
    std::vector<std::string> out;
    for (const TabSeen& t : Tabs(strip)) out.push_back(t.title);
    return out;
}

class PageFormulaTabs : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("tabs", plat::Rect{0, 0, 900, 600});
        ASSERT_NE(frame, nullptr);
        page = std::make_unique<TabPage>();
        ASSERT_TRUE(page->createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
        strip = page->ShowTabStrip(0x10, nullptr);
        ASSERT_NE(strip, nullptr);
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        page.reset();
        PageWorkTest::TearDown();
    }
    void Family(char c)
    {
        formula::FormulaParamInfo record = Record(c, page->stock);
        page->SetCurrentCode(&record);
    }
    void Profile(const std::string& text) { frametest::WriteFile(dir / "Setting/Brannock.ini", text); }
    CKtControlApp app;
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<TabPage> page;
    COstCoolTab* strip = nullptr;
};

} // namespace pageformulatabstest_local
using namespace pageformulatabstest_local;

TEST_F(PageFormulaTabs, TheTechnicalListGivesFormulaAndCommandTabsThenStockFormulasAndMore)
{
    page->stock = Stock("600000");
    page->formulas = {"AB-600000", "", "CD"};
    Family('$');
    Profile("[日线分析]\n底部技术指标列表=MACD;KDJ,2;BOLL,0;SAR,1,32800;WR\n");
    EXPECT_EQ(page->FormulaTabs().FillDay(nullptr, 1, page->stock), 0);
    const std::vector<TabSeen> expected = {
        {"KDJ", FormulaTabStrip::kTabFormula, 0},     {"SAR", FormulaTabStrip::kTabCommand, 32800},
        {"WR", FormulaTabStrip::kTabFormula, 0},      {"AB", FormulaTabStrip::kTabStockFormula, 0},
        {"CD", FormulaTabStrip::kTabStockFormula, 0}, {"更多...", FormulaTabStrip::kTabCommand, 29862},
    };
    EXPECT_EQ(Tabs(strip), expected);
    for (int i = 0; i < strip->GetItemCount(); ++i) EXPECT_EQ(strip->GetItemPtr(i)->tabStyle, 0x200Bu) << i;

    // Switched off in FilterMenu.cfg: the strip is emptied and stays so.
    frametest::WriteFile(dir / "Setting/FilterMenu.cfg", "[分析图设置]\n是否显示底部技术指标列表=0\n");
    page->FormulaTabs().FillDay(nullptr, 1, page->stock);
    EXPECT_EQ(strip->GetItemCount(), 0);
}

TEST_F(PageFormulaTabs, AnEmptyIntradayListGivesTheOneMenuTab)
{
    Family('q');
    page->FormulaTabs().FillMinute(nullptr, 1, nullptr);
    EXPECT_EQ(Tabs(strip), (std::vector<TabSeen>{{"分时走势", FormulaTabStrip::kTabCommand, 28403}}));
    // A caret in a title marks a tab whose data is a menu.
    Profile("[分时分析]\n底部技术指标列表=x;量比^,1,26006\n");
    page->FormulaTabs().FillMinute(nullptr, 1, nullptr);
    ASSERT_EQ(strip->GetItemCount(), 2);
    EXPECT_EQ(strip->GetItemPtr(0)->tabStyle, 0x300Bu);
}

TEST_F(PageFormulaTabs, AMenuGivesTabsByItemIdAndTheOnlineItemOnlyWithOnlineInformation)
{
    constexpr std::uint32_t kMenuId = 39871;
    plat::resources::addMenu(kMenuId, plat::MenuTemplate{{plat::menuItem(28696, "网上F10"), plat::menuItem(0xFFFD, "KDJ"),
        plat::menuItem(0xFFFC, "组一"), plat::menuItem(0xFFFB, "组二"), plat::menuItem(28403, "分时走势")}});
    EXPECT_EQ(page->FormulaTabs().AddFromMenu(kMenuId, nullptr, nullptr), 1);
    const std::vector<TabSeen> withoutOnline = {{"KDJ", FormulaTabStrip::kTabFormula, 0},
        {"组一", FormulaTabStrip::kTabGroupShow, 0}, {"组二", FormulaTabStrip::kTabGroupHide, 0},
        {"分时走势", FormulaTabStrip::kTabCommand, 28403}};
    EXPECT_EQ(Tabs(strip), withoutOnline);

    frametest::WriteFile(GetUserDataPath(kFolderSetting) + "InfoTree.ini", "[网上个股资料]\n概况=a\n");
    ASSERT_TRUE(HasOnlineStockInfo());
    strip->DeleteAllItems();
    page->FormulaTabs().AddFromMenu(kMenuId, nullptr, nullptr);
    std::vector<TabSeen> withOnline = {{"网上F10", FormulaTabStrip::kTabCommand, 28696}};
    withOnline.insert(withOnline.end(), withoutOnline.begin(), withoutOnline.end());
    EXPECT_EQ(Tabs(strip), withOnline);
    EXPECT_EQ(page->FormulaTabs().AddFromMenu(kMenuId + 1, nullptr, nullptr), -1);  // no such menu
}

TEST_F(PageFormulaTabs, TemplatesShowByTypeAndInstrumentAndTheLastAppliedIsSelectedAgain)
{
    frametest::WriteFile(dir / "Setting/AdvanceFile.cfg",
        "[技术-Tab公式分组]\n"
        "only=MA;KDJ;|1,4353,600015\n"
        "general=MA,VOL;MACD;|0,4353,600000\n"
        "broken=MA;MACD;\n"
        "short=MA;|0,4353\n"
        "mine=MA;WR;|1,4353,600000\n"
        "odd=MA;|2,4353,600000\n");
    page->stock = Stock("600000");
    Family('$');
    EXPECT_EQ(page->FormulaTabs().FillTemplates("技术-Tab公式分组", nullptr, 1, nullptr), 1);
    EXPECT_EQ(Titles(strip), (std::vector<std::string>{"general", "mine", "另存模板"}));
    page->stock = Stock("600015");
    page->FormulaTabs().FillTemplates("技术-Tab公式分组", nullptr, 1, nullptr);
    EXPECT_EQ(Titles(strip), (std::vector<std::string>{"only", "general", "另存模板"}));

    // Applying "general" hands its indicator groups to the page; a refill selects it again.
    strip->SelectAndNotify(1);
    EXPECT_EQ(page->FormulaTabs().LastTemplate(), "general");
    EXPECT_EQ(page->applied, (std::vector<std::string>{"MA", "MACD"}));
    page->applied.clear();
    page->FormulaTabs().FillTemplates("技术-Tab公式分组", nullptr, 1, nullptr);
    EXPECT_EQ(strip->GetCurSel(), 1);
    EXPECT_EQ(page->applied, (std::vector<std::string>{"MA", "MACD"}));
    // No stock: only the save tab.
    page->stock = nullptr;
    page->FormulaTabs().FillTemplates("技术-Tab公式分组", nullptr, 1, nullptr);
    EXPECT_EQ(Titles(strip), (std::vector<std::string>{"另存模板"}));
}

TEST_F(PageFormulaTabs, SavingWritesTheLayoutWithTheInstrumentAndRefusesBadNames)
{
    page->stock = Stock("600000");
    Family('$');
    page->FormulaTabs().FillTemplates("技术-Tab公式分组", nullptr, 1, nullptr);
    auto typeName = [](const char* name) {
        return [name](const plat::ModalRequest& r) {
            if (auto* dialog = dynamic_cast<CDlgInputName*>(plat::Window::fromId(r.window)))
                dialog->setDlgItemText(CDlgInputName::kNameEditId, name);
            return plat::IDOK;
        };
    };
    plat::setModalHook(nullptr);
    plat::pushModalAnswer(typeName("a=b"));  // refused: the dialog ends cancelled
    strip->SelectAndNotify(strip->GetItemCount() - 1);
    EXPECT_TRUE(plat::profile::keyNames("技术-Tab公式分组", GetAdvanceFilePath()).empty());

    plat::pushModalAnswer(typeName("mine"));
    strip->SelectAndNotify(strip->GetItemCount() - 1);
    EXPECT_EQ(plat::profile::readString("技术-Tab公式分组", "mine", "", GetAdvanceFilePath()),
              "MA,VOL;MACD;|0,4353,600000");
    // The refill lists the new template (the reload adds no save tab).
    EXPECT_EQ(Titles(strip), (std::vector<std::string>{"mine"}));

    // An empty layout writes nothing.
    page->layout.clear();
    page->FormulaTabs().FillTemplates("技术-Tab公式分组", nullptr, 1, nullptr);
    plat::pushModalAnswer(typeName("other"));
    strip->SelectAndNotify(strip->GetItemCount() - 1);
    EXPECT_EQ(plat::profile::keyNames("技术-Tab公式分组", GetAdvanceFilePath()), (std::vector<std::string>{"mine"}));
}

TEST_F(PageFormulaTabs, RightClickDeletesATemplateButNotTheSaveTabOrInListMode)
{
    frametest::WriteFile(dir / "Setting/AdvanceFile.cfg", "[技术-Tab公式分组]\nkeep=MA;|0,4353,600000\n");
    page->stock = Stock("600000");
    Family('$');
    page->FormulaTabs().FillTemplates("技术-Tab公式分组", nullptr, 1, nullptr);
    strip->AddModeButton(0x2000000, "指标");
    strip->AddModeButton(0x4000000, "模板");
    int menus = 0;
    std::string shown;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        ++menus;
        shown = menu.getMenuString(0, plat::MF_BYPOSITION);
        return 1u;
    });
    static const plat::MsgId rbutton = plat::registerMessage(kMsgTabRButtonUp);
    strip->SetActiveModeIndex(1);
    strip->SetHotIndex(1);  // "另存模板"
    page->send(rbutton, 1, 0);
    strip->SetActiveModeIndex(0);
    strip->SetHotIndex(0);
    page->send(rbutton, 0, 0);
    EXPECT_EQ(menus, 0);
    strip->SetActiveModeIndex(1);
    page->send(rbutton, 0, 0);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(shown, "删除 \"keep\" 模板");
    EXPECT_TRUE(plat::profile::keyNames("技术-Tab公式分组", GetAdvanceFilePath()).empty());
}

TEST_F(PageFormulaTabs, IndicatorGroupsSkipEmptyAndBarredPartsAndAMissingKeyGivesNone)
{
    frametest::WriteFile(dir / "Setting/AdvanceFile.cfg", "[g]\nt=MA,VOL,OBV;;|x;MACD;\n");
    std::vector<std::unique_ptr<TechUnionItem>> items;
    EXPECT_EQ(page->LoadIndicatorGroup("t", &items, "g", GetAdvanceFilePath()), 2);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->name, "MA");
    EXPECT_EQ(items[0]->indicators, (std::vector<std::string>{"VOL", "OBV"}));
    EXPECT_EQ(items[1]->name, "MACD");
    items.clear();
    EXPECT_EQ(page->LoadIndicatorGroup("none", &items, "g", GetAdvanceFilePath()), 0);
}

TEST_F(PageFormulaTabs, ApplyingATemplateOnAKLinePageRereadsTheGridAndTimeLines)
{
    frametest::WriteFile(dir / "Setting/AdvanceFile.cfg", "[技术-Tab公式分组]\nt=MA;|0,4353,600000\n");
    std::filesystem::create_directories(std::filesystem::path(GetUserSettingIniPath()).parent_path());
    frametest::WriteFile(GetUserSettingIniPath(), "[网格线显隐]\n网格线=1\n[时间间隔线显隐]\n时间间隔线=0\n");
    page->stock = Stock("600000");
    Family('$');
    page->SetViewKind(kViewKindStockTech);
    auto tech = std::make_unique<CCutTechAnalysis>();
    CCutTechAnalysis* pane = tech.get();
    page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(tech));
    page->FormulaTabs().FillTemplates("技术-Tab公式分组", nullptr, 1, nullptr);
    strip->SelectAndNotify(0);
    EXPECT_EQ(page->applied, (std::vector<std::string>{"MA"}));
    EXPECT_TRUE(pane->LineOptions().ShowsGridLines());
    EXPECT_FALSE(pane->LineOptions().ShowsTimeLines());
}

namespace pageformulatabstest_local {

// A child frame that keeps the formulas dropped on it and the commands it gets.
class TabProbeFrame : public CKtChildFrame {
public:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("Compile Drag Data")) {
            drops.push_back({int(w), l});
            return 1;
        }
        return CKtChildFrame::onMessage(msg, w, l);
    }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override
    {
        commands.push_back(id);
        return true;
    }
    std::vector<std::pair<int, plat::LParam>> drops;
    std::vector<std::uint32_t> commands;
};

} // namespace pageformulatabstest_local

TEST_F(PageFormulaTabs, ClickedFormulaAndCommandTabsGoToTheCurrentFrame)
{
    auto* probe = Open<TabProbeFrame>("probe", plat::Rect{0, 0, 900, 600});
    ASSERT_NE(probe, nullptr);
    auto other = std::make_unique<TabPage>();
    ASSERT_TRUE(other->createView(*probe, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
    COstCoolTab* tabs = other->ShowTabStrip(0x10, nullptr);
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(GetWorkspaceFrames().IsCurrentFrame(probe));
    int expression = 0;  // stands for a formula's expression
    other->FormulaTabs().AddTab("F", std::intptr_t(&expression), FormulaTabStrip::kTabFormula, false, 0x200B, nullptr);
    other->FormulaTabs().AddTab("C", 32800, FormulaTabStrip::kTabCommand, false, 0x200B, nullptr);
    other->FormulaTabs().AddTab("N", 0, FormulaTabStrip::kTabFormula, false, 0x200B, nullptr);  // no formula: nothing
    for (int i = 0; i < 3; ++i) tabs->SelectAndNotify(i);
    EXPECT_EQ(probe->drops, (std::vector<std::pair<int, plat::LParam>>{{0x1002, plat::LParam(&expression)}}));
    EXPECT_EQ(probe->commands, (std::vector<std::uint32_t>{32800}));
    other.reset();
}
