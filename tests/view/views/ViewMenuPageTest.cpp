// The text main menu: headers and style tags, the levels of menu 26027, Enter and Esc, and the
// command texts that open pages.
#include "tests/view/core/PageWorkTestSupport.h"

#include "chart/figures/DrawList.h"
#include "controls/OstMenu.h"
#include "dialogs/DlgSelStock.h"
#include "host/KeyInput.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "view/resources/ViewMenuResources.h"
#include "view/views/ViewMenuPage.h"

#include <cstring>

namespace menu_page_local {

using pagework::PageWorkTest;

TEST(MenuLevelHeaderTest, TokensGiveTheGridTheTagsAndTheTitle)
{
    struct Case {
        const char* text;
        int columns, rows;
        std::uint32_t style;
        const char* title;
    } cases[] = {
        {"1;-1;curcenvcerhf;Velmont行情分析系统", 1, -1, 0xE100, "Velmont行情分析系统"},
        {"2;10;curcenvcecolrhf;大盘分析", 2, 10, 0xF100, "大盘分析"},
        {"3;4;MULinvCdf", 3, 4, 0xE00, "   "},   // no title: three blanks
        {"3;4", 3, 4, 0, "old"},                  // no style token: the title stays
        {"5", 5, 0, 0, "old"},                    // no rows token: the title stays
        {"", 1, 0, 0, ""},                        // no text: one column, empty title
    };
    for (const Case& c : cases) {
        const MenuLevelHeader h = ParseMenuLevelHeader(c.text, "old");
        EXPECT_EQ(h.columns, c.columns) << c.text;
        EXPECT_EQ(h.rows, c.rows) << c.text;
        EXPECT_EQ(h.style, c.style) << c.text;
        EXPECT_EQ(h.title, c.title) << c.text;
    }
    EXPECT_EQ(MenuStyleBits("curcenvcerhf"), 0x100u | 0x2000u | 0x4000u | 0x8000u);
    std::string display, command;
    CViewMenuPage::SplitItemText("３．３０分钟?36;3", &display, &command);
    EXPECT_EQ(display, "３．３０分钟");
    EXPECT_EQ(command, "36;3");
    CViewMenuPage::SplitItemText("１９．上证深证走势", &display, &command);
    EXPECT_EQ(display, "１９．上证深证走势");
    EXPECT_EQ(command, "");
}

// A page that records how it was set up.
class SetUpPage : public CViewCutPage {
public:
    ~SetUpPage() override { destroy(); }
    int CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int) override
    {
        if (record) built.push_back(*record);
        return 0;
    }
    void RequestPageData() override { ++requests; }
    std::vector<formula::FormulaParamInfo> built;
    int requests = 0;
};

class ViewMenuPageTest : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("menu", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(target.createView(*frame, plat::Rect{0, 0, 400, 300}, 7001, nullptr));
        frame->setActiveView(&target);
        services.quoteFrame = frame;
        ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 700, 500}, 7002, nullptr));
        page.onInitialUpdate();
    }
    void TearDown() override
    {
        SetKeyInputBuffer("");
        plat::clearModalAnswers();
        page.destroy();
        target.destroy();
        PageWorkTest::TearDown();
    }
    // The picker answers with the typed code (null: cancelled).
    void AnswerPicker(const char* code)
    {
        plat::setModalHook([this, code](const plat::ModalRequest& r) {
            ++pickers;
            if (!code) return plat::IDCANCEL;
            if (auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window)))
                dialog->setDlgItemText(CDlgSelStock::kChoiceEditId, code);
            return plat::IDOK;
        });
    }
    // The command text of an item of a level of the menu resource.
    static std::string CommandOf(int level, int item)
    {
        RegisterViewMenuResources();
        COstMenu menu;
        EXPECT_TRUE(menu.LoadMenu(kIdrMenuTextMain));
        plat::Menu* sub = menu.getSubMenu(level);
        std::string command;
        if (sub) CViewMenuPage::SplitItemText(sub->getMenuString(std::uint32_t(item), plat::MF_BYPOSITION), nullptr, &command);
        return command;
    }
    CKtChildFrame* frame = nullptr;
    SetUpPage target;
    CViewMenuPage page;
    int pickers = 0;
};

TEST_F(ViewMenuPageTest, TheTopLevelShowsEightItemsAndTheMarketLevelTwoColumnsFilledDownwards)
{
    ASSERT_NE(page.GetList(), nullptr);
    EXPECT_EQ(page.GetLevelTitle(), "Velmont行情分析系统");
    EXPECT_EQ(page.GetList()->ItemCount(), 8);
    EXPECT_EQ(page.GetList()->GridColumns(), 1);
    EXPECT_EQ(page.GetList()->GridRows(), 8);
    EXPECT_EQ(page.ActivateSelection(), 1);
    EXPECT_EQ(page.GetLevelTitle(), "大盘分析");
    CDrawList* list = page.GetList();
    EXPECT_EQ(list->ItemCount(), 19);
    EXPECT_EQ(list->GridColumns(), 2);
    EXPECT_EQ(list->GridRows(), 10);
    // Column by column: the second column starts with the eleventh item.
    EXPECT_EQ(list->ItemIndexAt(0, 9), 9);
    EXPECT_EQ(list->ItemIndexAt(1, 0), 10);
    EXPECT_EQ(page.GetLevelPath(), (std::vector<unsigned>{1}));
}

