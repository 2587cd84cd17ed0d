#include "dialogs/datamaint/DownloadData.h"

#include "host/Messages.h"
#include "common/DateHelpers.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/StockLookup.h"
#include "controls/OstFileDialogBase.h"
#include "controls/PathDialog.h"
#include "data/files/DataMerger.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "host/DataTaskRecord.h"
#include "host/DialogKeyLookup.h"
#include "host/FormulaHost.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/MessageBox.h"

#include <cstdlib>

namespace {

constexpr const char* kSheetCaption = "数据管理";
constexpr const char* kBadSettingsText = " 设置有误，请重新调整！ ";
constexpr const char* kTooLargeText = " 您输入的数值太大,导致了时间越界,请重新调整！ ";
constexpr const char* kExistsFormat = "指定文件: %s 已经存在，如果继续，文件将被覆盖，继续吗？";
constexpr const char* kSaveTitle = "保存到数据文件";
constexpr const char* kOpenTitle = "打开数据文件";
constexpr const char* kSaveFilter =
    "Wexford数据 (*.dud,*.day,*.nmn,*.dat,*.dad,*.zip)|*.dud;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||";
constexpr const char* kOpenFilter =
    "Wexford格式数据 (*.dud,*.day,*.nmn,*.dat,*.dad,*.zip)|*.dud;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||";
constexpr const char* kOwnFormat = "本系统数据格式";
constexpr const char* kFolderFormat = "Jarrow数据格式";
constexpr plat::WParam kExportParam = 5;
constexpr plat::WParam kInstallParam = 4;
constexpr std::uint16_t kExportFlag = 0x0800;
constexpr std::uint16_t kInstallFlag = 0x0008;
constexpr std::uint16_t kOwnFormatFlag = 0x0020;
constexpr std::uint16_t kFolderFormatFlag = 0x0040;
constexpr std::intptr_t kSingleStockRow = -2;
constexpr int kEarliestYear = 1987;
constexpr std::int64_t kDaySeconds = 24 * 3600;

plat::DialogTemplate BuildPageTemplate()
{
    plat::DialogTemplate t;
    t.id = CDataBuildData::kDialogId;
    t.caption = "生成数据";
    t.rect = {0, 0, 300, 200};
    t.ltext("", CDataBuildData::kHiddenLabelId, {0, 0, 1, 1});
    t.add(plat::DlgItemKind::ListView, CDataBuildData::kListId, {}, {6, 6, 140, 170},
          plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_NOCOLUMNHEADER | plat::LVS_SINGLESEL,
          plat::WS_EX_CLIENTEDGE);
    t.pushButton("加入个股(&A)", CDataBuildData::kAddStockId, {6, 180, 66, 14});
    t.pushButton("重置(&R)", CDataBuildData::kResetId, {80, 180, 66, 14});
    t.radioButton("日线", CDataBuildData::kDayRadioId, {154, 8, 60, 10}, plat::WS_GROUP);
    t.radioButton("5分钟线", CDataBuildData::kMinuteRadioId, {220, 8, 60, 10});
    t.radioButton("数据时段", CDataBuildData::kSpanRadioId, {154, 26, 60, 10}, plat::WS_GROUP);
    t.radioButton("数据天数", CDataBuildData::kDaysRadioId, {220, 26, 60, 10});
    t.add(plat::DlgItemKind::DateTime, CDataBuildData::kStartPickerId, {}, {154, 42, 64, 13});
    t.add(plat::DlgItemKind::DateTime, CDataBuildData::kEndPickerId, {}, {224, 42, 64, 13});
    t.editText(CDataBuildData::kDaysEditId, {154, 42, 64, 13}, plat::ES_NUMBER);
    t.ltext("N>0 输出最近N天的数据，0或空输出全部历史数据", CDataBuildData::kNoteId, {154, 60, 140, 20});
    t.ltext("输出文件:", plat::IDC_STATIC, {154, 92, 60, 10});
    t.editText(CDataBuildData::kOutputEditId, {154, 104, 140, 13}, plat::ES_AUTOHSCROLL);
    t.pushButton("浏览(&B)...", CDataBuildData::kBrowseId, {154, 122, 60, 14});
    t.pushButton("执行生成(&T)...", CDataBuildData::kRunId, {224, 180, 70, 14});
    return t;
}

plat::DialogTemplate SetupPageTemplate()
{
    plat::DialogTemplate t;
    t.id = CDataSetupData::kDialogId;
    t.caption = "安装数据";
    t.rect = {0, 0, 300, 200};
    t.ltext("请选择数据格式和要安装的数据文件或路径。", CDataSetupData::kNoteId, {8, 8, 280, 20});
    t.comboBox(CDataSetupData::kFormatId, {8, 34, 140, 60}, plat::CBS_DROPDOWNLIST);
    t.editText(CDataSetupData::kPathEditId, {8, 54, 220, 13}, plat::ES_AUTOHSCROLL);
    t.pushButton("浏览(&B)...", CDataSetupData::kBrowseId, {232, 54, 60, 14});
    t.pushButton("执行安装(&T)...", CDataSetupData::kRunId, {222, 180, 70, 14});
    return t;
}

plat::DateTime DateOfYmd(int date)
{
    plat::DateTime t;
    t.year = date / 10000;
    t.month = date / 100 % 100;
    t.day = date % 100;
    return t;
}

int YmdOfDate(const plat::DateTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

void SetPickerRange(plat::Window* window)
{
    auto* picker = dynamic_cast<plat::DateTimeCtrl*>(window);
    if (!picker) return;
    const plat::DateTime low = DateOfYmd(19780101), high = DateOfYmd(20380101);
    picker->setRange(&low, &high);
    picker->setFormat("yyyy-MM-dd");
}

// Sends the task to the current child frame; false without one.
bool SendTask(plat::WParam code, DataTask& task)
{
    if (!WorkspaceHasFrame()) return false;
    WorkspaceSendToFrame(plat::registerMessage(kMsgDownloadData), code, reinterpret_cast<plat::LParam>(&task));
    return true;
}

void CloseSheetOf(plat::PropertyPage& page)
{
    if (auto* sheet = dynamic_cast<CDownloadData*>(page.sheet())) sheet->CloseSheet();
    else if (plat::PropertySheet* other = page.sheet()) other->endSheet(plat::IDCANCEL);
}

} // namespace

DataTask TaskOfExport(const DataExportRequest& request)
{
    DataTask task;
    task.wFlags = request.flags;
    task.hWnd = plat::WindowId(request.window);
    task.nValue1 = request.startDate;
    task.nValue2 = request.endValue;
    task.strText = request.path;
    task.strPath = request.path;
    task.nValue3 = request.reserved;
    task.nValue4 = request.period;
    return task;
}

DataTask TaskOfInstall(const DataInstallRequest& request)
{
    DataTask task;
    task.wFlags = request.flags;
    task.hWnd = plat::WindowId(request.window);
    task.strPath = request.path;
    task.cOptions[0] = request.format;
    for (int i = 0; i < 3; ++i) task.cOptions[std::size_t(i) + 1] = request.spare[std::size_t(i)];
    task.nValue2 = request.values[0];
    task.nValue3 = request.values[1];
    return task;
}

// ---- CDataBuildData ----

CDataBuildData::CDataBuildData() : COstPropertyPage(BuildPageTemplate()) { bindControl(kListId, m_list); }

bool CDataBuildData::OnInitDialog()
{
    m_list.SetListType(18);
    m_list.insertColumn(0, {}, plat::LVCFMT_LEFT, m_list.clientRect().width() - 4);
    for (CKtBourseInfo* bourse : AllBourses()) {
        if (!bourse) continue;
        const std::uint32_t key = bourse->classWord();
        // The block market and the reserved tables hold no market types.
        if (key == 0x1400 || (key & 0xF000) == 0xF000) continue;
        const MarketRecord& record = bourse->record();
        const int count = std::min<int>(record.typeCount, MarketRecord::kTypeSlots);
        for (int i = 0; i < count; ++i) {
            const MarketTypeEntry& type = record.types[std::size_t(i)];
            const std::string name(plat::trimBlanks(type.name));
            if (name.empty()) continue;
            const int row = m_list.insertItem(m_list.getItemCount(), name, 0);
            m_list.setItemData(row, std::uintptr_t(std::intptr_t(std::int16_t(type.market))));
        }
    }
    m_nFilledRows = m_list.getItemCount();
    m_nSpan = 0;
    SetPickerRange(item(kStartPickerId));
    SetPickerRange(item(kEndPickerId));
    updateData(false);
    ShowSpan();
    return true;
}

void CDataBuildData::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxRadio(dx, kDayRadioId, m_nPeriod);
    plat::ddxRadio(dx, kSpanRadioId, m_nSpan);
    plat::ddxText(dx, kOutputEditId, m_strOutput);
    plat::ddxText(dx, kDaysEditId, m_strDays);
}

