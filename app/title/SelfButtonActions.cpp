// What a click on a title button does, by its kind bits.
#include "app/title/SelfButton.h"

#include "frame/ChildFrames.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "app/mainframe/MainFrame.h"
#include "app/title/SelfButtonBar.h"
#include "app/title/SelfDrawMenu.h"
#include "controls/SkinPainters.h"
#include "app/title/TitleButtonActions.h"
#include "common/settings/TitleButtonFile.h"
#include "app/title/TitleServices.h"
#include "controls/SkinBitmaps.h"
#include "frame/KtChildFrame.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/frame/ControlBar.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/DragImage.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "view/MarketTabAction.h"
#include "view/TabManagerGroups.h"

#include <cstdlib>

namespace {

// The notices' skin number, and the more menu's background and tracking flags.
constexpr int kTitleNoticeSkin = 1;
constexpr plat::Color kMoreMenuBackground = 0x404040;
// The chosen id comes back here; the owner's command states do not apply to the list's ids.
constexpr std::uint32_t kMoreMenuTrackFlags = plat::TPM_RETURNCMD | plat::TPM_NONOTIFY;
constexpr int kMoreMenuCaptionField = 6;
constexpr plat::Color kDragMaskColour = 0x808000;

// The notice pop-up made by a title button; at most one at a time.
std::unique_ptr<plat::Window>& NoticePopupSlot()
{
    static std::unique_ptr<plat::Window> popup;
    // The pop-up goes with the application's windows, not after them at the process's end.
    static const bool released = [] {
        if (plat::App* app = plat::App::instance()) app->addExitHandler([] { popup.reset(); });
        return true;
    }();
    (void)released;
    return popup;
}

plat::LParam SendTitleCommand(plat::Window& target, std::uint32_t id)
{
    return target.send(plat::WM_COMMAND, plat::makeWParam(id, 0), 0);
}

bool IsTrendPageCommand(std::int32_t id)
{
    const auto command = std::uint32_t(id);
    return (command >= kCmdShSzQuotes && command <= kCmdForexQuotes) || command == kCmdIndexFuturesQuotes;
}

} // namespace

int CSelfButton::OnClick(plat::Window* target, int x, int y, const plat::Point* clickPoint)
{
    if (target && (m_dwFlags & kSelfTabStrip))
        return RunMarketTabAction(target, x, y, m_nId, 0, m_dwFlags, m_strName) != 0 ? 1 : 0;
    if (m_dwFlags & kSelfPageCommand) {
        if (CKtChildFrame* frame = GetCurrentChildFrame()) frame->Commands().RunCommandString(m_strName, "", "");
        return 0;
    }
    if (m_dwFlags & kSelfLayout) {
        CKtChildFrame* frame = GetCurrentChildFrame();
        if (clickPoint && m_rcClose.contains(*clickPoint)) {
            CKtChildFrame* opened = frame ? frame->OpenLayout(m_strName, 0) : nullptr;
            if (!opened) return 0;
            if (opened->exists()) SendTitleCommand(*opened, kCmdPromptSavePage);
            m_rcClose = {};
            // The strip may destroy this button: nothing of it is touched afterwards.
            if (CSelfButtonBar* strip = m_pOwnerStrip) strip->RemoveButton(*this);
            return 0;
        }
        return frame && frame->OpenLayout(m_strName, 1) ? 1 : 0;
    }
    if (m_dwFlags & kSelfTabGroup) {
        if (!HasTabManagerWindow()) return 0;
        SwitchTabManagerGroup(m_strName, 1);
        if (m_nId == kSideBarCommand && (m_dwFlags & kSelfInfoTree))
            return ShowInfoTreePage(static_cast<int>(std::atol(m_strParam.c_str())));
        return 0;
    }
    if (m_dwFlags & kSelfHypertext) return 1;
    if (m_dwFlags & kSelfNotify)
        return target ? static_cast<int>(target->send(kSelfNotifyMessage, 0, m_nId)) : 0;
    if (m_dwFlags & kSelfMore) return ShowMoreMenu(x, y, target);
    if (m_dwFlags & kSelfNotice) {
        // The name is joined to a skin folder: only a plain file name is taken.
        if (!plat::isSafeFileName(m_strName)) return 0;
        return ShowNotice(GetSkinFolder(kTitleNoticeSkin, m_nId) + m_strName);
    }
    if (m_dwFlags & kSelfDrag) return Drag(target, x, y);
    if (m_nId == kSideBarCommand) return ShowInfoTreePage(1);
    if (m_nId == kInfoPageUserDefBase) return ShowInfoTreePage(0);
    if (!target || m_nId == 0) return 0;
    if (IsTrendPageCommand(m_nId)) OpenTitleViewFrame(kViewReport);
    return static_cast<int>(SendTitleCommand(*target, static_cast<std::uint32_t>(m_nId)));
}

