// The wizard bases: the buttons at the first, middle and last page, pages that refuse to be
// left, page ids from Back and Next, finishing, cancelling and destruction.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/manager/OstNewWizDialog.h"
#include "formula/tradetest/SheetExchMain.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

using namespace formula;

namespace formulatest {
namespace {

std::vector<std::string> g_calls;

plat::DialogTemplate PageTemplate(uint32_t id)
{
    plat::DialogTemplate t;
    t.id = id;
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 100, 60};
    t.ltext("页", plat::IDC_STATIC, {5, 5, 50, 10});
    return t;
}

class Page : public COstNewWizPage {
public:
    Page(const std::string& name, uint32_t id) : COstNewWizPage(PageTemplate(id)), name(name) {}
    bool OnInitPage() override { return Note("init"), true; }
    void OnDestroyPage() override { Note("destroy"); }
    bool OnKillActive(int direction) override { return Note("kill" + std::to_string(direction)), !refuseKill; }
    void OnActivateFrom(COstNewWizPage* previous, int) override
    {
        from = previous;
        Note("from");
    }
    void OnSetActive() override { Note("active"); }
    bool OnQueryCancel() override { return Note("cancel?"), !refuseCancel; }
    int OnWizardBack() override { return back; }
    int OnWizardNext() override { return next; }
    bool OnWizardFinish() override { return Note("finish"), !refuseFinish; }
    void Note(const std::string& what) { g_calls.push_back(name + ":" + what); }

    std::string name;
    bool refuseKill = false, refuseCancel = false, refuseFinish = false;
    int back = 0, next = 0;
    COstNewWizPage* from = nullptr;
};

plat::DialogTemplate WizardTemplate()
{
    plat::DialogTemplate t;
    t.id = 392;
    t.caption = "向导";
    t.rect = {0, 0, 220, 120};
    t.ltext("", 1000, {5, 5, 210, 80});
    t.pushButton("<上一步(&B)", kIdWizardBack, {20, 100, 50, 14});
    t.pushButton("下一步(&N)>", kIdWizardNext, {75, 100, 50, 14});
    t.pushButton("执行", kIdWizardFinish, {130, 100, 40, 14});
    t.pushButton("取消", plat::IDCANCEL, {175, 100, 40, 14});
    return t;
}

class OstNewWizDialogTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        g_calls.clear();
        wizard = std::make_unique<COstNewWizDialog>(WizardTemplate(), host.get());
        wizard->SetPlaceholder(1000);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        wizard.reset();
        FormulaTreeTest::TearDown();
    }
    Page* Add(const std::string& name, int32_t id)
    {
        auto page = std::make_unique<Page>(name, 500 + id);
        Page* raw = page.get();
        wizard->AddPage(std::move(page), id);
        return raw;
    }
    // Back, Next and Finish enabled.
    std::string Buttons() const
    {
        std::string s;
        for (int id : {kIdWizardBack, kIdWizardNext, kIdWizardFinish})
            s += wizard->item(id)->isEnabled() ? "1" : "0";
        return s;
    }
    void Press(int id) { wizard->send(plat::WM_COMMAND, static_cast<plat::WParam>(id), 0); }

    std::unique_ptr<COstNewWizDialog> wizard;
};

TEST_F(OstNewWizDialogTest, AOnePageWizardStartsWithFinishOnly)
{
    Page* only = Add("one", 1);
    ASSERT_TRUE(wizard->Create(host.get()));
    EXPECT_EQ(Buttons(), "001");
    EXPECT_EQ(wizard->GetActivePage(), only);
    EXPECT_EQ(wizard->GetActiveIndex(), 0);
    EXPECT_EQ(only->m_pageId, 1);
    EXPECT_EQ(only->m_wizard, wizard.get());
    EXPECT_TRUE(only->m_created);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one:init", "one:active", "one:from"}));
    // The page stands over the placeholder.
    EXPECT_EQ(only->windowRect(), wizard->item(1000)->windowRect());
    EXPECT_EQ(only->TitleFont().logFont().weight, plat::FW_BOLD);
}

