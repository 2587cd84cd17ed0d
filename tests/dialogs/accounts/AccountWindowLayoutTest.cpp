// The account windows as they open on a fresh install: their controls lie apart and every
// label, prompt and check box holds its text in its own font.
#include "dialogs/accounts/DlgForgetPwd.h"
#include "dialogs/accounts/DlgRegister.h"
#include "dialogs/accounts/PropertyPageLogin.h"

#include "AccountWindowsTestSupport.h"
#include "dialogs/accounts/AccountWindowPictures.h"
#include "platform/controls/Button.h"
#include "platform/controls/Control.h"
#include "controls/OstBaseDialog.h"
#include "platform/paint/Dc.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace accountwindowlayouttest_local {

using accountwindowstest::AccountWindowsTest;

// The width the check box's square and its gap take before the text.
constexpr int kCheckBoxIndent = 18;

class AccountWindowLayoutTest : public AccountWindowsTest {
protected:
    // Every problem of the window's shown controls: two that overlap, a text that does not fit.
    static std::vector<std::string> Problems(plat::Window& window, int skippedId)
    {
        std::vector<plat::Window*> shown;
        for (plat::Window* child : window.children())
            if (child->isVisible() && int(child->controlId()) != skippedId) shown.push_back(child);
        std::vector<std::string> problems;
        const auto name = [](plat::Window* w) { return std::to_string(w->controlId()) + " \"" + w->text() + "\""; };
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const plat::Rect a = shown[i]->rectInParent();
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const plat::Rect b = shown[j]->rectInParent();
                if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    problems.push_back(name(shown[i]) + " overlaps " + name(shown[j]));
            }
            auto* control = dynamic_cast<plat::Control*>(shown[i]);
            if (!control || shown[i]->text().empty()) continue;
            plat::Dc dc;
            dc.selectFont(control->font());
            const plat::Size text = dc.getTextExtent(shown[i]->text());
            const int indent = dynamic_cast<plat::Button*>(shown[i]) ? kCheckBoxIndent : 0;
            if (text.cx + indent > a.width() || text.cy > a.height())
                problems.push_back(name(shown[i]) + " needs " + std::to_string(text.cx + indent) + "x" +
                                   std::to_string(text.cy) + ", has " + std::to_string(a.width()) + "x" +
                                   std::to_string(a.height()));
        }
        return problems;
    }
};

}  // namespace accountwindowlayouttest_local
using namespace accountwindowlayouttest_local;

TEST_F(AccountWindowLayoutTest, TheLoginRegistrationAndResetWindowsShowEveryTextWhole)
{
    struct Case {
        const char* window;
        std::unique_ptr<COstBaseDialog> dialog;
        int skippedId;  // the login page's web area lies under its close area, on purpose
    };
    Case cases[3] = {{"login", std::make_unique<CPropertyPageLogin>(CPropertyPageLogin::kModeFirstLogin),
                      CPropertyPageLogin::kIdcHtml},
                     {"register", std::make_unique<CDlgRegister>(), 0},
                     {"reset", std::make_unique<CDlgForgetPwd>(), 0}};
    for (Case& c : cases) {
        ASSERT_TRUE(c.dialog->createModeless(nullptr)) << c.window;
        c.dialog->ShowWindowEx(plat::SW_SHOW);
        EXPECT_EQ(Problems(*c.dialog, c.skippedId), std::vector<std::string>{}) << c.window;
        c.dialog->destroy();
    }
}

// A start draws none of these windows' pictures: they wait (for the first prices on the screen),
// and a window that opens before draws them and opens with its picture's size.
TEST_F(AccountWindowLayoutTest, OnAFreshInstallTheWindowsPicturesWaitUntilTheFirstOfTheirWindowsOpens)
{
    const std::vector<std::string> pictures = {"Setting/login.bmp", "Setting/login_Adv.bmp",
                                               "Setting/register.bmp", "Setting/register_Adv.bmp",
                                               "Face/3/images/ForGetPwd.bmp", "Face/3/images/ForGetPwd_down.bmp"};
    const auto none = [&] {
        for (const std::string& picture : pictures) std::filesystem::remove(Path(picture));
        EnsureStartSkinFiles();
        for (const std::string& picture : pictures) EXPECT_FALSE(std::filesystem::exists(Path(picture))) << picture;
    };
    const auto all = [&](const char* what) {
        for (const std::string& picture : pictures)
            EXPECT_TRUE(std::filesystem::exists(Path(picture))) << what << " " << picture;
    };
    struct Case {
        const char* window;
        std::unique_ptr<COstBaseDialog> dialog;
        int width;
        int height;
    };
    Case cases[3] = {{"login", std::make_unique<CPropertyPageLogin>(CPropertyPageLogin::kModeFirstLogin),
                      kLoginImageWidth, kLoginImageHeight},
                     {"register", std::make_unique<CDlgRegister>(), kRegisterImageWidth, kRegisterImageHeight},
                     {"reset", std::make_unique<CDlgForgetPwd>(), kForgetPwdImageWidth, kForgetPwdImageHeight}};
    for (Case& c : cases) {
        none();
        ASSERT_TRUE(c.dialog->createModeless(nullptr)) << c.window;
        all(c.window);
        EXPECT_EQ(c.dialog->clientRect().width(), c.width) << c.window;
        EXPECT_EQ(c.dialog->clientRect().height(), c.height) << c.window;
        c.dialog->destroy();
    }
    // Drawn once: the windows that open later read what is there.
    none();
    EXPECT_EQ(DrawWaitingSkinFiles(), 6);
    all("drawn");
    EXPECT_EQ(DrawWaitingSkinFiles(), 0);
}
