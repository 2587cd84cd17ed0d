// The settings item list box: clicks in the swatch edit the global settings, rows draw their
// swatches, and the palette's and the page's messages reach the selected row.
#include "tests/controls/SettingsControlsTestSupport.h"
#include "controls/OwnerDrawFrame.h"
#include "dialogs/KtListBox.h"
#include "tests/controls/grid/PaintTestSupport.h"
#include "tests/host/FakeWorkspace.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/FontDialog.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

namespace ktlistboxtest_local {

// The parent of the list: records the selection notices and the forwarded presses.
class ListHost : public plat::Window {
public:
    std::vector<plat::WParam> selections;
    int presses = 0;

protected:
    void onLButtonDown(std::uint32_t, plat::Point) override { ++presses; }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam) override
    {
        if (msg == CKtListBox::kMsgSetColour) selections.push_back(w);
        return 0;
    }
};

constexpr int16_t kLineColourId = 30001;
constexpr int16_t kPlainColourId = 30002;
constexpr int16_t kOnOffOptionId = 30010;
constexpr uint32_t kOnOffBits = 0x00800000;

class KtListBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        data = &gridtest::Settings();
        lineColour.Init(kLineColourId, plat::rgb(200, 40, 10), "测试线", nullptr, 0, 2);
        plainColour.Init(kPlainColourId, plat::rgb(10, 120, 200), "测试色", nullptr, -1, 0);
        data->GetColorList().push_back(&lineColour);
        data->GetColorList().push_back(&plainColour);
        option.strName = "测试开关";
        option.nId = kOnOffOptionId;
        option.nKind = OstSettingProperty::kFlag;
        option.nKey = int32_t(kOnOffBits);
        data->GetSettingList().push_back(&option);
        data->ClearOptions(kOnOffBits, 0);

        // The frames' repaints are counted by the workspace the list asks.
        savedWorkspace = GetWorkspace();
        SetWorkspace(&workspace);

        ASSERT_TRUE(ctltest::MakePopupHost(host, plat::Rect{100, 100, 500, 400}));
        ASSERT_TRUE(list.create(plat::WS_VISIBLE | plat::LBS_NOTIFY | plat::LBS_OWNERDRAWFIXED | plat::LBS_HASSTRINGS,
                                plat::Rect{0, 0, 380, 280}, host, 200));
        Add(CKtListBox::kKindColour, 0, kLineColourId, lineColour.crColor, "测试线");
        Add(CKtListBox::kKindColour, 0, kPlainColourId, plainColour.crColor, "测试色");
        Add(CKtListBox::kKindOption, CKtListBox::kOptionOnOff, kOnOffOptionId, 0, "测试开关");
        font = data->FindFontEntry("报表字段文本");
        ASSERT_NE(font, nullptr);
        savedFont = font->GetFont()->logFont();
        Add(CKtListBox::kKindFont, 0, uint32_t(font->nId), 0, font->strName);
        plat::App::processEvents(10);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        list.destroy();
        host.destroy();
        SetWorkspace(savedWorkspace);
        auto& colours = data->GetColorList();
        colours.erase(std::remove_if(colours.begin(), colours.end(),
                                     [&](ColorProperty* c) { return c == &lineColour || c == &plainColour; }),
                      colours.end());
        auto& settings = data->GetSettingList();
        settings.erase(std::remove(settings.begin(), settings.end(), &option), settings.end());
        data->ClearOptions(kOnOffBits, 0);
        if (font) font->SetFont(std::make_unique<plat::Font>(savedFont));
    }
    void Add(uint8_t kind, uint8_t sub, uint32_t id, uint32_t value, const std::string& text)
    {
        CKtListBox::ListData r;
        r.byType = kind;
        r.bySubType = sub;
        r.dwId = id;
        r.dwValue = value;
        r.strText = text;
        list.InsertItemWithData(list.getCount(), r);
    }
    plat::Rect RowRect(int row)
    {
        plat::Rect r;
        EXPECT_TRUE(list.getItemRect(row, &r));
        return r;
    }
    void Press(plat::Point p) { list.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(p.x, p.y)); }
    void Release(plat::Point p) { list.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(p.x, p.y)); }
    // A click: the press and the release.
    void PressSwatch(int row)
    {
        const plat::Rect r = RowRect(row);
        Press(plat::Point{r.left + 5, (r.top + r.bottom) / 2});
        Release(plat::Point{r.left + 5, (r.top + r.bottom) / 2});
    }
    // The row drawn alone into an image of its size.
    QImage DrawRow(int row, bool selected = false)
    {
        const plat::Rect r = RowRect(row);
        return ctltest::DrawRowImage(r.width(), r.height(), row, list.getItemData(row),
                                     selected ? plat::ODS_SELECTED : 0, plat::ODT_LISTBOX,
                                     [this](const plat::DrawItemStruct& dis) { list.DrawRow(dis); });
    }
    static plat::Color At(const QImage& img, int x, int y)
    {
        const QColor c = img.pixelColor(x, y);
        return plat::rgb(c.red(), c.green(), c.blue());
    }

    CPublicData* data = nullptr;
    ColorProperty lineColour;
    ColorProperty plainColour;
    OstSettingProperty option;
    FontProperty* font = nullptr;
    plat::LogFont savedFont;
    FakeWorkspace workspace;
    Workspace* savedWorkspace = nullptr;
    ListHost host;
    CKtListBox list;
};