void CDataBuildData::ShowSpan()
{
    const bool span = m_nSpan == 0;
    for (int id : {kStartPickerId, kEndPickerId})
        if (plat::Window* w = item(id)) w->show(span ? plat::SW_SHOW : plat::SW_HIDE);
    for (int id : {kDaysEditId, kNoteId})
        if (plat::Window* w = item(id)) w->show(span ? plat::SW_HIDE : plat::SW_SHOW);
    if (plat::Window* hidden = item(kHiddenLabelId)) hidden->show(plat::SW_HIDE);
}

void CDataBuildData::AddStockRow(const CodeInfo& code)
{
    const int row = m_list.insertItem(m_list.getItemCount(), code.codeText(), 1);
    m_list.setItemData(row, std::uintptr_t(kSingleStockRow));
}

void CDataBuildData::OnBrowse()
{
    COstFileDialogBase dialog(false, "dud", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, kSaveFilter, this);
    dialog.setTitle(kSaveTitle);
    if (dialog.doModal() != plat::IDOK) return;
    m_strOutput = dialog.getPathName();
    setDlgItemText(kOutputEditId, m_strOutput);
}

bool CDataBuildData::OnRun()
{
    if (!updateData(true)) return false;
    const int days = std::atoi(m_strDays.c_str());
    if (m_strOutput.empty()) {
        OnBrowse();
        if (m_strOutput.empty()) return false;
    }
    if (plat::fileExists(m_strOutput)) {
        char text[1024];
        std::snprintf(text, sizeof text, kExistsFormat, m_strOutput.c_str());
        if (plat::messageBox(this, text, {}, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return false;
    }
    std::vector<formula::StockArea*> areas;
    m_list.GetCheckedAreas(areas);
    std::vector<std::unique_ptr<formula::StockArea>> owned(areas.begin(), areas.end());
    FormulaBuildStockRange(&areas);
    const std::vector<StockUserInfo*>& stocks = GetFormulaCalcContext().stocks;
    auto* startPicker = dynamic_cast<plat::DateTimeCtrl*>(item(kStartPickerId));
    auto* endPicker = dynamic_cast<plat::DateTimeCtrl*>(item(kEndPickerId));
    const int start = startPicker ? YmdOfDate(startPicker->getTime()) : 0;
    const int end = endPicker ? YmdOfDate(endPicker->getTime()) : 0;
    const int today = GetDateYYYYMMDD();
    const bool daysMode = m_nSpan == 1;
    const bool valid = !stocks.empty() && (daysMode ? days >= 0 : (start <= end && end <= today));
    if (!valid) {
        plat::messageBox(this, kBadSettingsText, {}, plat::MB_OK);
        return false;
    }
    DataExportRequest request;
    request.flags = kExportFlag;
    request.path = m_strOutput;
    request.period = m_nPeriod;
    if (daysMode) {
        const std::int64_t from = MarketTimeNow() - std::int64_t(days) * kDaySeconds;
        const MarketDateTime parts = MarketTimeToParts(from);
        if (from <= 0 || parts.year < kEarliestYear) {
            plat::messageBox(this, kTooLargeText, {}, plat::MB_OK);
            return false;
        }
        request.startDate = parts.year * 10000 + parts.month * 100 + parts.day;
        request.endValue = days;
    } else {
        request.startDate = start;
        request.endValue = end;
    }
    // The export task reads its instruments from the generation list.
    std::vector<CodeInfo>& selection = DataGenerateSelection();
    selection.clear();
    for (StockUserInfo* stock : stocks)
        if (stock) selection.push_back(stock->key);
    DataTask task = TaskOfExport(request);
    SendTask(kExportParam, task);
    CloseSheetOf(*this);
    return true;
}

bool CDataBuildData::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (int(id)) {
    case kRunId: OnRun(); return true;
    case kBrowseId: OnBrowse(); return true;
    case kResetId:
        for (int row = 0; row < m_list.getItemCount(); ++row) m_list.setItemImage(row, 0);
        m_list.invalidate();
        return true;
    case kSpanRadioId:
    case kDaysRadioId:
        m_nSpan = int(id) == kSpanRadioId ? 0 : 1;
        ShowSpan();
        return COstPropertyPage::onCommand(id, code, from);
    case kAddStockId: {
        plat::Msg msg;
        msg.window = this->id();
        msg.message = plat::WM_KEYDOWN;
        msg.wParam = 0;
        ForwardKeyToKeyboardSpirit(this, &msg);
        return true;
    }
    default: break;
    }
    return COstPropertyPage::onCommand(id, code, from);
}

plat::LParam CDataBuildData::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileDragData) && l &&
        w != reinterpret_cast<plat::WParam>(static_cast<plat::Window*>(this)) && w != plat::WParam(plat::WM_LBUTTONDBLCLK)) {
        const auto* drag = reinterpret_cast<const formula::DragDataInfo*>(l);
        const CodeInfo code = CodeInfo::fromBytes(drag->code);
        if (StockUserInfo* stock = FindStockByCodeInfo(&code, false)) AddStockRow(stock->key);
        return 0;
    }
    return COstPropertyPage::onMessage(msg, w, l);
}

