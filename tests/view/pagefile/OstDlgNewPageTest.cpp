// The new-page dialog: its name checks, the pinyin initials, the open list and deleting pages.
#include "view/pagefile/OstDlgNewPage.h"

#include "common/TempProgramDir.h"
#include "frame/FrameTestSupport.h"
#include "common/instruments/PinyinTable.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHook.h"
#include "view/PageFrame.h"
#include "view/ViewTestSupport.h"
#include "view/core/PageInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace ostdlgnewpagetest_local {

class NewPageDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewtest::EnsureApp(); }
    void SetUp() override { std::filesystem::create_directories(m_dir / "SelfDir"); }
    void TearDown() override { plat::clearModalAnswers(); }
    void WriteCfg(const std::string& text) { std::ofstream(m_dir / "SelfDir/页面设置.cfg") << text; }
    std::string Cfg() const
    {
        std::ifstream in(m_dir / "SelfDir/页面设置.cfg");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs the dialog; `act` works on it when it is shown, then OK is pressed. Every message
    // box is answered with `boxAnswer` and its text kept.
    int Run(COstDlgNewPage& dialog, std::function<void(COstDlgNewPage&)> act, int boxAnswer = plat::IDOK)
    {
        // One hook answers all: the dialog's first request runs `act` and presses OK, a later
        // one (the dialog refused OK) cancels; message boxes are answered and kept.
        int dialogRequests = 0;
        plat::setModalHook([&](const plat::ModalRequest& r) {
            auto* dlg = dynamic_cast<COstDlgNewPage*>(plat::Window::fromId(r.window));
            if (!dlg) {
                m_boxes.push_back(r.text);
                return boxAnswer;
            }
            if (dialogRequests++ > 0) return int(plat::IDCANCEL);
            if (act) act(*dlg);
            return int(plat::IDOK);
        });
        const int result = dialog.doModal();
        plat::setModalHook(nullptr);
        return result;
    }
    static void Type(COstDlgNewPage& dlg, const std::string& name)
    {
        dlg.m_cbName->setText(name);
        dlg.send(plat::WM_COMMAND, (plat::CBN_EDITCHANGE << 16) | COstDlgNewPage::kPageNameEdit, 0);
    }

    TempProgramDir m_dir;
    std::vector<std::string> m_boxes;
};

TEST_F(NewPageDialogTest, NameChecksStopAtTheFirstFailure)
{
    struct Case {
        const char* name;
        const char* hotKey;
        const char* message;  // the start of the warning
    };
    const Case cases[] = {
        {"", "X", "页面名称不能为空，请输入。"},
        {"a:b", "X", "页面名称不能包含下列任何字符之一:\r\\/:*\"<>|"},
        {"我的页面", "", "键盘精灵不能为空，请输入。"},
        {"技术分析", "X", "\r\n1、抱歉！\" 技术分析 \"是系统页面名称，请换一个名称。\r\n\r\n2、以下为系统页面名称:"},
    };
    for (const Case& c : cases) {
        m_boxes.clear();
        COstDlgNewPage dialog;
        dialog.m_nMode = COstDlgNewPage::kModeNew;
        const int result = Run(dialog, [&](COstDlgNewPage& dlg) {
            dlg.m_cbName->setText(c.name);
            dlg.setDlgItemText(COstDlgNewPage::kHotKeyEdit, c.hotKey);
        });
        EXPECT_EQ(result, plat::IDCANCEL) << c.name;
        ASSERT_EQ(m_boxes.size(), 1u) << c.name;
        EXPECT_EQ(m_boxes[0].rfind(c.message, 0), 0u) << c.name << ": " << m_boxes[0];
    }
    // The system-page list names the twenty system pages, a line each.
    const std::string& list = m_boxes.back();
    const std::size_t at = list.find("以下为系统页面名称:");
    ASSERT_NE(at, std::string::npos);
    int lines = 0;
    for (std::size_t p = list.find("\r\n", at); p != std::string::npos; p = list.find("\r\n", p + 2)) ++lines;
    EXPECT_GE(lines, 20);
    EXPECT_EQ(lines, 21);  // the heading's line end and one per name
    EXPECT_NE(list.find("(20)、"), std::string::npos);
    EXPECT_EQ(list.find("(21)、"), std::string::npos);
}

