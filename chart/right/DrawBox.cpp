#include "chart/right/DrawBox.h"

#include <algorithm>
#include <functional>

#include "common/settings/PublicData.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Text.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawBox> g_registration("CDrawBox");

constexpr std::uint32_t kPanelStyle = 0x9F40;
constexpr std::uint32_t kConstructStyle = 0x9F42;
constexpr std::uint32_t kStripCleared = 0x8F02;
constexpr std::uint32_t kStripStyle = 0x800;
constexpr std::uint16_t kTitleRow = 0x800;
constexpr std::uint16_t kValueRow = 0xA00;
constexpr std::uint16_t kSignedValueRow = 0x8A00;
constexpr const char* kMeasure = "1234567890";

bool& DataWindowExpandedState()
{
    static bool expanded = true;
    return expanded;
}

const ColorProperty* Named(const char* name)
{
    CPublicData* data = GetPublicData();
    return name && data ? data->FindColorEntry(name) : nullptr;
}

FontProperty* TableFont()
{
    CPublicData* data = GetPublicData();
    return data ? data->FindFontEntry("详细小窗字段") : nullptr;
}

// The common look of every descriptor: the title colour and the inside-frame separator pen.
GridLineInfo Descriptor(const std::string& title, std::uint16_t flags, unsigned align, const char* valueColour)
{
    GridLineInfo d(0, title, flags, std::uint16_t(align), Named("详细小窗文本颜色"), Named(valueColour));
    d.pen.style = 6;
    d.pen.width = 1;
    d.pen.height = 1;
    return d;
}

CDrawBox::PeerRelay& PeerRelayOf()
{
    static CDrawBox::PeerRelay relay;
    return relay;
}

} // namespace

void CDrawBox::SetPeerRelay(PeerRelay relay) { PeerRelayOf() = std::move(relay); }

bool IsDataWindowExpanded() { return DataWindowExpandedState(); }

void SetDataWindowExpanded(bool expanded) { DataWindowExpandedState() = expanded; }

CDrawBox::CDrawBox() = default;

CDrawBox::CDrawBox(const plat::Rect& rect) : CDrawRTable(rect), m_strTip(kTipText)
{
    SetVisibleFlag(false);
    AddStyle(kConstructStyle);
}

void CDrawBox::Configure(PaneHost* view, std::uint32_t flags)
{
    m_labels.clear();
    if (flags & kModeStrip)
        ConfigureStrip(view, flags);
    else
        ConfigurePanel(view, flags);
}

void CDrawBox::ConfigurePanel(PaneHost* view, std::uint32_t flags)
{
    AddStyle(kPanelStyle);
    CGridLineArray columns;
    columns.Add(Descriptor("", kGridLineStretch, plat::DT_CENTER, nullptr));
    CGridLineArray rows;
    auto pair = [&](const char* title, const char* label, const char* colour, bool signedValue = false) {
        rows.Add(Descriptor(title, kTitleRow, plat::DT_CENTER, colour));
        rows.Add(Descriptor("", signedValue ? kSignedValueRow : kValueRow, plat::DT_CENTER, colour));
        m_labels.emplace_back(label);
    };
    const bool bars = (flags & (0x4 | 0x10 | 0x20)) != 0;
    const bool withVolume = !(flags & 0x40);
    if (!(flags & 0x4)) {
        pair("日 期", "日 期", "固定文本");
        pair("时 间", "时间", "固定文本");
        pair("价 格", "价格", nullptr);
        pair("均 价", "均价", nullptr);
        pair("涨 跌", "涨 跌", nullptr, true);
        pair("涨 幅", "涨 幅", nullptr, true);
        if (withVolume) {
            pair("成交量", "成交量", "名称文本");
            pair("总 持", "总持", "名称文本");
        }
    }
    if (bars) {
        pair("时 间", "时间", "固定文本");
        for (const char* title : {"开 盘", "最 高", "最 低", "收 盘"})
            pair(title, title, nullptr);
        pair("涨 跌", "涨 跌", nullptr, true);
        pair("涨 幅", "涨 幅", nullptr, true);
        pair("振 幅", "振 幅", "固定文本");
        if (withVolume) {
            pair("成交量", "成交量", "名称文本");
            pair("总 持", "总持", "名称文本");
        }
    }
    m_nMode = flags;
    m_nDataRows = rows.GetSize();
    m_cRightLook = 0;
    const ColorProperty* pen = nullptr;
    FillCells(0, 1, rows.GetSize(), 1, TableFont(), 6, 1, 1, pen, pen, columns, rows, view);
}

