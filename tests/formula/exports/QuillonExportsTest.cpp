// The built formula library through its seven exports, with a host window that answers the
// shared-object table as the main program does.
#include "formula/tree/FormulaTreeFixture.h"

#include "common/bindings/ExpressRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "formula/alarms/DlgAlarmMan.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/engine/SharedObjectTable.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/App.h"
#include "platform/system/Library.h"
#include "platform/ui/ModalHook.h"
#include "platform/base/Profile.h"

#include <cstddef>
#include <fstream>
#include <type_traits>
#include <vector>

namespace formulatest {
namespace {

using OpenCompileFn = std::intptr_t(std::intptr_t, int**, int);
using CloseFn = int(int);
using OpenExpressFn = std::intptr_t(int, void*);
using OnMessageFn = std::intptr_t(std::intptr_t, std::intptr_t, std::intptr_t);
using FindFn = formula::CExpression*(const std::string*);

// The main program's side: answers "Compile Data" 0 with the table and counts the other codes.
class HostWindow : public plat::Window {
public:
    std::vector<void*> entries;
    std::vector<plat::WParam> codes;
    std::vector<std::uint32_t> commands;
    plat::LParam alarmAnswer = 0; // the answer to code 0x20

protected:
    bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override
    {
        commands.push_back(id);
        return true;
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("Compile Data")) {
            codes.push_back(w);
            return w == 0 ? reinterpret_cast<plat::LParam>(&entries) : w == 0x20 ? alarmAnswer : 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

int g_notifications = 0;
int CountNotify(void*, intptr_t, intptr_t, char) { return ++g_notifications; }

class QuillonExportsTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        ASSERT_TRUE(library.load(ORVEX_QUILLON_LIB)) << library.error();
        openCompile = library.resolveFunction<OpenCompileFn>("OstOpenCompile");
        close = library.resolveFunction<CloseFn>("OstCloseCompile");
        openExpress = library.resolveFunction<OpenExpressFn>("OstOpenExpress");
        onMessage = library.resolveFunction<OnMessageFn>("OstOnMessage");
        find = library.resolveFunction<FindFn>("KtFindExpression");
        ASSERT_TRUE(openCompile && close && openExpress && onMessage && find);
        ASSERT_TRUE(library.resolve("KtShowExpression") && library.resolve("SetControlColor"));
        formula::SharedObjectTable table;
        table.formulas = formulas;
        table.variables = &variables;
        table.functions = &functions;
        table.notify = CountNotify;
        main.entries = table.ToEntries();
        ASSERT_TRUE(main.create(plat::CreateParams{}));
    }
    void TearDown() override
    {
        close(0);
        // The sender's code is the library's: it goes before the library is unloaded.
        formula::SetCompileDataSender({});
        FormulaTreeTest::TearDown();
    }
    std::intptr_t Express(int kind, void* data = nullptr, int show = 0, const char* text = nullptr)
    {
        ::ExpressRequest request;
        request.kind = kind;
        request.data = data;
        request.text = text;
        CommSendRecord call;
        call.data = &request;
        return openExpress(show, &call);
    }

    plat::Library library;
    OpenCompileFn* openCompile = nullptr;
    CloseFn* close = nullptr;
    OpenExpressFn* openExpress = nullptr;
    OnMessageFn* onMessage = nullptr;
    FindFn* find = nullptr;
    HostWindow main;
};

TEST_F(QuillonExportsTest, TheMainSidesRequestRecordIsTheLibrarysOwn)
{
    EXPECT_TRUE((std::is_same_v<::ExpressRequest, formula::ExpressRequest>));
}

TEST_F(QuillonExportsTest, OpenCompileInModeTwoAnswersTheWindowAndASecondParentMovesNothing)
{
    formula::CExpValue* macd = AddFormula("MACD", 1);
    // Found before any manager exists, without regard to case.
    const std::string lower = "macd";
    EXPECT_EQ(find(&lower), macd->Formula());

    const std::intptr_t first = openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 2);
    ASSERT_NE(first, 0);
    plat::Window* manager = plat::Window::fromId(static_cast<plat::WindowId>(first));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->text(), "公式管理");
    EXPECT_TRUE(manager->style() & plat::WS_POPUP);
    ASSERT_FALSE(main.codes.empty());
    EXPECT_EQ(main.codes.front(), 0u);