bool CDataBuildData::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) {
        bool inEdit = false;
        for (plat::Window* at = plat::Window::fromId(msg.window); at && at != this; at = at->parent())
            for (int id : {kOutputEditId, kDaysEditId, kStartPickerId, kEndPickerId})
                if (at == item(id)) inEdit = true;
        const bool spaceInList = msg.wParam == plat::VK_SPACE && plat::Window::fromId(msg.window) == &m_list;
        if (!inEdit && !spaceInList && ForwardKeyToKeyboardSpirit(this, &msg)) return true;
    }
    return COstPropertyPage::preTranslateMessage(msg);
}

// ---- CDataSetupData ----

CDataSetupData::CDataSetupData() : COstPropertyPage(SetupPageTemplate()) {}

bool CDataSetupData::OnInitDialog()
{
    if (auto* formats = dynamic_cast<plat::ComboBox*>(item(kFormatId))) {
        formats->addString(kOwnFormat);
        formats->addString(kFolderFormat);
        formats->setCurSel(0);
    }
    OnFormatChange();
    return true;
}

void CDataSetupData::OnFormatChange()
{
    auto* formats = dynamic_cast<plat::ComboBox*>(item(kFormatId));
    const int format = formats ? formats->getCurSel() : 0;
    setDlgItemText(kPathEditId, {});
    setDlgItemText(kBrowseId, format == 1 ? "查找路径..." : "查找文件...");
}

