#include "chart/figures/CutStarField.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/AppServices.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "chart/drawing/DrawTip.h"
#include "chart/painter/KtLinear.h"
#include "chart/resources/ChartFigureResources.h"
#include "common/QuoteFields.h"
#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/StockLookup.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "platform/base/NumberText.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "data/comm/QuoteListRequest.h"
#include "controls/grid/ColumnDictionary.h"
#include "host/PaneHost.h"

namespace {

constexpr int kStarDefaultXChoices[] = {11151, 11172, 11174, 11173, 11181, 11182, 11182, 11190, 11192, 11199};
constexpr int kStarDefaultYChoices[] = {10055, 10056, 10050, 10057, 10051, 10052, 10067, 10070, 10071, 10072};
constexpr std::uint32_t kStarPageStatesOff = 0x40000;
constexpr std::uint32_t kStarPageStatesOn = 0x30190;
constexpr int kStarDataComplete = 4;
constexpr std::uint32_t kStarKeyReturn = 0x0D;
constexpr std::uint32_t kStarKeyPageUp = 0x21;
constexpr std::uint32_t kStarKeyPageDown = 0x22;
constexpr const char* kStarAllPrefix = "所有";
constexpr const char* kStarTitle = "星空图";
// How far the axis labels reach from the mouse.
constexpr int kStarTipSpan = 100;
constexpr const char* kStarWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::int32_t StarQuoteWord(const std::uint8_t* quote, int size, int index)
{
    return quote && size >= 4 * (index + 1) ? GetAnswerI32(quote + 4 * index) : 0;
}

AppServices* StarApp() { return GetAppServices(); }

}  // namespace

CCutStarField::CCutStarField() { LoadAxisSettings(); }

CCutStarField::CCutStarField(const plat::Rect& rect, PaneHost* view, CKtBase* parent) : CCutBase(rect)
{
    SetWantCrossTips(true);
    SetView(view);
    SetParent(parent);
    LoadAxisSettings();
    CreateFigure(rect, view);
}

CCutStarField::~CCutStarField()
{
    // The figure goes with the page's arrays; the painter's lists and the group go after it.
    CCutBase::Release();
    m_pFigure = nullptr;
    m_pCurrent = nullptr;
    m_subObjects.clear();
    m_painterFigures.clear();
    m_groupList.clear();
    m_groups.clear();
}

void CCutStarField::LoadAxisSettings()
{
    AppServices* app = StarApp();
    if (!app)
        return;
    m_nXColumn = std::uint16_t(app->GetProfileInt(kStarSectionX, kStarCurrentKey, kStarColumnFloatA));
    m_nYColumn = std::uint16_t(app->GetProfileInt(kStarSectionY, kStarCurrentKey, kStarColumnPrice));
    const auto seed = [app](const char* section, std::uint32_t first, const int* values, int n) {
        std::vector<std::string> keys;
        GetPublicData()->GetSectionKeys(section, &keys, app->GetProfileFile());
        if (keys.size() > 1)
            return;
        for (int i = 0; i < n; ++i)
            app->WriteProfileInt(section, std::to_string(first + i), values[i]);
    };
    seed(kStarSectionX, kCmdStarFieldX, kStarDefaultXChoices, 10);
    seed(kStarSectionY, kCmdStarFieldY, kStarDefaultYChoices, 10);
}

void CCutStarField::CreateFigure(const plat::Rect& rect, PaneHost* view)
{
    m_pFigure = static_cast<CDrawTStarField*>(AddOwnedFigure(std::make_unique<CDrawTStarField>(this)));
    if (CKtLinear* painter = m_pFigure->GetLinear()) {
        painter->RemoveState(kStarPageStatesOff);
        painter->AddState(kStarPageStatesOn);
    }
    m_pFigure->SetView(view);
    m_pFigure->SetParent(this);
    m_pFigure->SetRect(&rect, view);
    m_pCurrent = m_pFigure;
    m_painterFigures.push_back(m_pFigure);
    auto group = std::make_unique<CDragObjManager>(rect, view, this);
    group->AddObject(m_pFigure->GetObjectId(), false);
    m_groupList.push_back(group.get());
    AddSubObject(group.get());
    m_groups.push_back(std::move(group));
    if (CKtLinear* painter = m_pFigure->GetLinear())
        painter->SetLinkedFigures(&m_painterFigures, &m_groupList);
}

