// The money-flow page: caption, notification record, chart layout and painting.
#include "view/views/ViewTopPage.h"

#include "chart/NotifyDataObject.h"
#include "common/BitmapExport.h"
#include "common/RecordSort.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockLookup.h"
#include "controls/SkinBitmaps.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Archive.h"
#include "platform/base/BinaryRecord.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTitleBandHeight = 20;
constexpr int kSkinFace = 10;
constexpr const char* kNegativeImage = "negative.bmp";
constexpr const char* kPositiveImage = "positive.bmp";
constexpr const char* kTextFont = "固定文本";
constexpr int kFirstSideAt = 24;
constexpr int kSecondSideAt = 80;
constexpr int kAmountScaleAt = 20;
constexpr int kVolumeScaleAt = 24;
constexpr const char* kClassNames[kMoneyFlowClasses] = {"散户", "中户", "大户", "超大"};
constexpr plat::Color kRed = plat::rgb(255, 0, 0);
constexpr plat::Color kYellow = plat::rgb(255, 255, 0);
constexpr plat::Color kCyan = plat::rgb(0, 255, 255);
constexpr plat::Color kMagenta = plat::rgb(255, 0, 255);

std::string Format2(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f", v);
    return text;
}

const char* CaptionOfKind(int kind)
{
    switch (kind) {
    case kTopPageAmounts: return "Vantor实时监控";
    case kTopPageVolumes: return "Vantor分类统计";
    case kTopPageIndicators: return "指标实时解盘";
    default: return nullptr;
    }
}

plat::Image BarImage(plat::Color light, plat::Color dark)
{
    plat::Bitmap b(16, 16);
    for (int x = 0; x < 16; ++x) {
        const plat::Color c = x < 4 || x > 11 ? dark : light;
        for (int y = 0; y < 16; ++y) b.setPixel(x, y, c);
    }
    return plat::Image(b);
}

} // namespace

MoneyFlowRecord MoneyFlowRecord::Read(const std::uint8_t* bytes)
{
    MoneyFlowRecord r;
    plat::RecordReader in(bytes, kMoneyFlowRecordSize);
    in.i32(r.stamp);
    in.seek(kFirstSideAt);
    for (float& v : r.first) in.f32(v);
    in.seek(kSecondSideAt);
    for (float& v : r.second) in.f32(v);
    return r;
}

MoneyFlowKey MoneyFlowKey::Read(const std::uint8_t* bytes)
{
    MoneyFlowKey k;
    plat::RecordReader in(bytes, kMoneyFlowKeySize);
    in.i32(k.key);
    in.seek(kAmountScaleAt);
    in.i32(k.amountScale);
    in.seek(kVolumeScaleAt);
    in.u32(k.volumeScale);
    return k;
}

MoneyFlowValues ComputeMoneyFlowValues(int kind, const std::uint8_t* record, const std::uint8_t* key)
{
    MoneyFlowValues values{};
    if (!record || !key || (kind != kTopPageAmounts && kind != kTopPageVolumes)) return values;
    const MoneyFlowRecord r = MoneyFlowRecord::Read(record);
    const MoneyFlowKey k = MoneyFlowKey::Read(key);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < kMoneyFlowClasses; ++i) {
        s1 += r.first[std::size_t(i)];
        s2 += r.second[std::size_t(i)];
    }
    if (s1 == 0) s1 = 1;
    if (s2 == 0) s2 = 1;
    const double scale = kind == kTopPageAmounts ? double(k.amountScale) : double(k.volumeScale);
    for (std::size_t i = 0; i < kMoneyFlowClasses; ++i)
        values[i] = float((r.first[i] / s1 - r.second[i] / s2) * 10 * scale);
    return values;
}

std::string MoneyFlowTimeText(std::int32_t stamp) { return "时间: " + std::to_string(stamp % 100000000); }

