// Small lookups the news and info windows share: the market kind of a drag request against a
// view's instrument, the market category of the current page, and the theme hook.
#pragma once

class CKtView;
namespace formula {
struct DragDataInfo;
}

// The "Compile Drag Data" code that shows an instrument in the current page.
inline constexpr int kDragShowInstrument = 0x1000;
// The category of a page without an instrument.
inline constexpr int kNoMarketCategory = 0x1000;

// TRUE unless view and record are given and the code is 0x1000; then TRUE only when the view's
// current instrument has the market kind of the record's code.
bool IsSameMarketKindAsView(CKtView* view, int code, const formula::DragDataInfo* record);
// A kind other than -1 as it is; for -1 the market kind of the current child frame's active
// page's instrument: 0 without a child frame, 0x1000 without a page or an instrument.
int GetCurrentMarketCategory(int marketKind);
// Does nothing; 1.
int ThemeHookNoOp(int a, int b);
