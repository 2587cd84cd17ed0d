// The grid's flags word, its timers and its profile keys.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kGridLineNone = 0x1;
inline constexpr std::uint32_t kGridLineHorz = 0x2;
inline constexpr std::uint32_t kGridLineVert = 0x4;
inline constexpr std::uint32_t kGridLineBoth = 0x8;
inline constexpr std::uint32_t kGridEditable = 0x10;
inline constexpr std::uint32_t kGridModified = 0x20;
inline constexpr std::uint32_t kGridListMode = 0x80;
inline constexpr std::uint32_t kGridDrawing = 0x100;
inline constexpr std::uint32_t kGridSelection = 0x200;
inline constexpr std::uint32_t kGridHeaderSort = 0x400;
inline constexpr std::uint32_t kGridWantTab = 0x800;
inline constexpr std::uint32_t kGridPlainFixed = 0x4000;
inline constexpr std::uint32_t kGridRowResize = 0x10000;
inline constexpr std::uint32_t kGridColResize = 0x20000;
inline constexpr std::uint32_t kGridNotify = 0x40000;
inline constexpr std::uint32_t kGridStretch = 0x80000;
inline constexpr std::uint32_t kGridBigFont = 0x100000;
// The line-style bits and 0x4000, cleared together.
inline constexpr std::uint32_t kGridLineStyleMask = 0x400F;
inline constexpr std::uint32_t kGridInitialFlags = 0x27FC1;

// Column record flags the grid reads.
inline constexpr std::int32_t kColumnNotSortable = 0x100000;
inline constexpr std::int32_t kColumnTwoLineTitle = 0x10000000;

inline constexpr std::uint32_t kAutoScrollTimer = 513;
inline constexpr std::uint32_t kRowReleaseTimer = 4112;
inline constexpr std::uint32_t kRowReleaseDelayMs = 2000;
// Ids that stand for a grid's address come from here up, clear of the plain timer ids.
inline constexpr std::uint32_t kGridSelfTimerBase = 0x10000;

// A page view container with this style keeps the grid's pages over a size change.
inline constexpr std::uint32_t kKeepPagesViewStyle = 1024;
// The quote-server connection kind whose rows a relaid grid asks for again.
inline constexpr int kStockServerKind = 1;

// The sort-arrow picture of the header marks: two glyphs of 16 x 16 side by side.
inline constexpr std::uint32_t kIdbSortArrows = 28597;
inline constexpr int kSortArrowGlyph = 16;

inline constexpr const char* kGridClassName = "OSTGridCtrl";
inline constexpr const char* kBigFontKey = "报价表大字体";
inline constexpr const char* kSystemSection = "system";
inline constexpr const char* kRowHeightKey = "表格行高度";
inline constexpr const char* kColWidthKey = "表格列宽度";
inline constexpr const char* kTitleHeightKey = "表格头高度";
// Column id of the instrument code, drawn in the code font.
inline constexpr std::uint16_t kCodeColumnId = 10058;
inline constexpr int kDefaultRowHeight = 20;
inline constexpr int kDefaultColWidth = 49;
inline constexpr int kDefaultTitleHeight = 23;
inline constexpr int kTitleHeightExtra = 4;
inline constexpr const char* kZoomButtonSpec = "放大.bmp,0,15,,,放大/缩小本视图";
// The clipboard format of the 8-byte instrument record a grid copies (market word
// little-endian, then the 6 code bytes); the windows that paste instruments read it.
inline constexpr const char* kInstrumentClipboardFormat = "Orvex.InstrumentCode";

// SetItemText: redraw the cell and its row's fixed cells at once.
inline constexpr std::uint32_t kGridRedrawNow = 0x4;

// Mouse states of the grid.
inline constexpr std::uint32_t kMouseNone = 0;
inline constexpr std::uint32_t kMouseSelectAll = 1;
inline constexpr std::uint32_t kMouseSelectCols = 2;
inline constexpr std::uint32_t kMouseSelectRows = 3;
inline constexpr std::uint32_t kMouseSelectCells = 4;
inline constexpr std::uint32_t kMouseOverRowDivider = 6;
inline constexpr std::uint32_t kMouseSizingRow = 7;
inline constexpr std::uint32_t kMouseOverColDivider = 8;
inline constexpr std::uint32_t kMouseSizingCol = 9;
inline constexpr std::uint32_t kMousePressedFocus = 10;
inline constexpr std::uint32_t kMouseFixedCellDrag = 13;
inline constexpr std::uint32_t kMouseColumnDrag = 14;
