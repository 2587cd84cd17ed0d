#include "dialogs/blocks/TorYKCalcDlg.h"

#include "host/Messages.h"
#include "common/AppServices.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/OstFileDialogBase.h"
#include "dialogs/blocks/TaxDlg.h"
#include "formula/data/DragDataInfo.h"
#include "host/DialogKeyLookup.h"
#include "host/TopWindows.h"
#include "host/RequestChannel.h"
#include "platform/base/Archive.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kYkCaption = "浮动盈亏计算器";
constexpr const char* kYkTaxPrefix = "千分之";
constexpr const char* kYkDefaultRate = "10";
constexpr const char* kYkNoStock = "请选择证券代码！";
constexpr const char* kYkNoPrice = "请输入价格！";
constexpr const char* kYkNoQuantity = "请输入数字！";
constexpr const char* kYkNoRecord = "不存在交易数据！";
constexpr const char* kYkSellTooLarge = "请正确填写交易数据，买入数量不足卖出！";
constexpr const char* kYkTakeOutTooLarge = "请正确填写交易数据，减出数量大于持有数量！";
constexpr const char* kYkOpenFailed = "打开文档有误!";
constexpr const char* kYkSaveFailed = "保存文档有误!";
// A history file larger than this is no history file (it is read whole).
constexpr std::uint64_t kYkHistoryMaxBytes = 64ull * 1024 * 1024;
constexpr int kYkServerKind = 1;
constexpr std::size_t kYkRequestHead = 20;
constexpr std::size_t kYkCountAt = 16;
// In an answer record: the quote data after the 32-byte head, its latest price at 12 (x 1000).
constexpr std::size_t kYkLastPriceAt = 32 + 12;
constexpr int kYkCommandIds[] = {1000, 1001, 1002, 1004, 1012, 1017, 1018, 10003, 10009, 10081, 10349};

const struct {
    const char* title;
    int width;
} kYkColumns[] = {{"代码", 60},   {"名称", 60}, {"买入价", 60}, {"数量", 60},    {"卖出价", 60},
                  {"数量", 60},   {"时间", 80}, {"盈亏", 60},   {"浮动盈亏", 60}};

std::string YkFormat(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string YkToday()
{
    const std::int64_t now = plat::nowUtc();
    const plat::DateTime t = plat::localTime(now, plat::machineUtcOffsetMinutes(now));
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", t.year, t.month, t.day);
    return text;
}

std::uint16_t YkU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::int32_t YkI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

plat::DialogTemplate YkTemplate()
{
    using D = CTorYKCalcDlg;
    plat::DialogTemplate tpl;
    tpl.id = D::kDialogId;
    tpl.caption = kYkCaption;
    tpl.rect = {0, 0, 400, 250};
    tpl.pushButton("&L 调入", D::kLoadId, {7, 7, 44, 14});
    tpl.pushButton("&S 保存", D::kSaveId, {55, 7, 44, 14});
    tpl.pushButton("另存为", D::kSaveAsId, {103, 7, 44, 14});
    tpl.editText(D::kAmountEditId, {155, 7, 50, 14});
    tpl.pushButton("追加>>", D::kAppendFundsId, {209, 7, 40, 14});
    tpl.ltext("总资金:", plat::IDC_STATIC, {255, 9, 30, 10});
    tpl.ltext("静态", D::kTotalFundsId, {285, 9, 108, 10});
    tpl.ltext("剩余:", plat::IDC_STATIC, {255, 23, 30, 10});
    tpl.ltext("静态", D::kRemainFundsId, {285, 23, 108, 10});
    tpl.pushButton("税率:", D::kTaxButtonId, {7, 25, 44, 14});
    tpl.ltext("静态", D::kTaxTextId, {55, 28, 90, 10});
    tpl.add(plat::DlgItemKind::ListView, D::kListId, {}, {7, 44, 386, 130},
            plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | 0x00010000, plat::WS_EX_CLIENTEDGE);
    tpl.pushButton("&F 选择>>", D::kChooseId, {7, 181, 50, 14});
    tpl.ltext("可用鼠标精灵操作", plat::IDC_STATIC, {61, 184, 70, 10});
    tpl.comboBox(D::kStockComboId, {135, 181, 100, 100}, plat::CBS_DROPDOWNLIST);
    tpl.ltext("价格:", plat::IDC_STATIC, {241, 184, 22, 10});
    tpl.editText(D::kPriceEditId, {263, 181, 50, 14});
    tpl.ltext("数量:", plat::IDC_STATIC, {317, 184, 22, 10});
    tpl.editText(D::kQuantityEditId, {339, 181, 54, 14});
    tpl.radioButton("买", D::kBuyRadioId, {7, 203, 24, 10}, plat::WS_GROUP | 0x00010000);
    tpl.radioButton("卖", D::kSellRadioId, {35, 203, 24, 10});
    tpl.pushButton("&C 计算>>", D::kCalculateId, {65, 200, 50, 14});
    tpl.ltext("盈亏/浮动盈亏", plat::IDC_STATIC, {121, 203, 56, 10});
    tpl.ltext("盈亏/浮动盈亏", D::kResultId, {179, 203, 120, 10});
    tpl.ltext("元", plat::IDC_STATIC, {301, 203, 12, 10});
    tpl.defPushButton("&A 加入", D::kAddId, {7, 226, 60, 14});
    tpl.pushButton("&K 减出", D::kTakeOutId, {73, 226, 60, 14});
    tpl.pushButton("&D 清除", D::kClearId, {139, 226, 60, 14});
    tpl.pushButton("退出", D::kExitId, {333, 226, 60, 14});
    return tpl;
}

}  // namespace