void CDrawBox::ConfigureStrip(PaneHost* view, std::uint32_t flags)
{
    RemoveStyle(kStripCleared);
    AddStyle(kStripStyle);
    const bool bars = (flags & (0x4 | 0x10 | 0x20)) != 0;
    CGridLineArray columns;
    auto column = [&](const char* label, const std::string& measure, std::uint16_t columnFlags,
                      const char* colour, unsigned align = plat::DT_LEFT) {
        columns.Add(Descriptor(measure, columnFlags, align, colour));
        m_labels.emplace_back(label);
    };
    const std::string priceMeasure = (flags & 0x80) && !bars ? std::string(kMeasure) + "1234" : kMeasure;
    column("时", kMeasure, kGridDrawn, "代码文本");
    const char* first = bars ? "开" : (flags & 0x80) ? "市" : (flags & (0x2 | 0x40)) ? "新" : "指";
    column(first, priceMeasure, kGridDrawn, nullptr);
    const char* second = bars ? "高" : (flags & 0x80) ? "净" : "涨跌";
    column(second, priceMeasure, kGridDrawn, nullptr);
    if (bars) {
        column("低", kMeasure, kGridDrawn, nullptr);
        column("收", kMeasure, kGridDrawn, nullptr);
    } else if (flags & 0x80) {
        column("本", kMeasure, kGridDrawn, nullptr);
    } else if (flags & 0x2) {
        column("均", kMeasure, kGridDrawn, nullptr);
    }
    // Without any value bit the volume column reads "成交量" rather than repeating a price label.
    const char* volume = bars ? "成" : (flags & 0x80) ? "率" : (flags & 0x2) ? "手" : (flags & 0x40) ? "成交量"
                                                                   : (flags & 0x1) ? "手" : "成交量";
    const bool stretch = (flags & (0x80 | 0x2 | 0x1 | 0x40)) != 0;
    column(volume, kMeasure, stretch ? 0x300 : kGridDrawn, "代码文本");
    if (bars) {
        column("涨", "12345678000", 0x300, nullptr);
        column("金", "12345678000", 0x300, nullptr);
        if (!(flags & (0x10 | 0x20 | 0x100 | 0x40 | 0x200)))
            column("换", "12345678", 0x300, nullptr);
        column("振", "12345678", 0x300, nullptr);
        if (flags & 0x10)
            column("净", "12345678", 0xA00, nullptr, plat::DT_RIGHT);
        if (flags & 0x20)
            column("利", "12345678", 0xA00, nullptr, plat::DT_RIGHT);
    }
    CGridLineArray rows;
    rows.Add(Descriptor("", kGridPercent, plat::DT_RIGHT, nullptr));
    m_nMode = flags;
    m_nDataRows = 1;
    const ColorProperty* pen = nullptr;
    FillCells(0, columns.GetSize(), 1, 1, TableFont(), 6, 1, 1, pen, pen, columns, rows, view);
}

std::string CDrawBox::PeerText(const std::vector<std::string>& labels, const std::vector<std::string>& values)
{
    std::string text;
    const std::size_t n = std::min(labels.size(), values.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!values[i].empty())
            text += "|" + labels[i] + "=" + values[i];
    return text;
}