bool CCutStarField::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!rect)
        return false;
    m_rect = *rect;
    m_rectSaved = *rect;
    return m_pFigure ? m_pFigure->SetRect(rect, view) : false;
}

StarFieldItem* CCutStarField::GetItems(int* count)
{
    if (!m_bBuilt) {
        *count = 0;
        return nullptr;
    }
    *count = int(std::min(m_items.size(), m_stocks.size()));
    return m_items.empty() ? nullptr : m_items.data();
}

void CCutStarField::GetAxisColumns(int* xColumn, int* yColumn) const
{
    *xColumn = m_nXColumn;
    *yColumn = m_nYColumn;
}

void CCutStarField::SelectStock(StockUserInfo* stock, StarFieldItem* item)
{
    if (!stock)
        return;
    if (!item)
        for (StarFieldItem& it : m_items)
            if (it.stock && it.stock->key == stock->key) {
                item = &it;
                break;
            }
    PaneHost* view = GetView();
    if (!view)
        return;
    if (item) {
        for (StarFieldItem& it : m_items)
            it.flags &= std::uint16_t(~kStarSelected);
        item->flags |= kStarSelected;
    }
    SetStockInfo(stock);
    if (m_pFigure)
        m_pFigure->SetValueUnit(1, GetBourseDecimalsOfCode(&stock->key), false);
    Invalidate(view);
}

void CCutStarField::FillItem(StarFieldItem* item, const std::uint8_t* quote, int quoteSize,
                             const std::uint8_t* extension, StockUserInfo* stock) const
{
    if (!item || !stock)
        return;
    if (quote) {
        const std::int32_t latest = StarQuoteWord(quote, quoteSize, 3);
        item->state = latest > stock->preClose ? 0 : latest < stock->preClose ? 1 : 2;
    } else {
        item->state = 0;
    }
    const int unit = GetBourseUnitOfCode(&stock->key);
    item->x = formula::DoubleValue(
        GetQuoteFieldValue(quote, quote ? std::size_t(quoteSize) : 0, extension, stock, unit, m_nXColumn));
    item->y = formula::DoubleValue(
        GetQuoteFieldValue(quote, quote ? std::size_t(quoteSize) : 0, extension, stock, unit, m_nYColumn));
    item->stock = stock;
}

void CCutStarField::BuildItems(const std::uint8_t* data, int length, std::uint32_t mask1, std::uint32_t mask2)
{
    if (m_stocks.empty())
        return;
    const std::size_t n = m_stocks.size();
    m_items.assign(n, StarFieldItem{});
    m_bBuilt = true;
    if (data) {
        // data is the whole answer here: the record area is read inside its length.
        std::vector<StarFieldRecord> records = ReadStarFieldAnswer(data, length);
        m_stocks.clear();
        std::size_t used = 0;
        for (std::size_t i = 0; i < records.size() && used < n; ++i) {
            const StarFieldRecord& r = records[i];
            if (!IsStarFieldStock(r.code.market))
                continue;
            StockUserInfo* stock = FindStockByCodeInfo(&r.code, false);
            m_stocks.push_back(stock);
            std::uint8_t quote[sizeof r.quote];
            std::memcpy(quote, r.quote, sizeof quote);
            std::uint8_t extension[kOtherDataSize] = {};
            std::memcpy(extension, r.extension, std::min(sizeof extension, sizeof r.extension));
            FillItem(&m_items[used++], quote, int(sizeof quote), extension, stock);
        }
        m_items.resize(std::max<std::size_t>(used, 0));
    } else {
        for (std::size_t i = 0; i < n; ++i)
            FillItem(&m_items[i], nullptr, 0, nullptr, m_stocks[i]);
    }
    StockUserInfo* current = m_stocks.empty() ? nullptr : m_stocks.front();
    if (StockUserInfo* own = GetStock())
        for (StockUserInfo* s : m_stocks)
            if (s && s->key == own->key) {
                current = s;
                break;
            }
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const StarFieldItem& a, const StarFieldItem& b) { return a.x.value < b.x.value; });
    SelectStock(current, nullptr);
    if (m_pFigure)
        m_pFigure->SetRowHeight(0);
    Invalidate(GetView());
}