CTorYKCalcDlg::CTorYKCalcDlg(plat::Window* parent) : COstBaseDialog(YkTemplate(), parent)
{
    bindControl(kListId, m_list);
    bindControl(kStockComboId, m_combo);
}

CTorYKCalcDlg::~CTorYKCalcDlg() { destroy(); }

void CTorYKCalcDlg::describeModal(plat::ModalRequest& req) const
{
    req.className = "CTorYKCalcDlg";
    req.templateId = kDialogId;
    req.caption = kYkCaption;
}

bool CTorYKCalcDlg::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        WriteYkHistory(ar, m_dTotalFunds, m_dRemainFunds, m_fTaxRate, m_arrRecords);
        return ar.ok();
    }
    return ReadYkHistory(ar, m_dTotalFunds, m_dRemainFunds, m_fTaxRate, m_arrRecords);
}

void CTorYKCalcDlg::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kAmountEditId, m_strAmount);
    plat::ddvMaxChars(dx, kAmountEditId, m_strAmount, kAmountMaxChars);
    plat::ddxText(dx, kPriceEditId, m_fPrice);
    plat::ddxText(dx, kQuantityEditId, m_nQuantity);
    plat::ddxRadio(dx, kBuyRadioId, m_nSide);
    // What the statics show is only shown: reading it back would round the funds.
    if (dx.saving()) return;
    plat::ddxText(dx, kTotalFundsId, m_dTotalFunds);
    plat::ddxText(dx, kRemainFundsId, m_dRemainFunds);
    plat::ddxText(dx, kTaxTextId, m_strTax);
    plat::ddxText(dx, kResultId, m_strResult);
}

bool CTorYKCalcDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    AddTopWindow(this, [this](const CommEventRecord& record) { OnPriceAnswer(&record); });
    m_list.setExtendedStyle(m_list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    for (int i = 0; i < int(std::size(kYkColumns)); ++i)
        m_list.insertColumn(i, kYkColumns[i].title, plat::LVCFMT_LEFT, kYkColumns[i].width);
    RebuildList();
    std::string rate = GetAppServices() ? GetAppServices()->GetProfileString(kYkCalcSection, kYkCalcTaxKey, "") : "";
    if (rate.empty()) {
        rate = kYkDefaultRate;
        if (GetAppServices()) GetAppServices()->WriteProfileString(kYkCalcSection, kYkCalcTaxKey, rate);
    }
    m_fTaxRate = float(std::strtod(rate.c_str(), nullptr));
    ShowTaxText();
    updateData(false);
    return true;
}