int CSelfButton::ShowMoreMenu(int x, int y, plat::Window* menuOwner)
{
    if (m_aySubButtons.empty()) return 0;
    CSelfDrawMenu menu;
    // The captions of the list come from "更多行情" each time, so edits show at once.
    const auto lines = ReadTitleButtonLines(kMoreQuotesSection, GetTitleButtonFilePath());
    for (std::size_t i = 0; i < lines.size() && i < m_aySubButtons.size(); ++i)
        if (lines[i].size() > static_cast<std::size_t>(kMoreMenuCaptionField))
            m_aySubButtons[i]->m_strCaption = std::string(plat::trimWhite(lines[i][kMoreMenuCaptionField]));
    for (std::size_t j = 0; j < m_aySubButtons.size() && j < m_aySubItems.size(); ++j) {
        CSelfButton& sub = *m_aySubButtons[j];
        CSelfMenuItemData& item = *m_aySubItems[j];
        item.m_pImage = &sub.m_bmpImage;
        item.m_pHoverImage = &sub.m_bmpHover;
        const std::uint32_t end = static_cast<std::uint32_t>(menu.getMenuItemCount());
        menu.InsertItem(end, plat::MF_BYPOSITION | plat::MF_STRING, static_cast<std::uint32_t>(j + 1),
                        CutTitleCaption(sub.m_strCaption));
        menu.setMenuItemData(end, plat::MF_BYPOSITION, reinterpret_cast<std::uintptr_t>(&item));
    }
    menu.setPopupBackground(kMoreMenuBackground);
    // A more button of the menu-bar strip has no owner window: the target carries the pop-up.
    plat::Window* owner = GetOwnerWindow() ? GetOwnerWindow() : menuOwner;
    const std::uint32_t chosen = menu.trackPopupMenu(kMoreMenuTrackFlags, x, y, owner);
    if (chosen == 0 || chosen > m_aySubButtons.size()) return 0;
    CSelfButton& sub = *m_aySubButtons[chosen - 1];
    if (sub.m_dwFlags & kSelfLayout) {
        CKtChildFrame* frame = GetCurrentChildFrame();
        if (frame && frame->OpenLayout(sub.m_strName, 1) && m_pOwnerStrip) m_pOwnerStrip->AddButton(sub);
    } else if (sub.m_dwFlags & kSelfHypertext) {
        if (plat::Window* window = GetOwnerWindow())
            window->send(plat::registerMessage(kHtmlClickUrlMessage), 0, reinterpret_cast<plat::LParam>(&sub));
    }
    return 1;
}

int CSelfButton::ShowNotice(const std::string& path)
{
    if (path.empty()) return 0;
    std::unique_ptr<plat::Window>& popup = NoticePopupSlot();
    if (popup && popup->exists()) return 1;
    popup.reset();
    plat::Window* main = GetMainFrame();
    if (!main || !main->exists()) return 0;
    popup = MakeNoticePopup(*main, path);
    if (!popup || !popup->exists()) {
        popup.reset();
        return 0;
    }
    const plat::Rect screen = main->clientToScreen(m_rect);
    const plat::Rect size = popup->windowRect();
    popup->moveWindow(screen.left, screen.bottom, size.width(), size.height());
    popup->show(plat::SW_SHOW);
    return 1;
}

int CSelfButton::Drag(plat::Window* target, int x, int y)
{
    if (!target || !target->exists()) return 0;
    const plat::Bitmap& source = m_bmpHover.isNull() ? m_bmpImage : m_bmpHover;
    // The drag image is the button's size; its mask colour stays transparent.
    plat::Bitmap picture = source;
    if (!source.isNull() && !m_rect.isEmpty()) {
        picture = plat::Bitmap(m_rect.width(), m_rect.height());
        plat::Dc to;
        to.selectBitmap(picture);
        to.fillSolidRect(plat::Rect{0, 0, m_rect.width(), m_rect.height()}, kDragMaskColour);
        DrawBitmapAt(to, 0, 0, source);
    }
    const plat::Rect client = target->clientRect();
    plat::DragImage image;
    image.begin(picture, plat::Point{0, 0}, plat::Point{x, y}, kDragMaskColour);
    target->setCapture();
    // The drop counts as inside until a move says otherwise.
    bool inside = true;
    plat::trackInput(*target, [&](plat::Msg& m) {
        switch (m.message) {
        case plat::WM_MOUSEMOVE:
            if (m.wParam != plat::MK_LBUTTON) {
                inside = false;
                return plat::TrackAction::Stop;
            }
            image.moveTo(m.pt);
            inside = client.contains(target->screenToClient(m.pt));
            return plat::TrackAction::Consume;
        case plat::WM_LBUTTONUP:
        case plat::WM_RBUTTONDOWN:
            plat::setCursor(plat::Cursor());
            return plat::TrackAction::Stop;
        case plat::WM_KEYDOWN:
            if (m.wParam != plat::VK_ESCAPE) return plat::TrackAction::Dispatch;
            plat::setCursor(plat::Cursor());
            return plat::TrackAction::Stop;
        default: return plat::TrackAction::Dispatch;
        }
    });
    if (plat::Window::capture() == target->id()) plat::Window::releaseCapture();
    image.end();
    if (!inside || m_nId < 0 || !target->exists()) return 0;
    return static_cast<int>(target->send(kSelfNotifyMessage, 0, m_nId));
}

int ShowInfoTreePage(int page)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->exists()) return 0;
    const plat::MsgId commData = plat::registerMessage(kMsgCommData);
    if (plat::ControlBar* bar = frame->FindBar(kInfoTreeBarType)) {
        if (!frame->isControlBarVisible(*bar)) frame->showControlBar(*bar, true);
        if (frame->isControlBarVisible(*bar)) {
            SelectInfoTreeBarPage(*bar, page);
            bar->post(commData, commData, 0);
        }
        return 1;
    }
    if (plat::ControlBar* bar = CreateInfoTreeBar(*frame)) {
        frame->showControlBar(*bar, true);
        SelectInfoTreeBarPage(*bar, page);
        bar->post(commData, commData, 0);
    }
    return 0;
}
