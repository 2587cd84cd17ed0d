// The big-order dialogs: the level range checks, apply and its profile keys, the modal level
// editor, and Enter in the big-order window.
#include "dialogs/DlgMassData.h"

#include "tests/common/TestAppServices.h"
#include "platform/ui/ModalHook.h"
#include "controls/grid/ColumnDictionary.h"
#include "quote/GridTableInfo.h"
#include "quote/resources/QuoteResources.h"
#include "view/ViewCutPage.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

namespace mass_dialog_test {

using pagework::PageWorkTest;

class StockPage : public CViewCutPage {
public:
    ~StockPage() override { destroy(); }
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override
    {
        shown.push_back(stock);
        return 1;
    }
    std::vector<const StockUserInfo*> shown;
};

class MassDialogs : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        app = std::make_unique<commontest::TestAppServices>();
        frame = Open("mass", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        page = std::make_unique<StockPage>();
        ASSERT_TRUE(page->createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
        frame->SetFocusView(page.get());
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return plat::IDOK;
        });
        dialog = ShowMassDataDialog(page.get());
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        DestroyMassDataDialog();
        plat::setModalHook({});
        page.reset();
        app.reset();
        PageWorkTest::TearDown();
    }
    int Profile(const char* key) { return app->GetProfileInt(kMassLevelSection, key, -1); }
    void Apply(long lower, long upper)
    {
        dialog->setDlgItemInt(kMassLowerEditId, lower);
        dialog->setDlgItemInt(kMassUpperEditId, upper);
        dialog->OnApply();
    }

    std::unique_ptr<commontest::TestAppServices> app;
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<StockPage> page;
    CDlgMassData* dialog = nullptr;
    std::vector<std::string> boxes;
};

TEST(MassLevels, TheRangeMustLieWithinFourToThirtyThousandAndRise)
{
    const std::string range = "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕";
    const std::string order = "您设置的区间不是有效区间，右区间必须大于左区间！";
    const struct {
        long lower, upper;
        std::string text;
    } cases[] = {{4, 30000, ""}, {3, 100, range}, {4, 30001, range}, {100, 100, order}, {200, 100, order}};
    for (const auto& c : cases) EXPECT_EQ(CheckMassLevels(c.lower, c.upper), c.text) << c.lower << " " << c.upper;
}

TEST_F(MassDialogs, UnchangedLevelsWriteAndRequestNothing)
{
    const int requests = dialog->GetRequestCount();
    Apply(dialog->GetGrid().GetLowerLevel(), dialog->GetGrid().GetUpperLevel());
    EXPECT_EQ(dialog->GetRequestCount(), requests);
    EXPECT_EQ(Profile(kMassLevelBeginKey), -1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MassDialogs, AcceptedLevelsAreSavedAndRequestedAgainRefusedOnesRestored)
{
    const int requests = dialog->GetRequestCount();
    Apply(4, 30000);
    EXPECT_EQ(Profile(kMassLevelBeginKey), 4);
    EXPECT_EQ(Profile(kMassLevelEndKey), 30000);
    EXPECT_EQ(dialog->GetRequestCount(), requests + 1);
    EXPECT_EQ(dialog->GetGrid().GetUpperLevel(), 30000);
    Apply(3, 100);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CheckMassLevels(3, 100));
    EXPECT_EQ(dialog->getDlgItemInt(kMassLowerEditId), 4);
    EXPECT_EQ(dialog->getDlgItemInt(kMassUpperEditId), 30000);
    EXPECT_EQ(dialog->GetRequestCount(), requests + 1);
    // A new grid reads the saved pair.
    EXPECT_EQ(CGridMassData().GetUpperLevel(), 30000);
}

TEST_F(MassDialogs, TheLevelEditorWritesThePairOnlyForAValidRange)
{
    const struct {
        long lower, upper;
        std::int16_t expectUpper;
        std::size_t boxes;
    } cases[] = {{4, 30000, 30000, 0}, {100, 100, 8, 1}};
    for (const auto& c : cases) {
        std::int16_t levels[2] = {4, 8};
        std::vector<std::string> seen;
        plat::setModalHook([&](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                seen.push_back(r.text);
                return plat::IDOK;
            }
            auto* editor = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
            if (!editor) return plat::IDCANCEL;
            editor->setDlgItemInt(kMassLowerEditId, c.lower);
            editor->setDlgItemInt(kMassUpperEditId, c.upper);
            editor->send(plat::WM_COMMAND, plat::IDOK, 0);
            return plat::IDCANCEL;
        });
        CDlgMassSetting editor(levels, page.get());
        editor.DoModal();
        EXPECT_EQ(levels[1], c.expectUpper) << c.lower;
        EXPECT_EQ(seen.size(), c.boxes) << c.lower;
    }
}

TEST_F(MassDialogs, EnterInTheGridOpensTheFocusedStockAndInAnEditDoesNot)
{
    CGridMassData& grid = dialog->GetGrid();
    // One trade row whose name cell carries its stock.
    RegisterQuoteResources();
    g_BaseColumnGroup = "股票行情字段";
    BuildColumnDictionary();
    grid.FreeColumns(-1, -1);
    grid.AddColumn(quotecol::kName);
    GridTableInfo info;
    info.rows = 1;
    grid.SetupTable(&info);
    const int row = grid.GetFixedRowCount();
    grid.SetRowCount(row + 1);
    ASSERT_TRUE(grid.SetCellData(row, grid.GetColumnIndexById(quotecol::kName),
                                 reinterpret_cast<std::uintptr_t>(Stock("600000"))));
    grid.SetFocusCell(row, 0);
    ASSERT_NE(grid.GetFocusRowData(), nullptr);
    plat::Msg up{grid.id(), plat::WM_KEYUP, 13, 0, {}};
    EXPECT_TRUE(dialog->preTranslateMessage(up));
    ASSERT_EQ(page->shown.size(), 1u);
    EXPECT_EQ(page->shown[0], Stock("600000"));
    plat::Window* edit = dialog->childById(kMassLowerEditId);
    ASSERT_NE(edit, nullptr);
    plat::Msg inEdit{edit->id(), plat::WM_KEYUP, 13, 0, {}};
    dialog->preTranslateMessage(inEdit);
    EXPECT_EQ(page->shown.size(), 1u);
    g_BaseColumnGroup.clear();
}

} // namespace mass_dialog_test