void CTorYKCalcDlg::onDestroy()
{
    RemoveTopWindow(this);
    if (GetAppServices())
        GetAppServices()->WriteProfileString(kYkCalcSection, kYkCalcTaxKey, YkFormat("%f", m_fTaxRate));
    COstBaseDialog::onDestroy();
}

void CTorYKCalcDlg::OnOK()
{
    const plat::WindowId focus = plat::Window::focus();
    for (int id : kYkCommandIds) {
        const plat::Window* control = item(id);
        if (control && control->id() == focus) {
            send(plat::WM_COMMAND, plat::makeWParam(std::uint32_t(id), plat::BN_CLICKED), 0);
            return;
        }
    }
    ApplyTrade(true, false);
}

bool CTorYKCalcDlg::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && m_combo.exists()) {
        for (plat::Window* w = plat::Window::fromId(msg.window); w; w = w->parent()) {
            if (w == &m_combo) {
                if (ForwardKeyToKeyboardSpirit(this, &msg)) return true;
                break;
            }
            if (w == this) break;
        }
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

bool CTorYKCalcDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kStockComboId) {
        if (code == plat::CBN_SELCHANGE) {
            const int sel = m_combo.getCurSel();
            if (sel >= 0) ShowCaptionFor(m_combo.getLBText(sel));
        }
        return true;
    }
    if (code != plat::BN_CLICKED) return COstBaseDialog::onCommand(id, code, from);
    switch (id) {
    case kLoadId: OnLoad(); return true;
    case kSaveId: OnSave(); return true;
    case kSaveAsId: OnSaveAs(); return true;
    case kAppendFundsId: OnAppendFunds(); return true;
    case kTaxButtonId: OnTaxChange(); return true;
    case kAddId: ApplyTrade(true, false); return true;
    case kTakeOutId: ApplyTrade(false, false); return true;
    case kCalculateId: OnCalculate(); return true;
    case kClearId: OnClear(); return true;
    case kChooseId: OnChoose(); return true;
    case kExitId: OnCancel(); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CTorYKCalcDlg::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || header->idFrom != std::uintptr_t(kListId)) return COstBaseDialog::onNotify(w, header, result);
    const int selected = m_list.getNextItem(-1, plat::LVNI_SELECTED);
    if (header->code == plat::NM_CLICK) {
        if (selected >= 0) SelectRow(selected);
        return true;
    }
    if (header->code == plat::LVN_KEYDOWN && selected >= 0) {
        const auto* key = reinterpret_cast<const plat::NmLvKeyDown*>(header);
        int row = selected;
        if (key->wVKey == plat::VK_DOWN && selected < m_list.getItemCount() - 1) ++row;
        else if (key->wVKey == plat::VK_UP && selected > 0) --row;
        SelectRow(row);
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CTorYKCalcDlg::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        if (!l) return 0;
        const auto* record = reinterpret_cast<const formula::DragDataInfo*>(l);
        m_receivedKey = CodeInfo::fromBytes(record->code);
        AddStock(FindStockByCodeInfo(&m_receivedKey, true));
        gotoDlgCtrl(&m_combo);
        return 0;
    }
    if (msg == plat::registerMessage(kCommDataMessageName))
        return OnPriceAnswer(reinterpret_cast<const CommEventRecord*>(l));
    return COstBaseDialog::onMessage(msg, w, l);
}

void CTorYKCalcDlg::Refuse(const char* text) { plat::messageBox(this, text, "提示", plat::MB_OK); }

void CTorYKCalcDlg::ShowCaptionFor(const std::string& entry)
{
    setText(std::string(kYkCaption) + " [ " + entry + " ] ");
}

void CTorYKCalcDlg::ShowTaxText() { m_strTax = kYkTaxPrefix + YkFormat("%.1f", m_fTaxRate); }

