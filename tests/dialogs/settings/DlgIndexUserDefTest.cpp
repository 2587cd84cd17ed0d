// The index-strip settings: lists from the strip's slots and their write-back on OK.
#include "dialogs/settings/DlgIndexUserDef.h"

#include "app/mainframe/IndexStrip.h"
#include "dialogs/datamaint/DlgSelStock.h"
#include "formula/data/DragDataInfo.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tests/controls/ControlsTestApp.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(DlgIndexUserDefTest, ListsSkipEmptyPagesAndOkWritesThemBackFromPageZero)
{
    CIndexStrip strip;
    strip.Entry(0, 1).info.key = CodeInfo(0x1100, "000001");
    strip.Entry(0, 4).info.key = CodeInfo(0x1200, "399001");
    strip.Entry(2, 0).info.key = CodeInfo(0x1100, "600000");
    strip.Entry(2, 0).quote.fill(7);
    int seconds = 5;
    CDlgIndexUserDef dlg(&seconds);
    dlg.LoadLists(strip);
    ASSERT_EQ(dlg.Lists()[0].size(), 2u);
    EXPECT_EQ(dlg.Lists()[0][1], CodeInfo(0x1200, "399001"));
    EXPECT_TRUE(dlg.Lists()[1].empty());
    EXPECT_EQ(dlg.Seconds(), &seconds);

    // The user drops slot 2's instrument and puts a third one into slot 0.
    dlg.Lists()[2].clear();
    dlg.Lists()[0].push_back(CodeInfo(0x1100, "600036"));
    dlg.ApplyLists(strip);
    EXPECT_EQ(strip.Entry(0, 0).info.key, CodeInfo(0x1100, "000001"));
    EXPECT_EQ(strip.Entry(0, 1).info.key, CodeInfo(0x1200, "399001"));
    EXPECT_EQ(strip.Entry(0, 2).info.key, CodeInfo(0x1100, "600036"));
    EXPECT_FALSE(strip.Entry(0, 4).HasInstrument());
    EXPECT_FALSE(strip.Entry(2, 0).HasInstrument());
    EXPECT_EQ(strip.Entry(2, 0).quote[0], 0);
}

namespace DlgIndexUserDefTest_local {

class IndexDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctltest::EnsureApp();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1,
            {{"指数", 0x1100, 7, 0}},
            {{"上证指数", 0x1100, "000001", 1, 0}, {"深证成指", 0x1100, "399001", 2, 0},
             {"浦发银行", 0x1100, "600000", 3, 0}, {"沪深300", 0x1100, "000300", 4, 0},
             {"上证50", 0x1100, "000016", 5, 0}, {"上证180", 0x1100, "000010", 6, 0},
             {"上证380", 0x1100, "000009", 7, 0}})), nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("板块", 0x1400, 20051215, 1,
            {{"板块", 0x1400, 1, 0}}, {{"银行板块", 0x1400, "880001", 8, 0}})), nullptr);
        for (const char* code : {"000001", "399001", "600000"}) codes.push_back(CodeInfo(0x1100, code));
        codes.push_back(CodeInfo(0x1400, "880001"));
        for (const char* code : {"000300", "000016", "000010", "000009"}) codes.push_back(CodeInfo(0x1100, code));
    }
    void TearDown() override { plat::setModalHook(nullptr); }
    static DragDataInfo Drag(const CodeInfo& key)
    {
        DragDataInfo info;
        std::memcpy(info.code, &key, sizeof info.code);
        return info;
    }
    static std::vector<std::string> Rows(plat::ListBox& list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.getCount(); ++i) rows.push_back(list.getText(i));
        return rows;
    }
    instrtest::Sandbox box;
    std::vector<CodeInfo> codes;
};