MoneyFlowChartLayout LayoutMoneyFlowChart(const plat::Rect& area, int h, const MoneyFlowValues& values)
{
    MoneyFlowChartLayout l;
    l.min = 2147483647.0f;
    l.max = -2147483648.0f;
    for (float v : values) {
        l.min = std::min(l.min, v);
        l.max = std::max(l.max, v);
    }
    if (l.min > 0) l.min = 0;
    if (l.max < 0) l.max = 0;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    l.axisX = area.left + width * 12 / 63;
    l.plotTop = area.top + 3 * h;
    l.plotH = height - 6 * h;
    l.gridStep = l.plotH / 3;
    l.valueStep = int((l.max - l.min) / 3);
    for (int j = 0; j < 4; ++j) l.gridLabels[std::size_t(j)] = Format2((l.max - float(l.valueStep) * float(j)) / 100);
    const float range = l.max - l.min;
    // All four values equal (zeros while no record came): the frame and labels without bars.
    l.flat = range == 0;
    l.zeroY = l.flat ? l.plotTop + l.plotH : l.plotTop + int(float(l.plotH) * l.max / range);
    l.baseY = area.bottom - 5 * h / 3;
    l.slot = (area.right - l.axisX - 1) / 4;
    for (int i = 0; i < kMoneyFlowClasses; ++i) {
        MoneyFlowChartLayout::Bar& bar = l.bars[std::size_t(i)];
        const float v = values[std::size_t(i)];
        const int x = l.axisX + i * l.slot + 1;
        bar.text = Format2(v / 100);
        bar.name = plat::Rect{x, area.bottom - h, x + l.slot, area.bottom};
        bar.negative = v < 0;
        if (bar.negative) {
            const int barH = l.flat ? 0 : int(float(l.plotH) * -v / range);
            if (!l.flat) bar.image = plat::Rect{x, l.zeroY + 1, x + l.slot / 2, l.zeroY + barH};
            bar.label = plat::Rect{x, l.zeroY - h, x + l.slot, l.zeroY};
        } else {
            const int barH = l.flat ? 0 : int(v * float(l.plotH) / range);
            if (!l.flat) bar.image = plat::Rect{x, l.zeroY - barH, x + l.slot / 2, l.zeroY};
            bar.label = plat::Rect{x, l.zeroY - barH - h, x + l.slot, l.zeroY - barH};
        }
    }
    return l;
}

int EnsureMoneyFlowImages()
{
    int written = 0;
    if (SaveImageIfMissing(GetSkinImagePath(kNegativeImage, kSkinFace),
            [] { return BarImage(plat::rgb(0, 224, 224), plat::rgb(0, 128, 128)); }))
        ++written;
    if (SaveImageIfMissing(GetSkinImagePath(kPositiveImage, kSkinFace),
            [] { return BarImage(plat::rgb(255, 64, 64), plat::rgb(160, 0, 0)); }))
        ++written;
    return written;
}

CViewTopPage::CViewTopPage() = default;

CViewTopPage::~CViewTopPage() { destroy(); }

int CViewTopPage::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    EnsureMoneyFlowImages();
    return 0;
}

int CViewTopPage::CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int)
{
    SetCurrentCode(record);
    if (record)
        if (const char* caption = CaptionOfKind(record->first)) m_strCaption = caption;
    if (WorkspaceHasFrame()) {
        const CodeInfo code(m_currentCode.market, std::string_view(m_currentCode.code, CodeInfo::kCodeLength));
        StockUserInfo* stock = FindStockByCodeInfo(&code, false);
        if (!stock) return 0;
        ShowStock(stock, 1, 0, 0);
    }
    plat::ScrollView::onInitialUpdate();
    return 0;
}

int CViewTopPage::ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t)
{
    if (!m_pStock) m_pStock = std::make_unique<StockUserInfo>();
    if (stock) {
        m_currentCode.market = stock->key.market;
        std::copy(std::begin(stock->key.code), std::end(stock->key.code), m_currentCode.code);
        m_pStock->CopyFrom(stock);
    }
    m_flowRecord.fill(0);
    if (exists()) invalidate();
    return 0;
}

std::uint8_t* CViewTopPage::BuildRequest(StockUserInfo**, std::uint8_t, int* outLength, int, int,
    std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    if (outLength) *outLength = 0;
    if (exists()) invalidate();
    return nullptr;
}

int CViewTopPage::OnNotifyData(int mode, const PageNotification* notification)
{
    if (mode != 0 || !notification || !notification->key || !notification->data) return 0;
    if (notification->keyLength < std::size_t(kMoneyFlowKeySize)) return 0;
    const NotifyDataBlock* block = notification->data->FindBlock(kMoneyFlowBlockKind);
    if (!block || !block->data) return 0;
    if (block->length < std::size_t(kMoneyFlowRecordSize) || block->length % kMoneyFlowRecordSize != 0) return 0;
    RecordSortSpec spec;
    spec.pData = const_cast<std::uint8_t*>(block->data);
    spec.nRecordSize = kMoneyFlowRecordSize;
    spec.nKeyOffset = 0;
    spec.nKeyType = kSortKeyInt32Alt;
    spec.nFirst = 0;
    spec.nLast = std::int32_t(block->length / kMoneyFlowRecordSize) - 1;
    const int found = BinarySearchRecords(&spec, notification->key, true);
    if (found < 0) return 0;
    std::copy_n(notification->key, kMoneyFlowKeySize, m_flowKey.begin());
    std::copy_n(block->data + std::size_t(found) * kMoneyFlowRecordSize, kMoneyFlowRecordSize, m_flowRecord.begin());
    if (exists()) invalidate();
    return 1;
}

