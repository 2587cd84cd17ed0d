// The template save dialog: the general templates and those of the page's instrument are
// listed, a picked one shows its name and type, and a taken name is overwritten only on Yes.
#include "dialogs/settings/DlgInputName.h"

#include "app/AppTestSupport.h"
#include "common/FileUtils.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/settings/TemplateInfo.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace DlgInputNameTest_local {

constexpr const char* kSection = "技术-Tab公式分组";

class DlgInputNameTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        apptest::WriteFile(GetAdvanceFilePath(), std::string("[") + kSection +
                                                     "]\n通用=MA;|0,4352,600001\n本股=MACD;KDJ|1,4352,600000\n"
                                                     "他股=MA;|1,4352,600001\n坏=MA;\n缺=MA;|0,,600000\n");
        stock.key = CodeInfo(0x1100, "600000");
        stock.name = "浦发银行";
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        ProgramDirTest::TearDown();
    }
    static std::vector<std::string> Rows(plat::ListView& list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.getItemCount(); ++i) rows.push_back(list.getItemText(i, 0));
        return rows;
    }
    StockUserInfo stock;
};

TEST_F(DlgInputNameTest, TemplateValuesGiveTheirInstrumentTypeAndFlag)
{
    CodeInfo code;
    int type = -1, flag = -1;
    ASSERT_TRUE(ParseTemplateValue(kSection, "本股", &code, &type, &flag));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(code.market, 0x1100);
    EXPECT_EQ(CodeInfo::GetCodeText(&code), "600000");
    EXPECT_FALSE(ParseTemplateValue(kSection, "坏", &code, &type, &flag));
    EXPECT_FALSE(ParseTemplateValue(kSection, "缺", &code, &type, &flag));  // empty fields don't count
    EXPECT_FALSE(ParseTemplateValue(kSection, "无", &code, &type, &flag));
    TemplateInfo info;
    ASSERT_TRUE(ReadTemplateInfo("x|131073,-1,abcdefgh", &info));
    EXPECT_EQ(info.type, 1);
    EXPECT_EQ(info.second, 2);
    EXPECT_EQ(std::uint16_t(info.market), 0xFFFF);
    EXPECT_EQ(info.code, "abcdef");
}

TEST_F(DlgInputNameTest, TheListHoldsTheGeneralTemplatesAndThoseOfTheInstrument)
{
    CDlgInputName dialog(kSection, &stock);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(Rows(dialog.GetList()), (std::vector<std::string>{"通用", "本股"}));
    EXPECT_EQ(dialog.getDlgItemText(CDlgInputName::kStockOnlyId), "\"浦发银行\" 个股专用模板");
    EXPECT_TRUE(dialog.isDlgButtonChecked(CDlgInputName::kGeneralId));
    dialog.OnTemplateSelected(1);
    EXPECT_EQ(dialog.getDlgItemText(CDlgInputName::kNameEditId), "本股");
    EXPECT_TRUE(dialog.isDlgButtonChecked(CDlgInputName::kStockOnlyId));
    EXPECT_FALSE(dialog.isDlgButtonChecked(CDlgInputName::kGeneralId));

    CDlgInputName general(kSection, nullptr);
    ASSERT_TRUE(general.Create(nullptr));
    EXPECT_EQ(Rows(general.GetList()), std::vector<std::string>{"通用"});
}

TEST_F(DlgInputNameTest, ATakenNameIsOverwrittenOnlyOnYesAndAnEmptyNameStays)
{
    std::vector<std::string> asked;
    auto typeName = [&](const char* name) {
        plat::pushModalAnswer([name](const plat::ModalRequest& r) {
            if (auto* d = dynamic_cast<CDlgInputName*>(plat::Window::fromId(r.window)))
                d->setDlgItemText(CDlgInputName::kNameEditId, name);
            return int(plat::IDOK);
        });
    };
    auto answer = [&](int reply) {
        plat::pushModalAnswer([&asked, reply](const plat::ModalRequest& r) {
            asked.push_back(r.text);
            return reply;
        });
    };
    {
        CDlgInputName dialog(kSection, &stock);
        typeName("");
        EXPECT_EQ(dialog.DoModal(), int(plat::IDCANCEL));
    }
    {
        CDlgInputName dialog(kSection, &stock);
        typeName("通用");  // taken
        answer(plat::IDNO);
        EXPECT_EQ(dialog.DoModal(), int(plat::IDCANCEL));
    }
    {
        CDlgInputName dialog(kSection, &stock);
        typeName("通用");
        answer(plat::IDYES);
        EXPECT_EQ(dialog.DoModal(), int(plat::IDOK));
        EXPECT_EQ(dialog.m_strName, "通用");
        EXPECT_EQ(dialog.m_nType, 0);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"模板文件已存在,是否覆盖?", "模板文件已存在,是否覆盖?"}));
}

} // namespace DlgInputNameTest_local
