// The Gann page: hosts the Gann square or the Gann hexagon that its code record selects and
// passes it the mouse, the keys, tips and menus.
#pragma once

#include "chart/CutPane.h"
#include "common/UpdateProgramThread.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/CommandIds.h"

class CDrawGannBase;

class CCutGannAnalysis : public CCutPane {
public:
    CCutGannAnalysis(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock)
        : CCutPane(rect, view, stock)
    {
    }
    const char* GetRuntimeClass() const override { return "CCutGannAnalysis"; }
    // The keys of the code record's period low byte.
    static constexpr int kGannSquare = 'p';
    static constexpr int kGannHexagon = 'q';

    // Copies the view's code record; null is ignored.
    void SetCodeRecord(const formula::FormulaParamInfo* record)
    {
        if (record) m_record = *record;
    }
    const formula::FormulaParamInfo& GetCodeRecord() const { return m_record; }
    // Hides the object shown and shows the one the record's key selects (kept among the
    // children once made) with the instrument's start price; the key shown, 0 for none.
    int SetupGannObject(StockUserInfo* stock);
    // The key of the object shown, 0 for none.
    int GetFigureKind() const;
    CDrawGannBase* GetGannObject() const { return m_pGann; }

    // --- the page's chart-object operations ---
    int EditParameters() override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    int TrackPopupMenu(int flags, int x, int y) override;
    int ShowInfoMine(int x, int y, int c, int d, int e) override;
    // Page Up/Down zoom, End resets the scale, Home the origin, the arrows scroll by 2.
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    // The linked chart's request for the page's instrument, sent as one combined request.
    void AskData() override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    // Takes the instrument and passes it to the linked page.
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;

private:
    formula::FormulaParamInfo m_record;
    DataTipInfo m_tip;
    CDrawGannBase* m_pGann = nullptr;
};
