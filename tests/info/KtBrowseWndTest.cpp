// The web views' browser window: navigations reach the parent view's hook, which can cancel
// them; only the first blank page of the process reaches no view.
#include "info/KtBrowseWnd.h"

#include "info/web/KtHtmlView.h"
#include "platform/ui/App.h"

#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

namespace ktbrowsewndtest_local {

class CancellingView : public CKtHtmlView {
public:
    void OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& target,
                           const std::vector<std::uint8_t>& post, const std::string& headers, bool* cancel) override
    {
        CKtHtmlView::OnBeforeNavigate2(url, flags, target, post, headers, cancel);
        if (url.rfind("app:", 0) == 0) *cancel = true;
    }
};

TEST(KtBrowseWnd, TheFirstBlankPageIsUnheardAndTheViewDecidesTheRest)
{
    newstest::EnsureApp();
    plat::Window host;
    ASSERT_TRUE(host.create(plat::CreateParams {"", "", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 300, 200}}));
    CancellingView view;
    ASSERT_TRUE(view.createView(host, plat::Rect {0, 0, 300, 200}, 1, nullptr));
    CKtBrowseWnd browser;
    ASSERT_TRUE(browser.createBrowser(view, view.clientRect(), CKtBrowseWnd::kControlId));
    CKtBrowseWnd::ResetFirstNavigationForTests();

    bool cancel = true;
    browser.BeforeNavigate2("about:blank", 0, "", {}, "", &cancel);
    EXPECT_TRUE(view.GetHeardNavigations().empty());
    EXPECT_TRUE(CKtBrowseWnd::FirstNavigationSeen());
    browser.BeforeNavigate2("about:blank", 0, "", {}, "", &cancel);
    EXPECT_FALSE(cancel);
    ASSERT_EQ(view.GetHeardNavigations().size(), 1u);
    browser.BeforeNavigate2("app:open?code=600000", 0, "", {}, "", &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(view.GetHeardNavigations().back(), "app:open?code=600000");

    // A real first address is heard.
    CKtBrowseWnd::ResetFirstNavigationForTests();
    browser.BeforeNavigate2("http://127.0.0.1:9/a", 0, "", {}, "", &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(view.GetHeardNavigations().back(), "http://127.0.0.1:9/a");
    browser.destroy();
}

} // namespace ktbrowsewndtest_local
