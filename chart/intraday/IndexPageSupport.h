// What the index intraday pages share: the 28-byte index request, the bounds of the day's
// answer and of a pushed index item, the bar-width step and the little-endian readers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "chart/painter/ToptextType.h"
#include "platform/paint/Geometry.h"

namespace plat {
class ClientDc;
class Dc;
}

struct CodeInfo;
struct CommEventRecord;
class CCutBase;
class CKtBase;
class PaneHost;
class CDrawTechKLine;

namespace indexpage {

inline constexpr int kRequestSize = 28;
inline constexpr std::uint16_t kTrendRequest = 0x0703;
// The answer: the real-time body from 16 (its first int32 the day's first value), the shares per
// lot at 92, the record count at 96 and the records from 100.
inline constexpr int kAnswerFirstValueAt = 16;
inline constexpr int kAnswerHandUnitAt = 92;
inline constexpr int kAnswerCountAt = 96;
inline constexpr int kAnswerRecordsAt = 100;
// A pushed item: the minute index at 8, the index body (80 bytes) from 32.
inline constexpr int kPushCountAt = 16;
inline constexpr int kPushMinuteAt = 8;
inline constexpr int kPushBodyAt = 32;
inline constexpr int kBodyValue = 12;
inline constexpr int kBodyVolume = 16;
inline constexpr int kBodyBuying = 32;
inline constexpr int kBodySelling = 36;
inline constexpr int kBodyLead = 42;
inline constexpr int kBodyCountA = 44;
inline constexpr int kBodyCountB = 46;
inline constexpr int kBodyAdl = 60;
inline constexpr int kMaxBarLevel = 7;

std::int32_t I32(const std::uint8_t* p, int at);
std::uint32_t U32(const std::uint8_t* p, int at);
std::int16_t I16(const std::uint8_t* p, int at);
std::uint16_t U16(const std::uint8_t* p, int at);

// The packet of a data event whose serial is the current one, with its received length; null for
// another event or a packet shorter than a request head.
const std::uint8_t* CurrentData(const CommEventRecord* record, int* length);
// Appends the codes of the view's pages (from its stock manager) that the list lacks.
void AddPageCodes(PaneHost* view, std::vector<CodeInfo>* instruments);
// A client DC of the view's window prepared by the view; null without a window.
std::unique_ptr<plat::ClientDc> PreparedDc(PaneHost* view);
// The page's visible figures draw; the page draws nothing itself.
void DrawFigures(CCutBase& page, plat::Dc* dc);

// The 28-byte request: type, serial, owner at 4, the code at 8 and 20 (zeros without one), 1 at 16.
std::vector<std::uint8_t> BuildRequest(std::uint16_t type, std::uint8_t serial, std::uint32_t owner,
                                       const CodeInfo* code);
// The claimed record count cut to the whole records inside the received bytes and to the
// capacity; 0 when the answer's head is short or the count not positive.
int AnswerRecordCount(const std::uint8_t* p, int length, int recordSize, int capacity);

// The pushed item of a code whose body is read up to `bodyBytes`: all of it lies inside the packet
// and the packet's item count is positive.
struct PushedItem {
    int minute = 0;
    const std::uint8_t* body = nullptr;
};
bool FindPushedItem(const std::uint8_t* p, int length, const CodeInfo& code, int bodyBytes, PushedItem* out);

// The minute's volume of a cumulative total: its rise over the last total, which then becomes the
// total; a falling total gives 0 and keeps the last one (a restarted counter adds nothing).
std::int32_t VolumeStep(std::uint32_t cumulative, std::int64_t* lastTotal);

// Up (+1) or Down (-1) on a bar-width level: from -1 either gives 0; a level outside 0..7 or an
// unchanged one is refused (false, the level kept).
bool StepBarWidth(int* level, int step);
// Applies the level to each figure (nulls skipped).
void ApplyBarWidth(std::initializer_list<CDrawTechKLine*> figures, int level, PaneHost* view, int count);

// A pane's height (or width): its old share of the old whole when it had a rectangle and the
// layout keeps shares, else the default.
int KeptShare(int whole, int oldPart, int oldWhole, bool hadRect, int mode, int fallback);

// Moves a figure to the rectangle and lays it out for it.
void SetFigureRect(CKtBase* figure, const plat::Rect& rect, PaneHost* view);

// While the view is the current, active one the figure's title strip is marked, from a pixel left
// of the title to the title's right edge (to the figure's with toFigureRight); else the mark goes.
void MarkTitleWhileActive(CDrawTechKLine* figure, PaneHost* view, bool toFigureRight);

CToptextType TitleItem(const std::string& text, plat::Color colour, double value = 0.0, int decimals = 0,
                       std::uint8_t flags = 0);
// The colour of a named entry of the settings.
plat::Color NamedEntryColor(const char* name);

}  // namespace indexpage
