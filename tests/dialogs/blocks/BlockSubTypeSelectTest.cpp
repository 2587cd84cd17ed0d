// The block-category choice: "全部板块股" first, the categories of both definition files as they
// stand, and the chosen row.
#include "dialogs/blocks/BlockSubTypeSelect.h"

#include "tests/dialogs/blocks/BlockTestSupport.h"

#include <gtest/gtest.h>

namespace subtype_test {

using blocktest::BlockDialogTest;

TEST_F(BlockDialogTest, TheCategoryChoiceOffersEveryBlockFirstAndKeepsCategoriesOfBothFiles)
{
    WriteDefs("[自定义板块]\nA=\n[行业]\nQ=\n", "[行业]\nX=\n[地区]\nY=\n");
    std::vector<std::string> rows;
    std::string caption;
    script.dialogs[CBlockSubTypeSelect::kDialogId] = [&](plat::Dialog& d, int) {
        auto& select = dynamic_cast<CBlockSubTypeSelect&>(d);
        caption = select.text();
        for (int r = 0; r < select.m_list.getItemCount(); ++r) rows.push_back(select.m_list.getItemText(r, 0));
        select.m_list.setItemState(2, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        return plat::IDOK;
    };
    CBlockSubTypeSelect dialog(frame);
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(caption, "板块类型选择");
    EXPECT_EQ(rows, (std::vector<std::string>{"全部板块股", "行业", "地区", "自定义板块", "行业"}));
    EXPECT_EQ(dialog.m_strChosen, "地区");
    // A caller's caption.
    CBlockSubTypeSelect titled(frame, "选择");
    titled.DoModal();
    EXPECT_EQ(caption, "选择");
}

} // namespace subtype_test
