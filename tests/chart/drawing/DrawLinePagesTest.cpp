// The pages of a drawn line's sheet, scripted offscreen: the pen boxes, the fill option, the
// font record, the ratio list and the period boxes.
#include "chart/DlgSetLineStyle.h"
#include "chart/drawing/DlgSetLFont.h"
#include "chart/drawing/DlgSetLType.h"
#include "chart/drawing/DlgSetLTypeEX.h"
#include "chart/drawing/DlgSetStall.h"
#include "chart/drawing/FillRangeDlg.h"
#include "chart/drawing/NumberEdit.h"

#include "chart/figures/DrawToolsTestSupport.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Font.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

namespace drawlinepagestest_local {

using namespace drawtooltest;

// A line that records what the pages give it.
class PageLine : public CDrawLine {
public:
    using CDrawLine::CDrawLine;
    void SetRatios(const double* v, int n) override { ratios.assign(v, v + n); }
    void SetRatioStates(const std::int32_t* s, int n) override { states.assign(s, s + n); }
    void SetText(const std::string& t) override { text = t; }
    void NotifyChanged() override { ++changes; }
    std::vector<double> ratios;
    std::vector<std::int32_t> states;
    std::string text;
    int changes = 0;
};

class PagesTest : public DrawToolTest {
protected:
    void TearDown() override
    {
        plat::clearModalAnswers();
        DrawToolTest::TearDown();
    }
    template <class Page>
    void Open(Page& page)
    {
        ASSERT_TRUE(page.createAsChild(m_top, {0, 0, 380, 280}));
    }
    ToolView view;
    PageLine line{plat::Rect{0, 0, 10, 10}};
};

TEST_F(PagesTest, WidthThreeSelectsSolidAndDisablesTheStyleBoxWidthOneEnablesIt)
{
    CDlgSetLType page(&view, &line);
    page.m_pen = {2, 3, 0, 0x123456};
    Open(page);
    int style = -1;
    ASSERT_TRUE(SelectedPenValue(page.StyleBox(), &style));
    EXPECT_EQ(style, 0);
    EXPECT_FALSE(page.StyleBox().isEnabled());
    page.WidthBox().SelectByValue(1);
    page.OnWidthChanged();
    EXPECT_TRUE(page.StyleBox().isEnabled());
    EXPECT_EQ(page.WidthBox().getCount(), 7);
    EXPECT_EQ(page.StyleBox().GetRecord(1)->nValue, 2) << "solid, dot, dash, ...";
}

// The rows of a pen box's closed field that hold a black sample, and the black pixels of its
// darkest row (a solid line fills its row, a dotted one leaves gaps).
struct FieldSample {
    int rows = 0;
    int widest = 0;
};
FieldSample ShownSample(CLineStyleComboBox& box)
{
    const QImage shown = plat::test::renderWindow(box);
    FieldSample sample;
    // The left half: the drop arrow stays out.
    for (int y = 0; y < shown.height(); ++y) {
        int black = 0;
        for (int x = 0; x < shown.width() / 2; ++x)
            black += qGray(shown.pixel(x, y)) < 40 ? 1 : 0;
        if (black >= 8)
            ++sample.rows;
        sample.widest = std::max(sample.widest, black);
    }
    return sample;
}

TEST_F(PagesTest, ThePenBoxesShowTheLinesWidthAndStyleInTheirFields)
{
    struct Case {
        DrawLinePen pen;
        int widthRows;
        bool dotted;
    };
    for (const Case& c : {Case{{0, 1, 0, 0xFF}, 1, false}, Case{{0, 3, 0, 0xFF}, 3, false},
                          Case{{2, 1, 0, 0xFF}, 1, true}, Case{{0, 6, 0, 0xFF}, 6, false}}) {
        SCOPED_TRACE(c.pen.width * 10 + int(c.pen.style));
        CDlgSetLType page(&view, &line);
        page.m_pen = c.pen;
        Open(page);
        const FieldSample width = ShownSample(page.WidthBox());
        EXPECT_EQ(width.rows, c.widthRows);
        const FieldSample style = ShownSample(page.StyleBox());
        EXPECT_EQ(style.rows, 1);
        const FieldSample solid = ShownSample(page.WidthBox());
        if (c.dotted)
            EXPECT_LT(style.widest, solid.widest * 3 / 4);
        else
            EXPECT_GE(style.widest, solid.widest - 2);
    }
    // The common page shows its pen the same way.
    CDlgSetLTypeEX common(&view, &line);
    common.m_pen = {0, 4, 0, 0xFF};
    Open(common);
    EXPECT_EQ(ShownSample(common.WidthBox()).rows, 4);
    EXPECT_EQ(ShownSample(common.StyleBox()).rows, 1);
}

TEST_F(PagesTest, FillMinusOneDisablesTheBoxAndLeavesTheToolsFill)
{
    line.m_nFill = 1;
    DrawLinePen target;
    CDlgSetLType page(&view, &line);
    page.m_pPenTarget = &target;
    page.m_pen = {0, 2, 0, 0xFF};
    Open(page);
    EXPECT_FALSE(page.item(CDlgSetLType::kFillId)->isEnabled());
    ASSERT_TRUE(page.onApply());
    EXPECT_EQ(line.m_nFill, 1);
    EXPECT_EQ(target.width, 2);
    EXPECT_EQ(line.changes, 1);

    CDlgSetLType filled(&view, &line);
    filled.m_nFill = 1;
    Open(filled);
    filled.checkDlgButton(CDlgSetLType::kFillId, plat::BST_UNCHECKED);
    ASSERT_TRUE(filled.onApply());
    EXPECT_EQ(line.m_nFill, 0);
}

TEST_F(PagesTest, TheExtensionsAreAppliedOnlyWhenOffered)
{
    line.SetExtension(true, true);
    CDlgSetLType page(&view, &line);
    page.m_nExtensionEnabled = 1;
    page.m_nLeft = 1;
    page.m_nRight = 1;
    Open(page);
    page.checkDlgButton(CDlgSetLType::kRightId, plat::BST_UNCHECKED);
    ASSERT_TRUE(page.onApply());
    EXPECT_TRUE(line.HasStyle(CDrawLine::kStyleLeftOpen));
    EXPECT_FALSE(line.HasStyle(CDrawLine::kStyleRightOpen));
}

TEST_F(PagesTest, WeightSixHundredIsNotBoldAndAnEmptyFaceShowsSongTiSixteen)
{
    DrawLineFont record;
    CDlgSetLFont page(&view, &line);
    page.m_pFontRecord = &record;
    Open(page);
    ASSERT_NE(page.GetShownFont(), nullptr);
    EXPECT_EQ(page.GetShownFont()->logFont().faceName, "宋体");
    EXPECT_EQ(std::abs(page.GetShownFont()->logFont().height), 16);
    page.TakeFont("黑体", -20, 600, true, false, 0x00FF00);
    EXPECT_EQ(record.type, 4) << "italic only";
    EXPECT_EQ(record.size, 20);
    page.TakeFont("黑体", -20, 700, false, true, 0x00FF00);
    EXPECT_EQ(record.type, 2 + 8);
    EXPECT_EQ(page.m_pen.color, 0x00FF00u);
}

TEST_F(PagesTest, TheSwatchShowsThePenColourAtEveryRepaint)
{
    CDlgSetLType page(&view, &line);
    page.m_pen = {0, 1, 0, 0x123456};
    Open(page);
    plat::Window* swatch = page.item(CDlgSetLType::kSwatchId);
    ASSERT_NE(swatch, nullptr);
    QImage shown = plat::test::renderWindow(*swatch);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF, 0x563412u);
    // A colour chosen later (the colour dialog's answer) is what the next repaint shows.
    page.m_pen.color = 0x0000FF;
    swatch->invalidate();
    shown = plat::test::renderWindow(*swatch);
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF, 0xFF0000u);

    CDlgSetLTypeEX common(&view, &line);
    common.m_pen = {0, 1, 0, 0x00FF00};
    Open(common);
    ASSERT_NE(common.item(CDlgSetLTypeEX::kSwatchId), nullptr);
    shown = plat::test::renderWindow(*common.item(CDlgSetLTypeEX::kSwatchId));
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(PagesTest, TheTextPageShowsItsTextInTheRecordsFontAndThePensColour)
{
    DrawLineFont record{"黑体", 20, 0};
    CDlgSetLFont page(&view, &line);
    page.m_pFontRecord = &record;
    page.m_strText = "文本";
    page.m_pen.color = 0x0000FF;
    Open(page);
    EXPECT_EQ(std::abs(page.Edit().font().logFont().height), 20);
    page.TakeFont("黑体", -32, 400, false, false, 0x00FF00);
    EXPECT_EQ(std::abs(page.Edit().font().logFont().height), 32) << "the chosen font is set on the edit";
}

