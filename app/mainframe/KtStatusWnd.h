// The window inside the main frame's status strip: status text, the rotating index strip,
// the code-entry box, the connection, alert and prompt icons and the clock.
#pragma once

#include "frame/StatusWindow.h"
#include "host/CommandIds.h"
#include "host/SettingsDialogs.h"
#include "platform/base/HandleTable.h"
#include "platform/paint/Bitmap.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CACEdit;
struct DrawIndexInfo;
class CKtHtmlView;
namespace plat {
class AnimateCtrl;
}

// Style word: standard layout and painting; no layout (hidden by its bar).
inline constexpr std::uint8_t kStatusStyleStandard = 1;
inline constexpr std::uint8_t kStatusStyleNoLayout = 4;
inline constexpr std::uint32_t kStatusEditId = 88888;
inline constexpr std::uint32_t kClockTimerMs = 1000;
inline constexpr std::uint32_t kBlinkTimerMs = 500;
inline constexpr std::uint32_t kRefreshTimerMs = 2000;
// "Compile Drag Data" of a double-clicked strip slot.
inline constexpr std::uintptr_t kDragOpenInDefaultView = 0x1000;
inline constexpr const char* kStatusOptionsSection = "状态条设置";
inline constexpr const char* kOfflineText = "离线状态";
// The status text while a quote connection is up and the profile's "CLIENT_TITLE" / "状态条"
// gives none: the connection menu's word for it.
inline constexpr const char* kConnectedText = "已连接";

// The index-strip settings dialog is host/SettingsDialogs.h's.
// The pushed-prompt list (modal), opened by the third icon.
using PromptListRunner = std::function<void()>;
void SetPromptListRunner(PromptListRunner runner);

class CKtStatusWnd : public plat::Window, public FrameStatusWindow {
public:
    explicit CKtStatusWnd(std::uint8_t style = kStatusStyleStandard);
    ~CKtStatusWnd() override;
    CKtStatusWnd(const CKtStatusWnd&) = delete;
    CKtStatusWnd& operator=(const CKtStatusWnd&) = delete;

    plat::Window* AsWindow() override { return this; }

    std::uint8_t GetStyleWord() const { return m_byStyle; }
    void SetStyleWord(std::uint8_t style) { m_byStyle = style; }

    static std::vector<DrawIndexInfo>& GetIndexCells();
    void OnIndexStripChanged(const void* record);
    // The status text for the connection state: offline without a live connection, else the
    // configured status-strip text or the connected word. A change lays the window out again.
    void UpdateStatusText();
    void RefreshBottomStrip();
    void SetStripWindow(plat::Window* strip, int which);
    plat::Window* GetStripWindow(int which) const { return which ? m_pBottomStrip : m_pTopStrip; }
    // The browser page of a hypertext strip (0 top: the index ticker, 1 bottom: the news
    // marquee); null when the strip or its page is missing.
    CKtHtmlView* GetStripPage(int which) const;
    void SetActivity(float activity) override;
    float GetActivity() const { return m_fActivity; }
    void ShowServerMenu(plat::Point screenPt, plat::Window* owner);
    void EditIndexStrip();
    // The chosen server-menu item's action (ShowServerMenu tracks the menu, then runs it).
    void RunServerMenuItem(std::uint32_t item, const std::string& itemText);

    // Layout: the areas worked out by the last layout.
    void RecalcLayout() override;
    // The index cells drawn into another window's band (the floating ticker's caption); the
    // status window's own layout stays as it is.
    void DrawIndexBand(plat::Dc& dc, const plat::Rect& band) override;
    const plat::Rect& GetStatusRect() const { return m_rcStatus; }
    const plat::Rect& GetStripRect() const { return m_rcStrip; }
    const plat::Rect& GetIconRect() const { return m_rcIcons; }
    const plat::Rect& GetClockRect() const { return m_rcClock; }
    // The slot boundaries the last paint found (0: not yet).
    const int* GetSlotBoundaries() const { return m_nBoundary; }
    // The rectangle the last paint gave cell i (empty: not drawn); its text is clipped to it.
    const plat::Rect& GetCellRect(int i) const { return m_rcCells[i]; }
    // The slots the last paint drew (2, 3 or 4).
    int GetDrawnSlots() const { return m_nDrawnSlots; }
    bool IsBlinking() const { return m_bBlink; }
    bool GetBlinkPhase() const { return m_bBlinkPhase; }
    const std::string& GetClockText() const { return m_strClock; }
    std::uint32_t TimerId(int which) const { return m_hSelf + std::uint32_t(which); }
    CACEdit* GetCodeEdit() const { return m_pEdit.get(); }

protected:
    int onCreate() override;
    void onDestroy() override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onTimer(std::uint32_t timerId) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    int CharWidth();
    // True over the status text or the name of slot 0, 1 or 2.
    bool OnTextOrName(plat::Point p);
    void DrawStrip(plat::Dc& dc);
    void DrawIcons(plat::Dc& dc);
    // The connection icon the connections call for now.
    const char* ConnectionIcon();
    // The clock's cell: its bitmap, which covers the cell, and the time; false when the bitmap
    // does not load.
    bool DrawClock(plat::Dc& dc);
    void SetBlink(bool on);

    std::uint8_t m_byStyle = kStatusStyleStandard;
    plat::Window* m_pTopStrip = nullptr;
    plat::Window* m_pBottomStrip = nullptr;
    bool m_bBlink = false;
    bool m_bBlinkPhase = false;
    plat::Rect m_rcStatus, m_rcStrip, m_rcIcons, m_rcIconHover, m_rcClock;
    plat::HandleTable::Handle m_hSelf = plat::HandleTable::kNoHandle;
    std::string m_strClock;
    const char* m_pDrawnIcon = nullptr;  // the connection icon last painted
    float m_fActivity = -1.0f;
    int m_nDispInfo = 0;
    int m_nDispAlarm = 0;
    plat::Bitmap m_bmpBack;
    bool m_bHasBack = false;
    std::unique_ptr<CACEdit> m_pEdit;
    std::unique_ptr<plat::AnimateCtrl> m_pAnimate;
    int m_nBoundary[4] = {};
    int m_nDrawnSlots = 0;
    plat::Rect m_rcNames[3];
    plat::Rect m_rcCells[20];

    // Pushed quotes and the news file as the frame's answer handler hands them over.
public:
    // One 36-byte record of a 0x0A02 answer for the index strip.
    void OnPushedQuoteRecord(const std::uint8_t* record) override;
    // The whole 0x0A02 answer after its records.
    void OnPushedQuoteAnswer(const std::uint8_t* answer, std::size_t length) override;
    // A new news-ticker file arrived: every ticker loads its content again.
    void ReloadScrollNews() override;
    int GetNewsReloads() const { return m_nNewsReloads; }

private:
    int m_nNewsReloads = 0;
};

// The status window of the process (null when none); the status strip keeps it here.
extern CKtStatusWnd* g_pStatusWnd;
