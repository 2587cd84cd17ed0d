#include "app/OpenPromptThread.h"

#include "frame/ChildFrames.h"
#include "dialogs/DlgPrompt.h"
#include "platform/base/Text.h"
#include "platform/frame/MdiFrame.h"

#include <algorithm>
#include <vector>

namespace {

COpenPromptThread* g_pNoticeMode0 = nullptr;
COpenPromptThread* g_pNoticeMode1 = nullptr;

// The notice objects alive; those whose window went are freed at the next notice, never inside
// the window's own destruction.
std::vector<std::unique_ptr<COpenPromptThread>>& noticeObjects()
{
    static std::vector<std::unique_ptr<COpenPromptThread>> objects;
    return objects;
}

void reapEndedNotices()
{
    auto& objects = noticeObjects();
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const auto& o) { return o->HasEnded(); }),
                  objects.end());
}

COpenPromptThread** noticeSlot(int mode) { return mode == 1 ? &g_pNoticeMode1 : &g_pNoticeMode0; }

COpenPromptThread* beginPromptThread(const std::string& text, int mode, plat::Window* owner,
                                     COpenPromptThread** slot)
{
    auto thread = std::make_unique<COpenPromptThread>(text, mode, owner, slot);
    if (!thread->InitInstance()) return nullptr;
    noticeObjects().push_back(std::move(thread));
    return noticeObjects().back().get();
}

} // namespace

COpenPromptThread::COpenPromptThread(std::string text, int mode, plat::Window* owner,
                                     COpenPromptThread** ppSlot)
    : m_strText(std::move(text)), m_nMode(mode), m_pOwner(owner ? owner->id() : 0), m_ppSlot(ppSlot)
{
}

COpenPromptThread::~COpenPromptThread()
{
    m_notice.reset();
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
}

bool COpenPromptThread::InitInstance()
{
    m_bStarted = true;
    m_notice = std::make_unique<CDlgPrompt>(nullptr, &m_pNotice, m_strText, CDlgPrompt::kDialogId);
    if (!m_notice->exists()) return false;
    m_notice->SetOwnerWindow(plat::Window::fromId(m_pOwner));
    m_notice->StartShowTimer(m_nMode == 1 ? kDelayMode1Ms : kDelayMode0Ms);
    return true;
}

void ShowNoticePrompt(int, const std::string& text, int mode)
{
    const std::string trimmed(plat::trimBlanks(text));
    if (trimmed.empty()) return;
    reapEndedNotices();
    plat::Window* owner = mode != 0 ? GetMainFrameWindow() : nullptr;
    COpenPromptThread** slot = noticeSlot(mode);
    if (mode == 1) {
        if (COpenPromptThread* old = *slot; old && old->GetNotice()) {
            old->GetNotice()->ShowPrompt(plat::SW_HIDE);
            old->GetNotice()->post(plat::WM_CLOSE);
        }
        *slot = nullptr;
        *slot = beginPromptThread(trimmed, mode, owner, slot);
        return;
    }
    if (!*slot) {
        *slot = beginPromptThread(trimmed, mode, owner, slot);
        return;
    }
    if (CDlgPrompt* notice = (*slot)->GetNotice()) {
        notice->SetNotice(trimmed, false);
        notice->ShowPrompt(plat::SW_SHOW);
    }
}

COpenPromptThread* GetNoticeThread(int mode) { return *noticeSlot(mode); }

void CloseAllNotices()
{
    noticeObjects().clear();
    g_pNoticeMode0 = nullptr;
    g_pNoticeMode1 = nullptr;
}