void CDataSetupData::OnBrowse()
{
    auto* formats = dynamic_cast<plat::ComboBox*>(item(kFormatId));
    const int format = formats ? formats->getCurSel() : 0;
    if (format == 1) {
        std::string folder;
        CPathDialog picker(this, &folder);
        if (picker.doModal() == plat::IDOK && !folder.empty()) setDlgItemText(kPathEditId, folder);
        return;
    }
    COstFileDialogBase dialog(true, "dud", {}, plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST, kOpenFilter, this);
    dialog.setTitle(kOpenTitle);
    if (dialog.doModal() == plat::IDOK) setDlgItemText(kPathEditId, dialog.getPathName());
}

bool CDataSetupData::OnRun()
{
    const std::string path = getDlgItemText(kPathEditId);
    if (path.empty()) {
        OnBrowse();
        return false;
    }
    auto* formats = dynamic_cast<plat::ComboBox*>(item(kFormatId));
    const int format = std::max(formats ? formats->getCurSel() : 0, 0);
    DataInstallRequest request;
    request.flags = std::uint16_t(kInstallFlag | (format == 1 ? kFolderFormatFlag : kOwnFormatFlag));
    request.path = path;
    request.format = std::uint8_t(format);
    DataTask task = TaskOfInstall(request);
    SendTask(kInstallParam, task);
    CloseSheetOf(*this);
    return true;
}

bool CDataSetupData::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (int(id) == kRunId) {
        OnRun();
        return true;
    }
    if (int(id) == kBrowseId) {
        OnBrowse();
        return true;
    }
    if (int(id) == kFormatId && code == plat::CBN_SELCHANGE) {
        OnFormatChange();
        return true;
    }
    return COstPropertyPage::onCommand(id, code, from);
}

// ---- CDownloadData ----

CDownloadData::CDownloadData(const std::string& caption, plat::Window* parent, int firstPage)
    : CKtPropertySheetBase(caption, parent), m_pBuild(std::make_unique<CDataBuildData>()),
      m_pSetup(std::make_unique<CDataSetupData>())
{
    setNoApplyButton(true);
    addPage(*m_pBuild);
    addPage(*m_pSetup);
    if (firstPage > 0) setActivePage(firstPage);
}

CDownloadData::~CDownloadData() = default;

bool CDownloadData::onInitDialog()
{
    const bool result = CKtPropertySheetBase::onInitDialog();
    if (plat::Window* ok = button(plat::IDOK)) ok->show(plat::SW_HIDE);
    if (plat::Window* cancel = button(plat::IDCANCEL)) cancel->setText("退出");
    return result;
}

void CDownloadData::CloseSheet() { endSheet(plat::IDCANCEL); }

int RunDownloadDataSheet(plat::Window* parent)
{
    CDownloadData sheet(kSheetCaption, parent, 0);
    return sheet.DoModal();
}
