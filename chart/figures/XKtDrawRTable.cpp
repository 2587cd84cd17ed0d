#include "chart/figures/XKtDrawRTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart/objects/KtRequest.h"
#include "common/UiHelpers.h"
#include "common/settings/PublicData.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "host/PaneHost.h"

namespace {

constexpr int kPanelMargin = 10;
constexpr int kPanelGap = 10;
constexpr int kPanelCodeChars = 6;
constexpr int kPanelNameChars = 16;
constexpr int kPanelLabelCells = 4;
constexpr int kPanelValueCells = 7;
constexpr int kPanelPairGap = -10;
constexpr int kPanelFontBold = 0x2;
constexpr plat::Color kPanelTitleColour = plat::rgb(150, 150, 150);
constexpr plat::Color kPanelLabelColour = plat::rgb(100, 100, 100);
constexpr plat::Color kPanelUpColour = plat::rgb(255, 0, 0);
constexpr plat::Color kPanelDownColour = plat::rgb(0, 255, 0);
constexpr plat::Color kPanelBlack = plat::rgb(0, 0, 0);

std::unique_ptr<plat::Font> PanelFont(const char* face, int size, bool bold)
{
    return CPublicData::MakeFont(face, size, bold ? kPanelFontBold : 0);
}


class PanelFontSelect {
public:
    PanelFontSelect(plat::Dc& dc, const plat::Font* font) : dc_(dc)
    {
        if (font)
            old_ = dc.selectFont(*font);
        else
            old_ = dc.font();
    }
    ~PanelFontSelect() { dc_.selectFont(old_); }
    PanelFontSelect(const PanelFontSelect&) = delete;
    PanelFontSelect& operator=(const PanelFontSelect&) = delete;

private:
    plat::Dc& dc_;
    plat::Font old_;
};

} // namespace

CXKtDrawRTable::CXKtDrawRTable(const plat::Rect& rect) : CDrawRTable(rect)
{
    AddStyle(kNoCrossStyle);
    RemoveStyle(kRTableStyleFeatures);
    m_pQuote = std::make_unique<std::uint8_t[]>(kQuoteSize);
    std::memset(m_pQuote.get(), 0, kQuoteSize);
    m_pTitleFont = PanelFont("楷体_GB2312", 24, true);
    m_pPriceFont = PanelFont("Arial Black", 22, false);
    m_pLargePriceFont = PanelFont("Arial Black", 24, false);
    m_pChangeFont = PanelFont("Arial Black", 22, false);
    m_pLabelFont = PanelFont("楷体_GB2312", 20, true);
    m_pValueFont = PanelFont("Arial Black", 18, false);
}

CXKtDrawRTable::~CXKtDrawRTable() = default;

std::int32_t CXKtDrawRTable::QuoteValue(int offset) const
{
    if (!m_pQuote || offset < 0 || kQuotePartAt + offset + 4 > kQuoteSize)
        return 0;
    const std::uint8_t* p = m_pQuote.get() + kQuotePartAt + offset;
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

void CXKtDrawRTable::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    CDrawRTable::UpdateData(records, count, view);
}

std::uint8_t* CXKtDrawRTable::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int, int,
                                             std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    StockUserInfo* own = nullptr;
    StockUserInfo** which = stock ? stock : &own;
    if (!*which)
        *which = GetStock();
    if (outLength)
        *outLength = 0;
    if (!*which)
        return nullptr;
    return BuildQuoteRequest(**which, serial, outLength);
}

void CXKtDrawRTable::TakeQuotePart(const std::uint8_t* record, int recordSize)
{
    const int part = std::min(recordSize - kQuotePartAt, kQuotePartMax);
    if (!m_pQuote || part <= 0)
        return;
    std::memcpy(m_pQuote.get() + kQuotePartAt, record + kQuotePartAt, std::size_t(part));
}

void CXKtDrawRTable::Repaint(PaneHost* view)
{
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

void CXKtDrawRTable::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    if (!record || record->word4 != kAnswerEvent || !record->data || record->total <= 0)
        return;
    const std::uint8_t* packet = record->data;
    const int length = record->total;
    if (!IsCurrentReply(packet, length))
        return;
    StockUserInfo* stock = GetStock();
    if (!stock)
        return;
    auto recordSize = [](const std::uint8_t* item) {
        const CodeInfo code = CodeInfo::fromBytes(item);
        int size = 0;
        NextRealTimeRecord(item, &code, &size, nullptr, 0);
        return size;
    };
    if (IsReplyType(packet, length, 0)) {
        const std::uint8_t* item = nullptr;
        if (FindReplyItem(packet, length, &item, stock, nullptr) < 0 || !item || !m_pQuote)
            return;
        TakeQuotePart(item, recordSize(item));
        Repaint(view);
        return;
    }
    if (!IsReplyForStock(packet, length, stock) || length < kRequestCodesAt)
        return;
    const std::uint16_t type = std::uint16_t(packet[0] | (packet[1] << 8));
    const std::uint16_t count = std::uint16_t(packet[kRequestCountAt] | (packet[kRequestCountAt + 1] << 8));
    if (type != kRequestType || count == 0 || !m_pQuote)
        return;
    // Only records lying whole inside the answer are read.
    const std::uint8_t* item = nullptr;
    if (FindReplyItem(packet, length, &item, stock, nullptr) >= 0 && item)
        TakeQuotePart(item, recordSize(item));
    Repaint(view);
}

std::string CXKtDrawRTable::FormatPrice(std::int32_t value, std::int32_t reference, int unit, int decimals) const
{
    std::string text;
    FormatIntValue(value, reference, unit, std::int16_t(decimals), text, 0);
    if (!text.empty())
        text.erase(0, 1); // the sign column
    return text;
}

