#include "dialogs/operator/DayDataUpdate.h"

#include "common/ValueFormat.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "data/comm/CommDataManager.h"
#include "data/store/DataFileName.h"
#include "data/store/StoreSources.h"
#include "dialogs/operator/OperatorData.h"
#include "host/Messages.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Ipc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kFileFilter = "数据文件 (*.day;*.min;*.nmn)|*.day;*.min;*.nmn|所有文件 (*.*)|*.*||";

plat::DialogTemplate DayDataTemplate()
{
    plat::DialogTemplate t;
    t.id = CDayDataUpdate::kDialogId;
    t.caption = "数据维护 （鼠标双击后面选中指定日期K线）";
    t.rect = {0, 0, 260, 190};
    const std::pair<const char*, std::uint32_t> edits[] = {
        {"日期", CDayDataUpdate::kDateId},  {"开盘", CDayDataUpdate::kOpenId},   {"最高", CDayDataUpdate::kHighId},
        {"最低", CDayDataUpdate::kLowId},   {"收盘", CDayDataUpdate::kCloseId},  {"成交量", CDayDataUpdate::kVolumeId},
        {"成交额", CDayDataUpdate::kAmountId}, {"密码", CDayDataUpdate::kPasswordId}};
    int y = 7;
    for (const auto& [label, ctl] : edits) {
        t.ltext(label, plat::IDC_STATIC, {7, y + 2, 36, 10});
        t.editText(ctl, {45, y, 90, 13}, ctl == CDayDataUpdate::kPasswordId ? plat::ES_NUMBER : 0);
        y += 17;
    }
    t.ltext("", CDayDataUpdate::kDateLabelId, {140, 9, 113, 10});
    t.pushButton("保存修改", CDayDataUpdate::kReplaceId, {145, 25, 50, 14}, plat::WS_DISABLED);
    t.pushButton("插入数据", CDayDataUpdate::kInsertId, {200, 25, 50, 14}, plat::WS_DISABLED);
    t.pushButton("删除数据", CDayDataUpdate::kDeleteId, {145, 43, 50, 14}, plat::WS_DISABLED);
    t.pushButton("全部删除", CDayDataUpdate::kDeleteAllId, {200, 43, 50, 14});
    t.pushButton("保存到文件...", CDayDataUpdate::kSaveFileId, {145, 61, 50, 14});
    t.pushButton("从文件装入...", CDayDataUpdate::kLoadFileId, {200, 61, 50, 14});
    t.pushButton("修改到服务器", CDayDataUpdate::kSendId, {145, 79, 105, 14});
    t.ltext("修改服务器数据请在刚下载的数据上进行；修改只是临时的，要保存请使用“保存到文件”。", plat::IDC_STATIC,
            {145, 99, 105, 40});
    t.pushButton("退出", plat::IDCANCEL, {200, 150, 50, 14});
    return t;
}

plat::MsgId DayDataCompileMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCompileData);
    return id;
}

// Period code and multiple of a figure kind; false for kinds that send nothing.
bool PeriodOfKind(int kind, std::int32_t& period, std::int16_t& multiple)
{
    multiple = 0;
    switch (kind) {
    case 1: period = oper::kPeriodMinute; return true;
    case 2: period = oper::kPeriodFiveMinutes; return true;
    case 3: period = oper::kPeriodFiveMinutes; multiple = 3; return true;
    case 4: period = oper::kPeriodFiveMinutes; multiple = 6; return true;
    case 5: period = oper::kPeriodFiveMinutes; multiple = 12; return true;
    case 6: period = oper::kPeriodDay; return true;
    case 7: period = oper::kPeriodDay; multiple = 7; return true;
    case 8: period = oper::kPeriodDay; multiple = 30; return true;
    default: return false;
    }
}

// The period of a kind kept in a store file of its own (its base period, no multiple); else 0.
std::int32_t StoredPeriod(int kind)
{
    std::int32_t period = 0;
    std::int16_t multiple = 0;
    return PeriodOfKind(kind, period, multiple) && multiple == 0 ? period : 0;
}

const char* PeriodFolder(int kind)
{
    switch (kind) {
    case 1: return "一分钟/";
    case 2: return "五分钟/";
    default: return "日线/";
    }
}

