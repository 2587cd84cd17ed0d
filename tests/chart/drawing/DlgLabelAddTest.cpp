// The function-button editor: the functions of each mode, the used ones left out, the picture
// folder, and what OK needs.
#include "chart/drawing/DlgLabelAdd.h"

#include "platform/controls/FileDialog.h"
#include "platform/controls/ListView.h"
#include "tests/dialogs/blocks/TabSetTestSupport.h"

#include <gtest/gtest.h>

namespace label_add_test {

using tabtest::TabDialogTest;

std::vector<std::string> ComboTexts(const plat::ComboBox& combo)
{
    std::vector<std::string> out;
    for (int i = 0; i < combo.getCount(); ++i) out.push_back(combo.getLBText(i));
    return out;
}

// A list of used buttons whose first column reads the given texts.
class UsedList {
public:
    explicit UsedList(plat::Window& parent, const std::vector<std::string>& rows)
    {
        list.create(plat::LVS_REPORT, plat::Rect{0, 0, 100, 100}, parent, 4711);
        list.insertColumn(0, "名称");
        for (const std::string& r : rows) list.insertItem(list.getItemCount(), r);
    }
    plat::ListView list;
};

TEST_F(TabDialogTest, TabLabelsLeaveOutTheTabsAlreadyListed)
{
    UsedList used(*frame, {"40001-笔", "40002-价", ""});
    std::vector<std::string> offered;
    bool pictureVisible = true;
    script.dialogs[CDlgLabelAdd::kDialogId] = [&](plat::Dialog& d, int) {
        auto& dialog = dynamic_cast<CDlgLabelAdd&>(d);
        offered = ComboTexts(dialog.m_comboFunction);
        pictureVisible = dialog.item(CDlgLabelAdd::kPictureId)->isVisible();
        dialog.m_comboFunction.setCurSel(dialog.m_comboFunction.findStringExact(-1, "财"));
        return plat::IDOK;
    };
    FunctionButtonInfo record;
    CDlgLabelAdd dialog(frame, &record, CDlgLabelAdd::kModeTabLabel);
    dialog.m_pUsedList = &used.list;
    EXPECT_EQ(dialog.DoModal(), plat::IDOK) << "a tab label needs no picture";
    EXPECT_EQ(offered, (std::vector<std::string>{"势", "指", "成", "财", "配", "值", "预", "选", "异"}));
    EXPECT_FALSE(pictureVisible);
    EXPECT_EQ(record.functionId, 40030);
    EXPECT_EQ(record.functionKind, 0);
    EXPECT_EQ(record.functionName, "财");
}

TEST_F(TabDialogTest, AButtonNeedsAPictureFromTheButtonFolder)
{
    const std::filesystem::path folder = dir / "ObjectButtomDir";
    std::filesystem::create_directories(folder / "sub");
    frametest::WriteFile(folder / "sub" / "in.bmp", "BM");
    frametest::WriteFile(dir / "outside.bmp", "BM");
    // A folder whose name only starts like the button folder is outside it.
    std::filesystem::create_directories(dir / "ObjectButtomDirX");
    frametest::WriteFile(dir / "ObjectButtomDirX" / "near.bmp", "BM");
    std::vector<std::string> answers = {(dir / "outside.bmp").string(), (dir / "ObjectButtomDirX" / "near.bmp").string(),
                                        (folder / "sub" / "in.bmp").string()};
    std::vector<std::string> pictures;
    std::size_t browsed = 0;
    script.dialogs[CDlgLabelAdd::kDialogId] = [&](plat::Dialog& d, int round) {
        auto& dialog = dynamic_cast<CDlgLabelAdd&>(d);
        if (round == 0) {
            dialog.m_comboFunction.setCurSel(dialog.m_comboFunction.findStringExact(-1, "分时走势"));
            return plat::IDOK;  // no picture yet: stays open
        }
        while (browsed < answers.size()) {
            plat::pushModalAnswer([&](const plat::ModalRequest&) {
                auto* file = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
                if (!file) return int(plat::IDCANCEL);
                file->setAnswer(answers[browsed]);
                return int(plat::IDOK);
            });
            dialog.OnBrowse();
            ++browsed;
            pictures.push_back(dialog.getDlgItemText(CDlgLabelAdd::kPictureId));
        }
        return plat::IDOK;
    };
    FunctionButtonInfo record;
    record.tip = "旧";
    CDlgLabelAdd dialog(frame, &record, CDlgLabelAdd::kModeAdd);
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(pictures, (std::vector<std::string>{"", "", "in.bmp"}));
    EXPECT_EQ(record.picture, "in.bmp");
    EXPECT_EQ(record.functionKind, 512);
    EXPECT_EQ(record.functionId, 30013);
    EXPECT_EQ(record.functionName, "分时走势");
    EXPECT_EQ(record.tip, "旧");
}

TEST_F(TabDialogTest, AModifiedButtonShowsItsFunctionUnlessItIsInUse)
{
    std::string shown;
    int selection = -2;
    script.dialogs[CDlgLabelAdd::kDialogId] = [&](plat::Dialog& d, int) {
        auto& dialog = dynamic_cast<CDlgLabelAdd&>(d);
        selection = dialog.m_comboFunction.getCurSel();
        shown = selection >= 0 ? dialog.m_comboFunction.getLBText(selection) : std::string();
        return plat::IDOK;  // then cancelled: nothing was chosen
    };
    FunctionButtonInfo record;
    record.functionKind = 512;
    record.functionId = 30013;
    record.functionName = "分时走势";
    record.picture = "a.bmp";
    CDlgLabelAdd modify(frame, &record, CDlgLabelAdd::kModeModify);
    EXPECT_EQ(modify.DoModal(), plat::IDOK);
    EXPECT_EQ(shown, "分时走势");

    UsedList used(*frame, {"30013"});
    CDlgLabelAdd again(frame, &record, CDlgLabelAdd::kModeModify);
    again.m_pUsedList = &used.list;
    EXPECT_EQ(again.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(selection, -1);
    EXPECT_EQ(record.functionId, 30013);
    EXPECT_EQ(record.functionName, "分时走势");
}

} // namespace label_add_test