    HostWindow other;
    ASSERT_TRUE(other.create(plat::CreateParams{}));
    // Mode 0 was stored: the second call answers the window again.
    EXPECT_EQ(openCompile(static_cast<std::intptr_t>(other.id()), nullptr, 0), first);
    // Requests of the manager still go to the first main window.
    main.codes.clear();
    onMessage(plat::registerMessage("Compile Data"), 0, 0);
    ASSERT_EQ(main.codes.size(), 1u);
    EXPECT_EQ(main.codes[0], 0x26u);
    EXPECT_TRUE(other.codes.empty());
}

TEST_F(QuillonExportsTest, OpenExpressMakesTheManagerOnceSavesAndMakesOutsideTrees)
{
    AddFormula("MA", 1);
    AddFormula("PICK", 2);
    EXPECT_EQ(openExpress(0, nullptr), 0);
    EXPECT_EQ(Express(0x3000), 0);
    const std::intptr_t id = openCompile(0, nullptr, 0);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Express(0x3000), 0);
    EXPECT_EQ(openCompile(0, nullptr, 0), id); // still the one manager

    EXPECT_EQ(Express(0x2000), 0);
    EXPECT_TRUE(std::filesystem::exists(Indicators() + "技术指标.exp"));
    EXPECT_TRUE(std::filesystem::exists(Indicators() + "五彩Ｋ线.exp"));

    plat::Window holder;
    plat::CreateParams params;
    params.style = plat::WS_CHILD | plat::WS_VISIBLE;
    params.parent = host.get();
    params.rect = {0, 0, 150, 200};
    ASSERT_TRUE(holder.create(params));
    const std::intptr_t answer =
        Express(0x400 | 1, reinterpret_cast<void*>(static_cast<std::uintptr_t>(holder.id())));
    auto* tree = dynamic_cast<plat::TreeView*>(plat::Window::fromId(static_cast<plat::WindowId>(answer)));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->parent(), &holder);
    EXPECT_EQ(tree->getItemText(tree->getRootItem()), "技术指标");
    EXPECT_EQ(Express(0x400, nullptr), 0);
    close(0);
    EXPECT_EQ(plat::Window::fromId(static_cast<plat::WindowId>(answer)), nullptr);
}

TEST_F(QuillonExportsTest, NotesParametersAndANewIndicatorOpenTheirWindows)
{
    formula::CExpValue* macd = AddFormula("MACD", 1);
    ASSERT_NE(openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 2), 0);
    EXPECT_EQ(Express(0x200, macd->Formula()), 1);
    EXPECT_EQ(Express(0x200), 0);
    EXPECT_EQ(Express(0x300), 0);
    Express(0x300, macd->Formula());
    // 0xF00 answers the editor, a window titled for a new technical indicator.
    auto* editor = reinterpret_cast<plat::Window*>(Express(0xF00));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "技术指标-新建");
    EXPECT_EQ(reinterpret_cast<plat::Window*>(Express(0xF00)), editor);
}

// 工具 > 公式查找... (request 0xD00) opens a find window each time, modeless.
TEST_F(QuillonExportsTest, TheFindRequestOpensAFindWindowEachTime)
{
    AddFormula("MACD", 1);
    ASSERT_NE(openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 2), 0);
    auto finds = [] {
        int n = 0;
        for (plat::WindowId id : plat::topLevelWindows())
            if (plat::Window* w = plat::Window::fromId(id); w && w->isVisible() && w->text() == "公式查找") ++n;
        return n;
    };
    const int before = finds();
    EXPECT_EQ(Express(0xD00), 0);
    EXPECT_EQ(finds(), before + 1);
    EXPECT_EQ(Express(0xD00), 0);
    EXPECT_EQ(finds(), before + 2);
}