void CCutStarField::HandlePacket(const std::uint8_t* packet, int length)
{
    if (!packet || length < kRequestHeaderSize)
        return;
    if (IsReplyType(packet, length, 0)) {
        if (!m_bBuilt || m_items.empty())
            return;
        bool changed = false;
        for (const StarFieldPushRecord& r : ReadStarFieldPush(packet, length))
            for (StarFieldItem& item : m_items)
                if (item.stock && item.stock->key == r.code) {
                    FillItem(&item, r.quote, r.quoteSize, r.extension, item.stock);
                    changed = true;
                }
        if (changed)
            Invalidate(GetView());
        return;
    }
    if (!IsReplyType(packet, length, kStarFieldRequestType))
        return;
    if (PaneHost* view = GetView())
        if (CKtBaseMainFrame* manager = ProviderOf(view->GetViewWnd())) {
            m_stocks.clear();
            int count = 0;
            ProviderEnumerateCodes(manager, &m_category, &count, &m_stocks, nullptr);
        }
    std::uint32_t mask1 = 0, mask2 = 0;
    ReadStarFieldAnswer(packet, length, &mask1, &mask2);
    BuildItems(packet, length, mask1, mask2);
}

void CCutStarField::OnReceiveData(const CommEventRecord* record, PaneHost*)
{
    if (!record || record->word4 != kStarDataComplete || !record->data)
        return;
    HandlePacket(record->data, record->total);
}

std::vector<std::uint8_t> CCutStarField::BuildRequest(const StockUserInfo* stock, std::uint8_t serial)
{
    if (!stock)
        stock = GetStock();
    StarFieldRequestArgs args;
    args.categoryKind = std::uint16_t(CodeRequestFlags(m_category));
    args.market.market = m_category.market;
    std::memcpy(args.market.code, m_category.code, CodeInfo::kCodeLength);
    args.blockNameUtf8 = m_category.GetName();
    for (const StockUserInfo* s : m_stocks)
        args.codes.push_back(s ? s->key : CodeInfo{});
    if (stock)
        args.instrument = stock->key;
    args.serial = serial;
    args.owner = GetHandle();
    args.xColumn = m_nXColumn;
    args.yColumn = m_nYColumn;
    return BuildStarFieldRequest(args);
}

std::uint8_t* CCutStarField::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int, int,
                                            std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    if (outLength)
        *outLength = 0;
    if (!StarFieldMasks(m_nXColumn, m_nYColumn, nullptr, nullptr)) {
        BuildItems(nullptr, 0, 0, 0);
        return nullptr;
    }
    m_request = BuildRequest(stock ? *stock : nullptr, serial);
    if (m_request.empty())
        return nullptr;
    if (outLength)
        *outLength = int(m_request.size());
    return m_request.data();
}

void CCutStarField::AskData()
{
    if (!GetView())
        return;
    const std::uint8_t serial = NextRequestSerial(1);
    int length = 0;
    GetRequestData(nullptr, serial, &length, 0, 0, nullptr, nullptr);
    if (length <= 0)
        return;
    std::vector<KtRequestBuffer> buffers{m_request};
    std::vector<std::uint16_t> lengths{std::uint16_t(length)};
    std::vector<CodeInfo> instruments;
    if (StockUserInfo* own = GetStock())
        instruments.push_back(own->key);
    BuildCombinedRequest(serial, buffers, lengths, instruments, true, 2, 0, 0, nullptr);
}

std::string CCutStarField::CategoryName(const formula::FormulaParamInfo& record) const
{
    const std::uint32_t kind = CodeRequestFlags(record) & kStarCategoryKindMask;
    if (kind == kStarCategoryBlock || kind == kStarCategoryList)
        return record.GetName();
    std::string name;
    const std::uint16_t market = record.market;
    GetMarketCategoryName(name, &market);
    if ((market & kStarMarketAllOfType) && name.rfind(kStarAllPrefix, 0) != 0)
        name = kStarAllPrefix + name;
    return name;
}

