#include "app/title/ExtToolControlBarTitle.h"

#include "frame/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "view/ViewCutPage.h"

namespace {

constexpr plat::MsgId kFirstKeyMessage = 0x100;
constexpr plat::MsgId kLastKeyMessage = 0x109;

} // namespace

bool ForwardTitleKeyToActivePage(const plat::Msg& msg)
{
    if (msg.message < kFirstKeyMessage || msg.message > kLastKeyMessage) return false;
    CKtChildFrame* frame = GetCurrentChildFrame(nullptr);
    if (!frame || !frame->exists()) return false;
    CViewCutPage* page = frame->GetActivePage();
    if (!page || !page->exists()) return false;
    frame->ActivateView(page, true);
    page->setFocus();
    page->send(msg.message, msg.wParam, msg.lParam);
    return true;
}

bool CExtToolControlBarTitle::preTranslateMessage(plat::Msg& msg)
{
    if (ForwardTitleKeyToActivePage(msg)) return true;
    return plat::ToolBarCtrl::preTranslateMessage(msg);
}
