// The Hong Kong paged lists: a table whose first row is a title bar with page arrows and whose
// other cells show one page of item texts; the broker queue of one side, and the securities
// related to the instrument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/right/DrawRTable.h"
#include "common/settings/PublicData.h"

class CDrawRHKTableBase : public CDrawRTable {
public:
    explicit CDrawRHKTableBase(const plat::Rect& rect);
    const char* GetRuntimeClass() const override { return "CDrawRHKTableBase"; }

    void ClearItems();
    void SetItemCount(int n);
    // Item position (c, r): column c across all pages, item row r.
    void SetItemText(int c, int r, const std::string& text);
    // -1 keeps the current page (page 0 when it is gone).
    void ShowPage(int page);
    void NextPage();
    void PrevPage();

    // The 1-based cell under the point, or -1; the title row's first cell turns to the page before,
    // its last to the next (0 then).
    int PageClick(int x, int y, PaneHost* view);
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override { return PageClick(x, y, view) >= 0; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

    int GetCurrentPage() const { return m_nPage; }
    int GetPageCount() const { return m_nPageCount; }
    int GetItemsPerPage() const { return m_nPerPage; }
    int GetItemRows() const { return m_nColumns > 0 ? m_nPerPage / m_nColumns : 0; }
    const std::vector<std::string>& GetItems() const { return m_items; }
    // The visible cell texts below the title row go empty, with `rows` rows in all.
    void EmptyCells(int rows);

protected:
    std::vector<std::string> m_items;
    const ColorProperty* m_pTitleBack = nullptr;
    const ColorProperty* m_pTitleText = nullptr;
    ColorProperty m_fixedTitleBack;  // a table's own background colour
    std::string m_strTitle;
    int m_nPage = 0;
    int m_nPageCount = 0;
    int m_nPerPage = 0;
};

class CDrawRHKTableBorker : public CDrawRHKTableBase {
public:
    static constexpr const char* kHelpText = "[港股-经纪龙虎榜]";
    static constexpr int kMostEntries = 80;
    static constexpr int kEntrySize = 8;
    static constexpr int kItemHead = 20;

    CDrawRHKTableBorker(const plat::Rect& rect, int side);
    const char* GetRuntimeClass() const override { return "CDrawRHKTableBorker"; }

    // mode 0 broker numbers, 1 Chinese names, 2 English names.
    void BuildCells(PaneHost* view, int mode);
    void SetMode(int mode) { m_nMode = std::int16_t(mode); }
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

    void ApplyBrokerAnswer(const std::uint8_t* packet, int length);
    void CopyQueueFrom(const CDrawRHKTableBorker& other);
    void RebuildTexts();
    static bool IsGroupText(const std::string& text);

    int GetSide() const { return m_nSide; }
    int GetMode() const { return m_nMode; }
    bool HasQueue() const { return !m_queue.empty(); }
    // The rows of every broker table: 10 or 7 by the page style when the last one was made.
    static int SharedRowCount();

private:
    // The broker of a cell text with its marker, or null for a group text or a short one.
    const struct HKBrokerInfo* BrokerOfCell(int cell, std::string* number) const;

    std::int16_t m_nSide = 1;
    std::int16_t m_nMode = 0;
    std::vector<std::uint8_t> m_queue;
    bool m_bTipShown = false;
};

class CDrawRHKTableLine : public CDrawRHKTableBase {
public:
    static constexpr const char* kHelpText = "[港股-相关股票页]";
    static constexpr int kNameAt = 80;
    static constexpr int kNameChars = 40;
    static constexpr int kCountsAt = 144;
    static constexpr int kCodesAt = 152;

    explicit CDrawRHKTableLine(const plat::Rect& rect);
    const char* GetRuntimeClass() const override { return "CDrawRHKTableLine"; }

    void BuildCells(PaneHost* view, int itemRows);
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    // The related securities of a static record of `length` bytes (null: none).
    void FillRelated(const std::uint8_t* record, int length);
    const std::string& GetUnderlyingName() const { return m_strUnderlying; }

private:
    std::string m_strUnderlying;
};