constexpr const char* kOnlyBasePeriodsSaveText = "只有一分钟、五分钟、日线才能够保存，其他周期只是参照产生！";
constexpr const char* kOnlyBasePeriodsLoadText = "只有一分钟、五分钟、日线才能够装入！";

double EditNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

} // namespace

CDayDataUpdate::CDayDataUpdate(CDayDataFigure* figure, plat::Window* parent, CDayDataUpdate** slot)
    : COstBaseDialog(DayDataTemplate(), parent), m_pFigure(figure), m_ppSlot(slot)
{
    if (m_ppSlot) *m_ppSlot = this;
    if (Create(parent)) show(plat::SW_SHOW);
    ShowBar(-1);
}

CDayDataUpdate::~CDayDataUpdate()
{
    destroy();
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
}

CDayDataUpdate* CDayDataUpdate::Open(CDayDataFigure* figure, plat::Window* parent, CDayDataUpdate** slot)
{
    auto window = std::make_unique<CDayDataUpdate>(figure, parent, slot);
    if (!window->exists()) return nullptr;
    window->m_bSelfOwned = true;
    return window.release();
}

bool CDayDataUpdate::ShowBar(int index)
{
    const std::vector<StockDay>* bars = m_pFigure ? m_pFigure->GetBars() : nullptr;
    if (index < 0 && m_pFigure) index = m_pFigure->GetSelectedBar();
    if (!bars || bars->empty() || index < 0 || index >= int(bars->size())) {
        m_nSelected = -1;
        return false;
    }
    for (std::uint32_t ctl : {kReplaceId, kInsertId, kDeleteId})
        if (plat::Window* w = childById(ctl)) w->enable(true);
    m_nSelected = index;
    m_pSelectedBuffer = bars;
    m_nSelectedCount = bars->size();
    const StockDay& bar = (*bars)[std::size_t(index)];
    const CodeInfo code = m_pFigure->GetRequestInstrument();
    const int unit = GetPriceUnit(&code);
    const int decimals = GetPriceDecimals(&code);
    m_bFilling = true;
    char text[64];
    std::snprintf(text, sizeof text, "%.f", double(bar.date));
    setDlgItemText(kDateId, text);
    setDlgItemText(kDateLabelId, m_pFigure->FormatBarDate(index));
    const std::pair<std::uint32_t, std::int32_t> prices[] = {
        {kOpenId, bar.open}, {kHighId, bar.high}, {kLowId, bar.low}, {kCloseId, bar.close}};
    for (const auto& [ctl, price] : prices) {
        std::string out;
        FormatLongValue(price, 0, unit, std::int16_t(decimals), out, 0);
        setDlgItemText(ctl, out.empty() ? out : out.substr(1));
    }
    std::snprintf(text, sizeof text, "%.0f", double(bar.volume));
    setDlgItemText(kVolumeId, text);
    std::snprintf(text, sizeof text, "%.0f", double(bar.amount) * 1000.0);
    setDlgItemText(kAmountId, text);
    m_bFilling = false;
    return true;
}

StockDay CDayDataUpdate::BarFromEdits(int priceUnit)
{
    StockDay bar;
    bar.date = std::uint32_t(std::strtoul(getDlgItemText(kDateId).c_str(), nullptr, 10));
    // A small nudge keeps 10.5 x 1000 from landing just below 10500 before truncation.
    auto price = [&](std::uint32_t ctl) { return std::int32_t(EditNumber(getDlgItemText(ctl)) * priceUnit + 1e-6); };
    bar.open = price(kOpenId);
    bar.high = price(kHighId);
    bar.low = price(kLowId);
    bar.close = price(kCloseId);
    bar.volume = std::uint32_t(EditNumber(getDlgItemText(kVolumeId)));
    bar.amount = std::int32_t(EditNumber(getDlgItemText(kAmountId)) / 1000.0);
    return bar;
}

bool CDayDataUpdate::CanEdit(bool needModified) const
{
    if (!m_pFigure || m_nSelected < 0) return false;
    const std::vector<StockDay>* bars = m_pFigure->GetBars();
    if (!bars || bars != m_pSelectedBuffer || bars->size() != m_nSelectedCount) return false;
    if (m_nSelected >= int(bars->size())) return false;
    return !needModified || m_bModified;
}

