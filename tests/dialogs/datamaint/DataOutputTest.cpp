// The export file dialog's names and tabs, the data paths dialog, and the data maintenance
// sheet's export and install tasks with their refusals.
#include "dialogs/datamaint/DataOutput.h"
#include "dialogs/datamaint/DownloadData.h"

#include "common/DateHelpers.h"
#include "common/FolderBuilder.h"
#include "data/files/DataMerger.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/FileDialog.h"
#include "tests/dialogs/datamaint/DataMaintTestSupport.h"

#include <gtest/gtest.h>

namespace dataoutputtest {

class OutputTest : public datamainttest::DataMaintTest {};

TEST_F(OutputTest, TheNameGetsTheFolderAndOneOfTheThreeExtensions)
{
    const std::string folder = GetProgramDir();
    struct Case {
        int kinds, tab;
        const char* typed;
        const char* file;  // empty: refused
        const char* box;
    } cases[] = {
        {7, 1, "report", "KT.xls", nullptr},
        {7, 0, "a.doc", "", "请输入合法文件名"},
        {7, 0, "A.TXT", "", "请输入合法文件名"},
        {7, 0, "a.txt", "a.txt", nullptr},
        {7, 0, "/srv/x.txt", "/srv/x.txt", nullptr},
        {7, 2, "", "", "请输入文件名"},
        {4, 0, "picture", "KT.bmp", nullptr},
    };
    for (const Case& c : cases) {
        CDataOutput dialog(nullptr, c.kinds);
        std::string shown;
        script.boxes.clear();
        script.rounds.erase(CDataOutput::kDialogId);
        script.dialogs[CDataOutput::kDialogId] = [&](plat::Dialog& d, int round) {
            if (round > 0) return int(plat::IDCANCEL);
            auto& o = dynamic_cast<CDataOutput&>(d);
            shown = o.getDlgItemText(CDataOutput::kNameEditId);
            o.m_nSelected = c.tab;
            o.setDlgItemText(CDataOutput::kNameEditId, c.typed);
            return int(plat::IDOK);
        };
        const int result = dialog.DoModal();
        const std::string expected = c.file[0] == 0 ? "" : c.file[0] == '/' ? c.file : folder + c.file;
        EXPECT_EQ(result, expected.empty() ? plat::IDCANCEL : plat::IDOK) << c.typed;
        if (!expected.empty()) { EXPECT_EQ(dialog.m_strFileName, expected) << c.typed; }
        if (c.box) {
            ASSERT_FALSE(script.boxes.empty()) << c.typed;
            EXPECT_EQ(script.boxes[0], c.box) << c.typed;
        }
        EXPECT_EQ(shown, folder + (c.kinds == 4 ? "KT.bmp" : "KT.txt")) << c.typed;
    }
}

TEST_F(OutputTest, TheTabsFollowTheMask)
{
    struct Case {
        int kinds;
        std::vector<std::string> tabs;
    } cases[] = {{4, {"图形文件"}}, {7, {"文本文件", "Excel文件", "图形文件"}}, {3, {"文本文件", "Excel文件"}}};
    for (const Case& c : cases) {
        CDataOutput dialog(nullptr, c.kinds);
        ASSERT_TRUE(dialog.createModeless(nullptr));
        std::vector<std::string> tabs;
        for (int i = 0; i < dialog.m_tab.getItemCount(); ++i) tabs.push_back(dialog.m_tab.getItemText(i));
        EXPECT_EQ(tabs, c.tabs) << c.kinds;
        dialog.destroy();
    }
}

TEST_F(OutputTest, TheDataPathsComeBackWithTheirOptions)
{
    CDataDownPath dialog(nullptr);
    dialog.m_strTodayPath = "/data/today/";
    dialog.m_nLargeStruct = 1;
    dialog.m_nTicks = 1;
    script.dialogs[CDataDownPath::kDialogId] = [](plat::Dialog& d, int round) {
        if (round > 0) return int(plat::IDCANCEL);
        EXPECT_EQ(d.getDlgItemText(CDataDownPath::kTodayEditId), "/data/today/");
        EXPECT_EQ(d.isDlgButtonChecked(CDataDownPath::kLargeStructId), 1);
        EXPECT_EQ(d.isDlgButtonChecked(CDataDownPath::kTicksId), 1);
        d.setDlgItemText(CDataDownPath::kAfterHoursEditId, "/data/after/");
        d.checkDlgButton(CDataDownPath::kForwardId, 1);
        d.checkDlgButton(CDataDownPath::kTicksId, 0);
        return int(plat::IDOK);
    };
    ASSERT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(dialog.m_strAfterHoursPath, "/data/after/");
    EXPECT_EQ(dialog.m_nForward, 1);
    EXPECT_EQ(dialog.m_nTicks, 0);
    EXPECT_EQ(dialog.m_nLargeStruct, 1);
}

class SheetTest : public datamainttest::DataMaintTest {
protected:
    // Runs the export page's body inside the sheet.
    void RunExport(const std::function<void(CDataBuildData&)>& body)
    {
        CDownloadData sheet("数据管理", nullptr, 0);
        plat::setModalHook([&](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) return script(r);
            if (r.className == "FileSaveDialog") return int(plat::IDCANCEL);
            if (r.templateId == 0 || plat::Window::fromId(r.window) == &sheet) {
                if (!sheet.hasEnded() && sheet.GetBuildPage()->exists()) body(*sheet.GetBuildPage());
                return int(plat::IDCANCEL);
            }
            return script(r);
        });
        sheet.DoModal();
        plat::setModalHook(std::ref(script));
    }
    static void Tick(CDataBuildData& page, const std::string& row)
    {
        for (int r = 0; r < page.m_list.getItemCount(); ++r)
            if (page.m_list.getItemText(r, 0) == row) page.m_list.setItemImage(r, 1);
    }
    static void Press(plat::Window& w, int id) { w.send(plat::WM_COMMAND, plat::makeWParam(std::uint32_t(id), plat::BN_CLICKED), 0); }
};

