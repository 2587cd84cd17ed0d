// The stock pane of the right-hand panel: the title, a main quote table chosen by the
// instrument's market and the current tab's object below it; it builds the tick requests,
// hands answers to its objects and routes input to the object of the current tab.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/objects/CutBase.h"

class CDrawRStockTick;
class CDrawRStockTitle;
class CDrawRTable;
class CCutStockTrend;
struct RightPaneViewRecord;
namespace plat {
class Window;
}

class CCutRBottom : public CCutBase {
public:
    // The object slots, each null until its get-or-create first runs. Slots whose classes
    // are not in the program yet stay null: layout, requests and routing skip them.
    enum Slot {
        kTitle,
        kStockForm,
        kBondForm,
        kFundForm,
        kFuturesFormA,
        kFuturesFormB,
        kFuturesFormC,
        kTenLevel,
        kExtInfo,
        kIndexForm,
        kTickA,
        kTickB,
        kTickC,
        kTickD,
        kPriceLadder,
        kTrend,
        kIndexTrend,
        kUserDefine1,
        kUserDefine2,
        kUserDefine4,
        kUserDefine8,
        kHKStaticA,
        kHKStaticB,
        kHKLine,
        kHKBrokerA,
        kHKBrokerB,
        kHKBrokerC,
        kHKBrokerD,
        kHKOrder,
        kHKQuote1,
        kHKQuote0,
        kHKForm,
        kHKValue1,
        kHKValue0,
        kFuturesValue,
        kFuturesTotal,
        kForeignForm,
        kDragon,
        kSlotCount
    };

    static constexpr const char* kHelpText = "[商品-右小图基本信息]";

    CCutRBottom();
    CCutRBottom(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view);
    ~CCutRBottom() override;

    const char* GetRuntimeClass() const override { return "CCutRBottom"; }
    void Serialize(plat::Archive& ar) override;

    int SetPaneType(int type);
    int SelectTab(int tab);
    CKtDrawObj* GetTabFigure(std::uint32_t id);
    // Requests the current main table's data now, with the page's codes, in one combined send;
    // nothing while the pane lags behind its page's instrument.
    void RequestMainTableNow();
    // The pane shows another instrument than its form holds or than the page it is linked with
    // shows (between a page's switch and the panel's).
    bool LagsBehindPage();

    // --- overrides ---
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    void Release() override;
    // The view forgets every object when the panel changes pane: attached again, the pane
    // brings its objects back into the view's list.
    bool AttachToView(PaneHost* view, bool registerIt) override;
    StockUserInfo* GetStock() override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void EnableCrossCursor(bool enable) override {}
    void AskData() override {}
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnMouseWheel(std::uint32_t flags, short delta, int x, int y) override;
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    bool OnCommand(std::uint32_t id, std::intptr_t value) override;
    int TrackPopupMenu(int flags, int x, int y) override;
    // The list of the trend page on tab 40003, of the index trend page on 40004.
    std::vector<CKtBase*>* GetPageItemList() override;
    // Passed to the user-defined pane of tabs 40055 and 40056.
    int OnPaneNotify(int first, int second) override;
    std::string GetHelpID(plat::Point point = {}) const override;

    // --- state ---
    int GetPaneType() const { return m_nPaneType; }
    int GetCurrentTab() const { return m_nTab; }
    CKtDrawObj* GetSlot(Slot slot) const { return m_slots[slot]; }
    // Creates the slot's object when it is empty and its class exists; the object or null.
    CKtDrawObj* GetOrCreate(Slot slot);
    CDrawRTable* GetMainTable() const { return m_pMainTable; }
    CDrawRStockTick* GetTickTable() const { return m_pTickTable; }
    CDrawRStockTitle* GetTitle() const;
    CKtDrawObj* GetTabObject() const { return m_pTabObject; }
    int GetObjectCount() const { return int(m_objects.size()); }
    bool IsTabMaximised(int tab) const;
    // The bit of a tab in the maximised word, -1 for a tab without one.
    static int MaximiseBit(int tab);
    std::uint16_t GetMaximisedBits() const { return m_wMaximised; }
    plat::Window* GetTabWindow() const { return m_pTabWindow; }
    // The display object of a tab 40036-40038, created once per tab id when asked to.
    CKtDrawObj* DisplayObject(int tab, bool create);

private:
    void ChooseMainTable();
    CDrawRStockTick* TickTable(Slot slot, int option);
    static int FuturesTickMode(const StockUserInfo* stock);
    CKtDrawObj* Adopt(Slot slot, std::unique_ptr<CKtDrawObj> object);
    void ShowObjects(CKtDrawObj* main, CKtDrawObj* object, int tab, const plat::Rect& area);
    void PlaceTabTable(int tab, CKtDrawObj*& main, CKtDrawObj* object, plat::Rect area, bool fit);
    // The table or page that owns the tab's input; created on the tabs that have one.
    CKtDrawObj* TabTable(bool create);
    void ToggleMaximised(int tab);
    void TellView(int tab, std::uintptr_t action, const plat::Rect* area, bool withStock);
    std::uint8_t* KeepRequest(std::vector<std::uint8_t> bytes, int* outLength);
    std::vector<std::uint8_t> TickRequest(std::uint16_t type, std::uint8_t serial) const;
    void AppendMainRequest(StockUserInfo** stock, std::uint8_t serial, std::vector<std::uint8_t*>* buffers,
                           std::vector<std::uint16_t>* lengths);
    std::uint8_t* TickTabRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths);
    bool WantsMainWithTicks() const;

    std::array<CKtDrawObj*, kSlotCount> m_slots{};
    CDrawRTable* m_pMainTable = nullptr;
    CDrawRStockTick* m_pTickTable = nullptr;
    plat::Window* m_pTabWindow = nullptr;
    std::uint16_t m_wMaximised = 0;
    int m_nPaneType = -1;
    int m_nTab = -1;
    std::vector<std::unique_ptr<CKtDrawObj>> m_objects;
    CKtDrawObj* m_pTabObject = nullptr;
    std::map<int, CKtDrawObj*> m_displays;
    // The pane's own request packets until the caller copied them.
    std::deque<std::vector<std::uint8_t>> m_requests;
    int m_nRequestDepth = 0;
};