TEST_F(QuillonExportsTest, DraggedTextRecompilesTheFormulaOrKeepsIt)
{
    formula::CExpValue* entry = AddFormula("DRAG", 1);
    entry->Formula()->SetStyleWord(0);
    ASSERT_NE(openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 0), 0);
    const auto drag = static_cast<std::intptr_t>(plat::registerMessage("Compile Drag Data"));
    formula::CExpression* before = entry->Formula();
    const char* bad = "1+*;";
    EXPECT_EQ(onMessage(drag, reinterpret_cast<std::intptr_t>(bad), reinterpret_cast<std::intptr_t>(before)), 0);
    EXPECT_EQ(entry->Formula(), before);
    const char* good = "1+2;";
    EXPECT_EQ(onMessage(drag, reinterpret_cast<std::intptr_t>(good), reinterpret_cast<std::intptr_t>(before)), 1);
    ASSERT_NE(entry->Formula(), nullptr);
    EXPECT_EQ(entry->Formula()->GetName(), "DRAG");
    EXPECT_EQ(entry->Formula()->GetKind(), 1);
    EXPECT_TRUE(entry->Formula()->HasStyle(0x10));
    // The bold update answers 0 though the manager handled it; no data answers 0.
    EXPECT_EQ(onMessage(drag, 0x100C, reinterpret_cast<std::intptr_t>(entry->Formula())), 0);
    EXPECT_EQ(onMessage(drag, 0, 0), 0);
}

TEST_F(QuillonExportsTest, RequestKindsOpenTheirWindows)
{
    const std::intptr_t formulaManager = openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 0);
    ASSERT_NE(formulaManager, 0);
    std::vector<std::pair<uint32_t, std::string>> opened;
    plat::WindowId slot = 0;
    bool slotHeld = false;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        opened.emplace_back(r.templateId, r.kind == plat::ModalRequest::Kind::MessageBox ? r.text : r.caption);
        slotHeld = slot != 0 && slot == r.window;
        return 2;
    });
    const struct {
        int kind;
        uint32_t dialog;
    } cases[] = {{0x700, 7003}, {0x800, 7003}, {0x900, 175}, {0x920, 7081}, {0x930, 7082},
                 {0x950, 392}, {0x960, 7124}, {0xA00, 175}};
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(Express(c.kind, &slot), 0);
        ASSERT_EQ(opened.size(), 1u) << std::hex << c.kind;
        EXPECT_EQ(opened[0].first, c.dialog) << std::hex << c.kind;
    }
    // The screening dialogs sit in the caller's slot by id while they run, and leave it afterwards.
    for (int kind : {0x900, 0xA00, 0x920, 0x930}) {
        slotHeld = false;
        Express(kind, &slot);
        EXPECT_TRUE(slotHeld) << std::hex << kind;
        EXPECT_EQ(slot, 0u) << std::hex << kind;
    }
    opened.clear();
    EXPECT_EQ(Express(0x901, &slot), 0);
    EXPECT_EQ(Express(0x9FF, &slot), 0);
    EXPECT_TRUE(opened.empty());

    // One alarm manager; adding without instruments shows the message and no dialog.
    const std::intptr_t alarms = Express(0xE00);
    EXPECT_NE(alarms, 0);
    // The formula manager holds the alarm manager, and its window owns the alarm window.
    EXPECT_EQ(reinterpret_cast<CDlgAlarmMan*>(alarms)->owner(), static_cast<plat::WindowId>(formulaManager));
    EXPECT_EQ(Express(0xE00), alarms);
    EXPECT_EQ(Express(0x1000), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second, "没有加入！");
    main.alarmAnswer = 3;
    opened.clear();
    EXPECT_EQ(Express(0x1005), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, 7110u);
    plat::setModalHook(nullptr);
}

TEST_F(QuillonExportsTest, TheIntelligentScreeningFindsTheReadyMadeGroupsInAFolderWhoseFileHasNone)
{
    const std::string file = (dir / "Setting" / "IntelligentGroup.ini").string();
    std::vector<std::vector<std::string>> seen;
    plat::setModalHook([&](const plat::ModalRequest&) {
        seen.push_back(plat::profile::sectionNames(file));  // what the dialog reads
        return 2;
    });
    plat::WindowId slot = 0;
    // An empty file, as an earlier dialog made it, gets the groups; the user's own groups stay.
    for (const char* bytes : {"", "[mine]\r\n"}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(Express(0x930, &slot), 0);
    }
    plat::setModalHook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].empty());
    EXPECT_EQ(seen[1], std::vector<std::string>{"mine"});
}