TEST_F(KtListBoxTest, AClickOnTheTextOnlySelects)
{
    const plat::Rect r = RowRect(0);
    Press(plat::Point{r.left + 100, (r.top + r.bottom) / 2});
    EXPECT_EQ(list.getCurSel(), 0);
    EXPECT_EQ(list.GetPalette(), nullptr);
    ASSERT_EQ(host.selections.size(), 1u);
    EXPECT_EQ(host.selections[0], plat::WParam(list.GetRecord(0)));
    EXPECT_EQ(host.presses, 1);
}

TEST_F(KtListBoxTest, AClickInAColourSwatchOpensThePalette)
{
    // The palette comes with the release: a window shown under the held button would take its
    // first click for the press's window.
    const plat::Rect r = RowRect(0);
    Press(plat::Point{r.left + 5, (r.top + r.bottom) / 2});
    EXPECT_EQ(list.GetPalette(), nullptr);
    Release(plat::Point{r.left + 5, (r.top + r.bottom) / 2});
    ASSERT_NE(list.GetPalette(), nullptr);
    EXPECT_TRUE(list.GetPalette()->exists());
    EXPECT_EQ(list.GetPalette()->GetControl()->GetCurrentColor(), lineColour.crColor);
    EXPECT_TRUE(list.GetPalette()->GetControl()->IsLineStyleButtonShown());
    // The palette's choice comes back as 1244 and lands in the entry.
    list.send(kPaletteColourChosen, plat::WParam(plat::rgb(1, 2, 3)), 0);
    EXPECT_EQ(lineColour.crColor, plat::rgb(1, 2, 3));
    EXPECT_EQ(list.GetRecord(0)->dwValue, plat::rgb(1, 2, 3));
}

TEST_F(KtListBoxTest, TogglingAnOnOffOptionTwiceRestoresIt)
{
    const QImage before = DrawRow(2);
    PressSwatch(2);
    EXPECT_TRUE(data->HasOptions(kOnOffBits, 0));
    EXPECT_EQ(list.GetRecord(2)->dwValue, kOnOffBits);
    const QImage ticked = DrawRow(2);
    EXPECT_NE(ticked, before);
    PressSwatch(2);
    EXPECT_FALSE(data->HasOptions(kOnOffBits, 0));
    EXPECT_EQ(list.GetRecord(2)->dwValue, 0u);
    EXPECT_EQ(DrawRow(2), before);
}

TEST_F(KtListBoxTest, ColourSwatchesWithAndWithoutALineSample)
{
    const QImage line = DrawRow(0);
    const QImage plain = DrawRow(1);
    const int y = RowRect(0).height() / 2;
    // The sample runs through the swatch's middle in the inverse colour.
    EXPECT_EQ(At(line, 30, y), plat::rgb(255 - 200, 255 - 40, 255 - 10));
    EXPECT_EQ(At(line, 30, 3), lineColour.crColor);
    EXPECT_EQ(At(plain, 30, y), plainColour.crColor);
    // Selected: the blue frame around the text area.
    const QImage sel = DrawRow(1, true);
    EXPECT_EQ(At(sel, CKtListBox::kColourSwatchWidth, y), kRowSelectionFrame);
}

TEST_F(KtListBoxTest, PaletteColoursForAFontRowAreIgnoredButPageColoursAreStored)
{
    list.setCurSel(3);
    const int refreshes = workspace.allFrameRefreshes;
    list.send(kPaletteColourChosen, plat::WParam(plat::rgb(9, 9, 9)), 0);
    EXPECT_EQ(list.GetRecord(3)->dwValue, 0u);
    EXPECT_EQ(workspace.allFrameRefreshes, refreshes);
    list.send(CKtListBox::kMsgSetColour2, plat::WParam(plat::rgb(9, 9, 9)), 0);
    EXPECT_EQ(list.GetRecord(3)->dwValue, plat::rgb(9, 9, 9));
    EXPECT_EQ(workspace.allFrameRefreshes, refreshes + 1);
    list.setCurSel(1);
    list.send(CKtListBox::kMsgSetColour3, plat::WParam(plat::rgb(7, 7, 7)), 0);
    EXPECT_EQ(plainColour.crColor, plat::rgb(7, 7, 7));
}

