// The page's quick-alert pop-up: the store's alerts above its three entries, and what the
// clearing and the list entries do to the store.
#include "view/ViewCutPage.h"

#include "dialogs/trading/QuickAlertStore.h"
#include "dialogs/trading/ShortIndicateDlg.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "tests/controls/ControlsTestApp.h"

#include <gtest/gtest.h>

namespace viewcutpagequickalertstest_local {

class QuickAlertMenu : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        SetQuickAlertStoreForTests(&store);
        QuickAlert alert;
        alert.strName = "MACD金叉";
        store.Add(alert);
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 300, 200};
        ASSERT_TRUE(page.create(p));
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        plat::clearModalAnswers();
        SetQuickAlertStoreForTests(nullptr);
    }
    // Chooses a command and keeps the texts of the menu.
    void Choose(std::uint32_t command)
    {
        plat::setMenuTrackHook([this, command](const plat::Menu& menu) -> std::uint32_t {
            texts.clear();
            for (int i = 0; i < menu.getMenuItemCount(); ++i)
                texts.push_back(menu.getMenuString(std::uint32_t(i), plat::MF_BYPOSITION));
            return command;
        });
        EXPECT_EQ(page.Menus().ShowQuickAlerts(10, 10), command);
    }
    CQuickAlertStore store;
    CViewCutPage page;
    std::vector<std::string> texts;
};

TEST_F(QuickAlertMenu, TheListEntryOpensTheQuickAlertListOverTheStore)
{
    int rows = -1;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        if (auto* dialog = dynamic_cast<CShortIndicateDlg*>(plat::Window::fromId(r.window)))
            rows = dialog->GetList().getItemCount();
        return plat::IDCANCEL;
    });
    Choose(9998);
    EXPECT_EQ(texts, (std::vector<std::string>{"MACD金叉", "", "清除所有快速预警", "查看所有快速预警", "预警结果"}));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(store.GetAlerts().size(), 1u);
}

TEST_F(QuickAlertMenu, ClearingRemovesEveryAlert)
{
    Choose(9999);
    EXPECT_TRUE(store.GetAlerts().empty());
}

} // namespace viewcutpagequickalertstest_local
