// The base of the right-side quote tables: a grid of text cells in columns, rows and
// side-by-side blocks, laid out from line descriptors, with its own instrument array.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/objects/KtDrawObj.h"
#include "platform/paint/Pen.h"

struct ColorProperty;
class PaneCanvas;
struct FontProperty;

// Table style bits of the style word.
inline constexpr std::uint32_t kRTableSeparatorBars = 0x10;
inline constexpr std::uint32_t kRTableBlockBars = 0x20;
inline constexpr std::uint32_t kRTableFillBack = 0x40;
inline constexpr std::uint32_t kRTableFrameLeft = 0x100;
inline constexpr std::uint32_t kRTableFrameRight = 0x200;
inline constexpr std::uint32_t kRTableFrameTop = 0x400;
inline constexpr std::uint32_t kRTableFrameBottom = 0x800;
inline constexpr std::uint32_t kRTableExplicitRows = 0x1000;
inline constexpr std::uint32_t kRTableHeaderRow = 0x4000;
inline constexpr std::uint32_t kRTableRowTitles = 0x8000;
inline constexpr std::uint32_t kRTableArrowShape5 = 0x20000000;
inline constexpr std::uint32_t kRTableHistory = 0x800000;
// Table features a derived table may switch off: the four frame lines.
inline constexpr std::uint32_t kRTableStyleFeatures = 0x100 | 0x200 | 0x400 | 0x800;

// Descriptor flags.
inline constexpr std::uint16_t kGridPercentMask = 0xFF;
inline constexpr std::uint16_t kGridSeparator = 0x10;
inline constexpr std::uint16_t kGridColourVolume = 0x20;
inline constexpr std::uint16_t kGridColourUp = 0x40;
inline constexpr std::uint16_t kGridColourDown = 0x80;
inline constexpr std::uint16_t kGridLineStretch = 0x100;
inline constexpr std::uint16_t kGridDrawn = 0x200;
inline constexpr std::uint16_t kGridPercent = 0x400;
inline constexpr std::uint16_t kGridEqualShare = 0x800;
inline constexpr std::uint16_t kGridArrowMark = 0x1000;
inline constexpr std::uint16_t kGridLeftMarker = 0x2000;
inline constexpr std::uint16_t kGridShowPrefix = 0x8000;

// A frame or separator pen: style, width (and left/right inset), height (top/bottom inset),
// a normal and an alternate colour reference into the settings object.
struct GridPenSpec {
    std::uint32_t style = 5; // PS_NULL
    std::int32_t width = 1;
    std::int32_t height = 1;
    const ColorProperty* colour = nullptr;
    const ColorProperty* alternate = nullptr;

    plat::Pen MakePen(bool useAlternate) const;
};

// One column or row of a table.
struct GridLineInfo {
    static constexpr std::size_t kTitleBytes = 63;

    std::uint16_t flags = kGridPercent;
    std::int8_t clickKind = 0;
    std::int32_t size = 0;
    std::int32_t minSize = 0;
    std::string title;
    GridPenSpec pen;
    const ColorProperty* titleColour = nullptr;
    const ColorProperty* valueColour = nullptr;
    std::uint16_t format = 0;

    // Value colour "固定文本".
    GridLineInfo();
    GridLineInfo(std::int32_t size, const std::string& title, std::uint16_t flags, std::uint16_t format,
                 const ColorProperty* titleColour, const ColorProperty* valueColour, std::int8_t clickKind = 0);

    // The title, cut to 63 bytes at a character boundary.
    void SetTitle(const std::string& text);
    // A line under the row: the grid pen (inside frame) in the two colours.
    void SetSeparatorPen(const ColorProperty* colour, const ColorProperty* alternate)
    {
        pen.style = 6;  // PS_INSIDEFRAME
        pen.colour = colour;
        pen.alternate = alternate;
    }
    int Percent() const { return (flags & kGridPercentMask) > 100 ? 0 : (flags & kGridPercentMask); }
};

// Owns its descriptors; an index outside the list reads the first one.
class CGridLineArray {
public:
    int GetSize() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    GridLineInfo* GetAt(int index) const;
    void Add(const GridLineInfo& info) { m_items.push_back(std::make_unique<GridLineInfo>(info)); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<GridLineInfo>> m_items;
};

// What a double-click on a clickable cell hands to the provider with the command 3344.
struct RTableClickRecord {
    std::uint8_t kind = 4;
    StockUserInfo* stock = nullptr;
    float value = 0.0f; // the cell's number, without its sign
};

class CDrawRTable : public CKtDrawObj {
public:
    static constexpr std::uint16_t kRequestType = 0x0201;
    static constexpr int kRequestSize = 28;
    static constexpr int kDblClkCommand = 3344;

    CDrawRTable();
    explicit CDrawRTable(const plat::Rect& rect);
    ~CDrawRTable() override;

    const char* GetRuntimeClass() const override { return "CDrawRTable"; }
    void Serialize(plat::Archive& ar) override;
    StockUserInfo* GetStock() override;

    // --- overrides of the bases ---
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    void GetRequiredRect(plat::Rect* out) const override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override { return false; }
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void SetCrossMode(int mode) override {}
    int GetHandleCursor(int handle) const override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override { return 0; }
    void ApplyProperty(int first, int second) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;