TEST_F(NewPageDialogTest, AGoodNameClosesWithTheRecord)
{
    COstDlgNewPage dialog;
    dialog.m_nMode = COstDlgNewPage::kModeNew;
    bool deleteShown = true;
    const int result = Run(dialog, [&](COstDlgNewPage& dlg) {
        deleteShown = (dlg.item(COstDlgNewPage::kDeleteButton)->style() & plat::WS_VISIBLE) != 0;
        dlg.m_cbName->setText("我的页面");
        dlg.setDlgItemText(COstDlgNewPage::kHotKeyEdit, "WDYM");
        dlg.setDlgItemText(COstDlgNewPage::kDescEdit, "说明");
        dlg.checkDlgButton(COstDlgNewPage::kNoOverwriteCheck, 1);
    });
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(deleteShown);
    EXPECT_EQ(dialog.m_info.m_strName, "我的页面");
    EXPECT_EQ(dialog.m_info.m_strHotKey, "WDYM");
    EXPECT_EQ(dialog.m_info.m_strDesc, "说明");
    EXPECT_EQ(dialog.m_info.m_bNoOverwrite, 1);
}

TEST_F(NewPageDialogTest, TypingANameFillsItsPinyinInitialsAndClearingEmptiesThem)
{
    // A small initials table: one section per letter.
    const std::string table = m_dir.path() + "pyjc.dat";
    ASSERT_TRUE(plat::writeFileAtomic(table, plat::toGbk("[Z]\r\nZ=中\r\n[G]\r\nG=国\r\n[Y]\r\nY=银\r\n[H]\r\nH=行\r\n")));
    ASSERT_GT(LoadPinyinTableFrom(table), 0);
    COstDlgNewPage dialog;
    std::string typed, cleared = "x";
    Run(dialog, [&](COstDlgNewPage& dlg) {
        Type(dlg, "中国银行");
        typed = dlg.getDlgItemText(COstDlgNewPage::kHotKeyEdit);
        Type(dlg, "");
        cleared = dlg.getDlgItemText(COstDlgNewPage::kHotKeyEdit);
    });
    FreePinyinTable();
    EXPECT_EQ(typed, "ZGYH");
    EXPECT_EQ(cleared, "");
}

TEST_F(NewPageDialogTest, AttributesWithTheOldNameInOtherCaseCloseWithoutTheExistsTest)
{
    WriteCfg("[Alpha]\n页面ID=26201\n快键=A\n[Beta]\n页面ID=26201\n快键=B\n");
    COstDlgNewPage same;
    same.m_nMode = COstDlgNewPage::kModeAttributes;
    same.m_info.m_strName = "Alpha";
    same.m_info.m_strHotKey = "A";
    EXPECT_EQ(Run(same, [](COstDlgNewPage& dlg) { dlg.m_cbName->setText("ALPHA"); }), plat::IDOK);
    EXPECT_TRUE(m_boxes.empty());
    COstDlgNewPage taken;
    taken.m_nMode = COstDlgNewPage::kModeAttributes;
    taken.m_info.m_strName = "Alpha";
    taken.m_info.m_strHotKey = "A";
    EXPECT_EQ(Run(taken, [](COstDlgNewPage& dlg) { dlg.m_cbName->setText("Beta"); }), plat::IDCANCEL);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "页面 [Beta] 已经存在,请换个名称。");
}