int CCutStarField::SetCategory(const formula::FormulaParamInfo* record)
{
    PaneHost* view = GetView();
    if (!view)
        return 0;
    if (!record)
        record = view->GetCurrentCode();
    if (!record)
        return 0;
    m_items.clear();
    m_bBuilt = false;
    m_stocks.clear();
    CKtBaseMainFrame* manager = ProviderOf(view->GetViewWnd());
    if (!manager)
        return 0;
    int count = 0;
    ProviderEnumerateCodes(manager, record, &count, &m_stocks, nullptr);
    if (!m_stocks.empty()) {
        CodeInfo own(record->market, std::string_view(record->code, strnlen(record->code, CodeInfo::kCodeLength)));
        SelectStock(FindStockByCodeInfo(&own, false), nullptr);
    }
    if (m_pFigure)
        m_pFigure->SetRowHeight(0);
    if (&m_category != record)
        m_category = *record;
    if (m_pFigure)
        m_pFigure->SetFigureName(CategoryName(m_category));
    Invalidate(view);
    return 0;
}

int CCutStarField::ProfileColumn(const char* section, std::uint32_t id) const
{
    AppServices* app = StarApp();
    return app ? app->GetProfileInt(section, std::to_string(id), 0) : 0;
}

void CCutStarField::SetAxis(const char* section, std::uint16_t* column, int value)
{
    *column = std::uint16_t(value);
    if (AppServices* app = StarApp())
        app->WriteProfileInt(section, kStarCurrentKey, value);
}

bool CCutStarField::OnCommand(std::uint32_t id, std::intptr_t)
{
    if (id >= kCmdStarFieldX && id <= kStarCmdXLast) {
        if (const int c = ProfileColumn(kStarSectionX, id))
            SetAxis(kStarSectionX, &m_nXColumn, c);
    } else if (id >= kCmdStarFieldY && id <= kStarCmdYLast) {
        if (const int c = ProfileColumn(kStarSectionY, id))
            SetAxis(kStarSectionY, &m_nYColumn, c);
    } else if (id == kStarCmdPriceField || id == kStarCmdRiseField) {
        SetAxis(kStarSectionX, &m_nXColumn, kStarColumnFloatA);
        SetAxis(kStarSectionY, &m_nYColumn, id == kStarCmdPriceField ? kStarColumnPrice : kStarColumnRise);
    } else {
        return false;
    }
    if (PaneHost* view = GetView())
        SetCategory(view->GetCurrentCode());
    AskData();
    return true;
}

void* CCutStarField::OnPrepareMenu(plat::Menu* menu)
{
    if (!menu)
        return nullptr;
    for (std::uint32_t id = kCmdStarFieldX; id <= kStarCmdXLast; ++id)
        if (ProfileColumn(kStarSectionX, id) == m_nXColumn) {
            menu->checkMenuRadioItem(kCmdStarFieldX, kStarCmdXRadioEnd, id, plat::MF_BYCOMMAND);
            break;
        }
    for (std::uint32_t id = kCmdStarFieldY; id <= kStarCmdYLast; ++id)
        if (ProfileColumn(kStarSectionY, id) == m_nYColumn) {
            menu->checkMenuItem(id, plat::MF_BYCOMMAND | plat::MF_CHECKED);
            break;
        }
    if (m_nXColumn == kStarColumnFloatA && m_nYColumn == kStarColumnPrice)
        menu->checkMenuItem(kStarCmdPriceField, plat::MF_BYCOMMAND | plat::MF_CHECKED);
    if (m_nXColumn == kStarColumnFloatA && m_nYColumn == kStarColumnRise)
        menu->checkMenuItem(kStarCmdRiseField, plat::MF_BYCOMMAND | plat::MF_CHECKED);
    return menu;
}

