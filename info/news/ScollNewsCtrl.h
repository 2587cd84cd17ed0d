// The scrolling news and quote ticker: news lines of dynnews.ini, live quotes of one block and
// the latest real-time announcements, drawn once into a strip that a timer scrolls.
#pragma once

#include "common/InfoIndexFile.h"
#include "data/comm/RequestOwner.h"
#include "info/news/ScrollNewsSettings.h"
#include "platform/paint/Bitmap.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CommEventRecord;
struct StockUserInfo;
class COstButton;
namespace plat {
class Dc;
class Font;
class ImageList;
}

// Draws the status strip's index cells into a band (the floating multi-line ticker's caption).
using TickerCaptionPainter = void (*)(plat::Dc* dc, plat::Rect* rect, int flags);
// What a "#" link runs: the argument text, or null without one.
using TickerAction = std::function<void(const char* argument)>;

inline constexpr std::uint32_t kTickerButtonId = 4097;
inline constexpr std::uint32_t kTickerButtonBitmap = 10105;
inline constexpr int kTickerNoticeKind = 2048;
inline constexpr int kTickerNoticeKeep = 20;
inline constexpr int kTickerMinWidth = 300;
inline constexpr int kTickerCaptionBand = 20;
inline constexpr int kTickerButtonWidth = 17;
inline constexpr int kTickerDragHoldMs = 100;
// Item icons of the shared image list.
inline constexpr int kTickerIconQuote = 0;
inline constexpr int kTickerIconNews = 2;
inline constexpr int kTickerIconNotice = 18;
// Commands of the context menu.
inline constexpr std::uint32_t kTickerCmdNews = 1;
inline constexpr std::uint32_t kTickerCmdBlock = 2;
inline constexpr std::uint32_t kTickerCmdMultiLine = 4;
inline constexpr std::uint32_t kTickerCmdFloat = 5;
inline constexpr std::uint32_t kTickerCmdActivateMain = 6;
inline constexpr std::uint32_t kTickerCmdHideMain = 7;
inline constexpr std::uint32_t kTickerCmdExitMain = 8;
inline constexpr std::uint32_t kTickerCmdSettings = 20;
inline constexpr std::uint32_t kTickerCmdNotices = 30;
inline constexpr std::uint32_t kTickerCmdNoticeFirst = 1080;
inline constexpr std::uint32_t kTickerCmdColumnFirst = 10000;
inline constexpr std::uint32_t kTickerCmdColumnLast = 10100;

class CScollNewsCtrl : public plat::Window, public RequestOwner {
public:
    // One item of the strip.
    struct general_attribs {
        plat::Rect position;  // in the strip
        std::int32_t icon = -1;
        std::uint32_t format = 0;
        std::string title;
        std::string link;                       // news lines only
        StockUserInfo* stock = nullptr;         // a quote item's instrument
        const InfoIndexRecord* notice = nullptr;  // an announcement's record
        std::int32_t kind = -1;
        std::map<std::uint32_t, std::string> cells;  // column id -> text

        bool IsQuote() const { return !cells.empty(); }
        // Sizes position from its top-left corner, then draws the item there.
        void Measure(plat::Dc& dc);
        void Draw(plat::Dc& dc, std::uint16_t mode) const;
        // What a click on the item does; the owning ticker gives the main frame and floating.
        void Open(CScollNewsCtrl& owner) const;
    };

    CScollNewsCtrl();
    ~CScollNewsCtrl() override;

    // --- the tickers of the process ---
    static CScollNewsCtrl* CreateNewsTicker(plat::Window* parent, plat::WindowId mainFrame, const std::string& text,
                                            TickerCaptionPainter painter);
    // Saves the settings, then destroys that ticker (every ticker for null).
    static void DestroyTickers(CScollNewsCtrl* ticker);
    static void SetScrollTimerAll(int unused, int on);
    static void SaveSettings();
    static void LoadSettings();
    // Column list edits: 1 when found (removed with change) or appended with change, else 0.
    static int ToggleColumn(std::uint32_t column, int change);
    static ScrollNewsSettings& Settings();
    static std::vector<std::uint32_t>& Columns();
    // The shared font (null when it could not be made); a new one from lf, false when it fails.
    static const plat::Font* TickerFont();
    static bool SetTickerFont(const plat::LogFont& lf);
    static const std::vector<CScollNewsCtrl*>& Instances();
    static plat::WindowId MainFrameWindow();
    static bool IsScrollPaused();
    // The numbered actions of "#" links; 0 names none.
    static void RegisterAction(int number, TickerAction action);
    static void ClearActions();
    // Drops every shared object (the end of the program, and tests).
    static void ReleaseShared();