    // --- new virtual operations ---
    // style 0xFFFF leaves the style word unchanged. An empty descriptor list changes nothing
    // and answers 0.
    virtual int FillCells(std::uint16_t style, int columns, int rowsPerBlock, int blocks, FontProperty* font,
                          std::uint32_t penStyle, int penWidth, int penHeight, const ColorProperty* frameColour,
                          const ColorProperty* frameAlternate, const CGridLineArray& columnList,
                          const CGridLineArray& rowList, PaneHost* view);
    // Refills the table for count instrument records (an array); null changes nothing.
    virtual void UpdateData(const StockUserInfo* records, int count, PaneHost* view);
    virtual int DrawCellText(plat::Dc* dc, const std::string& text, int length, plat::Rect& rect, unsigned format);
    virtual int HitTestCell(int x, int y, PaneHost* view, int* outKind, std::string* outText);
    virtual bool IsMyStock(const CodeInfo& code);

    // --- cells ---
    void SetCellText(int column, int row, const std::string& text, plat::Dc* dc = nullptr);
    void GetCellText(int column, int row, std::string& out) const;
    void GetCellTextByIndex(int index, std::string& out) const;
    void AddRows(int n);
    int GetCellIndex(int column, int row) const;
    plat::Point GetCellPos(int index) const;
    bool GetCellRect(int column, int row, plat::Rect* out) const;
    // Whether a hit on the cell takes it (HitTestCell finds a cell only when it is drawn and
    // has a click kind): a look for a clickable cell need not hit-test the others.
    bool TakesClick(int index) const;
    void GetCellTextRect(plat::Rect& rect, int index, plat::Dc* dc) const;
    void SetFirstVisible(PaneHost* view, int column, int row);
    plat::Size CalcLayout(plat::Size size);
    plat::Rect DeflateToCellArea(const plat::Rect& rect) const;
    plat::Rect InflateFromCellArea(const plat::Rect& rect) const;
    void DrawGrid(plat::Dc* dc, const plat::Rect* clip);

    int GetStockCount() const { return m_nStockCount; }
    StockUserInfo* GetStockAt(int index) const;
    int GetCellCount() const { return int(m_cells.size()); }
    int GetColumnCount() const { return m_nColumns; }
    int GetRowsPerBlock() const { return m_nRowsPerBlock; }
    int GetBlockCount() const { return m_nBlocks; }
    int GetDataRowCount() const { return m_nDataRows; }
    void SetDataRowCount(int rows) { m_nDataRows = rows; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    plat::Point GetCurrentCell() const { return {m_nCurColumn, m_nCurRow}; }
    plat::Point GetFirstVisible() const { return {m_nFirstColumn, m_nFirstRow}; }
    int GetHoverCell() const { return m_nHoverCell; }
    const CGridLineArray& GetColumnList() const { return m_columns; }
    const CGridLineArray& GetRowList() const { return m_rows; }
    // The same saved rectangle as a value.
    using CKtDrawObj::GetSavedRect;
    plat::Rect GetSavedRect() const { return m_rectSaved; }
    bool IsRightPanelLook() const { return m_cRightLook != 0; }
    void SetRightPanelLook(bool right) { m_cRightLook = right ? 1 : 0; }

    // The title drawn for a row position: "昨收" reads " 昨结算" for futures and settlement markets.
    std::string RowTitleText(int position);

    // The first n characters of a UTF-8 text.
    static std::string CutToChars(const std::string& text, int n);

    // The futures test of the row title "昨收".
    static bool IsSettlementMarket(std::uint16_t market);

protected:
    // The whole table is repainted: its rectangle saved, the view asked.
    void RepaintWhole(PaneCanvas* view);
    // The wheel as arrow keys for OnToolKey: one Up or Down a notch of 120, only over the table.
    bool WheelToKeys(short delta, int x, int y);
    // Copies the records in, making a new array when there is none or the count differs.
    void StoreStocks(const StockUserInfo* records, int count);
    // The governing descriptor of a cell.
    const GridLineInfo* CellDescriptor(int index) const;
    // Whether the instrument draws "昨收" as " 昨结算".
    bool UsesSettlementTitle();
    void ResizeCells();
    int TextHeightOfFont(PaneCanvas* view) const;
    // The one-instrument quote request (kRequestType) of the stock, kept until the next request.
    std::uint8_t* BuildQuoteRequest(const StockUserInfo& stock, std::uint8_t serial, int* outLength);

    std::uint8_t m_cRightLook = 1;
    std::vector<std::string> m_cells;
    int m_nColumns = 0;
    int m_nRowsPerBlock = 0;
    int m_nDataRows = 0;
    int m_nBlocks = 1;
    int m_nHeaderHeight = 0;
    int m_nRowTitleWidth = 0;
    int m_nCurColumn = 0;
    int m_nCurRow = 0;
    int m_nFirstColumn = 0;
    int m_nFirstRow = 0;
    CGridLineArray m_columns;
    CGridLineArray m_rows;
    FontProperty* m_pFont = nullptr;
    GridPenSpec m_framePen;
    std::unique_ptr<StockUserInfo[]> m_pStocks;
    int m_nStockCount = 0;
    int m_nHoverCell = -1;
    std::vector<std::uint8_t> m_request;
};
