// The arbitrage analysis and the two-chart comparison: the formula text, its refusals and its
// compile, and what the page of view type 30058 is given.
#include "dialogs/settings/DoubleKLine.h"
#include "dialogs/settings/TLFXdlg.h"
#include "dialogs/settings/ComparePage.h"

#include "app/MarketTestSupport.h"
#include "host/Messages.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/DlgSelStock.h"
#include "dialogs/TechUnionItem.h"
#include "dialogs/settings/SettingsTestSupport.h"
#include "formula/data/DragDataInfo.h"
#include "frame/FrameTestSupport.h"
#include "host/DialogOpeners.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "view/ViewCutPage.h"
#include "view/core/PageOpenServices.h"

#include <gtest/gtest.h>

namespace comparedialogstest_local {

using settingstest::FormulaTable;
using settingstest::ProfileApp;

// A page that records what it is shown and the panes it is given.
class ComparePage : public CViewCutPage {
public:
    ~ComparePage() override { destroy(); }
    StockUserInfo* GetCurrentStock(int, int) override { return current; }
    int ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t) override
    {
        shown.push_back(stock ? stock->GetName() : "-");
        return 1;
    }
    int SetCodeList(const formula::FormulaParamInfo*, std::vector<StockUserInfo*>* codes, int index) override
    {
        if (codes) codeLists.push_back(int(codes->size()) * 10 + index);
        return 1;
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileDragData) && w == 0x1009) {
            std::vector<std::string> layout;
            for (const auto& pane : *reinterpret_cast<OstWizardList*>(l)) {
                std::string text = pane->name;
                for (const std::string& o : pane->indicators) text += "," + o;
                layout.push_back(text);
            }
            layouts.push_back(layout);
            return 0;
        }
        return CViewCutPage::onMessage(msg, w, l);
    }
    StockUserInfo* current = nullptr;
    std::vector<std::string> shown;
    std::vector<int> codeLists;
    std::vector<std::vector<std::string>> layouts;
};

struct CompareServices : PageOpenServices {
    PageFrame* OpenPageFrame(int viewType, bool create) override
    {
        opened.push_back(viewType);
        return frame;
    }
    CKtChildFrame* frame = nullptr;
    std::vector<int> opened;
};

class CompareDialogsTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The formula table's image strip is missing here: its box is no part of the test.
        settingstest::EnsureFormulaTable();
        boxes.clear();
        app = std::make_unique<ProfileApp>((dir / "Setting" / "Brannock.ini").string());
        apptest::AddBourse(0x1101, 1000, {{"600000", "AAA"}, {"600001", "BBB"}, {"600002", " . ."}, {"a-b", "CCC"}});
        aaa = Stock("600000");
        bbb = Stock("600001");
        frame = Open("compare", plat::Rect{0, 0, 600, 400});
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
        frame->setActiveView(&page, false);
        services.frame = frame;
        SetPageOpenServicesForTests(&services);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                return int(plat::IDOK);
            }
            auto* picker = dynamic_cast<CDlgSelStock*>(plat::Window::fromId(r.window));
            if (!picker || picked.empty()) return int(plat::IDCANCEL);
            picker->setDlgItemText(CDlgSelStock::kChoiceEditId, picked);
            return int(plat::IDOK);
        });
    }
    void TearDown() override
    {
        SetPageOpenServicesForTests(nullptr);
        frame->setActiveView(nullptr, false);
        page.destroy();
        app.reset();
        FrameTest::TearDown();
    }
    static StockUserInfo* Stock(const char* code)
    {
        const CodeInfo key(0x1101, code);
        return FindStockByCodeInfo(&key, false);
    }
    // The dialog shown, its instruments set.
    void Show(CTLFXdlg& dialog, StockUserInfo* first, StockUserInfo* second)
    {
        ASSERT_TRUE(dialog.Create(nullptr));
        dialog.m_pStock1 = first;
        dialog.m_pStock2 = second;
    }

    std::unique_ptr<ProfileApp> app;
    FormulaTable formulas;
    CompareServices services;
    CKtChildFrame* frame = nullptr;
    ComparePage page;
    StockUserInfo* aaa = nullptr;
    StockUserInfo* bbb = nullptr;
    std::string picked;
};

} // namespace comparedialogstest_local
using namespace comparedialogstest_local;