TEST_F(IndexDialogTest, DropsReplaceTheSelectedRowOfAFullColumnAndBadCodesAreRefused)
{
    std::vector<std::string> boxes;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        return int(plat::IDOK);
    });
    CIndexStrip strip;
    strip.Entry(1, 0).info.key = CodeInfo(0x1100, "888888");  // unknown to the stock table
    strip.Entry(1, 0).info.name = "自编指数";
    int seconds = 3;
    CDlgIndexUserDef dlg(&seconds, nullptr, &strip);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(Rows(dlg.GetList(1)), std::vector<std::string>{"自编指数"});

    // The keyboard in the interval edit: no current list (the first list, which has the
    // keyboard when the dialog opens, is the current one until then).
    dlg.send(plat::WM_COMMAND, plat::makeWParam(CDlgIndexUserDef::kSecondsEditId, plat::EN_SETFOCUS), 0);
    DragDataInfo first = Drag(codes[0]);
    EXPECT_EQ(dlg.OnCompileDragData(&first), 0);
    dlg.SetCurrentList(0);
    for (int i : {0, 1, 2, 4, 5, 6}) {
        DragDataInfo info = Drag(codes[std::size_t(i)]);
        EXPECT_NE(dlg.OnCompileDragData(&info), 0) << i;
    }
    EXPECT_EQ(dlg.OnCompileDragData(&first), 0);  // already there: selected only
    EXPECT_EQ(dlg.GetList(0).getCurSel(), 0);
    DragDataInfo bShare = Drag(codes[3]);
    EXPECT_EQ(dlg.OnCompileDragData(&bShare), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"不是有效的代码，请重新选择！"});

    dlg.GetList(0).setCurSel(2);
    DragDataInfo seventh = Drag(codes[7]);
    EXPECT_NE(dlg.OnCompileDragData(&seventh), 0);
    EXPECT_EQ(Rows(dlg.GetList(0)),
              (std::vector<std::string>{"上证指数", "深证成指", "沪深300", "上证50", "上证180", "上证380"}));
    dlg.OnAdd();  // by button: refused
    EXPECT_EQ(boxes.back(), "每栏目最多添加6个商品！");

    dlg.GetList(0).setCurSel(0);
    dlg.OnDelete();
    dlg.setDlgItemText(CDlgIndexUserDef::kSecondsEditId, "2.5");
    dlg.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
    EXPECT_EQ(boxes.back(), "请输入一个整数。");
    EXPECT_EQ(seconds, 3);
    dlg.setDlgItemText(CDlgIndexUserDef::kSecondsEditId, "5");
    dlg.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
    EXPECT_EQ(seconds, 5);
    EXPECT_EQ(strip.Entry(0, 0).info.key, codes[1]);
    EXPECT_EQ(strip.Entry(0, 4).info.key, codes[7]);
    EXPECT_FALSE(strip.Entry(0, 5).HasInstrument());
    // The unknown instrument is kept with its name.
    EXPECT_EQ(strip.Entry(1, 0).info.key, CodeInfo(0x1100, "888888"));
    EXPECT_EQ(strip.Entry(1, 0).info.name, "自编指数");
}

// Opened without a strip (as the settings sheet opens it), the dialog shows and rewrites the
// program's strip; before the strip is made it shows empty lists and OK keeps nothing.
TEST_F(IndexDialogTest, WithoutAStripTheDialogEditsTheProgramsStrip)
{
    plat::setModalHook([](const plat::ModalRequest&) { return int(plat::IDOK); });
    DestroyIndexStrip();
    int seconds = 3;
    {
        CDlgIndexUserDef dlg(&seconds);
        ASSERT_TRUE(dlg.Create(nullptr));
        EXPECT_TRUE(Rows(dlg.GetList(0)).empty());
        dlg.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
    }
    CIndexStrip* strip = CreateIndexStrip();
    ASSERT_NE(strip, nullptr);
    strip->Clear();
    strip->Entry(2, 0).info.key = codes[2];
    CDlgIndexUserDef dlg(&seconds);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(Rows(dlg.GetList(2)), std::vector<std::string>{"浦发银行"});
    dlg.SetCurrentList(3);
    DragDataInfo info = Drag(codes[0]);
    EXPECT_NE(dlg.OnCompileDragData(&info), 0);
    dlg.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
    EXPECT_EQ(GetIndexStrip()->Entry(3, 0).info.key, codes[0]);
    EXPECT_EQ(GetIndexStrip()->Entry(2, 0).info.key, codes[2]);
    strip->Clear();
    DestroyIndexStrip();
}

