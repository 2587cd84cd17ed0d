// The text viewer of the info page: a read-only rich edit that takes the text answers to its
// page's requests and switches between screen and print colours.
#pragma once

#include "host/CommandIds.h"
#include "platform/controls/RichEdit.h"

#include <cstdint>
#include <utility>
#include <vector>

class CViewInfo;
struct CommEventRecord;
namespace plat {
class Dc;
struct PrintInfo;
}

// The settings entries the info windows are drawn with.
inline constexpr const char* kInfoBackColourName = "资讯背景颜色";
inline constexpr const char* kInfoTextColourName = "资讯前景颜色";
inline constexpr const char* kInfoFontName = "资讯浏览";

// The information page's message to the viewer: wParam the same value clears the text; with a
// text or code in lParam, kInfoTextSetCode hands the tab strip a code record (8 bytes) and any
// other wParam makes the text the label of the strip's tab 4096.
inline constexpr plat::MsgId kMsgInfoTextClear = 0x2B13;
inline constexpr plat::WParam kInfoTextSetCode = 0x2B14;
inline constexpr std::int32_t kInfoTextTabId = 4096;
// The page margins in the profile: 16 bytes, left, top, right and bottom in twips.
inline constexpr const char* kPageMarginSection = "信息浏览-设置";
inline constexpr const char* kPageMarginKey = "szPageMargin";
inline constexpr int kDefaultMarginLeft = 612;
inline constexpr int kDefaultMarginTop = 1440;
inline constexpr int kDefaultMarginRight = 1179;
inline constexpr int kDefaultMarginBottom = 1440;
// The F10 page whose colours the viewer takes, and the option of the automatic scroll.
inline constexpr std::uint16_t kF10PageTemplate = std::uint16_t(kViewInfo);
inline constexpr std::int32_t kScrollIntervalOption = 0x6635;
// The help key whose text a click in help mode shows.
inline constexpr const char* kInfoTextHelpKey = "[个股资料]";

class CInfoTextCtrl : public plat::RichEdit {
public:
    // Reads the page margins from the profile; the destructor writes them back.
    explicit CInfoTextCtrl(CViewInfo* page = nullptr);
    ~CInfoTextCtrl() override;
    CInfoTextCtrl(const CInfoTextCtrl&) = delete;
    CInfoTextCtrl& operator=(const CInfoTextCtrl&) = delete;
    bool Create(const plat::Rect& rect, plat::Window& parent, std::uint32_t style, std::uint32_t id);
    // Replaces the whole text and scrolls to the top.
    void SetInfoText(const std::string& text);
    // 1: black text; 0: key "system" of section "F10前景颜色" (the info text colour by default). The font is
    // always "资讯浏览".
    void ApplyInfoTextColour(int flag);
    // 1: white; 0: key "system" of section "F10背景颜色" (the info background colour by default).
    void ApplyInfoBackColour(int flag);
    void ApplyInfoColours();
    // A colour of the profile ("r,g,b") for a window in the F10 page's frame (template 28491)
    // only; else the default.
    static plat::Color LookupPageColour(const plat::Window* window, const std::string& section,
                                        const std::string& key, plat::Color fallback);
    // The margins in twips (left, top, right, bottom).
    const plat::Rect& GetPageMargins() const { return m_rcMargin; }
    void SetPageMargins(const plat::Rect& margins) { m_rcMargin = margins; }
    // Starts scrolling by the step (lines; negative up; 0 stops) on the timer.
    void StartAutoScroll(int step);
    int GetScrollStep() const { return m_nScrollStep; }
    // Lines of one page of the text (10 when the font gives none).
    int PageLines() const;
    // The timer's interval for a step (ms).
    static int AutoScrollInterval(int step);
    // One tick of the automatic scroll; it stops at the top or the bottom.
    void OnAutoScrollTick();
    const std::string& GetLastText() const { return m_strLastText; }
    plat::Color GetTextColour() const { return m_crText; }
    plat::Color GetBackColour() const { return m_crBack; }

    // An answer to the page's request (kind 4, the current serial, the page as owner): 0x502
    // and 0x503 texts go to the page, a 0x502 index answer to its item list, a 0x504 text into
    // the viewer. False when the answer is not for this viewer.
    bool OnCommData(const CommEventRecord* record);

    // The menu at a screen point: inside a split page the frame's window menu when it has
    // entries, else menu 7003 with the frame's window menu added, 复制 greyed without a
    // selection and the scroll commands greyed at the end they would run into.
    void ShowContextMenu(int x, int y);
    // Printing as a rich-edit view: the text broken into pages of the printable rectangle
    // (the page count into the print information), one page drawn per call.
    void OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info);
    void OnPrint(plat::Dc& dc, plat::PrintInfo& info);
    void OnEndPrinting() { m_printPages.clear(); m_printLines.clear(); }
    int GetPrintPageCount() const { return int(m_printPages.size()); }

    // Keys: Enter to the parent, Esc as "返回", F1/F2/F6 and F5 to the pages of the page's
    // instrument, F12 to the current child frame; false when the rich edit's own handling runs.
    bool OnInfoKey(std::uint32_t key);
    // A double click goes to the owning page first; true when the page took it (its list mode).
    bool OfferDoubleClickToPage(std::uint32_t flags, plat::Point p);
    // Mouse activation as a view answers it: only under a top-level view (the page active, then
    // MA_ACTIVATE); 0 otherwise.
    int OnMouseActivate(plat::Window* top, int hitCode, plat::MsgId message);

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onTimer(std::uint32_t id) override;
    void onDestroy() override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;

private:
    plat::LParam OnPageMessage(plat::WParam w, plat::LParam l);
    // The four margins as dotted lines across the previewed page.
    void DrawPreviewMargins(plat::Dc& dc) const;
    void OnBack();
    // The page's instrument shown in the view frame's page, which then gets the key.
    void PassKeyToViewFrame(std::uint32_t key);
    void ActivateOwningPage();
    CViewInfo* m_pPage = nullptr;
    plat::Color m_crText = 0;
    plat::Color m_crBack = 0xFFFFFF;
    // The lines of the printout and each page's first and past-last line.
    std::vector<std::string> m_printLines;
    std::vector<std::pair<int, int>> m_printPages;
    plat::Rect m_rcMargin {kDefaultMarginLeft, kDefaultMarginTop, kDefaultMarginRight, kDefaultMarginBottom};
    std::string m_strLastText;
    int m_nScrollStep = 0;
};
