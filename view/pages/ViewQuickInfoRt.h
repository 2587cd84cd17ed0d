// The real-time notice manager: a page without a visible area that owns three notice windows
// and pops them up, by the settings, for the flash news the library delivers.
#pragma once

#include "dialogs/DlgRt.h"
#include "view/ViewCutPage.h"

#include <array>
#include <list>
#include <memory>
#include <string>

class CDlgNewsSet;

// The flash-news context menu of a page at a point: menu 466 with the frame's window entries.
void ShowQuickInfoContextMenu(CViewCutPage& view, int x, int y);

inline constexpr plat::MsgId kMsgQuickInfoSettings = 3020;
inline constexpr std::uint32_t kRtNoticeTimerFirst = 100000003;
inline constexpr std::uint32_t kRtNoticeTimerLast = 100000005;

// "Info Module Operate Message": 0 for wParam 6 (clear), -1 for any other.
plat::MsgId InfoModuleOperateMessage();
plat::LParam OnInfoModuleOperate(plat::WParam w, plat::LParam l);
// The page archive of the news panes: their name text and one archived integer.
void SerializeNewsPaneName(plat::Archive& ar, std::string& name, int& archived);

class CViewQuickInfoRt : public CViewCutPage, public CDlgRtOwner {
public:
    CViewQuickInfoRt();
    ~CViewQuickInfoRt() override;

    void ReadSettings();
    void OnNewsNotice(int level);
    void ShowNotice();
    void OnNewsPopupClosed(CDlgRt* notice) override;
    void ShowNewsSettings() override;
    void BuildContextMenu(std::uint32_t mode, int x, int y) override { ShowQuickInfoContextMenu(*this, x, y); }
    // Runs the settings dialog modally, then reads the settings again.
    int RunSettingsDialog();

    int GetPopupTime() const { return m_nPopupTime; }
    int GetPopupForever() const { return m_nPopupForever; }
    const std::list<CDlgRt*>& ActiveNotices() const { return m_active; }
    const std::list<CDlgRt*>& FreeNotices() const { return m_free; }
    CDlgRt* Notice(int i) const { return m_notices[std::size_t(i)].get(); }
    CDlgNewsSet* SettingsWindow() const { return m_pSettings.get(); }

    std::string m_strName = "实时资讯管理视图";
    int m_nArchived = 0;

protected:
    void onTimer(std::uint32_t id) override;
    void onSize(std::uint32_t type, int cx, int cy) override {}
    void onDraw(plat::Dc& dc) override {}
    void RecalcPageLayout(plat::Rect rect, int flag) override {}
    void SerializeSubView(plat::Archive& ar) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void Present(CDlgRt* notice);
    void Restack();
    void MoveToFree(CDlgRt* notice);

    std::unique_ptr<CDlgNewsSet> m_pSettings;
    int m_nPopupTime = 8000;
    int m_nPopupForever = 0;
    std::array<std::unique_ptr<CDlgRt>, 3> m_notices;
    std::list<CDlgRt*> m_active;
    std::list<CDlgRt*> m_free;
};

// The process-wide manager the first login makes (a visible child with an empty rectangle);
// later calls give the same one.
CViewQuickInfoRt* EnsureQuickInfoRtView(plat::Window& parent);
void ReleaseQuickInfoRtView();
