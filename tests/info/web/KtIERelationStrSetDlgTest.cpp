// The association dialog: named patterns in the profile, the two empty-field messages, deleting
// without a selection, and OK copying the fields into the page's pair.
#include "info/web/KtIERelationStrSetDlg.h"

#include "WebTestSupport.h"
#include "info/web/KtHtmlManView.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"

namespace relation_local {

class RelationDlgTest : public webtest::WebTest {
protected:
    std::string Profile() const { return CKtIERelationStrSetDlg::ProfilePath(); }
    std::unique_ptr<CKtIERelationStrSetDlg> Open(RelationPair* pair)
    {
        auto dialog = std::make_unique<CKtIERelationStrSetDlg>(&main);
        dialog->m_pPair = pair;
        EXPECT_TRUE(dialog->Create(&main));
        return dialog;
    }
};

} // namespace relation_local
using namespace relation_local;

TEST_F(RelationDlgTest, AddedNamesAreListedAndShowTheirString)
{
    {
        auto dialog = Open(nullptr);
        dialog->NameCombo().setText("quotes");
        dialog->StringEdit().setText("http://a.cn/q?code=%s");
        dialog->OnAdd();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), "加入成功!");
        EXPECT_EQ(plat::profile::readString(kRelationSection, "quotes", "", Profile()), "http://a.cn/q?code=%s");
    }
    auto dialog = Open(nullptr);
    ASSERT_EQ(dialog->NameCombo().getCount(), 1);
    EXPECT_EQ(dialog->NameCombo().getLBText(0), "quotes");
    dialog->NameCombo().setCurSel(0);
    dialog->OnSelectName();
    EXPECT_EQ(dialog->StringEdit().text(), "http://a.cn/q?code=%s");
    // Deleting the selected name removes its key and clears both fields.
    dialog->OnDelete();
    EXPECT_EQ(dialog->NameCombo().getCount(), 0);
    EXPECT_EQ(dialog->StringEdit().text(), "");
    EXPECT_FALSE(plat::profile::hasKey(kRelationSection, "quotes", Profile()));
}

TEST_F(RelationDlgTest, EmptyFieldsAreRefusedAndDeleteWithoutSelectionOnlyClears)
{
    auto dialog = Open(nullptr);
    const struct {
        const char* name;
        const char* value;
        const char* message;
    } cases[] = {{"", "http://x/%s", "\"关联名称\"不能为空!"}, {"n", "", "\"关联字串\"不能为空!"}};
    for (const auto& c : cases) {
        dialog->NameCombo().setText(c.name);
        dialog->StringEdit().setText(c.value);
        boxes.clear();
        dialog->OnAdd();
        ASSERT_EQ(boxes.size(), 1u) << c.message;
        EXPECT_EQ(boxes[0], c.message);
    }
    EXPECT_TRUE(plat::profile::keyNames(kRelationSection, Profile()).empty());
    plat::profile::writeString(kRelationSection, "kept", "http://k/%s", Profile());
    dialog->NameCombo().setText("typed");
    dialog->StringEdit().setText("text");
    dialog->OnDelete();
    EXPECT_EQ(dialog->NameCombo().text(), "");
    EXPECT_EQ(dialog->StringEdit().text(), "");
    EXPECT_TRUE(plat::profile::hasKey(kRelationSection, "kept", Profile()));
}

TEST_F(RelationDlgTest, OkCopiesThePairAndStoresOnlyAWholeOne)
{
    RelationPair pair {"page", "http://p/%s"};
    auto dialog = Open(&pair);
    // The page's own pair is shown and, being whole, stored.
    EXPECT_EQ(dialog->NameCombo().text(), "page");
    EXPECT_EQ(dialog->StringEdit().text(), "http://p/%s");
    EXPECT_EQ(plat::profile::readString(kRelationSection, "page", "", Profile()), "http://p/%s");
    dialog->NameCombo().setText("other");
    dialog->StringEdit().setText("");
    dialog->pressButton(plat::IDOK);
    EXPECT_EQ(pair.caption, "other");
    EXPECT_EQ(pair.association, "");
    EXPECT_FALSE(plat::profile::hasKey(kRelationSection, "other", Profile()));
}
