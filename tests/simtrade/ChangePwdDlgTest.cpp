// The password change window's new-password keys, button places and painting.
#include "simtrade/password/ChangePwdDlg.h"

#include "simtrade/ExchangeData.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinResources.h"
#include "simtrade/ticket/TicketPaint.h"

#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <functional>

#include <unistd.h>

namespace {

class ChangePwdDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = (std::filesystem::temp_directory_path() / ("orvex-pwd-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::remove_all(m_dir);
        plat::setProgramDirForTests(m_dir);
        EnsureSkinResources(m_dir);
        m_data.account = "13900000000";
        ASSERT_TRUE(m_owner.createPopup(0, plat::Rect{0, 0, 400, 300}));
        ASSERT_TRUE(m_dlg.Create(m_owner));
        m_dlg.show(plat::SW_SHOW);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        m_dlg.destroy();
        m_owner.destroy();
        CRenderManager::GetInstance()->ClearImage();
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(m_dir);
    }
    static bool WaitFor(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::App::processEvents(10);
        }
        return true;
    }
    // Types each key into a field as the user would.
    std::string Typed(plat::Edit& field)
    {
        field.setText("");
        field.setFocus();
        if (!WaitFor([&] { return plat::Window::focus() == field.id(); })) return "(no focus)";
        const struct {
            std::uint32_t vk;
            const char* text;
        } keys[] = {{'A', "a"},          {'1', "1"},          {plat::VK_ADD, "+"}, {plat::VK_NUMPAD7, "7"},
                    {plat::VK_OEM_PERIOD, "."}, {plat::VK_SPACE, " "}, {plat::VK_OEM_MINUS, "-"}, {'Z', "Z"}};
        for (const auto& k : keys) plat::test::injectKeyStroke(m_dlg, k.vk, 0, k.text);
        return field.text();
    }

    std::string m_dir;
    ExchangeData m_data;
    plat::Window m_owner;
    CChangePwdDlg m_dlg{m_data};
};

} // namespace

TEST_F(ChangePwdDlgTest, NewPasswordFieldsTakeLettersAndDigitsOnly)
{
    EXPECT_EQ(Typed(m_dlg.NewPassword()), "a17Z");  // keypad plus, point, blank and minus insert nothing
    EXPECT_EQ(Typed(m_dlg.Confirmation()), "a17Z");
    EXPECT_EQ(Typed(m_dlg.Account()), "a1+7. -Z");  // the account is not filtered
    EXPECT_EQ(Typed(m_dlg.OldPassword()), "a1+7. -Z");  // nor the current password, made elsewhere
}

TEST_F(ChangePwdDlgTest, ButtonsAndPainting)
{
    const plat::Rect client = m_dlg.clientRect();
    const int w = client.width(), h = client.height();
    EXPECT_EQ(m_dlg.childById(kPwdSubmit)->rectInParent(), (plat::Rect{40, h - 40, 126, h - 10}));
    EXPECT_EQ(m_dlg.childById(kPwdCancel)->rectInParent(), (plat::Rect{160, h - 40, 246, h - 10}));

    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        plat::Dc dc(page);
        m_dlg.DrawFrame(dc, w, h);
    }
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(plat::fromPixel(page.pixel(x, y)), kTicketFrameColor) << x << "," << y;
    // Ink in the title row and beside each field, left of the fields (x 22 on).
    auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 2; x < 100; ++x)
                if (plat::fromPixel(page.pixel(x, y)) == plat::rgb(0, 0, 0)) return true;
        return false;
    };
    EXPECT_TRUE(inked(5, 25));
    for (int y : {39, 74, 109, 144}) EXPECT_TRUE(inked(y, y + 18)) << y;
    EXPECT_FALSE(inked(175, h - 2));
    // The whole window is covered (nothing of the white page left), the title from the cache.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_NE(plat::fromPixel(page.pixel(x, y)), plat::rgb(255, 255, 255)) << x << "," << y;
    const CImageEx* title = CRenderManager::GetInstance()->GetImage(kTicketTitleImage);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(plat::fromPixel(page.pixel(w - 20, 13)), title->Image().pixel(title->GetWidth() / 2, title->GetHeight() / 2));
}