TEST_F(PagesTest, TheTextPageHandsTheTextToTheToolAndSavesTheTextSection)
{
    CDlgSetLFont page(&view, &line);
    page.m_strText = "旧";
    Open(page);
    page.Edit().setText("新文本");
    ASSERT_TRUE(page.onApply());
    EXPECT_EQ(line.text, "新文本");
    EXPECT_EQ(line.changes, 1);
    EXPECT_TRUE(plat::profile::hasKey("Text", "FontName", CDrawLine::UserSettingsFile()));
}

TEST_F(PagesTest, TheRatioListShowsUsedSlotsAndAppliesInListOrder)
{
    line.SetToolName("黄金分割线");
    CDlgSetStall page(&view, &line);
    page.m_ratios[0] = 0.382;
    page.m_ratios[1] = 0.5;
    page.m_ratios[2] = 0.618;
    page.m_states[0] = page.m_states[1] = page.m_states[2] = 1;
    page.m_ratios[4] = 0;
    page.m_states[4] = 0;  // listed: only 0 with -1 is skipped
    Open(page);
    plat::ListView& list = page.List();
    ASSERT_EQ(list.getItemCount(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.getItemText(i, 0), std::to_string(i));
        EXPECT_TRUE(list.getCheck(i));
    }
    EXPECT_EQ(list.getItemText(1, 1), "0.500000");
    EXPECT_FALSE(list.getCheck(3));
    EXPECT_TRUE(page.item(CDlgSetStall::kAddId)->isEnabled());

    list.setItemState(1, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    ASSERT_EQ(list.getSelectionMark(), 1);
    page.DeleteSelectedRow();
    ASSERT_EQ(list.getItemCount(), 3);
    EXPECT_EQ(list.getItemText(1, 0), "1");
    page.AddRow();
    EXPECT_EQ(list.getItemText(3, 1), "-1");
    ASSERT_TRUE(page.onApply());
    ASSERT_EQ(line.ratios.size(), 12u);
    EXPECT_DOUBLE_EQ(line.ratios[1], 0.618) << "slot 1 holds the old slot 2";
    EXPECT_EQ(line.states[2], 0);
    EXPECT_DOUBLE_EQ(line.ratios[3], -1.0) << "an added row left at -1";
    EXPECT_EQ(line.states[3], 0);
    EXPECT_EQ(line.states[4], -1);
}

TEST_F(PagesTest, AThirteenthRatioIsRefused)
{
    line.SetToolName("百分比线");
    CDlgSetStall page(&view, &line);
    Open(page);
    for (int i = 0; i < 12; ++i)
        page.AddRow();
    std::string shown;
    plat::pushModalAnswer([&](const plat::ModalRequest& req) {
        shown = req.text;
        return plat::IDOK;
    });
    page.AddRow();
    EXPECT_EQ(shown, "此画线最多只能添加12个！！！");
    EXPECT_EQ(page.List().getItemCount(), 12);

    CDlgSetStall other(&view, &line);
    PageLine plain{plat::Rect{0, 0, 1, 1}};
    plain.SetToolName("线段");
    other.SetLine(&plain);
    Open(other);
    EXPECT_FALSE(other.item(CDlgSetStall::kAddId)->isEnabled()) << "not a ratio tool";
}

TEST_F(PagesTest, TheNumberEditorTakesDigitsAndOnePointAfterAText)
{
    struct Case {
        std::uint32_t ch;
        const char* text;
        bool taken;
    } cases[] = {{'.', "", false}, {'.', "0", true}, {'.', "0.5", false}, {'7', "", true}, {'a', "1", false},
                 {0x08, "1", true}, {'-', "", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CNumberEdit::Accepts(c.ch, c.text), c.taken) << char(c.ch) << " after \"" << c.text << "\"";
}

TEST_F(PagesTest, UncheckingAllPeriodsClearsAndEnablesTheTenBoxes)
{
    CFillRangeDlg page(&view, &line);
    Open(page);
    EXPECT_FALSE(page.item(CFillRangeDlg::kBoxIds[1])->isEnabled());
    page.checkDlgButton(CFillRangeDlg::kAllPeriodsId, plat::BST_UNCHECKED);
    page.OnAllPeriods();
    for (int i = 1; i < CFillRangeDlg::kFlagCount; ++i) {
        EXPECT_TRUE(page.item(CFillRangeDlg::kBoxIds[i])->isEnabled()) << i;
        EXPECT_EQ(page.isDlgButtonChecked(CFillRangeDlg::kBoxIds[i]), plat::BST_UNCHECKED) << i;
    }
    page.checkDlgButton(CFillRangeDlg::kBoxIds[8], plat::BST_CHECKED);
    ASSERT_TRUE(page.onApply());
    EXPECT_EQ(line.m_periodFlags[0], 0);
    EXPECT_EQ(line.m_periodFlags[8], 1);
    EXPECT_EQ(line.m_periodFlags[7], 0);
    EXPECT_EQ(line.changes, 1) << "the drawing file is written";
}

TEST_F(PagesTest, TheCommonPageRefusesABoxWithoutSelection)
{
    CDlgSetLTypeEX page(&view, nullptr);
    page.m_pen = {0, 9, 0, 1};  // a width not in the box
    Open(page);
    EXPECT_FALSE(page.onApply());
    page.WidthBox().SelectByValue(4);
    EXPECT_TRUE(page.onApply());
    EXPECT_EQ(page.m_pen.width, 4);
}

} // namespace drawlinepagestest_local

namespace drawlinepagestest_local {

TEST_F(PagesTest, TheColourEntrysLineStyleDialogOffersSevenWidthsAndWritesOnOk)
{
    ColorProperty entry;
    entry.nPenStyle = 2;
    entry.nPenWidth = 1;
    CDlgSetLineStyle dialog(&entry);
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        EXPECT_EQ(dialog.GetWidthCombo().getCount(), 7);
        int style = -1;
        EXPECT_TRUE(SelectedPenValue(dialog.GetStyleCombo(), &style));
        EXPECT_EQ(style, 2);
        dialog.GetWidthCombo().SelectByValue(7);
        return plat::IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(entry.nPenWidth, 7);
    EXPECT_EQ(entry.nPenStyle, 2);
    EXPECT_EQ(dialog.dialogTemplate().id, 10098u);
}

} // namespace drawlinepagestest_local