TEST_F(OstNewWizDialogTest, BackAndNextWalkThePagesAndSetTheButtons)
{
    Page* a = Add("a", 1);
    Page* b = Add("b", 2);
    Page* c = Add("c", 3);
    ASSERT_TRUE(wizard->Create(host.get()));
    EXPECT_EQ(Buttons(), "010");
    EXPECT_FALSE(b->m_created); // made when first shown
    Press(kIdWizardNext);
    EXPECT_EQ(wizard->GetActivePage(), b);
    EXPECT_EQ(b->from, a);
    EXPECT_FALSE(a->isVisible() && a->m_active);
    EXPECT_EQ(Buttons(), "110");
    Press(kIdWizardNext);
    EXPECT_EQ(wizard->GetActivePage(), c);
    EXPECT_EQ(Buttons(), "101");
    Press(kIdWizardBack);
    EXPECT_EQ(wizard->GetActivePage(), b);
    Press(kIdWizardBack);
    EXPECT_EQ(wizard->GetActivePage(), a);
    EXPECT_EQ(Buttons(), "010");
    // A page may name its target, or stay.
    a->next = 3;
    Press(kIdWizardNext);
    EXPECT_EQ(wizard->GetActivePage(), c);
    c->back = kWizardStay;
    Press(kIdWizardBack);
    EXPECT_EQ(wizard->GetActivePage(), c);
    EXPECT_TRUE(wizard->SetActivePage(1));
    EXPECT_EQ(wizard->GetActivePage(), a);
    EXPECT_FALSE(wizard->SetActivePage(99));
    wizard->ShowLastPage();
    EXPECT_EQ(wizard->GetActivePage(), c);
    EXPECT_EQ(Buttons(), "101");
    EXPECT_EQ(wizard->FindPage(2), b);
    EXPECT_EQ(wizard->GetFirstPage(), a);
    EXPECT_EQ(wizard->GetLastPage(), c);
    EXPECT_EQ(wizard->GetPageCount(), 3);
    wizard->SetFinishText("开始测试");
    EXPECT_EQ(wizard->getDlgItemText(kIdWizardFinish), "开始测试");
}

TEST_F(OstNewWizDialogTest, APageThatRefusesToBeLeftKeepsTheWizardOnIt)
{
    Page* a = Add("a", 1);
    Page* b = Add("b", 2);
    Add("c", 3);
    ASSERT_TRUE(wizard->Create(host.get()));
    Press(kIdWizardNext);
    b->refuseKill = true;
    Press(kIdWizardNext);
    EXPECT_EQ(wizard->GetActivePage(), b);
    Press(kIdWizardBack);
    EXPECT_EQ(wizard->GetActivePage(), b);
    EXPECT_EQ(Buttons(), "110");
    Press(kIdWizardFinish);
    EXPECT_FALSE(wizard->hasEnded());
    EXPECT_TRUE(b->m_active);
    g_calls.clear();
    wizard->destroy();
    // a agrees and goes; b refuses and stays as it is.
    // c was made for the refused step, so it is asked too.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:kill-1", "a:destroy", "b:kill-1", "c:kill-1", "c:destroy"}));
    EXPECT_FALSE(a->m_created);
    EXPECT_TRUE(b->m_created);
    EXPECT_TRUE(b->m_active);
}

TEST_F(OstNewWizDialogTest, FinishAsksEveryCreatedPageAndEndsWithItsId)
{
    Page* a = Add("a", 1);
    Add("b", 2);
    int result = 0;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        wizard->send(plat::WM_COMMAND, kIdWizardNext, 0); // Finish is enabled on the last page
        a->refuseFinish = true;
        return kIdWizardFinish; // refused: the wizard stays
    });
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        a->refuseFinish = false;
        return kIdWizardFinish;
    });
    result = wizard->DoModal();
    EXPECT_EQ(result, kIdWizardFinish);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:finish"), 2);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b:finish"), 1); // not asked after a refused
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b:kill-1"), 3); // two finishes, then the window goes
}

TEST_F(OstNewWizDialogTest, CancelNeedsEveryCreatedPageToAgree)
{
    Page* a = Add("a", 1);
    ASSERT_TRUE(wizard->Create(host.get()));
    a->refuseCancel = true;
    Press(plat::IDCANCEL);
    EXPECT_TRUE(wizard->exists());
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:cancel?"), 1);
}

TEST_F(OstNewWizDialogTest, TheTradingTestWizardIsSuchAWizard)
{
    formula::ExpressRequest request;
    request.kind = 0x950;
    CSheetExchMain sheet(host.get(), &request);
    EXPECT_EQ(sheet.Request().kind, 0x950);
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        EXPECT_EQ(r.templateId, kSheetExchMainId);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(sheet.DoModal(), plat::IDCANCEL);
}

} // namespace
} // namespace formulatest