void CTorYKCalcDlg::ShowResult()
{
    float profit = 0, floating = 0;
    for (const tagYkInfo& r : m_arrRecords) {
        profit += r.m_fProfit;
        floating += r.m_fFloating;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.2f/%.2f", double(profit), double(floating));
    m_strResult = text;
}

void CTorYKCalcDlg::RecomputeRemainingFunds()
{
    const double rate = m_fTaxRate;
    float spent = 0;
    for (const tagYkInfo& r : m_arrRecords) {
        const double bought = double(r.m_nBuyQuantity) * r.m_fBuyPrice;
        const double sold = double(r.m_nSellQuantity) * r.m_fSellPrice;
        spent += float((bought - sold) + (bought + sold) * rate / 1000);
    }
    m_dRemainFunds = m_dTotalFunds - double(spent);
}

void CTorYKCalcDlg::SetRowTexts(int row, const tagYkInfo& r)
{
    const std::string texts[] = {r.m_strCode,
                                 r.m_strName,
                                 YkFormat("%.2f", r.m_fBuyPrice),
                                 std::to_string(r.m_nBuyQuantity),
                                 YkFormat("%.2f", r.m_fSellPrice),
                                 std::to_string(r.m_nSellQuantity),
                                 r.m_strDate,
                                 YkFormat("%.2f", r.m_fProfit),
                                 YkFormat("%.2f", r.m_fFloating)};
    for (int c = 0; c < int(std::size(texts)); ++c) m_list.setItemText(row, c, texts[c]);
}

void CTorYKCalcDlg::RebuildList()
{
    m_list.deleteAllItems();
    for (int i = 0; i < int(m_arrRecords.size()); ++i) {
        const int row = m_list.insertItem(i, m_arrRecords[i].m_strCode);
        SetRowTexts(row, m_arrRecords[i]);
    }
}

void CTorYKCalcDlg::AddStock(StockUserInfo* stock)
{
    if (!stock) return;
    const std::string entry = GetStockCodeText(stock) + " " + stock->GetName();
    int index = -1;
    for (int i = 0; i < int(m_arrStocks.size()); ++i)
        if (m_arrStocks[i] == stock) index = i;
    if (index < 0) {
        m_arrStocks.push_back(stock);
        m_arrStockKeys.push_back(m_receivedKey);
        index = m_combo.addString(entry);
    }
    m_combo.setCurSel(index);
    ShowCaptionFor(entry);
}

void CTorYKCalcDlg::SelectRow(int row)
{
    if (row < 0 || row >= int(m_arrRecords.size())) return;
    const std::string& code = m_arrRecords[std::size_t(row)].m_strCode;
    for (int i = 0; i < int(m_arrStockKeys.size()) && i < m_combo.getCount(); ++i) {
        if (m_arrStockKeys[std::size_t(i)].codeText() != code) continue;
        m_combo.setCurSel(i);
        ShowCaptionFor(m_combo.getLBText(i));
        return;
    }
}

bool CTorYKCalcDlg::ApplyTrade(bool add, bool recalcOnly, int index)
{
    CodeInfo key;
    StockUserInfo* stock = nullptr;
    if (!recalcOnly) {
        if (!updateData(true)) return false;
        const int sel = m_combo.getCurSel();
        if (sel < 0 || sel >= int(m_arrStocks.size())) {
            Refuse(kYkNoStock);
            return false;
        }
        if (m_fPrice <= 0) {
            Refuse(kYkNoPrice);
            return false;
        }
        if (m_nQuantity <= 0) {
            Refuse(kYkNoQuantity);
            return false;
        }
        stock = m_arrStocks[std::size_t(sel)];
        key = m_arrStockKeys[std::size_t(sel)];
        index = -1;
        const std::string code = GetStockCodeText(stock);
        for (int i = 0; i < int(m_arrRecords.size()) && index < 0; ++i)
            if (m_arrRecords[std::size_t(i)].m_strCode == code) index = i;
    } else if (index < 0 || index >= int(m_arrRecords.size())) {
        return false;
    }
    tagYkInfo r = index >= 0 ? m_arrRecords[std::size_t(index)] : tagYkInfo();
    if (!recalcOnly) {
        const tagPrice entry{m_fPrice, m_nQuantity};
        if (m_nSide == 0) {
            if (index < 0) {
                if (!add) return false;  // nothing bought yet to take out
                r.m_strCode = GetStockCodeText(stock);
                r.m_strName = stock->GetName();
                r.m_codeKey = key;
                r.m_strDate = YkToday();
            }
            // A take-out past what is held would drop the whole record, sells included.
            if (!add && entry.quantity > r.m_nBuyQuantity) {
                Refuse(kYkTakeOutTooLarge);
                return false;
            }
            (add ? r.m_buysAdded : r.m_buysTaken).push_back(entry);
            r.RecomputeBuySide();
        } else {
            if (index < 0) {
                Refuse(kYkNoRecord);
                return false;
            }
            if (add && std::int64_t(r.m_nBuyQuantity) < std::int64_t(entry.quantity) + r.m_nSellQuantity) {
                Refuse(kYkSellTooLarge);
                return false;
            }
            if (!add && entry.quantity > r.m_nSellQuantity) {
                Refuse(kYkTakeOutTooLarge);
                return false;
            }
            (add ? r.m_sellsAdded : r.m_sellsTaken).push_back(entry);
            r.RecomputeSellSide();
        }
    }
    const long double ps = r.m_fSellPrice, pb = r.m_fBuyPrice, s = r.m_nSellQuantity, rate = m_fTaxRate;
    // + 0 turns the -0 of nothing sold into 0.
    r.m_fProfit = float((ps - pb) * s - s * ps * rate / 1000 - s * pb * rate / 1000 + 0.0L);
    RequestPrices(recalcOnly ? &r.m_codeKey : &key, 1);
    const bool takeOut = !add && !recalcOnly;
    if (index < 0) {
        if (r.m_nBuyQuantity > 0) {
            m_arrRecords.push_back(r);
            const int row = m_list.insertItem(m_list.getItemCount(), r.m_strCode);
            SetRowTexts(row, r);
        }
    } else if (takeOut && (r.m_nBuyQuantity < 0 || r.m_nSellQuantity < 0 ||
                           (r.m_nBuyQuantity == 0 && r.m_nSellQuantity == 0))) {
        m_arrRecords.erase(m_arrRecords.begin() + index);
        RebuildList();
    } else {
        m_arrRecords[std::size_t(index)] = r;
        SetRowTexts(index, r);
    }
    RecomputeRemainingFunds();
    updateData(false);
    return true;
}

void CTorYKCalcDlg::RequestPrices(const CodeInfo* keys, int count)
{
    if (!keys || count < 1) return;
    std::vector<std::uint8_t> packet(kYkRequestHead + 8 * std::size_t(count), 0);
    packet[0] = std::uint8_t(kYkPriceRequest & 0xFF);
    packet[1] = std::uint8_t(kYkPriceRequest >> 8);
    packet[2] = kYkPriceTag;
    packet[kYkCountAt] = std::uint8_t(count & 0xFF);
    packet[kYkCountAt + 1] = std::uint8_t((count >> 8) & 0xFF);
    for (int i = 0; i < count; ++i) keys[i].toBytes(packet.data() + kYkRequestHead + 8 * std::size_t(i));
    RequestSend(packet.data(), int(packet.size()), nullptr, kYkServerKind, 0, nullptr, 0);
}

int CTorYKCalcDlg::OnPriceAnswer(const CommEventRecord* event)
{
    if (!event || event->word4 != 4 || !event->data || event->received < int(kYkRequestHead)) return 0;
    const std::uint8_t* data = event->data;
    const std::int16_t count = std::int16_t(YkU16(data + kYkCountAt));
    if (YkU16(data) != kYkPriceRequest || data[2] != kYkPriceTag || count <= 0) return 0;
    const std::uint8_t* end = data + event->received;
    const std::uint8_t* at = data + kYkRequestHead;
    // The walk stays inside the count and the bytes received; a step of no size ends it.
    for (int i = 0; i < count && end - at >= CodeInfo::kImageSize; ++i) {
        const CodeInfo code = CodeInfo::fromBytes(at);
        int size = 0;
        NextRealTimeRecord(at, &code, &size, nullptr);
        if (size <= 0 || end - at < size) break;
        if (size >= int(kYkLastPriceAt + 4)) {
            const double last = YkI32(at + kYkLastPriceAt) / 1000.0;
            const std::string text = code.codeText();
            for (int k = 0; k < int(m_arrRecords.size()); ++k) {
                tagYkInfo& r = m_arrRecords[std::size_t(k)];
                if (r.m_codeKey.codeText() != text) continue;
                r.m_fFloating = float((last - r.m_fBuyPrice) * (double(r.m_nBuyQuantity) - r.m_nSellQuantity));
                SetRowTexts(k, r);
            }
        }
        at += size;
    }
    ShowResult();
    updateData(false);
    return 1;
}

void CTorYKCalcDlg::OnCalculate()
{
    std::vector<CodeInfo> keys;
    for (const tagYkInfo& r : m_arrRecords) keys.push_back(r.m_codeKey);
    RequestPrices(keys.data(), int(keys.size()));
    ShowResult();
    updateData(false);
}

void CTorYKCalcDlg::OnClear()
{
    m_arrRecords.clear();
    RebuildList();
    m_strAmount.clear();
    m_strResult.clear();
    m_fPrice = 0;
    m_nQuantity = 0;
    updateData(false);
}

void CTorYKCalcDlg::OnAppendFunds()
{
    if (!updateData(true)) return;
    const double amount = double(std::strtol(m_strAmount.c_str(), nullptr, 10));
    m_dTotalFunds += amount;
    m_dRemainFunds += amount;
    updateData(false);
}

void CTorYKCalcDlg::OnChoose()
{
    plat::Msg msg;
    msg.window = id();
    msg.message = plat::WM_KEYDOWN;
    msg.wParam = 0;
    ForwardKeyToKeyboardSpirit(this, &msg);
}

void CTorYKCalcDlg::OnTaxChange()
{
    CTaxDlg dialog(this);
    dialog.m_fRate = m_fTaxRate;
    if (dialog.DoModal() != plat::IDOK) return;
    m_fTaxRate = dialog.m_fRate;
    ShowTaxText();
    updateData(false);
    for (int i = 0; i < int(m_arrRecords.size()); ++i) ApplyTrade(true, true, i);
}

std::string CTorYKCalcDlg::AskHistoryPath(bool open)
{
    COstFileDialogBase dialog(open, kYkHistoryExtension, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                              kYkHistoryFilter, this);
    return dialog.doModal() == plat::IDOK ? dialog.getPathName() : std::string();
}

void CTorYKCalcDlg::OnLoad()
{
    const std::string path = AskHistoryPath(true);
    if (path.empty()) return;
    m_strHistoryPath = path;
    LoadHistory(path);
}

void CTorYKCalcDlg::OnSave()
{
    if (m_strHistoryPath.empty()) m_strHistoryPath = AskHistoryPath(false);
    if (m_strHistoryPath.empty()) return;
    SaveHistory(m_strHistoryPath);
}

void CTorYKCalcDlg::OnSaveAs()
{
    const std::string path = AskHistoryPath(false);
    if (path.empty()) return;
    m_strHistoryPath = path;
    SaveHistory(path);
}

bool CTorYKCalcDlg::LoadHistory(const std::string& path)
{
    m_arrRecords.clear();
    plat::Archive ar;
    const bool ok = ar.loadFile(path, kYkHistoryMaxBytes) && Serialize(ar);
    if (!ok) {
        m_arrRecords.clear();
        Refuse(kYkOpenFailed);
    }
    m_arrStocks.clear();
    m_arrStockKeys.clear();
    m_combo.resetContent();
    for (const tagYkInfo& r : m_arrRecords) {
        m_receivedKey = r.m_codeKey;
        AddStock(FindStockByCodeInfo(&m_receivedKey, true));
    }
    ShowTaxText();
    updateData(false);
    RebuildList();
    return ok;
}

bool CTorYKCalcDlg::SaveHistory(const std::string& path)
{
    plat::Archive ar;
    // One atomic write: a failure keeps the file that was there.
    if (Serialize(ar) && ar.saveToFile(path)) return true;
    Refuse(kYkSaveFailed);
    return false;
}
