// The new-block dialog: its start, the names it refuses with their texts, and the name limit
// in GBK bytes.
#include "dialogs/DlgNewBlock.h"

#include "tests/dialogs/blocks/BlockTestSupport.h"
#include "platform/controls/Edit.h"

#include <gtest/gtest.h>

namespace newblock_test {

using blocktest::BlockDialogTest;

class NewBlockTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        WriteDefs("[自定义板块]\nA=\n", "[行业]\nX=\n");
    }
    // Types the name and presses OK once; a dialog that stays is cancelled on the next round.
    int Run(const std::string& name, std::string* kept = nullptr)
    {
        script.rounds.clear();
        script.dialogs[CDlgNewBlock::kDialogId] = [&](plat::Dialog& d, int round) {
            if (round > 0) return plat::IDCANCEL;
            d.setDlgItemText(CDlgNewBlock::kNameEditId, name);
            return plat::IDOK;
        };
        CDlgNewBlock dialog(frame);
        const int answer = dialog.DoModal();
        if (kept) *kept = dialog.m_strName;
        return answer;
    }
};

TEST_F(NewBlockTest, ItOpensWithTheNameSelectedAndTheRadioButtonsHidden)
{
    std::string caption, text;
    int start = -1, end = -1, limit = 0;
    bool radiosHidden = false;
    script.dialogs[CDlgNewBlock::kDialogId] = [&](plat::Dialog& d, int) {
        caption = d.text();
        auto* edit = d.itemAs<plat::Edit>(CDlgNewBlock::kNameEditId);
        text = edit->text();
        edit->getSel(&start, &end);
        limit = edit->limitText();
        radiosHidden = true;
        for (int id : {CDlgNewBlock::kNewFavouriteRadioId, CDlgNewBlock::kNewBlockRadioId, CDlgNewBlock::kFavouriteNoteId})
            radiosHidden = radiosHidden && !(d.item(id)->style() & plat::WS_VISIBLE);
        // The edit itself is shown.
        radiosHidden = radiosHidden && (d.item(CDlgNewBlock::kNameEditId)->style() & plat::WS_VISIBLE);
        return plat::IDCANCEL;
    };
    CDlgNewBlock dialog(frame);
    EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(caption, "新建板块");
    EXPECT_EQ(text, "板块");
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(limit, 32);
    EXPECT_TRUE(radiosHidden);
}

TEST_F(NewBlockTest, TakenReservedAndUnsafeNamesAreRefusedWithTheirTexts)
{
    const std::string taken = "您输入的板块名称与现有的板块名称重复，请重新输入";
    std::string seventeen;
    for (int i = 0; i < 17; ++i) seventeen += "板";  // 34 GBK bytes
    const struct {
        std::string name;
        std::string box;
    } cases[] = {
        {"A", taken},
        {"自选板块", taken},
        {"上海期货", taken},  // a futures market's type
        {"期货", taken},
        {"外汇", taken},
        {"首页", "首页版块已存在,请重新输入"},
        {"a/b", "板块名称含有非法字符，请重新输入"},
        {"a\tb", "板块名称含有非法字符，请重新输入"},
        {"我的\xF0\x9F\x98\x80", "板块名称含有非法字符，请重新输入"},  // an emoji: no GBK character
        {"a\\b", "板块名称含有非法字符，请重新输入"},
        {seventeen, "请输入不超过 32 个字符。"},
    };
    for (const auto& c : cases) {
        const std::string& name = c.name;
        script.boxes.clear();
        EXPECT_EQ(Run(name), plat::IDCANCEL) << name;
        ASSERT_EQ(script.boxes.size(), 1u) << name;
        EXPECT_EQ(script.boxes[0], c.box) << name;
        EXPECT_EQ(script.rounds[CDlgNewBlock::kDialogId], 2) << name << ": the dialog stayed for a correction";
    }
}

TEST_F(NewBlockTest, AFreeNameOfUpToThirtyTwoBytesIsReturnedAsTyped)
{
    for (const std::string& name : {std::string(32, 'n'), std::string("新板块"), std::string("X"), std::string(" C ")}) {
        std::string kept;
        script.boxes.clear();
        EXPECT_EQ(Run(name, &kept), plat::IDOK) << name;
        EXPECT_EQ(kept, name);
        EXPECT_TRUE(script.boxes.empty()) << name;
    }
    // The edit takes no 33rd character.
    std::string typed;
    script.dialogs[CDlgNewBlock::kDialogId] = [&](plat::Dialog& d, int) {
        auto* edit = d.itemAs<plat::Edit>(CDlgNewBlock::kNameEditId);
        edit->setText({});
        edit->typeText(std::string(33, 'n'));
        typed = edit->text();
        return plat::IDCANCEL;
    };
    CDlgNewBlock dialog(frame);
    dialog.DoModal();
    EXPECT_EQ(typed, std::string(32, 'n'));
}

} // namespace newblock_test
