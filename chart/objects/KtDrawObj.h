// The drawable layer of the chart objects: resize handles, selection tracker, repainting
// rectangle changes, the object's own instrument record and value formatters.
#pragma once

#include <memory>
#include <string>

#include "chart/objects/KtBase.h"
#include "chart/objects/Replayer.h"

class CKtDrawObj : public CKtBase, public CReplayer {
public:
    static constexpr int kHandleCount = 8;
    static constexpr int kHandleHalf = 3;      // hit rectangle: 3 pixels around the point
    static constexpr int kTrackerSquare = 5;   // inverted square of a handle
    static constexpr int kTrackerOffset = 2;

    CKtDrawObj();
    explicit CKtDrawObj(const plat::Rect& rect);
    ~CKtDrawObj() override;

    // The same as AddStyle; answers the object.
    CKtDrawObj* AddFlags(std::uint32_t bits)
    {
        AddStyle(bits);
        return this;
    }

    // --- overrides of the base ---
    const char* GetRuntimeClass() const override { return "CKtDrawObj"; }
    void Serialize(plat::Archive& ar) override;
    void Release() override;
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    void Show(bool show, PaneHost* view, bool recursive) override;
    StockUserInfo* GetStock() override { return m_pStock.get(); }
    bool UpdateStockInfo(const StockUserInfo* record) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override {}
    void OnDataNotify(const CommEventRecord* record, PaneHost* view) override {}

    // --- new virtual operations, in slot order ---
    virtual int GetHandleCount() const { return kHandleCount; }
    virtual plat::Point* GetHandlePoint(plat::Point* out, int handle) const;
    // The standard cursor id of the handle; 0 for other numbers.
    virtual int GetHandleCursor(int handle) const;
    virtual void Draw(plat::Dc* dc, const plat::Rect* clip) {}
    virtual void DrawOverlay(plat::Dc* dc, int value) {}
    virtual void DrawTracker(plat::Dc* dc, int state, const plat::Rect* clip);
    virtual bool ResizeTo(plat::Point point, PaneHost* view);
    virtual int HitTest(int x, int y, PaneHost* view, int extra1, int extra2);
    virtual bool Intersects(const plat::Rect* rect) const;
    virtual bool MoveHandle(int handle, int x, int y, PaneHost* view);
    virtual void ApplyProperty(int first, int second) {}
    // Ends the object; the caller's pointer is dangling afterwards.
    virtual void DeleteSelf();
    virtual int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) { return 0; }
    virtual void ExchangeViewState(void* record, bool load) {}
    virtual void SetStockInfo(const StockUserInfo* record);
    virtual CKtDrawObj* SwitchStock(StockUserInfo* stock) { return nullptr; }
    virtual int GetPointInfo(int a, int b, int c, int d) { return 0; }
    virtual void ForwardOption(int option) {}

    // --- helpers ---
    void GetHandleRect(plat::Rect* out, int handle, PaneHost* view) const;
    // The first word of the linked object, or this object without a link.
    void* GetLinkTarget() const;
    void SetLink(void* link) { m_pLink = link; }
    void FormatUIntValue(std::uint32_t value, std::int32_t reference, std::int32_t divisor, std::int16_t decimals,
                         std::string& out, std::uint16_t flags) const;
    void FormatDoubleValue(double value, std::int32_t reference, std::int32_t divisor, std::int16_t decimals,
                           std::string& out, std::uint16_t flags) const;
    void FormatDoubleValueEx(double value, std::int32_t reference, std::int32_t divisor, std::int16_t decimals,
                             std::string& out, std::uint16_t flags) const;
    void FormatIntValue(std::int32_t value, std::int32_t reference, std::int32_t divisor, std::int16_t decimals,
                        std::string& out, std::uint16_t flags) const;

    void* GetDocument() const { return m_pDocument; }
    void SetDocument(void* document) { m_pDocument = document; }
    std::int32_t m_nCrossMode = 0;
    std::int32_t m_nRefresh = 0;

protected:
    bool IsDrawable() const override { return true; }
    // Called before and after a rectangle change made without a view.
    virtual void OnRectChanging() {}

    void* m_pDocument = nullptr;
    void* m_pData = nullptr;
    std::unique_ptr<StockUserInfo> m_pStock;
    void* m_pLink = nullptr;

    // What a view asks of its panes when it forgets them.
public:
    // Hides (true) or shows again the child windows of the pane's objects; nothing here.
    virtual void SetWindowsHidden(bool hidden) {}
};