void CViewTopPage::SerializeSubView(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeI32(m_nReserved);
    } else {
        std::int32_t v = 0;
        if (!ar.readI32(v)) return;
        m_nReserved = v;
    }
    SerializeCodeRecord(ar, m_currentCode);
}

void CViewTopPage::onDraw(plat::Dc& dc)
{
    dc.setBkMode(plat::TRANSPARENT);
    plat::Rect rc;
    GetViewRect(&rc);
    EraseRect(&dc, rc);
    m_rcTitle = plat::Rect{rc.left, rc.top, rc.right, rc.top + kTitleBandHeight};
    dc.fillSolidRect(m_rcTitle, plat::rgb(48, 48, 48));
    plat::Rect chart{rc.left, m_rcTitle.bottom, rc.right - 2, rc.bottom};
    CPublicData* settings = GetPublicData();
    FontProperty* entry = settings ? settings->FindFontEntry(kTextFont) : nullptr;
    plat::Font* font = entry ? entry->GetFont() : nullptr;
    plat::Font oldFont;
    if (font) oldFont = dc.selectFont(*font);
    if (m_pStock) {
        dc.setTextColor(plat::rgb(192, 192, 192));
        plat::Rect band = m_rcTitle;
        dc.drawText(m_strCaption + " [" + m_pStock->GetName() + "]", band,
            plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    const int kind = m_currentCode.first;
    if (kind == kTopPageAmounts || kind == kTopPageVolumes) {
        const MoneyFlowValues values = ComputeMoneyFlowValues(kind, m_flowRecord.data(), m_flowKey.data());
        const std::int32_t stamp = MoneyFlowRecord::Read(m_flowRecord.data()).stamp;
        DrawClassChart(&dc, chart, values, MoneyFlowTimeText(stamp), kind == kTopPageAmounts ? "净额(万元)" : "净量(十手)");
    }
    if (font) dc.selectFont(oldFont);
}

void CViewTopPage::DrawClassChart(plat::Dc* dc, const plat::Rect& area, const MoneyFlowValues& values,
    const std::string& timeText, const std::string& unitText)
{
    const int h = dc->getTextExtent(timeText).cy;
    const MoneyFlowChartLayout l = LayoutMoneyFlowChart(area, h, values);
    constexpr unsigned kLeftLine = plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE;
    dc->setTextColor(kRed);
    plat::Rect timeRect{l.axisX + 1, area.top, area.right, area.top + h};
    dc->drawText(timeText, timeRect, kLeftLine);
    const plat::Pen dotted(plat::PS_DOT, 1, kRed);
    const plat::Pen oldPen = dc->selectPen(dotted);
    for (int j = 0; j < 4; ++j) {
        const int y = l.plotTop + j * l.gridStep;
        dc->moveTo(l.axisX, y);
        dc->lineTo(area.right, y);
        plat::Rect label{area.left, y - h / 2, l.axisX, y - h / 2 + h};
        dc->drawText(l.gridLabels[std::size_t(j)], label, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    dc->moveTo(l.axisX, l.plotTop);
    dc->lineTo(l.axisX, area.bottom - 3 * h);
    const plat::Pen solid(plat::PS_SOLID, 1, kRed);
    dc->selectPen(solid);
    dc->moveTo(l.axisX, l.zeroY);
    dc->lineTo(area.right, l.zeroY);
    const plat::Pen yellow(plat::PS_SOLID, 1, kYellow);
    dc->selectPen(yellow);
    dc->moveTo(l.axisX + 1, l.baseY);
    dc->lineTo(area.right, l.baseY);
    for (int i = 0; i < kMoneyFlowClasses; ++i) {
        const MoneyFlowChartLayout::Bar& bar = l.bars[std::size_t(i)];
        if (!l.flat) {
            const plat::Rect& r = bar.image;
            DrawSkinBitmap(*dc, r.left, r.top, r.right - r.left, r.bottom - r.top,
                bar.negative ? kNegativeImage : kPositiveImage, kSkinFace);
        }
        dc->setTextColor(bar.negative ? kCyan : kRed);
        plat::Rect label = bar.label;
        dc->drawText(bar.text, label, kLeftLine);
        plat::Rect name = bar.name;
        dc->drawText(kClassNames[i], name, plat::DT_LEFT | plat::DT_SINGLELINE);
        dc->moveTo(bar.name.left, l.baseY - h / 3);
        dc->lineTo(bar.name.left, l.baseY);
    }
    dc->setTextColor(kMagenta);
    plat::Rect unit{area.left, area.bottom - 3 * h, area.right, area.bottom - 2 * h};
    dc->drawText(unitText, unit, kLeftLine);
    plat::Rect classes{area.left, area.bottom - 3 * h / 2, area.right, area.bottom - h / 2 + 1};
    dc->drawText("分类", classes, kLeftLine);
    dc->selectPen(oldPen);
}
