// The real-time commentary window "实时解盘" (dialog 465): one process-wide pop-up at the bottom
// right of the screen that lists the commentary lines of the pushes (0x0A08) the child frame
// gives it, each a wrapped paragraph under its date and time.
#pragma once

#include "controls/OstBaseDialog.h"
#include "host/CommandIds.h"
#include "platform/controls/ListBox.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The item data of one list line.
struct RealTimeInfoItem {
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::string header;  // date and time, "\r\n" at its end
    std::int16_t more = 0;  // 1: a summary of a longer item
    std::string body;
};

// One record of a commentary packet, as read from its bytes.
struct RealTimeInfoRecord {
    static constexpr int kTextAt = 76;
    static constexpr int kShortSize = 77;  // a record without text
    static constexpr int kSummaryBytes = 64;
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::string summary;  // UTF-8
    std::int16_t more = 0;
    std::string text;  // UTF-8
    // The record at bytes while it is whole; its size to *size (0 when it is not).
    static bool Read(const std::uint8_t* bytes, std::size_t available, RealTimeInfoRecord& out, int* size);
};

// The list of the window: owner-drawn lines of their own heights on the commentary blue.
class CRealTimeInfoListBox : public plat::ListBox {
public:
    static constexpr plat::Color kFill = 0xE58A5C;  // a blue, as a COLORREF
    static constexpr int kFontHeight = 12;
    static constexpr int kTextIndent = 2;

    // Header and body of a record, and the height they take in the list's width.
    void FormatRecord(const RealTimeInfoRecord& record, std::string* header, std::string* body, int* height);
    int MeasureText(const std::string& text);
    // The line's item data, null for none.
    const RealTimeInfoItem* ItemAt(int index) const;
    void ClearItems();
    // Whether a client point lies on a summary line (the hand shows there, a click opens it).
    bool IsLinkAt(plat::Point p) const;

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    bool onEraseBkgnd(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;

private:
    std::unique_ptr<plat::Font> MakeFont() const;
    void DrawItem(const plat::DrawItemStruct& dis);
    bool m_bHand = false;
};

class CKtFloatWnd : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 465;
    static constexpr std::uint32_t kListId = 1001;
    static constexpr std::uint32_t kHoverTimer = 2;
    static constexpr std::uint32_t kHoverMs = 5000;
    // A page opened under the notice may bring a tab strip there: looked at again this often.
    static constexpr std::uint32_t kTabsTimer = 3;
    static constexpr std::uint32_t kTabsMs = 500;
    static constexpr int kDragBand = 22;
    static constexpr std::uint16_t kPacketType = 0x0A08;
    static constexpr int kSettingsPage = 10161;

    CKtFloatWnd();
    ~CKtFloatWnd() override;

    // Makes the window owned by the parent (hidden until a packet is shown); false on failure.
    virtual bool Create(plat::Window& parent);
    // 1 when the packet was taken (a packet of another type too), 0 when it is not shown.
    virtual int AddPacket(const std::uint8_t* packet, std::size_t length);
    static bool IsCategoryShown(int category, bool force);
    // The commentary packets offered to the window since the start, shown or not.
    static int PacketsOffered();
    // 2 close, 1 settings, 0 open page, -1 none.
    int HitCaptionButton(plat::Point screenPt) const;
    // The screen rectangle of a caption button (the results of HitCaptionButton); empty for none.
    plat::Rect CaptionButtonOnScreen(int result) const;
    void OpenItemDetails(const RealTimeInfoItem& item);
    // Moves the notice off a docked bar (screen rectangle) it lies over: above a bar below its
    // top (leaving the status bar's room between them), else below the bar; it keeps its left
    // edge. Nothing when they do not overlap.
    void KeepClearOf(const plat::Rect& bar);
    // Moves the notice above each shown tab strip of the program's main window it lies over
    // (the right panel's at the bottom right), so a click on a tab reaches the tab.
    void KeepClearOfTabs();
    // Moves the notice with the main window's bottom right corner when that window is moved or
    // sized, inside the screen and clear of its tabs.
    void FollowMainWindow();
    // Scrolls the list to its last (newest) lines.
    void ShowNewestLines();
    int AddRecord(const RealTimeInfoRecord& record);
    void ClearList();

    const std::string& GetTitle() const { return m_strTitle; }
    CRealTimeInfoListBox* GetList() const { return m_pList.get(); }

protected:
    bool OnInitDialog() override;
    void onDestroy() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onTimer(std::uint32_t id) override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    void onClose() override { destroy(); }

private:
    plat::Rect ListRect() const;
    plat::Rect CommentaryPlace() const;
    plat::Rect m_rcMargins{6, 20, 0, 0};
    std::string m_strTitle = "实时解盘";
    int m_nCategory = 0;
    std::unique_ptr<CRealTimeInfoListBox> m_pList;
    bool m_bHand = false;
    // The main window's rectangle when the notice was last placed beside it.
    plat::Rect m_rcMainAtPlace;
};

// The process-wide window, null when there is none. Closing it destroys and frees it.
CKtFloatWnd* GetCommentaryWindow();
// Makes it with the parent when there is none (a failed creation leaves none); made tells
// whether this call made it. Tests may put in their own maker.
CKtFloatWnd* EnsureCommentaryWindow(plat::Window& parent, bool* made);
// The user closed the window with its ×: the pushes that follow don't bring it back until the
// user asks for the commentary again.
bool CommentaryClosedByUser();
void SetCommentaryClosedByUser(bool closed);
// Counts a push that no window was offered (PacketsOffered counts every push, shown or not).
void CountCommentaryPush();
void SetCommentaryWindowMakerForTests(std::function<std::unique_ptr<CKtFloatWnd>()> maker);