    // --- content ---
    void LoadContent();
    void LoadNewsFile();
    void LoadBlockStocks();
    void LoadAnnouncementFile(int n);
    // Lays the items out and draws them into the strip; the item at keep (a client point) stays
    // in view when one lies there.
    void RenderStrip(const plat::Point* keep = nullptr);
    void UpdateQuoteItem(const std::uint8_t* record);
    void OpenAnnouncement(const InfoIndexRecord* record);

    // --- input ---
    int HitTest(plat::Point p) const;
    bool IsInMoveHandle(plat::Point p) const;
    // The press loop: drag scrolling and the release's item; the index opened, else -1.
    int TrackMouse(plat::Point p);
    void ShowMenu();
    // A menu command as the menu runs it.
    void RunMenuCommand(std::uint32_t id);
    plat::LParam OnCommData(plat::WParam w, const CommEventRecord* event);
    std::intptr_t OnCompileData(plat::WParam w, plat::LParam l);

    // --- state ---
    const std::vector<std::unique_ptr<general_attribs>>& Items() const { return m_items; }
    const std::vector<std::unique_ptr<InfoIndexRecord>>& Announcements() const { return m_notices; }
    const std::vector<StockUserInfo*>& BlockStocks() const { return m_blockStocks; }
    int ScrollPosition() const { return m_nPosition; }
    void SetScrollPosition(int position) { m_nPosition = position; }
    int StripLength() const { return m_nLength; }
    const plat::Rect& TextArea() const { return m_rcText; }
    const plat::Rect& HotRect() const { return m_rcHot; }
    const plat::Bitmap& Strip() const { return m_strip; }
    bool IsTimerRunning() const { return m_bTimer; }
    int LineHeight() const;
    COstButton* Button() const { return m_pButton.get(); }

    bool CreateTickerWindow(const plat::Rect& rect, plat::Window* parent, bool floating);

protected:
    int onCreate() override;
    void onDestroy() override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onTimer(std::uint32_t timerId) override;
    void onShowWindow(bool show) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t, plat::Point) override {}
    void onRButtonDown(std::uint32_t, plat::Point) override { ShowMenu(); }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    static constexpr std::uint32_t kScrollTimer = 1;

    void StartTimer();
    void StopTimer();
    void FreeItems();
    void Layout();
    void CheckHover();
    void HoverAt(plat::Point p);
    void DrawItemInStrip(const general_attribs& item);
    void PaintCaption(plat::Dc& dc);
    void OnMainReady(bool floating);
    void SetFloating(bool on);
    void ResizeFloating();
    void TakeNoticeList(const CommEventRecord* event, const std::uint8_t* packet, std::size_t length);
    std::intptr_t SendToMain(plat::WParam w, plat::LParam l) const;
    void WriteAnnouncementFile() const;

    plat::Rect m_rcText;
    plat::Rect m_rcHot;
    std::vector<std::unique_ptr<general_attribs>> m_items;
    std::vector<std::unique_ptr<InfoIndexRecord>> m_notices;
    int m_nPosition = 0;
    int m_nLength = 1;
    std::int16_t m_nVOffset = 0;
    plat::Bitmap m_strip;
    std::string m_strBlock;
    std::vector<StockUserInfo*> m_blockStocks;
    std::unique_ptr<COstButton> m_pButton;
    bool m_bTimer = false;
    // Hidden itself, the ticker scrolls nothing: its timer is off until it shows again.
    bool m_bTimerParked = false;
};

// The announcement file, InfoData/实时解盘/当前实时公告.fav.
std::string TickerAnnouncementFile();