TEST_F(KtListBoxTest, ChoosingAFontSetsTheEntryAndTheRowText)
{
    plat::pushModalAnswer([](const plat::ModalRequest&) {
        auto* dlg = dynamic_cast<plat::FontDialog*>(plat::CommonDialog::running());
        if (!dlg) return plat::IDCANCEL;
        plat::LogFont lf;
        lf.faceName = "宋体";
        lf.height = -12;
        dlg->setAnswer(lf);
        return plat::IDOK;
    });
    const int refreshes = workspace.allFrameRefreshes;
    PressSwatch(3);
    EXPECT_EQ(list.GetRecord(3)->strText, " 报表字段文本 ( 宋体,-12. ) ");
    ASSERT_NE(font->pFont, nullptr);
    EXPECT_EQ(font->pFont->logFont().height, -12);
    EXPECT_EQ(workspace.allFrameRefreshes, refreshes + 1);
}

TEST_F(KtListBoxTest, MoreColoursUsesTheFullColourDialog)
{
    list.setCurSel(1);
    plat::pushModalAnswer([](const plat::ModalRequest&) {
        auto* dlg = dynamic_cast<plat::ColorDialog*>(plat::CommonDialog::running());
        if (!dlg) return plat::IDCANCEL;
        dlg->setAnswer(plat::rgb(50, 60, 70));
        return plat::IDOK;
    });
    list.send(kPaletteMoreColours, 0, 0);
    EXPECT_EQ(plainColour.crColor, plat::rgb(50, 60, 70));
    EXPECT_EQ(list.GetRecord(1)->dwValue, plat::rgb(50, 60, 70));
}

TEST_F(KtListBoxTest, FreeingTheRecordsLeavesRowsWithoutData)
{
    EXPECT_EQ(list.GetRecordCount(), 4);
    list.send(CKtListBox::kMsgFreeItems, 0, 0);
    EXPECT_EQ(list.GetRecordCount(), 0);
    EXPECT_EQ(list.GetRecord(0), nullptr);
    PressSwatch(0);  // ignored: the row has no record
    EXPECT_EQ(list.GetPalette(), nullptr);
    list.resetContent();
    list.DeleteItemWithData(5);  // out of range: nothing
}

TEST_F(KtListBoxTest, ParameterOptionsAndLineStylesAskTheirDialogs)
{
    OstSettingProperty param;
    param.strName = "参数";
    param.nId = 30011;
    param.nKind = OstSettingProperty::kValue;
    param.strValue = "5";
    data->GetSettingList().push_back(&param);
    Add(CKtListBox::kKindOption, CKtListBox::kOptionDialog, 30011, 0, "周期");
    plat::App::processEvents(10);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
    const int refreshes = workspace.allFrameRefreshes;
    // The parameter page refreshes the frames on OK and on Cancel; the list again after OK.
    PressSwatch(4);
    EXPECT_EQ(workspace.allFrameRefreshes, refreshes + 2);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    PressSwatch(4);
    EXPECT_EQ(workspace.allFrameRefreshes, refreshes + 3);
    auto& settings = data->GetSettingList();
    settings.erase(std::remove(settings.begin(), settings.end(), &param), settings.end());

    list.setCurSel(0);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
    EXPECT_EQ(list.send(kPaletteLineStyle, 0, 0), 0);
    EXPECT_EQ(workspace.allFrameRefreshes, refreshes + 4);
}

TEST_F(KtListBoxTest, ShownOnlyAndDrawnObjectRowsChangeNoEntry)
{
    Add(CKtListBox::kKindShownColour, 0, kPlainColourId, plainColour.crColor, "只显示");
    Add(CKtListBox::kKindDrawObject, 0, kPlainColourId, plainColour.crColor, "画线");
    plat::App::processEvents(10);
    PressSwatch(4);
    EXPECT_EQ(list.GetPalette(), nullptr);
    PressSwatch(5);  // opens the palette for the entry of the row's id
    ASSERT_NE(list.GetPalette(), nullptr);
    list.send(kPaletteColourChosen, plat::WParam(plat::rgb(3, 3, 3)), 0);
    EXPECT_EQ(plainColour.crColor, plat::rgb(10, 120, 200));  // 1244 serves colour rows only
}

}  // namespace ktlistboxtest_local
using namespace ktlistboxtest_local;