TEST_F(IndexDialogTest, ADragReordersAnyRowAndOkPutsTheSlotsInTheListsOrder)
{
    plat::setModalHook([](const plat::ModalRequest&) { return int(plat::IDOK); });
    CIndexStrip strip;
    for (int i = 0; i < 3; ++i) strip.Entry(0, i).info.key = codes[std::size_t(i)];
    int seconds = 3;
    CDlgIndexUserDef dlg(&seconds, nullptr, &strip);
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.show(plat::SW_SHOW);
    plat::App::processEvents(10);
    CDlgIndexUserDef::ReorderList& list = dlg.GetList(0);
    ASSERT_EQ(Rows(list), (std::vector<std::string>{"上证指数", "深证成指", "浦发银行"}));
    auto centre = [&](int row) {
        plat::Rect r;
        EXPECT_TRUE(list.getItemRect(row, &r));
        return r.center();
    };
    // The last row onto the first: unlike the column lists, the top rows are not fixed here.
    const plat::Point from = centre(2), to = centre(0);
    list.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(from.x, from.y));
    list.send(plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::makeLParam(to.x, to.y));
    list.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(to.x, to.y));
    ASSERT_EQ(Rows(list), (std::vector<std::string>{"浦发银行", "上证指数", "深证成指"}));
    dlg.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
    EXPECT_EQ(strip.Entry(0, 0).info.key, codes[2]);
    EXPECT_EQ(strip.Entry(0, 1).info.key, codes[0]);
    EXPECT_EQ(strip.Entry(0, 2).info.key, codes[1]);
}

// "添加" opens the instrument picker over the dialog; what is chosen there joins the current
// list as a drop does. The button did nothing: no picker was behind it.
TEST_F(IndexDialogTest, AddPicksAnInstrumentInThePickerForTheCurrentList)
{
    struct Case {
        const char* what;
        std::string typed;  // into the picker's box; empty: the picker is cancelled
        std::vector<std::string> rows;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"an index", "399001", {"上证指数", "深证成指"}, {}},
        {"a share", "600000", {"上证指数", "浦发银行"}, {}},
        {"already listed: only selected", "000001", {"上证指数"}, {}},
        {"a block: refused", "880001", {"上证指数"}, {"不是有效的代码，请重新选择！"}},
        {"cancelled", "", {"上证指数"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> pickers;
        std::vector<std::string> boxes;
        plat::setModalHook([&](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                return int(plat::IDOK);
            }
            pickers.push_back(r.templateId);
            auto* picker = dynamic_cast<CDlgSelStock*>(plat::Window::fromId(r.window));
            if (!picker || c.typed.empty()) return int(plat::IDCANCEL);
            picker->setDlgItemText(CDlgSelStock::kChoiceEditId, c.typed);
            return int(plat::IDOK);
        });
        CIndexStrip strip;
        strip.Entry(2, 0).info.key = codes[0];
        int seconds = 3;
        CDlgIndexUserDef dlg(&seconds, nullptr, &strip);
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.SetCurrentList(2);
        dlg.send(plat::WM_COMMAND, plat::makeWParam(CDlgIndexUserDef::kAddId, plat::BN_CLICKED), 0);
        EXPECT_EQ(pickers, std::vector<std::uint32_t>{CDlgSelStock::kDialogId});
        EXPECT_EQ(Rows(dlg.GetList(2)), c.rows);
        EXPECT_EQ(boxes, c.boxes);
        plat::setModalHook(nullptr);
    }
}

} // namespace DlgIndexUserDefTest_local