TEST_F(ChangePwdDlgTest, IsASkinnedWindowWithTheSkinsControls)
{
    EXPECT_EQ(m_dlg.TemplateId(), kPwdTemplate);
    EXPECT_EQ(m_dlg.style() & plat::WS_CAPTION, 0u);  // it draws its own title
    const char* login[4] = {"Res\\Button\\login_btn_normal.png", "Res\\Button\\login_btn_highlight.png",
                            "Res\\Button\\login_btn_down.png", "Res\\Button\\login_btn_focus.png"};
    for (CSkinButton* b : {&m_dlg.SubmitButton(), &m_dlg.CancelButton()}) {
        EXPECT_EQ(b->ButtonType(), CSkinButton::kPush);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b->BackImage(i), login[i]) << b->controlId() << " " << i;
    }
    EXPECT_EQ(m_dlg.SubmitButton().text(), "提   交");
    for (CSkinEdit* e : {&m_dlg.Account(), &m_dlg.OldPassword(), &m_dlg.NewPassword(), &m_dlg.Confirmation()})
        EXPECT_EQ(e->FrameImage(0), "Res\\Edit\\frameBorderEffect_normalDraw.png") << e->controlId();
    for (CSkinEdit* e : {&m_dlg.OldPassword(), &m_dlg.NewPassword(), &m_dlg.Confirmation()})
        EXPECT_NE(e->style() & plat::ES_PASSWORD, 0u) << e->controlId();
    EXPECT_EQ(m_dlg.Account().style() & plat::ES_PASSWORD, 0u);
    EXPECT_EQ(m_dlg.Account().text(), "13900000000");
    // The real paint goes through the skinned hook.
    const QImage shown = plat::test::renderWindow(m_dlg);
    EXPECT_EQ(plat::fromPixel(shown.pixel(0, shown.height() / 2)), kTicketFrameColor);

    // A press on the body asks for the caption drag; the window goes before it could start.
    for (int i = 0; i < 20 && plat::postedMessagesWaiting(); ++i) plat::App::processEvents();
    ASSERT_FALSE(plat::postedMessagesWaiting());
    m_dlg.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(200, 150));
    EXPECT_TRUE(plat::postedMessagesWaiting());
    m_dlg.destroy();
    for (int i = 0; i < 20 && plat::postedMessagesWaiting(); ++i) plat::App::processEvents();
}

TEST_F(ChangePwdDlgTest, RunsModallyFromTheAccountAndEmptyFieldsUntilItEnds)
{
    m_dlg.Account().setText("someone");
    m_dlg.OldPassword().setText("old123");
    m_dlg.NewPassword().setText("abc123");
    m_dlg.Confirmation().setText("abc123");
    m_data.account = "13900000001";
    bool asked = false;
    plat::pushModalAnswer([&](const plat::ModalRequest& req) {
        asked = true;
        EXPECT_EQ(req.window, m_dlg.id());
        EXPECT_EQ(req.templateId, kPwdTemplate);
        EXPECT_TRUE(m_dlg.InModalRun());
        EXPECT_EQ(m_dlg.Account().text(), "13900000001");
        EXPECT_EQ(m_dlg.OldPassword().text(), "");
        EXPECT_EQ(m_dlg.NewPassword().text(), "");
        EXPECT_EQ(m_dlg.Confirmation().text(), "");
        EXPECT_EQ(m_dlg.DoModal(), -1);  // already running
        return int(kPwdCancel);
    });
    EXPECT_EQ(m_dlg.DoModal(), plat::IDCANCEL);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(m_dlg.InModalRun());
    EXPECT_FALSE(m_dlg.isVisible());

    // Without an answer waiting the window runs its own loop, shown, until a command ends it.
    bool shownInRun = false;
    m_dlg.showNotice = [&](const std::string&) { shownInRun = m_dlg.isVisible() && m_dlg.InModalRun(); };
    plat::postMessage(m_dlg.id(), plat::WM_COMMAND, kPwdSubmit, 0);  // refused: empty fields
    plat::postMessage(m_dlg.id(), plat::WM_COMMAND, kPwdCancel, 0);
    EXPECT_EQ(m_dlg.DoModal(), plat::IDCANCEL);
    EXPECT_TRUE(shownInRun);
    EXPECT_FALSE(m_dlg.isVisible());
}

TEST_F(ChangePwdDlgTest, AWindowThatGoesWhileRunningEndsAsCancelled)
{
    // A submission that passes the checks but finds no request window is not sent: the run goes on.
    std::vector<std::string> notices;
    m_dlg.showNotice = [&](const std::string& t) { notices.push_back(t); };
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        m_dlg.NewPassword().setText("abc123");
        m_dlg.Confirmation().setText("abc123");
        return int(kPwdSubmit);
    });
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        EXPECT_TRUE(m_dlg.InModalRun());
        m_owner.destroy();  // the owner takes its owned window with it
        return int(kPwdSubmit);
    });
    EXPECT_EQ(m_dlg.DoModal(), plat::IDCANCEL);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(m_dlg.exists());
    EXPECT_FALSE(m_dlg.InModalRun());
    EXPECT_EQ(m_dlg.DoModal(), -1);
}

// Escape in any of its fields cancels the running dialog as 取消 does: it ends with IDCANCEL,
// nothing checked or sent.
TEST_F(ChangePwdDlgTest, EscapeCancelsFromAnyField)
{
    std::vector<std::string> notices;
    m_dlg.showNotice = [&](const std::string& t) { notices.push_back(t); };
    const struct {
        const char* what;
        plat::Window* field;
    } cases[] = {{"the account", &m_dlg.Account()},
                 {"the current password", &m_dlg.OldPassword()},
                 {"the new password", &m_dlg.NewPassword()},
                 {"the confirmation", &m_dlg.Confirmation()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool swallowed = false;
        plat::pushModalAnswer([&](const plat::ModalRequest&) {
            plat::Msg escape{c.field->id(), plat::WM_KEYDOWN, plat::VK_ESCAPE, 0, {}};
            swallowed = c.field->preTranslateChain(escape);
            return 0;  // no button: the key alone ends the run
        });
        EXPECT_EQ(m_dlg.DoModal(), plat::IDCANCEL);
        EXPECT_TRUE(swallowed);
        EXPECT_FALSE(m_dlg.InModalRun());
        EXPECT_FALSE(m_dlg.isVisible());
    }
    EXPECT_TRUE(notices.empty());
}