void CXKtDrawRTable::DrawLabelPairRow(plat::Dc& dc, const plat::Rect& r, int cw, const char* label1,
                                      const std::string& value1, const char* label2, const std::string& value2)
{
    int x = r.left + (r.width() - (2 * (kPanelLabelCells + kPanelValueCells) * cw + kPanelPairGap)) / 2;
    const char* labels[2] = {label1, label2};
    const std::string* values[2] = {&value1, &value2};
    for (int i = 0; i < 2; ++i) {
        {
            PanelFontSelect font(dc, m_pLabelFont.get());
            dc.setTextColor(kPanelLabelColour);
            plat::Rect cell{x, r.top, r.right, r.bottom};
            dc.drawText(labels[i], cell, plat::DT_SINGLELINE | plat::DT_LEFT);
        }
        x += kPanelLabelCells * cw;
        {
            PanelFontSelect font(dc, m_pValueFont.get());
            dc.setTextColor(kPanelBlack);
            plat::Rect cell{x, r.top - 3, r.right, r.bottom};
            dc.drawText(*values[i], cell, plat::DT_SINGLELINE | plat::DT_LEFT);
        }
        x += kPanelValueCells * cw;
        if (i == 0)
            x += kPanelPairGap;
    }
}

void CXKtDrawRTable::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    StockUserInfo* stock = GetStock();
    if (!dc || !clip || !stock)
        return;
    plat::Rect r = *clip;
    r.deflate(kPanelMargin, kPanelMargin);
    const int gap = kPanelGap;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc->textColor();
    PanelFontSelect restore(*dc, nullptr);

    if (m_pTitleFont)
        dc->selectFont(*m_pTitleFont);
    const std::string title = CutToChars(stock->key.codeText(), kPanelCodeChars) + "  " +
                              CutToChars(stock->GetName(), kPanelNameChars);
    dc->setTextColor(kPanelTitleColour);
    {
        plat::Rect t{r.left, r.top, r.right - 10, r.bottom};
        dc->drawText(title, t, plat::DT_SINGLELINE | plat::DT_RIGHT);
    }
    const int titleHeight = dc->getTextExtent(title).cy;
    r.top += titleHeight * 3 / 2 + gap;

    PaneHost* view = GetView();
    if (m_pQuote && view && view->GetStockManager()) {
        const std::int32_t preClose = stock->preClose;
        const int unit = GetBourseUnitOfCode(&stock->key);
        const int decimals = GetDecimalsOfRecord(stock);

        // The price pair, measured in the title font.
        const std::string p1 = FormatPrice(QuoteValue(kFirstPriceAt), preClose, unit, decimals);
        const std::string p2 = FormatPrice(QuoteValue(kSecondPriceAt), preClose, unit, decimals);
        const int w1 = dc->getTextExtent(p1).cx;
        const int w2 = dc->getTextExtent(p2).cx;
        const int p2Height = dc->getTextExtent(p2).cy;
        const int start = r.left + (r.width() - w1 - w2 - 10) / 2;
        dc->setTextColor(kPanelBlack);
        {
            PanelFontSelect font(*dc, m_pPriceFont.get());
            plat::Rect cell{start, r.top, r.right, r.bottom};
            dc->drawText(p1, cell, plat::DT_SINGLELINE | plat::DT_LEFT);
        }
        {
            PanelFontSelect font(*dc, m_pLargePriceFont.get());
            plat::Rect slash{start + w1 + 2, r.top, r.right, r.bottom};
            dc->drawText("/", slash, plat::DT_SINGLELINE | plat::DT_LEFT);
            plat::Rect cell{start + w1 + 10, r.top, r.right, r.bottom};
            dc->drawText(p2, cell, plat::DT_SINGLELINE | plat::DT_LEFT);
        }
        r.top += p2Height + gap;

        // The change sentence.
        const std::int32_t latest = QuoteValue(kLatestAt);
        const std::int32_t change = latest - preClose;
        std::string changeText;
        FormatIntValue(latest > 0 ? change : 0, 0, unit, std::int16_t(decimals), changeText, 0);
        char sentence[160];
        std::snprintf(sentence, sizeof sentence, change > 0 ? "Up %s On The Day" : "Down %s On The Day",
                      changeText.c_str());
        {
            PanelFontSelect font(*dc, m_pChangeFont.get());
            dc->setTextColor(change > 0 ? kPanelUpColour : kPanelDownColour);
            const int h = dc->getTextExtent(sentence).cy;
            r.top += h / 2;
            plat::Rect line{r.left, r.top, r.right, r.top + h};
            dc->drawText(sentence, line, plat::DT_SINGLELINE | plat::DT_CENTER);
            r.top += h + gap + h / 2;
        }

        int cw = 0;
        int rh = 0;
        {
            PanelFontSelect font(*dc, m_pChangeFont.get());
            const plat::Size a = dc->getTextExtent("A");
            cw = a.cx;
            rh = a.cy;
        }
        DrawLabelPairRow(*dc, r, cw, "最高", FormatPrice(QuoteValue(kHighAt), preClose, unit, decimals), "最低",
                         FormatPrice(QuoteValue(kLowAt), preClose, unit, decimals));
        r.top += rh + gap;
        DrawLabelPairRow(*dc, r, cw, "开盘", FormatPrice(QuoteValue(kOpenAt), preClose, unit, decimals), "昨收",
                         FormatPrice(preClose, preClose, unit, decimals));
        r.top += rh + gap;
    }
    dc->setTextColor(oldText);
    dc->setBkMode(oldMode);
}
