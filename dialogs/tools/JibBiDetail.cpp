#include "dialogs/tools/JibBiDetail.h"

#include "dialogs/blocks/DialogPlacement.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Window.h"

#include <memory>

namespace {

constexpr plat::DluRect kCoinSpendRect{0, 0, 377, 157};
constexpr const char* kCoinSpendCaption = "金币消费明细";
constexpr const char* kCoinSpendTitleFormat = "账号 \"%s\" 金币消费明细";
constexpr int kCoinColumnFlags = 32;
constexpr std::size_t kAccountWidth = 132;

// Columns 1 to 8: title, kind (the list's alignment), width in pixels.
struct CoinColumn {
    const char* title;
    int kind;
    int width;
};
constexpr CoinColumn kCoinColumns[] = {
    {"项目名称", 0, 120}, {"金币数", 0, 120}, {"有效天数", 0, 120}, {"描述", 0, 140},
    {"日期", 1, 120},     {"时间", 1, 120},   {"ip", 1, 120},       {"mac地址", 1, 120},
};

COstBaseDialog* g_coinSpendSlot = nullptr;

plat::DialogTemplate CoinSpendTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CJibBiDetail::kDialogId;
    tpl.caption = kCoinSpendCaption;
    tpl.rect = kCoinSpendRect;
    tpl.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    tpl.add(plat::DlgItemKind::ListView, CJibBiDetail::kListId, {}, {0, 0, kCoinSpendRect.cx, kCoinSpendRect.cy},
            plat::LVS_REPORT | plat::WS_BORDER);
    return tpl;
}

bool ReadCoinSpendItem(plat::RecordReader& in, CoinSpendItem& item)
{
    in.i32(item.coins);
    in.i32(item.validDays);
    in.gbkText(item.name, 64);
    in.gbkText(item.description, 128);
    in.i32(item.date);
    in.i32(item.time);
    in.gbkText(item.ip, 32);
    in.gbkText(item.mac, 64);
    return in.ok();
}

} // namespace

bool ReadCoinSpendInfo(const std::uint8_t* data, std::size_t size, CoinSpendInfo& info)
{
    if (!data || size < kCoinSpendHeadSize) return false;
    plat::RecordReader in(data, size);
    CoinSpendInfo read;
    in.u16(read.type);
    in.skip(2);
    in.i32(read.kind);
    in.skip(8);
    in.gbkText(read.account, kAccountWidth);
    in.i32(read.count);
    if (!in.ok() || read.type != kCoinSpendPacketType) return false;
    // Whole items only, and no more than the record announces.
    const std::size_t whole = (size - kCoinSpendHeadSize) / kCoinSpendItemSize;
    const std::size_t wanted = read.count > 0 ? std::size_t(read.count) : 0;
    const std::size_t n = wanted < whole ? wanted : whole;
    read.items.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!ReadCoinSpendItem(in, read.items[i])) return false;
    info = std::move(read);
    return true;
}

std::vector<std::uint8_t> WriteCoinSpendItem(const CoinSpendItem& item)
{
    plat::RecordWriter out(kCoinSpendItemSize);
    out.i32(item.coins);
    out.i32(item.validDays);
    out.gbkText(item.name, 63);
    out.u8(0);
    out.gbkText(item.description, 127);
    out.u8(0);
    out.i32(item.date);
    out.i32(item.time);
    out.gbkText(item.ip, 31);
    out.u8(0);
    out.gbkText(item.mac, 63);
    out.u8(0);
    return out.take();
}

CJibBiDetail::CJibBiDetail(plat::Window* parent, COstBaseDialog** slot) : COstBaseDialog(CoinSpendTemplate(), parent)
{
    bindControl(kListId, m_list);
    SetOwnerSlot(slot);
    if (slot) *slot = this;
    if (Create(parent)) ShowWindowEx(plat::SW_SHOW);
}

CJibBiDetail::~CJibBiDetail() { destroy(); }

bool CJibBiDetail::OnInitDialog()
{
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES);
    std::vector<std::unique_ptr<ColParam>> columns;
    for (const CoinColumn& c : kCoinColumns) {
        auto column = std::make_unique<ColParam>();
        column->heading = c.title;
        column->align = c.kind;
        column->width = c.width;
        column->columnFlags = kCoinColumnFlags;
        columns.push_back(std::move(column));
    }
    m_list.SetupList(columns, kCoinSpendCaption, true, kRowHeight, false);
    CenterDialogOnWindow(this, parent());
    return true;
}

void CJibBiDetail::SetAccount(const CoinSpendInfo& info)
{
    char title[256];
    plat::formatC(title, sizeof title, kCoinSpendTitleFormat, info.account.c_str());
    setText(title);
}

void CJibBiDetail::AddItem(const CoinSpendItem& item, int row)
{
    if (row == -1) row = m_list.InsertItemEx(m_list.getItemCount(), 0);
    if (row < 0 || row >= m_list.getItemCount()) return;
    m_list.SetItemString(row, 1, item.name);
    m_list.SetItemInt(row, 2, item.coins);
    m_list.SetItemInt(row, 3, item.validDays);
    m_list.SetItemString(row, 4, item.description);
    m_list.SetItemInt(row, 5, item.date);
    m_list.SetItemInt(row, 6, item.time);
    m_list.SetItemString(row, 7, item.ip);
    m_list.SetItemString(row, 8, item.mac);
}

CJibBiDetail* FindCoinSpendDetail() { return static_cast<CJibBiDetail*>(g_coinSpendSlot); }

CJibBiDetail* GetCoinSpendDetail(plat::Window* mainFrame)
{
    if (!g_coinSpendSlot) {
        auto* made = new CJibBiDetail(mainFrame, &g_coinSpendSlot);
        // A window that could not be made is not kept.
        if (!made->exists()) {
            g_coinSpendSlot = nullptr;
            delete made;
            return nullptr;
        }
    }
    return FindCoinSpendDetail();
}

bool ShowCoinSpendRecord(plat::Window* mainFrame, const std::uint8_t* data, std::size_t size)
{
    CoinSpendInfo info;
    if (!ReadCoinSpendInfo(data, size, info) || info.kind != kCoinSpendRecordKind) return false;
    CJibBiDetail* window = GetCoinSpendDetail(mainFrame);
    if (!window) return false;
    window->SetAccount(info);
    for (const CoinSpendItem& item : info.items) window->AddItem(item, -1);
    return true;
}
