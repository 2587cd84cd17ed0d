#include "dialogs/tools/UpdatePanHouData.h"

#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "host/Messages.h"
#include "formula/data/DragDataInfo.h"
#include "host/DialogKeyLookup.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

constexpr const char* kPanHouCaption = "修改服务器数据";
constexpr const char* kPanHouNote = "格式：yyyymmdd,如：20060412\n如果以下数据项为空则删除该日期数据";

struct PeriodName {
    int kind;
    const char* name;
};
constexpr PeriodName kPeriodNames[] = {
    {121, "1分钟数据"},  {122, "5分钟数据"},  {123, "15分钟数据"}, {124, "30分钟数据"}, {125, "60分钟数据"},
    {126, "120分钟数据"}, {127, "周线"},      {128, "月线"},       {129, "日线"},
};

plat::DialogTemplate PanHouTemplate()
{
    using D = CUpdatePanHouData;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kPanHouCaption;
    t.rect = {0, 0, 200, 171};
    t.ltext("代码：", plat::IDC_STATIC, {8, 10, 40, 8});
    t.editText(D::kCodeId, {50, 8, 140, 13});
    t.ltext("日期：", plat::IDC_STATIC, {8, 28, 40, 8});
    t.editText(D::kDateId, {50, 26, 140, 13});
    t.ltext(kPanHouNote, D::kNoteId, {8, 42, 184, 18});
    const struct {
        const char* label;
        int id;
    } values[] = {{"开盘：", D::kOpenId},   {"最高：", D::kHighId},     {"最低：", D::kLowId},
                  {"收盘：", D::kCloseId},  {"成交量：", D::kVolumeId}, {"成交额：", D::kAmountId}};
    int y = 64;
    for (const auto& v : values) {
        t.ltext(v.label, plat::IDC_STATIC, {8, y + 2, 40, 8});
        t.editText(v.id, {50, y, 140, 13});
        y += 16;
    }
    t.defPushButton("修改到服务器", D::kSendId, {8, 154, 64, 14});
    t.pushButton("清空数据", D::kClearId, {78, 154, 54, 14});
    t.pushButton("退出 ", plat::IDCANCEL, {138, 154, 54, 14});
    return t;
}

// The number the leading characters of a text give; 0 when none.
double LeadingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Truncated toward zero into 32 bits; values beyond the range stop at its ends.
std::int32_t TruncateToInt32(double v)
{
    if (!(v == v)) return 0;
    if (v >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (v <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(std::trunc(v));
}

} // namespace

CUpdatePanHouData::CUpdatePanHouData(plat::Window* parent, PanHouBarSender* sender, CUpdatePanHouData** ownerSlot,
                                     int periodKind)
    : COstBaseDialog(PanHouTemplate(), parent), m_pSender(sender), m_ppSlot(ownerSlot), m_nPeriodKind(periodKind)
{
}

CUpdatePanHouData::~CUpdatePanHouData() { destroy(); }

CUpdatePanHouData* CUpdatePanHouData::Open(plat::Window* parent, PanHouBarSender* sender, int periodKind,
                                           CUpdatePanHouData** ownerSlot)
{
    auto dialog = std::make_unique<CUpdatePanHouData>(parent, sender, ownerSlot, periodKind);
    if (!dialog->Create(parent)) return nullptr;
    dialog->show(plat::SW_SHOW);
    dialog->m_bSelfOwned = true;
    if (ownerSlot) *ownerSlot = dialog.get();
    return dialog.release();
}

void CUpdatePanHouData::describeModal(plat::ModalRequest& req) const
{
    req.className = "CUpdatePanHouData";
    req.templateId = kTemplateId;
    req.caption = CaptionOfKind(m_nPeriodKind);
}

std::string CUpdatePanHouData::CaptionOfKind(int periodKind)
{
    for (const PeriodName& p : kPeriodNames)
        if (p.kind == periodKind) return std::string("修改") + p.name;
    return "修改";
}

bool CUpdatePanHouData::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    setText(CaptionOfKind(m_nPeriodKind));
    return true;
}

PanHouBar CUpdatePanHouData::ReadBar(int priceUnit) const
{
    const auto number = [this](int id) { return LeadingNumber(getDlgItemText(id)); };
    const double unit = priceUnit > 0 ? double(priceUnit) : 1.0;
    PanHouBar bar;
    bar.date = TruncateToInt32(number(kDateId));
    bar.open = TruncateToInt32(number(kOpenId) * unit);
    bar.high = TruncateToInt32(number(kHighId) * unit);
    bar.low = TruncateToInt32(number(kLowId) * unit);
    bar.close = TruncateToInt32(number(kCloseId) * unit);
    bar.amount = TruncateToInt32(number(kAmountId) / 1000.0);
    bar.volume = TruncateToInt32(number(kVolumeId));
    return bar;
}

void CUpdatePanHouData::SendBar()
{
    // Text typed into the code field is no instrument: only a chosen one is sent.
    if (m_stock.key.codeText().empty()) {
        gotoDlgCtrl(item(kCodeId));
        return;
    }
    const PanHouBar bar = ReadBar(GetBourseUnitOfCode(&m_stock.key));
    if (m_pSender) m_pSender->SendPanHouBars(m_nPeriodKind, m_stock.key, &bar, 1);
}

void CUpdatePanHouData::ClearFields()
{
    for (int id : {kDateId, kOpenId, kHighId, kLowId, kCloseId, kVolumeId, kAmountId}) setDlgItemText(id, {});
}

bool CUpdatePanHouData::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED && id == std::uint32_t(kSendId)) {
        SendBar();
        return true;
    }
    if (code == plat::BN_CLICKED && id == std::uint32_t(kClearId)) {
        ClearFields();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CUpdatePanHouData::preTranslateMessage(plat::Msg& msg)
{
    // Keys typed into the code field go to the keyboard lookup first (the space stays here).
    const bool key = msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR;
    const plat::Window* codeField = item(kCodeId);
    if (key && codeField && msg.window == codeField->id() && msg.wParam != plat::WParam(' ') &&
        ForwardKeyToKeyboardSpirit(this, &msg))
        return true;
    return COstBaseDialog::preTranslateMessage(msg);
}

plat::LParam CUpdatePanHouData::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        const auto* record = reinterpret_cast<const formula::DragDataInfo*>(l);
        if (!record) return 0;
        const CodeInfo key = CodeInfo::fromBytes(record->code);
        const StockUserInfo* found = FindStockByCodeInfo(&key, false);
        if (!found) return 0;
        m_stock.CopyFrom(found);
        setDlgItemText(kCodeId, GetStockCodeText(&m_stock) + "-" + m_stock.GetName());
        gotoDlgCtrl(item(kCodeId));
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

void CUpdatePanHouData::OnCancel()
{
    if (isModal()) {
        COstBaseDialog::OnCancel();
        return;
    }
    destroy();
}

void CUpdatePanHouData::onNcDestroy()
{
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    COstBaseDialog::onNcDestroy();
    if (m_bSelfOwned) delete this;
}