TEST_F(SheetTest, TheExportSendsItsTaskOrSaysTheSettingsAreWrong)
{
    const std::string out = (dir / "out.dud").string();
    std::vector<std::string> rows;
    RunExport([&](CDataBuildData& page) {
        rows = blocktest::Rows(page.m_list);
        // Nothing ticked: refused.
        page.setDlgItemText(CDataBuildData::kOutputEditId, out);
        EXPECT_FALSE(page.OnRun());
        // A start after the end.
        Tick(page, "A股");
        plat::DateTime late;
        late.year = 2024;
        late.month = 3;
        late.day = 1;
        dynamic_cast<plat::DateTimeCtrl*>(page.item(CDataBuildData::kStartPickerId))->setTime(late);
        late.month = 2;
        dynamic_cast<plat::DateTimeCtrl*>(page.item(CDataBuildData::kEndPickerId))->setTime(late);
        EXPECT_FALSE(page.OnRun());
        // "数据天数" with an empty count: all history.
        page.checkRadioButton(CDataBuildData::kSpanRadioId, CDataBuildData::kDaysRadioId, CDataBuildData::kDaysRadioId);
        page.setDlgItemText(CDataBuildData::kDaysEditId, "");
        EXPECT_TRUE(page.OnRun());
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"A股", "上海期货"}));
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0], " 设置有误，请重新调整！ ");
    EXPECT_EQ(script.boxes[1], " 设置有误，请重新调整！ ");
    ASSERT_EQ(tasks->tasks.size(), 1u);
    EXPECT_EQ(tasks->tasks[0].first, 5u);
    const DataTask& task = tasks->tasks[0].second;
    EXPECT_EQ(task.wFlags, 0x0800);
    EXPECT_EQ(task.nValue2, 0) << "N 0";
    EXPECT_EQ(task.strText, out);
    EXPECT_EQ(task.nValue1, GetDateYYYYMMDD());
    EXPECT_EQ(DataGenerateSelection().size(), 30u);
}

TEST_F(SheetTest, AnExistingFileIsConfirmedFirst)
{
    const std::string out = (dir / "there.dud").string();
    frametest::WriteFile(dir / "there.dud", "x");
    script.boxAnswer = plat::IDNO;
    RunExport([&](CDataBuildData& page) {
        Tick(page, "A股");
        page.setDlgItemText(CDataBuildData::kOutputEditId, out);
        page.checkRadioButton(CDataBuildData::kSpanRadioId, CDataBuildData::kDaysRadioId, CDataBuildData::kDaysRadioId);
        EXPECT_FALSE(page.OnRun());
    });
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_NE(script.boxes[0].find("已经存在，如果继续，文件将被覆盖，继续吗？"), std::string::npos);
    EXPECT_TRUE(tasks->tasks.empty());
}

TEST_F(SheetTest, TheInstallPageSendsTheFileTaskOfTheFormat)
{
    CDownloadData sheet("数据管理", nullptr, 1);
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) return script(r);
        CDataSetupData* page = sheet.GetSetupPage();
        if (page->exists() && !sheet.hasEnded()) {
            page->setDlgItemText(CDataSetupData::kPathEditId, "/data/in.dud");
            Press(*page, CDataSetupData::kRunId);
        }
        return int(plat::IDCANCEL);
    });
    sheet.DoModal();
    plat::setModalHook(std::ref(script));
    ASSERT_EQ(tasks->tasks.size(), 1u);
    EXPECT_EQ(tasks->tasks[0].first, 4u);
    const DataTask& task = tasks->tasks[0].second;
    EXPECT_EQ(task.wFlags, 0x0008 | 0x0020);
    EXPECT_EQ(task.cOptions[0], 0);
    EXPECT_EQ(task.cOptions[3], 255);
    EXPECT_EQ(task.strPath, "/data/in.dud");
}

} // namespace dataoutputtest
