// Small helpers the news and info windows share: market kinds and categories, the theme hook,
// the message-box caption, the market opening, error prompts, the favourites bar and the
// push-quote request of the side windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PaneHost;
namespace formula {
struct DragDataInfo;
}

// The "Compile Drag Data" code that shows an instrument in the current page.
inline constexpr int kDragShowInstrument = 0x1000;
// The caption of the info windows' message boxes.
inline constexpr const char* kInfoPromptCaption = "提示";
// The category of a page without an instrument.
inline constexpr int kNoMarketCategory = 0x1000;

// TRUE unless view and record are given and the code is 0x1000; then TRUE only when the view's
// current instrument has the market kind of the record's code.
bool IsSameMarketKindAsView(PaneHost* view, int code, const formula::DragDataInfo* record);
// A kind other than -1 as it is; for -1 the market kind of the current child frame's active
// page's instrument: 0 without a child frame, 0x1000 without a page or an instrument.
int GetCurrentMarketCategory(int marketKind);
// Does nothing; 1.
int ThemeHookNoOp(int a, int b);

struct StockUserInfo;
namespace plat {
class Window;
}

// The Shanghai market's opening minute.
inline constexpr int kShanghaiMarket = 0x1100;
// The order-entry bar of the main frame.
inline constexpr std::uint32_t kOrderEntryBarId = 4103;
// "Compile Data" that asks a side window for the instruments it shows (a std::vector<StockUserInfo*>*).
inline constexpr int kCompileCollectCodes = 7;
inline constexpr std::uint16_t kRequestPushRealTime = 0x0A03;
inline constexpr std::uint16_t kRequestQuoteList = 0x0201;

// TRUE when the Shanghai market is known and the market time of day is before its opening.
bool IsBeforeMarketOpen();
// With a current child frame the text goes to its notice window as "错误提示...\r\n\r\n" and
// the text (TRUE); else it is shown in a message box (FALSE).
bool ShowErrorPrompt(const std::string& text);
// The push-quote request of the side windows' instruments (the price-alarm list and a visible
// order-entry bar): a 0x0A03 request appended always, and a 0x0201 copy when it names any
// instrument. The packets are the caller's. 0.
int CollectPushQuoteRequests(std::vector<std::vector<std::uint8_t>>* packets, std::vector<std::uint16_t>* lengths);
// The request that names the instruments (20-byte header, 8 bytes a code, room for one at least).
std::vector<std::uint8_t> BuildCodeRequest(const std::vector<StockUserInfo*>& stocks, int serverKind);