int CCutStarField::TrackPopupMenu(int, int x, int y)
{
    if (!m_pFigure)
        return -1;
    plat::Rect r;
    m_pFigure->GetPainterRect(&r);
    RegisterChartFigureResources();
    return (x >= r.left && x < r.right && y >= r.top && y < r.bottom) ? int(IDR_STARFIELD_MENU) : -1;
}

bool CCutStarField::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    PaneHost* view = GetView();
    if (!view)
        return false;
    if (key == kStarKeyReturn)
        return m_pFigure ? m_pFigure->OnLButtonDblClk(0, m_ptCross.x, m_ptCross.y, view) : false;
    if (key == kStarKeyPageUp || key == kStarKeyPageDown) {
        SelectStock(view->StepCode(GetStock(), key == kStarKeyPageDown ? 1 : -1), nullptr);
        return true;
    }
    if (!m_pFigure)
        return false;
    const plat::Rect area = m_pFigure->StarArea();
    const int step = (plat::getKeyState(plat::VK_SHIFT) & 0x8000) ? 80 : 1;
    int x = m_ptCross.x, y = m_ptCross.y;
    switch (key) {
    case plat::VK_LEFT: x -= step; break;
    case plat::VK_RIGHT: x += step; break;
    case plat::VK_UP: y -= step; break;
    case plat::VK_DOWN: y += step; break;
    case plat::VK_HOME: x = area.left; break;
    case plat::VK_END: x = area.right; break;
    default: return false;
    }
    x = std::clamp(x, area.left, std::max(area.left, area.right));
    y = std::clamp(y, area.top, std::max(area.top, area.bottom));
    MoveCross(x, y, view);
    HitTest(x, y, view, 0, 0);
    OnMouseMove(0, x, y, view);
    return true;
}

bool CCutStarField::OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view)
{
    CCutBase::OnMouseMove(flags, x, y, view);
    if (!m_pFigure || !m_pFigure->GetLinear())
        return false;
    // The axis labels follow the mouse in the bottom and left margins.
    const plat::Rect m = *m_pFigure->GetLinear()->GetMarginRef();
    plat::Rect f;
    m_pFigure->GetRect(&f);
    InvalidateRect({f.left, f.bottom - m.bottom, f.right, f.bottom});
    InvalidateRect({f.left, f.top, f.left + m.left, f.bottom});
    if (CDrawTip* tip = GetTimeTip()) {
        plat::Rect r;
        if (f.right < x + kStarTipSpan) {
            tip->AddStyle(kTipStyleAlignEnd);
            r = {x - kStarTipSpan, f.bottom - m.bottom + 1, x, f.bottom};
        } else {
            tip->RemoveStyle(kTipStyleAlignEnd);
            const int left = std::max(x, f.left + m.left);
            r = {left, f.bottom - m.bottom + 1, left + kStarTipSpan, f.bottom};
        }
        PlaceStarTip(tip, r, view);
    }
    if (CDrawTip* tip = GetValueTip()) {
        const int bottom = m_rect.bottom - m.bottom;
        plat::Rect r;
        if (bottom < y + kStarTipSpan) {
            const int top = std::min(y, bottom);
            r = {f.left, top, f.left + m.left, top - kStarTipSpan};
        } else {
            const int top = std::max(y, int(m.top));
            r = {f.left, top, f.left + m.left, top + kStarTipSpan};
        }
        PlaceStarTip(tip, r, view);
    }
    // The base handling empties the labels; they show what the last hit test found.
    ShowStarTipTexts();
    return true;
}

void CCutStarField::PlaceStarTip(CDrawTip* tip, const plat::Rect& rect, PaneHost* view)
{
    tip->SetRect(&rect, view);
    if (!tip->IsVisible())
        tip->Show(true, view, false);
}

void CCutStarField::ShowStarTipTexts()
{
    if (m_bTipFilled) {
        if (CDrawTip* tip = GetTimeTip())
            tip->m_strText = m_tip.xText;
        if (CDrawTip* tip = GetValueTip())
            tip->m_strText = m_tip.yText;
    } else if (CDrawTip* tip = GetValueTip()) {
        tip->m_strText.clear();
    }
}

