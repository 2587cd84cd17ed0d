// The star-field page: the instruments of a category as stars of two quote columns, their
// column-value request, answers and pushes, axis choices, selection and text export.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/figures/DrawTStarField.h"
#include "chart/figures/StarFieldRequest.h"
#include "chart/figures/TipTextInfo.h"
#include "chart/objects/CutBase.h"
#include "chart/objects/DragObjManager.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/CommandIds.h"

// Profile sections and defaults of the axis columns.
inline constexpr const char* kStarSectionX = "星空图X";
inline constexpr const char* kStarSectionY = "星空图Y";
inline constexpr const char* kStarCurrentKey = "Current";

class CCutStarField : public CCutBase, public StarFieldSource {
public:
    // For creation by class name: the axis settings only, no figure.
    CCutStarField();
    CCutStarField(const plat::Rect& rect, PaneHost* view, CKtBase* parent);
    ~CCutStarField() override;

    const char* GetRuntimeClass() const override { return "CCutStarField"; }
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    int ExportData(const std::string& path, int kind, plat::Window* window) override;
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void AskData() override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    bool OnCommand(std::uint32_t id, std::intptr_t value) override;
    void* OnPrepareMenu(plat::Menu* menu) override;
    int TrackPopupMenu(int flags, int x, int y) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;

    // The cross-hair: erased at the old point and drawn at the new one in a client DC.
    void MoveCross(int x, int y, PaneHost* view);
    // XOR lines through the point inside the current object's painter rectangle; the point is
    // kept either way.
    void DrawCross(plat::Dc* dc, int x, int y);
    plat::Point CrossPoint() const { return m_ptCross; }
    const TipTextInfo& Tip() const { return m_tip; }
    const std::vector<CDragObjManager*>& OverlayGroups() const { return m_groupList; }

    // --- StarFieldSource ---
    StarFieldItem* GetItems(int* count) override;
    void GetAxisColumns(int* xColumn, int* yColumn) const override;
    void SelectStock(StockUserInfo* stock, StarFieldItem* item) override;

    virtual int SetCategory(const formula::FormulaParamInfo* record);

    void LoadAxisSettings();
    void CreateFigure(const plat::Rect& rect, PaneHost* view);
    void BuildItems(const std::uint8_t* data, int length, std::uint32_t mask1, std::uint32_t mask2);
    void FillItem(StarFieldItem* item, const std::uint8_t* quote, int quoteSize, const std::uint8_t* extension,
                  StockUserInfo* stock) const;
    // The answer and push handling of a packet.
    void HandlePacket(const std::uint8_t* packet, int length);
    // The category's name as the title strip shows it.
    std::string CategoryName(const formula::FormulaParamInfo& record) const;
    // The request bytes for the category; empty when there is none to send.
    std::vector<std::uint8_t> BuildRequest(const StockUserInfo* stock, std::uint8_t serial);
    // The export text; empty without stars.
    std::string ExportText(const std::string& timeText) const;

    CDrawTStarField* GetFigure() const { return m_pFigure; }
    std::vector<StockUserInfo*>& StockList() { return m_stocks; }
    formula::FormulaParamInfo& Category() { return m_category; }
    void SetAxisColumns(int x, int y)
    {
        m_nXColumn = std::uint16_t(x);
        m_nYColumn = std::uint16_t(y);
    }
    const std::string& HelpText() const { return m_strHelp; }

private:
    void PlaceStarTip(CDrawTip* tip, const plat::Rect& rect, PaneHost* view);
    // The tips take the tip record's axis texts when the last hit test filled it.
    void ShowStarTipTexts();
    // Stores an axis choice and writes it under "Current".
    void SetAxis(const char* section, std::uint16_t* column, int value);
    int ProfileColumn(const char* section, std::uint32_t id) const;

    std::vector<StarFieldItem> m_items;
    bool m_bBuilt = false;
    std::uint16_t m_nXColumn = kStarColumnFloatA;
    std::uint16_t m_nYColumn = kStarColumnPrice;
    formula::FormulaParamInfo m_category;
    std::vector<StockUserInfo*> m_stocks;
    plat::Point m_ptCross{-1, -1};
    CDrawTStarField* m_pFigure = nullptr;  // in the page's figures array
    // The painter's linked lists: the page's figures and its one overlay group.
    std::vector<CKtBase*> m_painterFigures;
    std::vector<std::unique_ptr<CDragObjManager>> m_groups;
    std::vector<CDragObjManager*> m_groupList;
    CKtBase* m_pCurrent = nullptr;
    TipTextInfo m_tip;
    bool m_bTipFilled = false;
    std::vector<std::uint8_t> m_request;
    std::string m_strHelp = "[星空图]";
};