TEST_F(QuillonExportsTest, TheScreeningsSitOverTheManagerWhileTheUserHasItOpen)
{
    const std::intptr_t window = openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 2);
    plat::Window* manager = plat::Window::fromId(static_cast<plat::WindowId>(window));
    ASSERT_NE(manager, nullptr);
    std::vector<plat::WindowId> owners;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        plat::Window* dialog = plat::Window::fromId(r.window);
        owners.push_back(dialog ? dialog->owner() : 0);
        return 2;
    });
    plat::WindowId slot = 0;
    const int kinds[] = {0x900, 0xA00, 0x920, 0x930};
    manager->show(plat::SW_HIDE);
    for (int kind : kinds)
        Express(kind, &slot);
    manager->show(plat::SW_SHOW);
    for (int kind : kinds)
        Express(kind, &slot);
    manager->show(plat::SW_HIDE);
    plat::setModalHook(nullptr);
    const plat::WindowId m = main.id(), f = manager->id();
    EXPECT_EQ(owners, (std::vector<plat::WindowId>{m, m, m, m, f, f, f, f}));
}

TEST_F(QuillonExportsTest, TheKeyboardLookupIsMadeOnceThenPlacedAndShown)
{
    ASSERT_NE(openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 0), 0);
    main.moveWindow(0, 0, 800, 600);
    KeyboardLookupRecord place;
    place.rect = {100, 200, 300, 220};
    place.target = host->id();
    place.flags = kLookupFlagPlaced;
    EXPECT_EQ(Express(0x600, &place, plat::SW_SHOW, "6"), 0); // never made yet
    EXPECT_EQ(Express(0x500), 0);
    const std::intptr_t shown = Express(0x600, &place, plat::SW_SHOW, "6");
    plat::Window* lookup = plat::Window::fromId(static_cast<plat::WindowId>(shown));
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->owner(), main.id()); // a pop-up of the main window
    EXPECT_TRUE(lookup->style() & plat::WS_VISIBLE);
    EXPECT_EQ(Express(0x500), 0);
    EXPECT_EQ(Express(0x600, nullptr, plat::SW_HIDE), shown); // the same window
}

TEST_F(QuillonExportsTest, TheLookupTakesTheRangesAndSearchesTheFirstCharacter)
{
    ASSERT_NE(openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 0), 0);
    CKtBourseInfo bourse(0x1101);
    bourse.PrepareStockArray(2);
    const char* codes[] = {"600000", "000001"};
    for (int i = 0; i < 2; ++i) {
        bourse.GetStockAt(i)->key = CodeInfo(0x1101, codes[i]);
        bourse.GetStockAt(i)->setName(i ? "平安银行" : "浦发银行");
    }
    formula::KtStockPosition range;
    range.count = 2;
    range.bourse = &bourse;
    std::vector<formula::KtStockPosition*> ranges{&range};
    EXPECT_EQ(Express(0x500, &ranges, 0x500), 0);
    KeyboardLookupRecord place;
    place.target = host->id();
    plat::Window* lookup = plat::Window::fromId(static_cast<plat::WindowId>(Express(0x600, &place, plat::SW_SHOW, "6")));
    ASSERT_NE(lookup, nullptr);
    auto* list = dynamic_cast<plat::ListBox*>(lookup->childById(101));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 400 && list->getCount() == 0; ++i)
        plat::App::processEvents(5);
    ASSERT_EQ(list->getCount(), 1);
    EXPECT_EQ(list->getText(0), "600000 浦发银行 ");
}

TEST_F(QuillonExportsTest, BlockAnalysisIsOneWindowAndTheLinkedAnalysisIsTheMainPrograms)
{
    ASSERT_NE(openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 0), 0);
    std::vector<std::string> boxes;
    plat::setModalHook([&boxes](const plat::ModalRequest& r) {
        boxes.push_back(r.text);
        return plat::IDOK;
    });
    main.codes.clear();
    EXPECT_EQ(Express(0xB00), 0);
    EXPECT_EQ(main.codes, (std::vector<plat::WParam>{0x16, 0x0A}));
    EXPECT_EQ(Express(0xB00), 0);
    EXPECT_EQ(main.codes.size(), 2u);
    // The linked analysis is the main program's window: each request asks for its command, and
    // the library opens no window of its own.
    EXPECT_EQ(Express(0xC00), 0);
    EXPECT_EQ(Express(0xC00), 0);
    EXPECT_EQ(main.commands, (std::vector<std::uint32_t>{29809, 29809}));
    EXPECT_TRUE(boxes.empty());
    plat::setModalHook(nullptr);
    // The block analysis goes with the manager and says so.
    close(0);
    EXPECT_EQ(main.codes.back(), 0x0C);
}

} // namespace
} // namespace formulatest