TEST_F(CompareDialogsTest, TheDefaultsGiveTwoVariablesAndTheirDifference)
{
    ASSERT_NE(aaa, nullptr);
    CTLFXdlg dialog;
    Show(dialog, aaa, bbb);
    std::string text;
    ASSERT_EQ(dialog.BuildArbitrageText(text), 1);
    EXPECT_EQ(text, "AAA:\"600000$close\",1073807360;\r\nBBB:\"600001$close\",1073807360;\r\n计算结果:AAA-BBB;\r\n");
    EXPECT_EQ(dialog.getDlgItemText(CTLFXdlg::kOperand1EditId), "d1");
    EXPECT_EQ(InstrumentText(aaa), "600000 - AAA");

    dialog.m_nMethod = 1;
    dialog.m_nPriceItem = 2;
    dialog.setDlgItemText(CTLFXdlg::kOperand1EditId, "d1+d1");
    dialog.setDlgItemText(CTLFXdlg::kOperand2EditId, "(d2*2)");
    static_cast<plat::ComboBox*>(dialog.childById(CTLFXdlg::kOperatorComboId))->setCurSel(3);
    ASSERT_EQ(dialog.BuildArbitrageText(text), 1);
    EXPECT_EQ(text, "AAA:\"600000$HIGH\";\r\nBBB:\"600001$HIGH\";\r\n计算结果:AAA+AAA/(BBB*2),1073807360;\r\n");
    dialog.destroy();
}

TEST_F(CompareDialogsTest, NamesCodesAndOperandsThatWouldChangeTheFormulaAreRefused)
{
    const struct {
        const char* first;
        const char* operand1;
        const char* operand2;
        int result;
        const char* box;
    } cases[] = {
        {"600002", "d1", "d2", -2, nullptr},       // a name of blanks and dots
        {"a-b", "d1", "d2", -2, nullptr},          // a code that is no plain code
        {"600000", "x", "d2", -4, "请使用默认的变量名\" d1 \"！"},
        {"600000", "d1;X:1", "d2", -4, "请使用默认的变量名\" d1 \"！"},  // mend
        {"600000", "d1", "d2\"", -5, "请使用默认的变量名\" d2 \"！"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        CTLFXdlg dialog;
        Show(dialog, Stock(c.first), bbb);
        dialog.setDlgItemText(CTLFXdlg::kOperand1EditId, c.operand1);
        dialog.setDlgItemText(CTLFXdlg::kOperand2EditId, c.operand2);
        std::string text = "old";
        EXPECT_EQ(dialog.BuildArbitrageText(text), c.result) << c.first << " " << c.operand1;
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.operand1;
        dialog.destroy();
    }
    CTLFXdlg dialog;
    Show(dialog, aaa, bbb);
    EXPECT_EQ(dialog.BuildArbitrageFormula(nullptr), -1);
    static_cast<plat::ComboBox*>(dialog.childById(CTLFXdlg::kOperatorComboId))->setCurSel(-1);
    std::string text;
    EXPECT_EQ(dialog.BuildArbitrageText(text), -3);
    dialog.destroy();
}

TEST_F(CompareDialogsTest, OkNeedsBothInstrumentsAndTheFormula)
{
    CTLFXdlg dialog;
    Show(dialog, aaa, nullptr);
    dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
    formulas.Add("TLFX");
    dialog.m_pStock2 = Stock("600002");
    dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"必须选择代码！", "解析套利分析公式错误 [-2]"}));
    EXPECT_TRUE(page.layouts.empty());
    dialog.destroy();
}

TEST_F(CompareDialogsTest, ADroppedCodeFillsTheTargetOrClearsItWhenUnknown)
{
    page.current = aaa;
    CTLFXdlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.m_pStock1, aaa);  // the page's instrument comes first
    EXPECT_EQ(dialog.getDlgItemText(CTLFXdlg::kStock1EditId), "600000 - AAA");
    formula::DragDataInfo drop;
    CodeInfo(0x1101, "600001").toBytes(drop.code);
    const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
    EXPECT_EQ(dialog.send(drag, 0, reinterpret_cast<plat::LParam>(&drop)), 0);
    EXPECT_EQ(dialog.m_pStock1, bbb);
    EXPECT_EQ(dialog.getDlgItemText(CTLFXdlg::kStock1EditId), "600001 - BBB");
    CodeInfo(0x1101, "999999").toBytes(drop.code);
    dialog.send(drag, 0, reinterpret_cast<plat::LParam>(&drop));
    EXPECT_EQ(dialog.m_pStock1, nullptr);
    EXPECT_EQ(dialog.getDlgItemText(CTLFXdlg::kStock1EditId), "600001 - BBB");
    dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"必须选择代码！"});
    dialog.destroy();
}