void CDayDataUpdate::ClearEdits()
{
    m_bFilling = true;
    for (std::uint32_t ctl : {kDateId, kOpenId, kHighId, kLowId, kCloseId, kVolumeId, kAmountId})
        setDlgItemText(ctl, {});
    setDlgItemText(kDateLabelId, {});
    m_bFilling = false;
    for (std::uint32_t ctl : {kReplaceId, kInsertId, kDeleteId})
        if (plat::Window* w = childById(ctl)) w->enable(false);
}

void CDayDataUpdate::ApplyBars(std::vector<StockDay> bars)
{
    m_pFigure->ReplaceBars(std::move(bars));
    m_nSelected = -1;
    m_pSelectedBuffer = nullptr;
    m_bModified = false;
    ClearEdits();
}

bool CDayDataUpdate::ReplaceSelected()
{
    if (!CanEdit(true)) return false;
    const CodeInfo code = m_pFigure->GetRequestInstrument();
    std::vector<StockDay> bars = *m_pFigure->GetBars();
    bars[std::size_t(m_nSelected)] = BarFromEdits(GetPriceUnit(&code));
    ApplyBars(std::move(bars));
    return true;
}

bool CDayDataUpdate::InsertBeforeSelected()
{
    if (!CanEdit(true)) return false;
    const CodeInfo code = m_pFigure->GetRequestInstrument();
    std::vector<StockDay> bars = *m_pFigure->GetBars();
    bars.insert(bars.begin() + m_nSelected, BarFromEdits(GetPriceUnit(&code)));
    ApplyBars(std::move(bars));
    return true;
}

bool CDayDataUpdate::DeleteSelected()
{
    if (!CanEdit(false)) return false;
    std::vector<StockDay> bars = *m_pFigure->GetBars();
    bars.erase(bars.begin() + m_nSelected);
    ApplyBars(std::move(bars));
    return true;
}

bool CDayDataUpdate::PeriodAllowed() const
{
    return m_pFigure && StoredPeriod(m_pFigure->GetPeriodKind()) != 0;
}

std::string CDayDataUpdate::StoreFilePath() const
{
    if (!PeriodAllowed()) return {};
    const CodeInfo code = m_pFigure->GetRequestInstrument();
    return MakeDataFileName(&code, std::int16_t(StoredPeriod(m_pFigure->GetPeriodKind())), 0, {}, nullptr);
}

bool CDayDataUpdate::DeleteAll()
{
    if (!PeriodAllowed()) {
        plat::messageBox(this, kOnlyBasePeriodsSaveText);
        return false;
    }
    const std::string path = StoreFilePath();
    if (!path.empty()) plat::removeFile(path);
    ApplyBars({});
    m_pFigure->AskData();
    return true;
}

bool CDayDataUpdate::SaveToFile(const std::string& path)
{
    if (!PeriodAllowed()) {
        plat::messageBox(this, kOnlyBasePeriodsSaveText);
        return false;
    }
    const std::vector<StockDay>* bars = m_pFigure->GetBars();
    if (!bars || bars->empty()) return false;
    std::string data(bars->size() * oper::kBarSize, '\0');
    for (std::size_t i = 0; i < bars->size(); ++i)
        StockDayToBytes((*bars)[i], reinterpret_cast<std::uint8_t*>(&data[i * oper::kBarSize]));
    return plat::writeFileAtomic(path, data);
}

bool CDayDataUpdate::LoadFromFile(const std::string& path)
{
    if (!PeriodAllowed()) {
        plat::messageBox(this, kOnlyBasePeriodsLoadText);
        return false;
    }
    std::string data;
    if (!plat::readFile(path, data)) {
        plat::messageBox(this, "文件不存在！");
        return false;
    }
    if (data.empty()) return false;
    if (data.size() % oper::kBarSize != 0) {
        plat::messageBox(this, "无效的文件格式！");
        return false;
    }
    CodeInfo code = m_pFigure->GetRequestInstrument();
    if (!FindStockByCodeInfo(&code, false)) {
        plat::messageBox(this, "无此代码！");
        return false;
    }
    std::vector<StockDay> bars;
    for (std::size_t at = 0; at < data.size(); at += oper::kBarSize)
        bars.push_back(StockDayFromBytes(reinterpret_cast<const std::uint8_t*>(data.data() + at)));
    m_pFigure->SetInstrument(code);
    ApplyBars(std::move(bars));
    m_pFigure->MarkBarsFromFile();
    return true;
}