void CDrawBox::UpdateValues(const std::vector<std::string>& values, PaneHost* view, plat::Dc* dc)
{
    if (!view)
        return;
    if (IsStrip()) {
        for (std::size_t i = 0; i < m_labels.size(); ++i)
            SetCellText(int(i), 0, i < values.size() ? " " + m_labels[i] : " ");
        const std::size_t n = std::min(values.size(), m_labels.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (values[i].empty())
                continue;
            SetCellText(int(i), 0, values[i].substr(0, 1) + m_labels[i] + " " + values[i].substr(1));
        }
        int height = 0;
        if (plat::Window* window = view->GetViewWnd())
            if (auto client = window->getDc()) {
                const FontProperty* font = TableFont();
                plat::FontSelect select(client->dc(), font ? font->GetFont() : nullptr);
                height = client->dc().getTextExtent("A").cy * 3 / 2;
            }
        if (height > 0 && m_rect.height() != height) {
            const plat::Rect r{2, 1, m_rect.right, 1 + height};
            SetRect(&r, view);
            view->InvalidateObject(this);
        }
    } else {
        for (std::size_t i = 0; i < values.size() && i < m_labels.size(); ++i)
            SetCellText(0, int(2 * i + 1), values[i]);
    }
    m_rectSaved = m_rect;
    if (const PeerRelay& relay = PeerRelayOf()) {
        const std::string text = PeerText(m_labels, values);
        if (!text.empty())
            relay(plat::toGbk(text));
        return;
    }
    if (dc) {
        plat::Rect clip = m_rectSaved;
        Draw(dc, &clip);
    } else if (plat::Window* window = view->GetViewWnd()) {
        if (auto client = window->getDc()) {
            view->PrepareDC(&client->dc(), 0);
            plat::Rect clip = m_rect;
            Draw(&client->dc(), &clip);
        }
    }
}

int CDrawBox::NaturalHeight(PaneCanvas* view) const
{
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    auto client = window ? window->getDc() : nullptr;
    if (!client)
        return 0;
    const FontProperty* font = TableFont();
    plat::FontSelect select(client->dc(), font ? font->GetFont() : nullptr);
    constexpr int kRowPadding = 3;
    const int line = client->dc().getTextExtent("A").cy + kRowPadding;
    return (IsStrip() ? 1 : m_nDataRows) * line + 2;
}

void CDrawBox::Fill(CKtBase* object, const std::vector<std::string>* values, int)
{
    m_pFilledObject = object;
    m_pRecord = values;
    ++m_nFills;
    if (values && m_pView)
        UpdateValues(*values, m_pView, nullptr);
    if (m_pView && IsVisible())
        m_pView->InvalidateObject(this);
}

bool CDrawBox::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!rect)
        return false;
    const plat::Rect area = DeflateToCellArea(*rect);
    CalcLayout({area.width(), area.height()});
    return CKtDrawObj::SetRect(rect, view);
}

void CDrawBox::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || !IsVisible())
        return;
    m_cRightLook = 0;
    CDrawRTable::Draw(dc, clip);
    m_cRightLook = 1;
}

int CDrawBox::DrawCellText(plat::Dc* dc, const std::string& text, int length, plat::Rect& rect, unsigned format)
{
    if (!dc || !IsStrip())
        return CDrawRTable::DrawCellText(dc, text, length, rect, format);
    const std::string shown = length < 0 ? text : text.substr(0, std::size_t(std::max(0, length)));
    const std::size_t space = shown.find(' ');
    if (space == std::string::npos)
        return dc->drawText(shown, rect, format);
    const std::string label = shown.substr(0, space);
    {
        const FontProperty* font = TableFont();
        plat::FontSelect select(*dc, font ? font->GetFont() : nullptr);
        dc->drawText(label, rect, format);
        rect.left += dc->getTextExtent(label).cx;
    }
    rect.top -= 1;
    rect.bottom -= 2;
    return dc->drawText(shown.substr(space + 1), rect, format | plat::DT_VCENTER);
}