#ifdef ORVEX_FAKE_QUILLON
TEST_F(CompareDialogsTest, TheCompiledFormulaIsShownOnTheArbitragePage)
{
    settingstest::FakeBinding binding;
    ASSERT_TRUE(binding.loaded);
    formulas.Add("TLFX");
    CTLFXdlg dialog;
    Show(dialog, aaa, bbb);
    dialog.m_nPeriod = 7;
    dialog.m_ayCodes = {aaa, bbb};
    binding.AnswerCompile(0);
    dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"解析套利分析公式错误 [0]"});
    // The refused text, then the previous one compiled back (mend).
    const auto messages = binding.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text.substr(0, 4), "AAA:");
    EXPECT_EQ(messages[1].text, "1;");

    dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(services.opened, std::vector<int>{30058});
    EXPECT_EQ(page.GetPeriod(), 7);
    EXPECT_EQ(page.shown, std::vector<std::string>{"AAA"});
    EXPECT_EQ(page.codeLists, std::vector<int>{20 - 1});
    ASSERT_EQ(page.layouts.size(), 1u);
    EXPECT_EQ(page.layouts[0], std::vector<std::string>{"TLFX"});
    dialog.destroy();

    // A stored combination is taken as it stands; else the daily one's first pane leads.
    for (const auto& [profile, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"[我的收藏夹]\n套利分析=KLINE;TLFX,MA\n", {"KLINE", "TLFX,MA"}},
             {"[日线初始指标组合]\n日线初始指标组合=MA;VOL\n", {"MA", "TLFX"}}}) {
        frametest::WriteFile(dir / "Setting" / "Brannock.ini", profile);
        page.layouts.clear();
        CTLFXdlg again;
        Show(again, aaa, bbb);
        again.send(plat::WM_COMMAND, plat::IDOK, 0);
        ASSERT_EQ(page.layouts.size(), 1u);
        EXPECT_EQ(page.layouts[0], expected);
        again.destroy();
    }
}
#endif

// The arbitrage dialog tells "the page does not exist" (no frame opens) from "the page could not
// be opened" (a frame without a page): only the first is a missing frame.
TEST_F(CompareDialogsTest, AMissingArbitrageFrameIsToldFromAFrameWithoutAPage)
{
    CKtChildFrame* empty = Open("empty");
    ASSERT_NE(empty, nullptr);
    const struct {
        const char* what;
        CKtChildFrame* opened;
        bool missing;
        PageAccess* page;
    } cases[] = {
        {"a frame with its page", frame, false, &page},
        {"a frame without a page", empty, false, nullptr},
        {"no frame", nullptr, true, nullptr},
    };
    for (const auto& c : cases) {
        services.frame = c.opened;
        bool missing = !c.missing;
        EXPECT_EQ(OpenComparePage(&missing), c.page) << c.what;
        EXPECT_EQ(missing, c.missing) << c.what;
    }
    EXPECT_EQ(services.opened, (std::vector<int>{30058, 30058, 30058}));
}

TEST_F(CompareDialogsTest, TheTwoChartComparisonShowsThePickedInstrumentBesideTheCurrent)
{
    page.current = aaa;
    CDoubleKLine command;
    command.m_nPeriod = 8;
    const std::vector<StockUserInfo*> none;
    command.SetCodeList(&none);
    command.SetCodeList(nullptr);
    EXPECT_TRUE(command.m_ayCodes.empty());
    command.Run();  // the picker is cancelled: nothing happens
    EXPECT_TRUE(page.layouts.empty());
    EXPECT_TRUE(services.opened.empty());

    picked = "600001";
    command.Run();
    EXPECT_EQ(command.m_pStock1, aaa);
    EXPECT_EQ(command.m_pStock2, bbb);
    EXPECT_EQ(page.GetPeriod(), 8);
    EXPECT_EQ(page.shown, std::vector<std::string>{"AAA"});
    ASSERT_EQ(page.layouts.size(), 1u);
    EXPECT_EQ(page.layouts[0], (std::vector<std::string>{"KLINE,MA", "KLINE"}));

    frametest::WriteFile(dir / "Setting" / "Brannock.ini", "[日线初始指标组合]\n日线初始指标组合=MA;VOL\n");
    command.Run();
    ASSERT_EQ(page.layouts.size(), 2u);
    EXPECT_EQ(page.layouts[1], (std::vector<std::string>{"MA", "KLINE"}));
}

TEST_F(CompareDialogsTest, TheOpenersTakeThePeriodAndCodesOfTheActivePage)
{
    RegisterArbitrageOpener();
    RegisterDoubleKLineOpener();
    EXPECT_TRUE(HasDialogOpener("CTLFXdlg"));
    EXPECT_TRUE(HasDialogOpener("CDoubleKLine"));
    page.current = aaa;
    page.SetPeriod(5);
    picked = "600001";
    OpenDialog("CDoubleKLine", frame, true);
    EXPECT_EQ(page.layouts.size(), 1u);
    // Without a chart pane the arbitrage dialog does not open.
    EXPECT_EQ(OpenDialog("CTLFXdlg", frame, true), int(plat::IDCANCEL));
    RegisterDialogOpener("CTLFXdlg", nullptr);
    RegisterDialogOpener("CDoubleKLine", nullptr);
}
