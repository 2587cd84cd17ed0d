// The enhanced list as a view: made by class name, its list fills it, and the list's questions
// and notifications reach the view's owner.
#include "tests/controls/lists/ListsTestSupport.h"

#include "controls/lists/ListViewEx.h"
#include "platform/base/ClassRegistry.h"

namespace listviewextest_local {

// Answers the list's text questions and records what it hears.
class ViewOwner : public plat::Window {
public:
    std::vector<int> codes;

protected:
    bool onNotify(plat::WParam, plat::NotifyHeader* h, plat::LParam*) override
    {
        codes.push_back(h->code);
        if (h->code == plat::LVN_GETDISPINFO) reinterpret_cast<plat::NmLvDispInfo*>(h)->item.text = "owner text";
        return true;
    }
};

class ListViewExTest : public liststest::ListTest {};

TEST_F(ListViewExTest, AViewMadeByNameHoldsAnEnhancedListThatFillsIt)
{
    ViewOwner owner;
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = {0, 0, 300, 200};
    ASSERT_TRUE(owner.create(p));
    std::unique_ptr<plat::View> made = plat::ClassRegistry::create<plat::View>(kListViewExClass);
    auto* view = dynamic_cast<CListViewEx*>(made.get());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->createView(owner, {0, 0, 300, 200}, 5, nullptr));
    CListCtrlEx& list = view->GetListCtrl();
    ASSERT_TRUE(list.exists());
    EXPECT_EQ(list.rectInParent(), view->clientRect());
    view->moveWindow({0, 0, 250, 150});
    EXPECT_EQ(list.rectInParent(), (plat::Rect{0, 0, 250, 150}));

    CListBase& base = view->GetListBase();
    for (int c = 0; c < 2; ++c) {
        LvColumn col;
        col.mask = LVCF_TEXT;
        col.text = "c";
        ASSERT_EQ(base.InsertColumn(c, col), c);
    }
    LvItemEx item;
    item.mask = plat::LVIF_TEXT;
    item.textCallback = true;
    ASSERT_EQ(base.InsertItem(item), 0);
    LvItemEx sub;
    sub.iSubItem = 0;
    base.GetItemText(0, &sub);
    EXPECT_EQ(sub.text, "owner text");
    base.EnableColumnHiding(1, true);
    ASSERT_TRUE(base.SetItemText(0, 1, "kept"));
    base.ShowColumn(1, false);
    EXPECT_EQ(list.columnCount(), 1);
    base.ShowColumn(1, true);
    EXPECT_EQ(list.getItemText(0, 1), "kept");
    EXPECT_FALSE(owner.codes.empty());
}

}  // namespace listviewextest_local
using namespace listviewextest_local;
