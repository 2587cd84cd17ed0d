// The mini window (dialog 10364 "迷你窗口"): a small skinned, resizable, captionless window the
// user keeps instead of the main one. Its top strip shows the selected instrument and three
// painted buttons (close, minimise, main window) and drags the window; the mini view fills
// the rest. One per process, made on first use and afterwards only hidden and shown.
#pragma once

#include "controls/LoginPos.h"
#include "controls/OstBaseDialog.h"
#include "platform/paint/Bitmap.h"
#include "quote/tree/MiniQuoteWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EmbeddedView;
struct CommEventRecord;
namespace plat {
class ToolTip;
}

class CDlgMini : public COstBaseDialog, public MiniQuoteWindow {
public:
    static constexpr std::uint32_t kDialogId = 10364;
    static constexpr int kIdcView = 10465;
    static constexpr int kIdBlank = 4100;
    static constexpr int kIdClose = 4097;
    static constexpr int kIdMini = 4098;
    static constexpr int kIdMax = 4099;
    static constexpr const char* kSection = "MiniSetting";
    static constexpr int kStripHeight = 80;
    static constexpr int kTipRequest = 1000;
    static constexpr plat::Size kMinTrack{282, 80};
    static constexpr plat::Size kMaxTrack{328, 614};

    // One item: rectangle, id, text and tip text (LoginPos.cfg fields 6 and 7).
    struct ControlItem {
        plat::Rect rect;
        int id = 0;
        std::string text;
        std::string tip;
    };

    // The fields of a quote row the strip shows, copied at each SetQuoteRecord (the page may
    // drop its rows without notice).
    struct QuoteFields {
        std::string name;
        std::string code;
        std::uint16_t market = 0;
        std::int32_t latest = 0;
        std::int32_t firstReference = 0;
        std::int32_t secondReference = 0;
        std::int32_t prevClose = 0;      // the row's
        std::int32_t tablePrevClose = 0; // the stock table's, 0 when unknown
        std::int16_t decimals = 2;
        std::int32_t divisor = 1;
    };

    explicit CDlgMini(plat::Window* owner = nullptr);
    ~CDlgMini() override;
    // The one instance, null when none exists.
    static CDlgMini* GetInstance();
    // Makes the window (hidden) when it does not exist yet.
    bool Create(plat::Window* owner = nullptr);
    // Shows it in the middle of the screen.
    void ShowCentred();

    // The visible flag: set by the openers, cleared by the close button, 0 at a zero width.
    bool m_bStayShown = false;
    EmbeddedView* GetView() const { return m_pView.get(); }
    const std::vector<std::unique_ptr<ControlItem>>& Items() const { return m_items; }
    int HoverIndex() const { return m_nHover; }
    plat::Rect ButtonStrip() const { return m_rcButtons; }
    bool HasQuote() const { return m_bHasQuote; }
    const QuoteFields& Quote() const { return m_quote; }

    void SetQuoteRecord(const QuoteFields& row);
    void RefreshView(int code, int arg);
    // Hands an answer to the embedded page.
    void AcceptData(const CommEventRecord* record);
    // What the tree quote page tells the open mini window: refreshes go to the view, the row
    // of the selected instrument becomes the strip's copy.
    void RefreshTree(int a, int b) override { RefreshView(a, b); }
    void ShowQuoteRecord(const StuTreeQuotedata& row) override;

    // The sizing code of a screen point of the window rectangle (edges within 3 pixels, then
    // corners within 10 on both axes), HTCLIENT elsewhere.
    static int SizingHitTest(const plat::Rect& window, plat::Point p);
    // The strip's reference price, change text and percentage text.
    static std::int32_t ReferencePrice(const QuoteFields& row);
    static std::string ChangeText(const QuoteFields& row);
    static std::string PercentText(const QuoteFields& row);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void onClose() override { OnCancel(); }
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void OnNcLButtonDown(int hitTest, plat::Point screenPt) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void Hide();
    void AddItem(int id, const char* key);
    void Layout(int cx, int cy);

    std::unique_ptr<EmbeddedView> m_pView;
    plat::Window* m_pOwner = nullptr;
    QuoteFields m_quote;
    bool m_bHasQuote = false;
    plat::Bitmap m_bmpBack;
    int m_nHover = 0;
    std::vector<std::unique_ptr<ControlItem>> m_items;
    plat::Rect m_rcButtons;
    std::unique_ptr<plat::ToolTip> m_pTip;

public:
    plat::ToolTip* ToolTip() const { return m_pTip.get(); }
};

// The one mini window (null until made).
CDlgMini* GetMiniDialog();
// Makes it when missing, owned by the process; it stays until the program ends.
CDlgMini* EnsureMiniDialog(plat::WindowId owner);
// Destroys the one the process made (shut-down and tests).
void DestroyMiniDialog();
