// The data tip: one floating tip window per process with a bold title strip and a text area,
// shown after the mouse rests, kept inside its owner, pinned or closed by its two buttons,
// hidden when the mouse leaves it, a button is pressed outside it or a key is pressed. It also
// shows the help texts of dialog controls kept in Setting/DialogTip.cfg.
#pragma once

#include "controls/OstButton.h"
#include "controls/TipEdit.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// Flag bits of a tip and of ShowDataTip.
inline constexpr std::uint32_t kTipPinned = 0x00010000;
inline constexpr std::uint32_t kTipControlHelp = 0x00040000;  // ShowDataTip only
inline constexpr std::uint32_t kTipShowNow = 0x01000000;      // at once and pinned
inline constexpr std::uint32_t kTipAnchored = 0x02000000;
inline constexpr std::uint32_t kTipAlignStart = 0x04000000;
inline constexpr std::uint32_t kTipAlignEnd = 0x08000000;
inline constexpr std::uint32_t kTipAlignCentre = 0x10000000;
inline constexpr std::uint32_t kTipBelow = 0x20000000;
inline constexpr std::uint32_t kTipAbove = 0x40000000;
inline constexpr std::uint32_t kTipVCentre = 0x80000000;

// Ids of the tip's parts and pictures.
inline constexpr std::uint16_t kTipPinButton = 4097;
inline constexpr std::uint16_t kTipCloseButton = 4098;
inline constexpr std::uint32_t kTipTextAreaId = 10001;
inline constexpr std::uint32_t kIdbPinOn = 28594;
inline constexpr std::uint32_t kIdbPinOff = 28595;
inline constexpr std::uint32_t kIdbTipClose = 140;
inline constexpr int kTipTitleHeight = 15;
inline constexpr int kTipMinWidth = 130;
inline constexpr int kTipButtonSize = 14;
inline constexpr std::uint32_t kTipShowDelayMs = 800;
inline constexpr std::uint32_t kTipAnchoredDelayMs = 250;
inline constexpr int kTipMaxLines = 8;
inline constexpr const char* kDialogTipFile = "DialogTip.cfg";

// The id of the registered message "Open DataTip".
plat::MsgId OpenDataTipMessage();

class CKtDataTip : public plat::Window {
public:
    CKtDataTip();
    ~CKtDataTip() override;

    virtual bool Create(plat::Window* parent, std::uint32_t flags);
    virtual void SetStyle(const plat::Font* textFont, const plat::Font* titleFont, const plat::Color* textBk,
                          const plat::Color* textColour, const plat::Color* titleBk, const plat::Color* titleColour);
    // (0, 0) means the anchor.
    virtual void Reposition(int x, int y);
    virtual const plat::Color* GetTextBkColor() const;
    virtual const plat::Color* GetTextColor() const;
    virtual const plat::Color* GetTitleBkColor() const;
    virtual const plat::Color* GetTitleTextColor() const;
    virtual void CreateButton(std::uint16_t id);
    virtual void DestroyButtons();
    virtual void OnButton(std::uint16_t id);

    // A request to show (delayed unless kTipShowNow).
    void Show(plat::Point pt, const std::string& title, const std::string& text, plat::WindowId owner, std::uint32_t flags);
    void Hide();
    void Popup();
    void SetText(const std::string& text);

    const std::string& Title() const { return m_strTitle; }
    const std::string& Text() const { return m_strText; }
    std::uint32_t Flags() const { return m_dwFlags; }
    plat::Point Anchor() const { return m_ptAnchor; }
    plat::Point Offset() const { return m_ptOffset; }
    int ContentWidth() const { return m_nWidth; }
    int ContentHeight() const { return m_nHeight; }
    bool IsShown() const { return exists() && isVisible(); }
    bool IsPinned() const { return m_bPinned; }
    bool IsShowPending() const { return m_bTimerRunning; }
    std::uint32_t ShowTimerId() const { return m_nShowTimer; }
    // This tip's own delay before it shows (0: the program-wide one).
    void SetShowDelay(std::uint32_t ms) { m_nShowDelay = ms; }
    std::uint32_t ShowDelay() const { return m_nShowDelay ? m_nShowDelay : GetTimerPeriod(); }
    // How many delayed shows were started.
    int ShowTimerStarts() const { return m_nTimerStarts; }
    const plat::Font& TextFont() const { return m_fontText; }
    const plat::Font& TitleFont() const { return m_fontTitle; }
    CTipEdit& TextArea() { return m_edit; }
    COstButton* Button(std::uint16_t id) const;
    // The zone outside which a mouse move hides the tip (screen).
    plat::Rect HideZone() const;

    // The tip that is shown now, the target of the input observer.
    static CKtDataTip* Current();
    // The line extent every tip measures with.
    static plat::Size LineExtent();

protected:
    void onPaint(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t, plat::Point) override {}
    void onTimer(std::uint32_t timerId) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDestroy() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    friend void TipInputObserver(const plat::Msg& msg);
    void KillShowTimer();
    void PlaceTextArea();
    void SetPinButton(bool pinned);

    plat::Point m_ptOffset{14, 14};
    plat::Point m_ptAnchor{0, 0};
    int m_bCreated = 0;
    std::uint32_t m_nShowTimer = 0;
    std::uint32_t m_nShowDelay = 0;
    bool m_bTimerRunning = false;
    int m_nTimerStarts = 0;
    bool m_bPinned = false;
    std::string m_strTitle;
    std::string m_strText;
    plat::Rect m_rcText{};
    int m_nWidth = kTipMinWidth;
    int m_nHeight = 0;
    plat::Font m_fontTitle;
    plat::Font m_fontText;
    CTipEdit m_edit;
    std::uint32_t m_dwFlags = 0;
    std::map<std::uint16_t, std::unique_ptr<COstButton>> m_mapButtons;

    // The two process-wide settings the main frame takes from the system options.
public:
    // Lines shown before the text scrolls (default 8).
    static void SetMaxLineCount(std::uint16_t lines);
    static int GetMaxLineCount();
    // Delay before a tip shows, in milliseconds (default 800).
    static void SetTimerPeriod(std::uint16_t ms);
    static std::uint32_t GetTimerPeriod();
};

// The tip object when its window exists; otherwise a new one, created with the parent (or the
// main window) as owner. Null when no window can be made.
CKtDataTip* GetDataTip(plat::Window* parent = nullptr);
// The tip object when there is one, else null (never makes one).
CKtDataTip* FindDataTip();

// Hands the tip its look: each non-null colour pointer replaces the kept one (read when the
// tip paints); each non-null font is copied.
void SetDataTipStyle(const plat::Font* textFont, const plat::Font* titleFont, const plat::Color* textBackground,
                     const plat::Color* textColour, const plat::Color* titleBackground, const plat::Color* titleColour);

// With close non-null and non-zero only hides an existing tip and returns null; otherwise shows
// the texts at the point for the window (with kTipControlHelp: the help text of a dialog
// control, looked up in DialogTip.cfg) and returns the tip.
CKtDataTip* ShowDataTip(int x, int y, const std::string& title, const std::string& text, std::uint32_t flags,
                        plat::WindowId window, int* close);

// The tip of the settings' requests, shown for the request main window.
void ShowDataTipInfo(int x, int y, const std::string& first, const std::string& second,
                     intptr_t unused, uint32_t option);
void ShowDataTipResource(int x, int y, int firstTextId, int secondTextId, uint32_t option);
void HideDataTip();
