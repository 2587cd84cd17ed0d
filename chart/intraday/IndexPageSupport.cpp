#include "chart/intraday/IndexPageSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/KtRequest.h"
#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/KtLinear.h"
#include "chart/objects/CutBase.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "host/StockProvider.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace indexpage {

namespace {

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

} // namespace

std::int32_t I32(const std::uint8_t* p, int at)
{
    std::int32_t v = 0;
    std::memcpy(&v, p + at, 4);
    return v;
}

std::uint32_t U32(const std::uint8_t* p, int at) { return std::uint32_t(I32(p, at)); }

std::int16_t I16(const std::uint8_t* p, int at)
{
    std::int16_t v = 0;
    std::memcpy(&v, p + at, 2);
    return v;
}

std::uint16_t U16(const std::uint8_t* p, int at) { return std::uint16_t(I16(p, at)); }

const std::uint8_t* CurrentData(const CommEventRecord* record, int* length)
{
    if (!record || record->word4 != 4 || !record->data || !length)
        return nullptr;
    *length = std::max(0, std::min(record->total, record->received));
    if (*length < kRequestHeaderSize || !IsCurrentReply(record->data, *length))
        return nullptr;
    return record->data;
}

void AddPageCodes(PaneHost* view, std::vector<CodeInfo>* instruments)
{
    CKtBaseMainFrame* manager = view && instruments ? ProviderOf(view->GetViewWnd()) : nullptr;
    if (!manager)
        return;
    std::vector<StockUserInfo*> codes;
    ProviderPageCodes(manager, &codes);
    for (const StockUserInfo* s : codes)
        if (s && std::find(instruments->begin(), instruments->end(), s->key) == instruments->end())
            instruments->push_back(s->key);
}

std::unique_ptr<plat::ClientDc> PreparedDc(PaneHost* view)
{
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr;
    if (client)
        view->PrepareDC(&client->dc(), 0);
    return client;
}

void DrawFigures(CCutBase& page, plat::Dc* dc)
{
    if (!dc)
        return;
    for (int i = 0; i < page.GetFigureCount(); ++i)
        if (CKtDrawObj* figure = page.GetFigure(i); figure && figure->IsVisible())
            figure->Draw(dc, nullptr);
}

std::vector<std::uint8_t> BuildRequest(std::uint16_t type, std::uint8_t serial, std::uint32_t owner,
                                       const CodeInfo* code)
{
    std::vector<std::uint8_t> b(kRequestSize, 0);
    Put16(b, kRequestTypeAt, type);
    b[kRequestSerialAt] = serial;
    Put32(b, kRequestOwnerAt, owner);
    if (code)
        code->toBytes(b.data() + kRequestCodeAt);
    Put16(b, kRequestCountAt, 1);
    if (code)
        code->toBytes(b.data() + kRequestCodesAt);
    return b;
}

int AnswerRecordCount(const std::uint8_t* p, int length, int recordSize, int capacity)
{
    if (!p || length < kAnswerRecordsAt || recordSize <= 0)
        return 0;
    const int claimed = std::max<int>(I16(p, kAnswerCountAt), 0);
    return std::max(0, std::min({claimed, (length - kAnswerRecordsAt) / recordSize, capacity}));
}

bool FindPushedItem(const std::uint8_t* p, int length, const CodeInfo& code, int bodyBytes, PushedItem* out)
{
    if (!p || !out || length < kPushCountAt + 4 || I32(p, kPushCountAt) <= 0)
        return false;
    const std::uint8_t* item = nullptr;
    if (FindRealTimeItems(p, length, &code, &item, nullptr) < 0 || !item)
        return false;
    // The item's minute and the body fields are read only inside the packet.
    if (item < p || item + kPushBodyAt + bodyBytes > p + length)
        return false;
    out->minute = U16(item, kPushMinuteAt);
    out->body = item + kPushBodyAt;
    return true;
}

std::int32_t VolumeStep(std::uint32_t cumulative, std::int64_t* lastTotal)
{
    if (!lastTotal)
        return 0;
    const std::int64_t d = std::int64_t(cumulative) - *lastTotal;
    if (d < 0)
        return 0;
    *lastTotal = cumulative;
    return std::int32_t(std::min<std::int64_t>(d, 0x7FFFFFFE));
}

bool StepBarWidth(int* level, int step)
{
    if (!level)
        return false;
    const int next = *level == -1 ? 0 : *level + step;
    if (next < 0 || next > kMaxBarLevel || next == *level)
        return false;
    *level = next;
    return true;
}

void ApplyBarWidth(std::initializer_list<CDrawTechKLine*> figures, int level, PaneHost* view, int count)
{
    for (CDrawTechKLine* figure : figures)
        if (figure)
            figure->SetBarWidthLevel(level, view, nullptr, count);
}

int KeptShare(int whole, int oldPart, int oldWhole, bool hadRect, int mode, int fallback)
{
    if (!hadRect || mode == 0 || oldWhole <= 0)
        return fallback;
    return int(std::trunc(whole * (float(oldPart) / float(oldWhole))));
}

void SetFigureRect(CKtBase* figure, const plat::Rect& rect, PaneHost* view)
{
    if (figure)
        figure->SetRect(&rect, view);
}

void MarkTitleWhileActive(CDrawTechKLine* figure, PaneHost* view, bool toFigureRight)
{
    CKtLinear* painter = figure ? figure->GetLinear() : nullptr;
    if (!painter || !view)
        return;
    if (!view->IsCurrentView() || !view->IsViewActive()) {
        painter->ClearMarkRect();
        return;
    }
    const plat::Rect title = painter->GetTitleRect();
    plat::Rect area{};
    figure->GetRect(&area);
    painter->SetMarkRect(title.left - 1, title.top, toFigureRight ? area.right : title.right, title.bottom, figure, 0);
}

CToptextType TitleItem(const std::string& text, plat::Color colour, double value, int decimals, std::uint8_t flags)
{
    CToptextType item;
    item.strText = text;
    item.clrText = colour;
    item.dValue = value;
    item.nDecimals = std::int16_t(decimals);
    item.bFlags = flags;
    return item;
}

plat::Color NamedEntryColor(const char* name) { return gfx_support::EntryColor(gfx_support::NamedColor(name)); }

}  // namespace indexpage
