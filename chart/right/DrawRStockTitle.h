// The one-line head of the right-hand panel: the instrument's code and name on a strip; on the
// user-defined page its four right-hand strips are buttons.
#pragma once

#include "chart/right/DrawRTable.h"
#include "host/CommandIds.h"

class CDrawRStockTitle : public CDrawRTable {
public:
    static constexpr int kNameChars = 16;
    static constexpr int kButtonWidth = 16;

    explicit CDrawRStockTitle(const plat::Rect& rect = {});
    ~CDrawRStockTitle() override;

    const char* GetRuntimeClass() const override { return "CDrawRStockTitle"; }
    void Serialize(plat::Archive& ar) override;
    // The first argument is the pane's current tab id.
    bool OnLButtonDown(std::uint32_t tab, int x, int y, PaneHost* view) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;

    int BuildCells(PaneHost* view);
    // The parameter of the button strip under x (27, 59, 58, 57 from the right), 0 for none.
    int ButtonAt(int x, int y) const;

private:
    void Repaint(PaneCanvas* view);
};