void CCutStarField::DrawCross(plat::Dc* dc, int x, int y)
{
    if (!dc || !m_pFigure)
        return;
    plat::Rect r;
    m_pFigure->GetPainterRect(&r);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
        const ColorProperty* entry = GetPublicData()->FindColorEntry("移动光标线");
        const plat::Pen pen(entry ? entry->nPenStyle : 0, entry ? entry->nPenWidth : 1,
                            entry ? entry->crColor : plat::rgb(255, 255, 255));
        const plat::Pen old = dc->selectPen(pen);
        const int rop = dc->setRop2(plat::R2_XORPEN);
        dc->moveTo(x, r.top + 1);
        dc->lineTo(x, r.bottom - 1);
        dc->moveTo(r.left + 1, y);
        dc->lineTo(r.right - 1, y);
        dc->setRop2(rop);
        dc->selectPen(old);
    }
    m_ptCross = {x, y};
}

void CCutStarField::MoveCross(int x, int y, PaneHost* view)
{
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    if (!window) {
        m_ptCross = {x, y};
        return;
    }
    auto client = window->getDc();
    view->PrepareDC(&client->dc(), 0);
    DrawCross(&client->dc(), m_ptCross.x, m_ptCross.y);
    DrawCross(&client->dc(), x, y);
}

int CCutStarField::HitTest(int x, int y, PaneHost* view, int, int)
{
    if (m_pFigure) {
        plat::Rect r;
        m_pFigure->GetRect(&r);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            m_pCurrent = m_pFigure;
    }
    if (!m_pCurrent || !m_pFigure)
        return 0;
    MoveCross(x, y, view);
    const plat::Point pt{x, y};
    m_bTipFilled = m_pFigure->FillTipText(&m_tip, &pt);
    if (!m_bTipFilled)
        m_tip.yText.clear();
    ShowStarTipTexts();
    return 0;
}

std::string CCutStarField::ExportText(const std::string& timeText) const
{
    if (!m_bBuilt || m_items.empty() || m_stocks.empty() || !m_pFigure)
        return {};
    char head[1024];
    std::snprintf(head, sizeof head,
                  "标    题:星空图数据文本导出文件\r\n导出时间:%s\r\n分类名称:%s; 总:%d个\r\n横轴(X) :%s\r\n纵轴(Y) "
                  ":%s\r\n\r\n代码   \t名称   \t\t横轴数值\t纵轴数值\r\n",
                  timeText.c_str(), m_pFigure->GetFigureName().c_str(), int(m_stocks.size()),
                  GetColumnTitle(m_nXColumn).c_str(), GetColumnTitle(m_nYColumn).c_str());
    std::string text = head;
    for (const StarFieldItem& item : m_items) {
        if (!item.stock)
            continue;
        char line[256];
        plat::formatC(line, sizeof line, "%s\t%s\t%.2f\t%.2f\r\n", item.stock->key.codeText().c_str(),
                      item.stock->GetName().c_str(), item.x.value, item.y.value);
        text += line;
    }
    return text;
}

int CCutStarField::ExportData(const std::string& path, int kind, plat::Window* window)
{
    if (kind == 2)
        return CCutBase::ExportData(path, kind, window);
    const plat::DateTime now = plat::localTime(plat::nowUtc(), plat::machineUtcOffsetMinutes(plat::nowUtc()));
    char when[64];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %s %02d:%02d", now.year, now.month, now.day,
                  kStarWeekdays[now.dayOfWeek % 7], now.hour, now.minute);
    const std::string text = ExportText(when);
    if (text.empty()) {
        if (window)
            plat::messageBox(window, std::string("没有任何") + kStarTitle + "数据", kStarTitle, plat::MB_ICONERROR);
        return -1;
    }
    if (!plat::writeFileAtomic(path, text)) {
        plat::messageBox(window, "无法写入文件 " + path, kStarTitle, plat::MB_ICONERROR);
        return -1;
    }
    return 1;
}

void CCutStarField::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (m_pFigure)
        m_pFigure->Draw(dc, clip);
    // The stored point is drawn again, so the cross survives a repaint.
    DrawCross(dc, m_ptCross.x, m_ptCross.y);
}