TEST_F(NewPageDialogTest, OpenModeListsShownUserPagesAndDisablesOkWithoutAny)
{
    WriteCfg("[页面甲]\n页面ID=26201\n快键=JJ\n描述=甲的说明\n[页面乙]\n页面ID=26201\n在主菜单里显示=0\n");
    COstDlgNewPage dialog;
    dialog.m_nMode = COstDlgNewPage::kModeOpen;
    int count = -1;
    std::string hotKey;
    bool deleteShown = false;
    EXPECT_EQ(Run(dialog, [&](COstDlgNewPage& dlg) {
                  count = dlg.m_cbName->getCount();
                  hotKey = dlg.getDlgItemText(COstDlgNewPage::kHotKeyEdit);
                  deleteShown = (dlg.item(COstDlgNewPage::kDeleteButton)->style() & plat::WS_VISIBLE) != 0;
              }),
              plat::IDOK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(hotKey, "JJ");
    EXPECT_TRUE(deleteShown);
    EXPECT_EQ(dialog.m_info.m_strName, "页面甲");

    WriteCfg("");
    COstDlgNewPage empty;
    empty.m_nMode = COstDlgNewPage::kModeOpen;
    bool okEnabled = true, emptyDeleteShown = true;
    Run(empty, [&](COstDlgNewPage& dlg) {
        okEnabled = dlg.item(plat::IDOK)->isEnabled();
        emptyDeleteShown = (dlg.item(COstDlgNewPage::kDeleteButton)->style() & plat::WS_VISIBLE) != 0;
    });
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(emptyDeleteShown);
}

TEST_F(NewPageDialogTest, DeletingAProtectedPageWarnsAfterTheQuestionAndDeletesNothing)
{
    WriteCfg("[页面甲]\n页面ID=26201\n快键=JJ\n不可覆盖=1\n");
    const std::string before = Cfg();
    COstDlgNewPage dialog;
    dialog.m_nMode = COstDlgNewPage::kModeOpen;
    Run(dialog, [&](COstDlgNewPage& dlg) { dlg.pressButton(COstDlgNewPage::kDeleteButton); }, plat::IDYES);
    ASSERT_GE(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "您确定删除页面\" 页面甲 \"吗？");
    EXPECT_EQ(m_boxes[1], "系统页面，不能删除!");
    EXPECT_EQ(Cfg(), before);
}

TEST_F(NewPageDialogTest, DeletingAPageAnsweredNoKeepsIt)
{
    WriteCfg("[页面甲]\n页面ID=26201\n快键=JJ\n");
    const std::string before = Cfg();
    COstDlgNewPage dialog;
    dialog.m_nMode = COstDlgNewPage::kModeOpen;
    Run(dialog, [&](COstDlgNewPage& dlg) { dlg.pressButton(COstDlgNewPage::kDeleteButton); }, plat::IDNO);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "您确定删除页面\" 页面甲 \"吗？");
    EXPECT_EQ(Cfg(), before);
}

// The open list leaves out the page of the current child frame, ignoring letter case.
class NewPageOpenBesideAFrameTest : public frametest::FrameTest {
protected:
    std::vector<std::string> OpenList(const std::string& cfg, bool* okEnabled)
    {
        std::filesystem::create_directories(dir / "SelfDir");
        std::ofstream(dir / "SelfDir/页面设置.cfg") << cfg;
        std::vector<std::string> names;
        plat::setModalHook([&](const plat::ModalRequest& r) {
            auto* dlg = dynamic_cast<COstDlgNewPage*>(plat::Window::fromId(r.window));
            if (!dlg) return int(plat::IDOK);
            for (int i = 0; i < dlg->m_cbName->getCount(); ++i) names.push_back(dlg->m_cbName->getLBText(i));
            *okEnabled = dlg->item(plat::IDOK)->isEnabled();
            return int(plat::IDCANCEL);
        });
        COstDlgNewPage dialog;
        dialog.m_nMode = COstDlgNewPage::kModeOpen;
        dialog.doModal();
        plat::setModalHook(nullptr);
        return names;
    }
};

TEST_F(NewPageOpenBesideAFrameTest, TheCurrentFramesPageIsNotOffered)
{
    PageFrame* frame = Open("page", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(frame, nullptr);
    PageRecord record = frame->GetPageRecord();
    record.m_strName = "ALPHA";
    frame->SetPageRecord(record, false);
    bool okEnabled = false;
    EXPECT_EQ(OpenList("[Alpha]\n页面ID=26201\n[Beta]\n页面ID=26201\n", &okEnabled),
              (std::vector<std::string>{"Beta"}));
    EXPECT_TRUE(okEnabled);
    okEnabled = true;
    EXPECT_TRUE(OpenList("[Alpha]\n页面ID=26201\n", &okEnabled).empty());
    EXPECT_FALSE(okEnabled);
}

} // namespace ostdlgnewpagetest_local