int CDayDataUpdate::SendToServer()
{
    if (!m_pFigure) return 0;
    const int kind = m_pFigure->GetPeriodKind();
    if (kind == 9) {
        plat::messageBox(this, "多周期数据不能上传!");
        return 0;
    }
    const CodeInfo code = m_pFigure->GetRequestInstrument();
    const StockDay bar = BarFromEdits(GetBourseUnitOfCode(&code));
    CommConnection* connection = GetCommDataManager().GetConnection(CountEnabledMarkets());
    if (!connection) {
        plat::messageBox(this, "没有连接服务器，请关闭重新打开!");
        return 0;
    }
    if (plat::messageBox(this, oper::kConfirmModifyText, {}, plat::MB_YESNO | plat::MB_ICONERROR | plat::MB_DEFBUTTON2) !=
        plat::IDYES)
        return 0;
    std::int32_t period = 0;
    std::int16_t multiple = 0;
    if (!PeriodOfKind(kind, period, multiple)) return 0;
    const std::string password = getDlgItemText(kPasswordId);
    if (password.empty()) {
        plat::messageBox(this, "密码不能为空");
        return 0;
    }
    std::vector<std::uint8_t> image(oper::kBarSize, 0);
    StockDayToBytes(bar, image.data());
    const oper::Bytes packet = oper::BuildBarModificationRequest(std::uint32_t(id()), period, multiple,
                                                                 std::atoi(password.c_str()), code, image);
    return connection->SendData(packet.data(), int(packet.size())) > 0 ? 1 : 0;
}

void CDayDataUpdate::ChooseFile(bool save)
{
    if (!PeriodAllowed()) {
        plat::messageBox(this, save ? kOnlyBasePeriodsSaveText : kOnlyBasePeriodsLoadText);
        return;
    }
    const std::string store = StoreFilePath();
    // An instrument that names no store file has no folder to start in (not the root's).
    if (store.empty()) return;
    const std::string folder = plat::folderOf(store) + PeriodFolder(m_pFigure->GetPeriodKind());
    plat::makeDirs(folder);
    plat::FileDialog dialog(!save, {}, plat::fileName(store),
                            save ? plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT : plat::OFN_HIDEREADONLY,
                            kFileFilter, this);
    dialog.setInitialDir(folder);
    if (dialog.doModal() != plat::IDOK) return;
    if (save)
        SaveToFile(dialog.getPathName());
    else
        LoadFromFile(dialog.getPathName());
}

bool CDayDataUpdate::onCommand(std::uint32_t ctl, std::uint32_t code, plat::WindowId from)
{
    switch (ctl) {
    case kReplaceId: ReplaceSelected(); return true;
    case kInsertId: InsertBeforeSelected(); return true;
    case kDeleteId: DeleteSelected(); return true;
    case kDeleteAllId: DeleteAll(); return true;
    case kSaveFileId: ChooseFile(true); return true;
    case kLoadFileId: ChooseFile(false); return true;
    case kSendId: SendToServer(); return true;
    case kDateId:
    case kOpenId:
    case kHighId:
    case kLowId:
    case kCloseId:
    case kVolumeId:
    case kAmountId:
        if (code == plat::EN_CHANGE && !m_bFilling && ctl != kDateId) m_bModified = true;
        return COstBaseDialog::onCommand(ctl, code, from);
    default: return COstBaseDialog::onCommand(ctl, code, from);
    }
}

plat::LParam CDayDataUpdate::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != DayDataCompileMessage()) return COstBaseDialog::onMessage(msg, w, l);
    if (plat::Ipc::cameFromOutside(msg, w, l)) return 0;
    if (l == 0) {
        destroy();
        return 0;
    }
    m_pFigure = reinterpret_cast<CDayDataFigure*>(l);
    m_bModified = false;
    ShowBar(-1);
    return 1;
}

void CDayDataUpdate::OnOK() { destroy(); }

void CDayDataUpdate::OnCancel() { destroy(); }

void CDayDataUpdate::onDestroy()
{
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    m_ppSlot = nullptr;
    COstBaseDialog::onDestroy();
}

void CDayDataUpdate::onNcDestroy()
{
    COstBaseDialog::onNcDestroy();
    if (m_bSelfOwned) delete this;
}
