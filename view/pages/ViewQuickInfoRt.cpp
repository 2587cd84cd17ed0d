// The real-time notice manager.
#include "view/pages/ViewQuickInfoRt.h"

#include "common/AppServices.h"
#include "controls/OstMenu.h"
#include "host/WorkspacePopups.h"
#include "info/resources/InfoMenuResources.h"
#include "common/settings/IniFile.h"
#include "info/news/DlgNewsSet.h"
#include "info/news/NewsMessages.h"
#include "info/news/QuickInfoLibApp.h"
#include "platform/base/Archive.h"
#include "platform/paint/Screen.h"
#include "view/PageFrame.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kNoticeTemplate = IDD_DLG_RT;
std::unique_ptr<CViewQuickInfoRt> g_rtView;

bool takeOut(std::list<CDlgRt*>& list, CDlgRt* notice)
{
    const auto it = std::find(list.begin(), list.end(), notice);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

plat::MsgId InfoModuleOperateMessage()
{
    static const plat::MsgId id = plat::registerMessage("Info Module Operate Message");
    return id;
}

plat::LParam OnInfoModuleOperate(plat::WParam w, plat::LParam l) { return w == 6 ? 0 : -1; }

CViewQuickInfoRt::CViewQuickInfoRt() { ReadSettings(); }

CViewQuickInfoRt::~CViewQuickInfoRt()
{
    for (auto& notice : m_notices)
        if (notice) notice->m_pOwner = nullptr;
    if (GetQuickInfoRtWindow() == id() && id()) SetQuickInfoRtWindow(0);
    destroy();
}

void CViewQuickInfoRt::ReadSettings()
{
    const std::string file = NewsSettingsFile();
    NewsPopupType = IniGetIntDef(kNewsSetSection, "NewsSet", 0, file);
    m_nPopupTime = ReadNewsPopupTime();
    m_nPopupForever = ReadNewsPopupForever();
}

void CViewQuickInfoRt::OnNewsNotice(int level)
{
    switch (NewsPopupType) {
    case 2:
        if (level == 3) ShowNotice();
        return;
    case 3: return;
    default: ShowNotice(); return;
    }
}

void CViewQuickInfoRt::MoveToFree(CDlgRt* notice)
{
    notice->show(plat::SW_HIDE);
    killTimer(notice->m_nTimerId);
    takeOut(m_active, notice);
    m_free.push_back(notice);
}

void CViewQuickInfoRt::ShowNotice()
{
    if (!m_notices[0]) {
        for (std::size_t i = 0; i < m_notices.size(); ++i) {
            auto notice = std::make_unique<CDlgRt>();
            notice->m_nTimerId = kRtNoticeTimerFirst + std::uint32_t(i);
            notice->m_pOwner = this;
            notice->CreateNotice();
            m_free.push_back(notice.get());
            m_notices[i] = std::move(notice);
        }
    }
    ReadSettings();
    const LatestFlashNews latest = GetLatestFlashNews();
    RtNewsRecord record {latest.action, latest.link, latest.title, latest.newsId, latest.level, latest.kind,
                         latest.timeText};
    if (latest.action == 2) {
        for (CDlgRt* notice : m_active) {
            if (notice->m_record.newsId != latest.newsId || !notice->isVisible()) continue;
            notice->m_record = record;
            notice->LayoutText();
        }
    } else if (latest.action == 3) {
        const auto it = std::find_if(m_active.begin(), m_active.end(),
                                     [&](CDlgRt* n) { return n->m_record.newsId == latest.newsId; });
        if (it != m_active.end() && (*it)->isVisible()) MoveToFree(*it);
    } else {
        CDlgRt* notice = nullptr;
        if (!m_free.empty()) {
            notice = m_free.front();
            m_free.pop_front();
        } else if (!m_active.empty()) {
            notice = m_active.front();
            m_active.pop_front();
        }
        if (notice) {
            notice->m_record = record;
            m_active.push_back(notice);
            Present(notice);
        }
    }
    Restack();
}

void CViewQuickInfoRt::Present(CDlgRt* notice)
{
    notice->m_strCloseImage = "实时关闭_前.bmp";
    notice->m_strSettingsImage = "实时设置_前.bmp";
    notice->m_nSlideOffset = 0;
    const auto at = std::find(m_active.begin(), m_active.end(), notice);
    notice->ShowAt(int(std::distance(m_active.begin(), at)));
    killTimer(notice->m_nTimerId);
    notice->LayoutText();
    if (!m_nPopupForever) setTimer(notice->m_nTimerId, std::uint32_t(m_nPopupTime > 0 ? m_nPopupTime : 8000));
}

void CViewQuickInfoRt::Restack()
{
    int index = 0;
    for (CDlgRt* notice : m_active) {
        notice->m_nStackIndex = index++;
        notice->PlaceByIndex();
    }
}

void CViewQuickInfoRt::OnNewsPopupClosed(CDlgRt* notice)
{
    if (!notice) return;
    if (takeOut(m_active, notice)) m_free.push_back(notice);
    Restack();
}

void CViewQuickInfoRt::onTimer(std::uint32_t id)
{
    if (id >= kRtNoticeTimerFirst && id <= kRtNoticeTimerLast) {
        const auto it = std::find_if(m_active.begin(), m_active.end(), [id](CDlgRt* n) { return n->m_nTimerId == id; });
        if (it != m_active.end()) MoveToFree(*it);
        else killTimer(id);
        Restack();
        return;
    }
    CViewCutPage::onTimer(id);
}

void CViewQuickInfoRt::ShowNewsSettings()
{
    if (!m_pSettings) {
        m_pSettings = std::make_unique<CDlgNewsSet>();
        m_pSettings->m_nModelessFlag = 1;
        if (!m_pSettings->createModeless(nullptr)) {
            m_pSettings.reset();
            return;
        }
    }
    if (m_pSettings->isVisible()) return;
    const plat::Size screen = plat::screenSize();
    const plat::Rect client = m_pSettings->clientRect();
    const int x = (screen.cx - client.width()) / 2;
    const int y = (screen.cy - client.height()) / 2;
    plat::WindowId behind = 0;
    if (AppServices* app = GetAppServices(); app && app->GetMainWnd()) behind = app->GetMainWnd()->id();
    m_pSettings->setWindowPos(behind, x, y, 0, 0, plat::SWP_NOSIZE | (behind ? 0 : plat::SWP_NOZORDER));
    m_pSettings->InitControls();
    m_pSettings->show(plat::SW_SHOW);
    m_pSettings->invalidate();
}

int CViewQuickInfoRt::RunSettingsDialog()
{
    CDlgNewsSet dialog;
    const int result = dialog.DoModal();
    if (result == plat::IDCANCEL) ReadSettings();
    return 0;
}

void SerializeNewsPaneName(plat::Archive& ar, std::string& name, int& archived)
{
    if (ar.isStoring()) {
        ar.writeString(name);
        ar.writeI32(archived);
        return;
    }
    ar.readString(name);
    std::int32_t v = 0;
    if (ar.readI32(v)) archived = v;
}

void CViewQuickInfoRt::SerializeSubView(plat::Archive& ar) { SerializeNewsPaneName(ar, m_strName, m_nArchived); }

plat::LParam CViewQuickInfoRt::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgQuickInfoLevel) {
        OnNewsNotice(int(l));
        return 0;
    }
    if (msg == kMsgQuickInfoSettings) return RunSettingsDialog();
    if (msg == InfoModuleOperateMessage()) return OnInfoModuleOperate(w, l);
    return CViewCutPage::onMessage(msg, w, l);
}

void ShowQuickInfoContextMenu(CViewCutPage& view, int x, int y)
{
    RegisterInfoMenuResources();
    COstMenu loaded;
    if (!loaded.LoadMenu(IDR_MENU_QUICKINFO)) return;
    plat::Menu* popup = loaded.getSubMenu(0);
    if (!popup) return;
    plat::Menu menu = *popup;
    PageFrame* frame = view.GetPageFrame();
    if (frame) frame->SetFocusView(&view);
    WorkspaceBuildFrameMenu(&menu, &view, frame && frame->GetActivePage() == &view ? 1 : 0);
    view.TrackPopup(frame, x, y, &menu, &view);
}

CViewQuickInfoRt* EnsureQuickInfoRtView(plat::Window& parent)
{
    if (g_rtView && g_rtView->exists()) return g_rtView.get();
    auto view = std::make_unique<CViewQuickInfoRt>();
    if (!view->createChild(parent, plat::Rect {}, 0, plat::WS_CHILD | plat::WS_VISIBLE)) return nullptr;
    SetQuickInfoRtWindow(view->id());
    g_rtView = std::move(view);
    return g_rtView.get();
}

void ReleaseQuickInfoRtView() { g_rtView.reset(); }
