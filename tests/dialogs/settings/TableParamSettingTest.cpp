// The interval lengths: the bounds and their warnings, "缺省" with an unchanged array ending
// with IDCANCEL, a short caller array shown as five, and the opener's text form.
#include "dialogs/settings/TableParamSetting.h"

#include "app/AppTestSupport.h"
#include "host/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace TableParamSettingTest_local {

class TableParamSettingTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
            return int(plat::IDOK);
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        ProgramDirTest::TearDown();
    }
    static void Press(CTableParamSetting& d, int id) { d.send(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    static void Type(CTableParamSetting& d, int length, const std::string& text)
    {
        d.setDlgItemText(int(CTableParamSetting::kEditIds[std::size_t(length - 1)]), text);
    }
    std::vector<std::string> boxes;
};

TEST_F(TableParamSettingTest, DefaultsOverTheSameLengthsEndWithCancelAndLeaveTheCallerAlone)
{
    std::vector<int> lengths{3, 5, 10, 20, 60};
    CTableParamSetting d(nullptr, &lengths);
    ASSERT_TRUE(d.Create(nullptr));
    Type(d, 1, "7");
    Press(d, CTableParamSetting::kDefaultId);
    EXPECT_EQ(d.getDlgItemText(10038), "3");
    EXPECT_FALSE(d.hasEnded()) << "缺省 keeps the dialog open";
    Press(d, plat::IDOK);
    EXPECT_TRUE(d.hasEnded());
    EXPECT_EQ(d.result(), int(plat::IDCANCEL));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TableParamSettingTest, EachLengthIsBoundedAsItsWarningReads)
{
    const struct {
        int length;
        const char* typed;
        const char* warning;  // empty: accepted
    } cases[] = {
        {1, "0", "区间1设置错误，只能设置1~20之间的值!"},
        {1, "", "区间1设置错误，只能设置1~20之间的值!"},
        {2, "50", ""},
        {2, "61", "区间2设置错误，只能设置1~60之间的值!"},
        {3, "120", ""},
        {3, "121", "区间3设置错误，只能设置1~120之间的值!"},
        {4, "200", "区间4设置错误，只能设置1~180之间的值!"},
        {5, "361", "区间5设置错误，只能设置1~360之间的值!"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        std::vector<int> lengths{3, 5, 10, 20, 60};
        CTableParamSetting d(nullptr, &lengths);
        ASSERT_TRUE(d.Create(nullptr));
        Type(d, c.length, c.typed);
        Press(d, plat::IDOK);
        if (*c.warning) {
            EXPECT_EQ(boxes, std::vector<std::string>{c.warning}) << c.length << " " << c.typed;
            EXPECT_FALSE(d.hasEnded());
            EXPECT_EQ(lengths, (std::vector<int>{3, 5, 10, 20, 60})) << "the caller's array is untouched";
        } else {
            EXPECT_TRUE(boxes.empty()) << c.length << " " << c.typed;
            EXPECT_EQ(d.result(), int(plat::IDOK));
            EXPECT_EQ(lengths[std::size_t(c.length - 1)], std::atoi(c.typed));
        }
    }
}

TEST_F(TableParamSettingTest, AShortArrayShowsFiveAndTheOpenerAnswersTheLengths)
{
    std::vector<int> lengths{4, 8, 12};
    {
        CTableParamSetting d(nullptr, &lengths);
        ASSERT_TRUE(d.Create(nullptr));
        EXPECT_EQ(d.getDlgItemText(10040), "0");
        EXPECT_EQ(d.getDlgItemText(10041), "0");
        Press(d, plat::IDOK);
        EXPECT_EQ(boxes, std::vector<std::string>{IntervalLengthWarning(3)});
        Type(d, 4, "30");
        Type(d, 5, "90");
        Press(d, plat::IDOK);
        EXPECT_EQ(d.result(), int(plat::IDOK));
        EXPECT_EQ(lengths, (std::vector<int>{4, 8, 12, 30, 90}));
    }

    RegisterTableParamOpener();
    plat::setModalHook([](const plat::ModalRequest& r) {
        auto* d = dynamic_cast<CTableParamSetting*>(plat::Window::fromId(r.window));
        if (!d) return int(plat::IDCANCEL);
        d->setDlgItemText(10040, "30");
        d->send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d->result();
    });
    std::string answer;
    EXPECT_EQ(OpenDialog("CTableParamSetting 3,5,10,20,60", nullptr, true, &answer), int(plat::IDOK));
    EXPECT_EQ(answer, "3,5,10,30,60");
    RegisterDialogOpener("CTableParamSetting", nullptr);
}

} // namespace TableParamSettingTest_local
