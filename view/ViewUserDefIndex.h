// The user's own floating quotes ("自定义合约"): one quote card per instrument of the block
// "悬浮看盘板块", each with a floating window of its own, kept up to date by the quote list
// answer (0x0E05) and the pushed entries (0x0A02).
#pragma once

#include "common/instruments/CodeInfo.h"
#include "dialogs/FloatItems.h"
#include "data/comm/RequestOwner.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StockUserInfo;

class CViewUserDefIndex : public CViewCutPage {
public:
    static constexpr const char* kBlockName = "悬浮看盘板块";
    static constexpr const char* kHelpId = "[悬浮窗]";
    static constexpr std::uint32_t kFlashTimer = 1994;
    static constexpr std::uint32_t kFlashMs = 500;
    static constexpr int kViewIndexOnClick = 21;
    static constexpr std::uint16_t kRequestQuoteList = 0x0E05;
    static constexpr std::uint16_t kRequestFlags = 0x0008;
    static constexpr const char* kCloseBitmap = "悬浮窗_关闭前.bmp";

    CViewUserDefIndex();
    ~CViewUserDefIndex() override;

    std::string m_strTitle = "自定义合约";
    std::int32_t m_nReserved = 0;
    std::int32_t m_nSelectedSlot = 0;
    std::string m_strUpArrow;
    std::string m_strDownArrow;
    std::int32_t m_nScrollOffset = 0;

    // --- items, data and floating windows ---
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    int onCreate() override;
    void onDestroy() override;
    void onTimer(std::uint32_t id) override;
    void OnRButtonDown(std::uint32_t flags, int x, int y) override {}
    int OnAcceptData(int code, const CommEventRecord* record) override;
    // The registered floating view hears every answer in its own band already.
    int TakeAnswer(const CommEventRecord& record) override;
    void BuildContextMenu(std::uint32_t mode, int x, int y) override {}
    int RefreshPage(int code, int arg) override;
    virtual bool IsOwnPacket(const std::uint8_t* packet, std::size_t length) const;
    virtual void OnQuoteAnswer(const std::uint8_t* packet, std::size_t length, const std::uint8_t* records, int count,
                               const CommEventRecord* event);
    void RecalcPageLayout(plat::Rect rect, int flag) override;
    // The 0x0E05 request of the block's instruments (kept by the view until the next build);
    // with both arrays, the report information request goes onto them first.
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                               std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void SerializeSubView(plat::Archive& ar) override;
    std::vector<StockUserInfo*>* GetCodeList() override;

    void RebuildItems();
    void ReloadItems();
    void SendQuoteRequest(bool force);
    void UpdateItem(int index, const UserItemData& record);
    void SetItemColours(int index, const UserItemData& record, bool flash);
    // False when the market is none of the three (the item stays as it was).
    bool FillItemFromQuote(const StockUserInfo* stock, std::int32_t reference, const std::uint8_t* quote,
                           const std::uint8_t* block, UserItemData& item);
    bool FillItemFromPush(const StockUserInfo* stock, const std::uint8_t* push, UserItemData& record);
    void ApplyToMatchingItems(const UserItemData& record);
    void ShowFloatWindow(int index, bool atStart);
    void PopupAtStart();
    static void AppendItemStocks(std::vector<StockUserInfo*>* list);
    std::uint32_t GetOwnerWord() const { return m_requestOwner.GetOwnerWord(); }
    // Test hooks: the once-per-run flags.
    static void ResetRunFlagsForTests();

    // --- cards, painting and mouse ---
    void InitDrawResources();
    void LayoutSlots();
    void DrawItem(plat::Dc& dc, const plat::Rect& rect, int slot);
    void DrawEmptyItem(plat::Dc& dc, const plat::Rect& rect, int slot);
    bool DrawSkinBitmap(plat::Dc& dc, const plat::Rect& rect, const std::string& file);
    void UpdateItemColours(int slot, std::string* arrow);
    void ShowHelpTip(int x, int y);
    // The add card's picture by the style's colour template.
    static std::string AddCardBitmap();
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void OnLButtonUp(std::uint32_t flags, int x, int y) override;
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void OnMouseMoveCards(std::uint32_t flags, int x, int y);
    // The block wizard on the block; IDOK when it changed the block (tests replace it).
    virtual int RunBlockWizard();

protected:
    void onDraw(plat::Dc& dc) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    bool onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override { OnMouseMoveCards(flags, p.x, p.y); }
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void DispatchAnswer(const CommEventRecord* event);
    int SlotAt(plat::Point p) const;
    void HighlightSlot(int slot);
    void ScrollBy(int steps);
    void RepaintOpenFloatWindows(bool createdOnly);
    std::unique_ptr<plat::Font> m_fonts[3];
    RequestOwner m_requestOwner;
    std::vector<std::uint8_t> m_request;
    std::vector<std::vector<std::uint8_t>> m_infoRequests;
    std::vector<StockUserInfo*> m_codeList;
    bool m_bHandCursor = false;
};

// The registered view (the one created last; null once it is gone).
CViewUserDefIndex* GetUserDefIndexWindow();
void SetUserDefIndexWindow(CViewUserDefIndex* window);
// One entry of a 0x0A02 push (its code and its data block) to the registered view's items.
void UpdateFloatItemsFromPush(const CodeInfo* code, const std::uint8_t* data);