TEST_F(ViewMenuPageTest, EscapeGoesUpToTheItemThatOpenedTheLevelAndDoesNothingAtTheTop)
{
    EXPECT_EQ(page.OnViewKey(plat::VK_ESCAPE, 1, 0), 0);
    page.GetList()->SelectItem(2, &page);
    EXPECT_EQ(page.OnViewKey(plat::VK_RETURN, 1, 0), 1);
    EXPECT_EQ(page.GetLevelTitle(), "即时分析");
    EXPECT_EQ(page.GetList()->ItemCount(), 3);
    EXPECT_EQ(page.OnViewKey(plat::VK_ESCAPE, 1, 0), 1);
    EXPECT_EQ(page.GetLevelTitle(), "Velmont行情分析系统");
    EXPECT_EQ(page.GetList()->GetCurrentItem(), 2);
    EXPECT_TRUE(page.GetLevelPath().empty());
}

TEST_F(ViewMenuPageTest, ThePagingAndArrowKeysScrollTheListAndNoOtherKeyIsTheViews)
{
    const struct {
        std::uint32_t key;
        int used;
    } cases[] = {
        {plat::VK_PRIOR, 1}, {plat::VK_NEXT, 1}, {plat::VK_HOME, 1}, {plat::VK_END, 1},
        {plat::VK_LEFT, 1}, {plat::VK_UP, 1}, {plat::VK_RIGHT, 1}, {plat::VK_DOWN, 1},
        {plat::VK_F1, 0}, {plat::VK_F5, 0}, {plat::VK_F12, 0}, {plat::VK_TAB, 0}, {plat::VK_INSERT, 0}, {'A', 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page.OnViewKey(c.key, 1, 0), c.used) << c.key;
        EXPECT_EQ(page.GetLevelTitle(), "Velmont行情分析系统") << c.key;
    }
}

TEST_F(ViewMenuPageTest, EnterWhileACodeIsTypedChoosesNothing)
{
    SetKeyInputBuffer("600");
    EXPECT_EQ(page.OnViewKey(plat::VK_RETURN, 1, 0), 0);
    EXPECT_EQ(page.GetLevelTitle(), "Velmont行情分析系统");
    SetKeyInputBuffer("");
    EXPECT_EQ(page.OnViewKey(plat::VK_RETURN, 1, 0), 1);
    EXPECT_EQ(page.GetLevelTitle(), "大盘分析");
}

TEST_F(ViewMenuPageTest, TheThirtyMinuteItemAsksForTheInstrumentAndRebuildsTheDefaultPage)
{
    const std::string command = CommandOf(4, 3);
    ASSERT_EQ(command, "36;3");
    AnswerPicker("600000");
    EXPECT_EQ(RunMenuCommand(command), 1);
    EXPECT_EQ(pickers, 1);
    ASSERT_EQ(target.built.size(), 1u);
    EXPECT_EQ(target.built[0].first, 36);
    EXPECT_EQ(target.built[0].second, 3);
    EXPECT_EQ(target.built[0].market, 0x1101);
    EXPECT_EQ(std::string(target.built[0].code, 6), "600000");
    EXPECT_EQ(target.requests, 1);
    ASSERT_FALSE(services.opened.empty());
    EXPECT_EQ(services.opened.back().first, -1);

    // Cancelled: nothing is set up.
    AnswerPicker(nullptr);
    EXPECT_EQ(RunMenuCommand(command), 0);
    EXPECT_EQ(target.built.size(), 1u);
}

TEST_F(ViewMenuPageTest, TheCombinedIndicatorRankingOpensTheMultiChartPageTheOthersTheReportPage)
{
    AnswerPicker("600000");
    for (int item = 1; item <= 7; ++item) {
        services.opened.clear();
        const std::string command = CommandOf(6, item);
        RunMenuCommand(command);
        ASSERT_FALSE(services.opened.empty()) << command;
        EXPECT_EQ(services.opened.front().first, item == 7 ? 29856 : 26201) << command;
    }
    ASSERT_FALSE(target.built.empty());
    EXPECT_EQ(target.built.back().second, 0x14A);
}

TEST_F(ViewMenuPageTest, KindsOutsideTheTableDoNothingAndIndexKindsTakeTheirIndex)
{
    struct Case {
        const char* command;
        int result;
    } cases[] = {{"114;768", 0}, {"", 0}, {";5", 0}, {"80", 0}, {"35;1", 0}};
    for (const Case& c : cases) EXPECT_EQ(RunMenuCommand(c.command), c.result) << c.command;
    EXPECT_TRUE(target.built.empty());
    // The ranking of the information page: opened and set up without a request.
    EXPECT_EQ(RunMenuCommand("80;97"), 1);
    ASSERT_EQ(target.built.size(), 1u);
    EXPECT_EQ(target.built[0].second, 97);
    EXPECT_EQ(target.requests, 0);
    EXPECT_EQ(services.opened.back().first, 28491);
}

TEST_F(ViewMenuPageTest, ACommandIdOfTheRangeGoesToTheDefaultPageFrame)
{
    struct Sink : CKtChildFrame {
        std::vector<plat::WParam> commands;
        plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::WM_COMMAND) commands.push_back(w);
            return CKtChildFrame::windowProc(msg, w, l);
        }
    };
    Sink* sink = PageWorkTest::Open<Sink>("sink", plat::Rect{0, 0, 300, 200});
    ASSERT_NE(sink, nullptr);
    services.quoteFrame = sink;
    page.OpenMenuCommandFrame(28470);
    EXPECT_EQ(sink->commands, (std::vector<plat::WParam>{28470}));
}

} // namespace menu_page_local
