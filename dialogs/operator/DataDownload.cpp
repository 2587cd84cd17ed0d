#include "dialogs/operator/DataDownload.h"

#include "common/ShutdownFlags.h"
#include "host/TopWindows.h"
#include "platform/frame/MdiFrame.h"
#include "dialogs/operator/DownloadLaunchers.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/UiHelpers.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketClass.h"
#include "common/instruments/MarketName.h"
#include "common/instruments/StockLookup.h"
#include "data/store/DataFileName.h"
#include "dialogs/DlgPrompt.h"
#include "dialogs/datamaint/DataOutput.h"
#include "dialogs/operator/DataToSrv.h"
#include "dialogs/tools/UpdatePanHouData.h"
#include "formula/data/DragDataInfo.h"
#include "host/DialogKeyLookup.h"
#include "host/DialogOpeners.h"
#include "host/Messages.h"
#include "host/WorkspacePopups.h"
#include "common/comm/DataAnswer.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Ipc.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kDownloadThreadClass = "CDataDownloadThread";
constexpr const char* kStartText = "&B开始";
constexpr const char* kStopText = "&S终止";
constexpr const char* kNoServerText = "没有连接服务器，请关闭重新打开!";
constexpr const char* kNotConnectedText = "没有连接服务器，请重新连接!";
constexpr const char* kConfirmDeleteText = "您执行了删除服务器数据的操作，确认是否继续?";
constexpr const char* kTodayFolderName = "时时数据路径/";
constexpr std::int32_t kConnectFlags = 4096;
constexpr plat::WParam kDragFromOwnChildren = 515;
constexpr int kRelayShift = 200;
constexpr int kFolderModifiedData = 21;

plat::DialogTemplate DownloadTemplate()
{
    plat::DialogTemplate t;
    t.id = kDataDownloadDlgId;
    t.caption = "数据下载/维护(通讯只要配置主服务器即可)";
    t.rect = {0, 0, 330, 250};
    t.add(plat::DlgItemKind::TreeView, CDataDownload::kTreeId, {}, {7, 7, 150, 200},
          plat::TVS_HASLINES | 0x1 | 0x4 | plat::TVS_CHECKBOXES | plat::WS_TABSTOP, plat::WS_EX_CLIENTEDGE);
    t.comboBox(CDataDownload::kComboId, {165, 7, 158, 200}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("从", plat::IDC_STATIC, {165, 26, 12, 10});
    t.add(plat::DlgItemKind::DateTime, CDataDownload::kFromId, {}, {180, 24, 70, 13}, plat::WS_TABSTOP);
    t.ltext("到", plat::IDC_STATIC, {253, 26, 12, 10});
    t.add(plat::DlgItemKind::DateTime, CDataDownload::kToId, {}, {266, 24, 57, 13}, plat::WS_TABSTOP);
    t.checkBox("全部补充", CDataDownload::kWholeHistoryId, {165, 42, 70, 10});
    t.ltext("密码", plat::IDC_STATIC, {240, 42, 20, 10});
    t.editText(CDataDownload::kPasswordId, {262, 40, 61, 13}, plat::ES_NUMBER);
    t.pushButton(kStartText, CDataDownload::kStartId, {165, 58, 75, 14});
    t.pushButton("通讯设置", CDataDownload::kCommSettingsId, {248, 58, 75, 14});
    t.pushButton("重新连接", CDataDownload::kReconnectId, {165, 76, 75, 14});
    t.pushButton("添加商品", CDataDownload::kAddCodeId, {248, 76, 75, 14});
    t.pushButton("新建下载", kCmdFurtherDownload, {165, 94, 75, 14});
    t.pushButton("隐藏背后窗口", CDataDownload::kHideMainId, {248, 94, 75, 14});
    t.pushButton("设置数据存放路径", CDataDownload::kPathsId, {165, 112, 158, 14});
    t.checkBox("完成后自动关闭本窗口。", CDataDownload::kAutoCloseId, {165, 130, 158, 10});
    t.checkBox("全部完成主程序关闭。", CDataDownload::kCloseMainId, {165, 144, 158, 10});
    t.editText(CDataDownload::kProgressTextId, {165, 160, 158, 13}, plat::ES_READONLY);
    t.add(plat::DlgItemKind::Progress, CDataDownload::kProgressBarId, {}, {165, 178, 158, 10}, 0);
    t.editText(CDataDownload::kStatusId, {7, 212, 316, 13}, plat::ES_READONLY);
    t.pushButton("关闭", plat::IDCANCEL, {273, 230, 50, 14});
    return t;
}

void RegisterDownloadThreadClass()
{
    if (!plat::ClassRegistry::contains<CKtUiThread>(kDownloadThreadClass))
        plat::ClassRegistry::add<CKtUiThread, CDataDownloadThread>(kDownloadThreadClass);
}

plat::MsgId DownloadCommDataMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCommData);
    return id;
}

plat::MsgId DownloadDragDataMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCompileDragData);
    return id;
}

bool IsDayItem(int item) { return (item >= 108 && item <= 110) || (item >= 117 && item <= 119); }

const char* kDashes = "------------------------------------------------------";

} // namespace

namespace {

// The eight periods each operation lists, in its order: one-minute, five-minute and day; the
// 15-, 30- and 60-minute multiples; week and month. Dashes part the three groups.
constexpr std::pair<std::int32_t, std::int16_t> kGroupPeriods[8] = {{192, 0}, {48, 0}, {16, 0}, {48, 3},
                                                                     {48, 6},  {48, 12}, {16, 7}, {16, 30}};
using GroupEntries = std::pair<int, const char*>[8];

void AddOperationGroup(std::vector<DownloadOperationRow>& rows, std::int16_t operation, const GroupEntries& entries)
{
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == 3 || i == 6) rows.push_back({0, kDashes, 0, 0, 0});
        rows.push_back({entries[i].first, entries[i].second, operation, kGroupPeriods[i].first, kGroupPeriods[i].second});
    }
}

} // namespace

std::vector<DownloadOperationRow> DownloadOperationRows(bool serverMode)
{
    const GroupEntries downloads = {{102, "1分钟数据"},  {103, "5分钟数据"},  {110, "日线"}, {104, "15分钟数据"},
                                    {105, "30分钟数据"}, {106, "60分钟数据"}, {108, "周线"}, {109, "月线"}};
    std::vector<DownloadOperationRow> rows;
    if (!serverMode) {
        AddOperationGroup(rows, oper::kOpDownload, downloads);
        rows.resize(3);
        return rows;
    }
    const DownloadOperationRow dash{0, kDashes, 0, 0, 0};
    rows = {{100, "当日数据(服务器使用)", oper::kOpToday, 0, 0}, dash};
    AddOperationGroup(rows, oper::kOpDownload, downloads);
    rows.insert(rows.end(), {dash, {101, "历史分时(服务器使用)", oper::kOpDownload, 772, 0}, dash});
    AddOperationGroup(rows, oper::kOpDelete,
                      {{111, "删除1分钟数据(针对服务器)"}, {112, "删除5分钟数据(针对服务器)"}, {119, "删除日线(针对服务器)"},
                       {113, "删除15分钟数据(针对服务器)"}, {114, "删除30分钟数据(针对服务器)"},
                       {115, "删除60分钟数据(针对服务器)"}, {117, "删除周线(针对服务器)"}, {118, "删除月线(针对服务器)"}});
    rows.push_back(dash);
    AddOperationGroup(rows, oper::kOpModify,
                      {{121, "修改1分钟数据到服务器"}, {122, "修改5分钟数据到服务器"}, {129, "修改服务器端日线数据"},
                       {123, "修改15分钟数据到服务器"}, {124, "修改30分钟数据到服务器"}, {125, "修改60分钟数据到服务器"},
                       {127, "修改服务器端周线数据"}, {128, "修改服务器端月线数据"}});
    return rows;
}

DataDownloadShared& GetDataDownloadShared()
{
    static DataDownloadShared shared;
    return shared;
}


CDataDownload::CDataDownload() : COstBaseDialog(DownloadTemplate(), nullptr), m_rows(DownloadOperationRows(IsServerMode()))
{
    m_manager.SetAutoTimerFlag(0);
    bindControl(kTreeId, m_tree);
    bindControl(kComboId, m_combo);
    bindControl(kFromId, m_from);
    bindControl(kToId, m_to);
    bindControl(kProgressBarId, m_progressBar);
}

CDataDownload::~CDataDownload()
{
    // The correction window sends through this one: it goes first.
    if (m_pBarEditor) m_pBarEditor->destroy();
    destroy();
    m_relayOwner.reset();
    m_pPrompt.reset();
    m_manager.CloseAllConnections();
    JoinWorker();
}

bool CDataDownload::CreateModeless()
{
    if (exists()) return true;
    if (!Create(nullptr)) return false;
    show(plat::SW_SHOW);
    return true;
}

bool CDataDownload::StartWork(Work work)
{
    if (!work || !exists() || m_worker.joinable()) return false;
    const plat::WindowId me = id();
    m_worker = std::thread([work = std::move(work), me] {
        try {
            work(me);
        } catch (...) {
            // A failed worker ends; the dialog stays.
        }
    });
    return true;
}

void CDataDownload::JoinWorker()
{
    if (m_worker.joinable()) m_worker.join();
}

void CDataDownload::SetStatus(const std::string& text)
{
    m_strStatus = text;
    if (exists()) setDlgItemText(kStatusId, text);
}

void CDataDownload::SetProgressText(const std::string& text)
{
    m_strProgress = text;
    if (exists()) setDlgItemText(kProgressTextId, text);
}

std::string CDataDownload::GetProgressText() const { return m_strProgress; }

int CDataDownload::GetProgressPos() { return m_nProgressPos; }

void CDataDownload::SetSwitches(bool skipToday, bool ticks, bool largeStruct, bool sunLinux)
{
    m_bSkipToday = skipToday;
    m_bTicks = ticks;
    m_bLargeStruct = largeStruct;
    m_bSunLinux = sunLinux;
}

bool CDataDownload::OnInitDialog()
{
    DataDownloadShared& shared = GetDataDownloadShared();
    if (!m_bCounted) {
        ++shared.openWindows;
        m_bCounted = true;
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int index = m_combo.addString(m_rows[i].text);
        m_combo.setItemData(index, std::uintptr_t(m_rows[i].item));
    }
    SelectOperation(110);
    if (!IsServerMode())
        if (plat::Window* paths = childById(kPathsId)) paths->show(plat::SW_HIDE);
    checkDlgButton(kCloseMainId, shared.closeMainWhenDone ? 1 : 0);
    EnableControls(true);

    m_manager.SetAutoTimerFlag(0);
    m_manager.OpenMarketConnections(id(), 1, 0, 1, 1, 1, 1, 1);
    if (oper::LoadConfiguredSite(m_block, CountEnabledMarkets())) {
        char title[256];
        std::snprintf(title, sizeof title, "从 %s:%i 下载", m_block.Address().c_str(), m_block.Port());
        setText(title);
    }
    m_strRestTitle = text();
    ConnectMarketServer(&m_manager, CountEnabledMarkets(), false, m_block.data(), kConnectFlags);
    m_strTodayFolder = GetUserDataPath(kFolderModifiedData) + kTodayFolderName;
    MakeDirectories(m_strTodayFolder, true);
    return true;
}

bool CDataDownload::SelectOperation(int item)
{
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[std::size_t(i)].item == item) {
            if (m_combo.exists()) m_combo.setCurSel(i);
            return true;
        }
    return false;
}

const DownloadOperationRow* CDataDownload::CurrentRow() const
{
    if (!m_combo.exists()) return nullptr;
    const int sel = m_combo.getCurSel();
    if (sel < 0 || sel >= int(m_rows.size())) return nullptr;
    return &m_rows[std::size_t(sel)];
}

void CDataDownload::EnableControls(bool enable)
{
    if (!exists()) return;
    for (std::uint32_t ctl : {kComboId, kTreeId, kPathsId, kWholeHistoryId, kFromId, kToId})
        if (plat::Window* w = childById(ctl)) w->enable(enable);
    if (!enable) return;
    const DownloadOperationRow* row = CurrentRow();
    const int item = row ? row->item : 0;
    auto set = [this](std::uint32_t ctl, bool on) {
        if (plat::Window* w = childById(ctl)) w->enable(on);
    };
    if (item >= 111 && item <= 119) {
        set(kWholeHistoryId, false);
        set(kFromId, true);
        set(kToId, true);
    } else if (item >= 121 && item <= 129) {
        set(kWholeHistoryId, false);
        set(kFromId, false);
        set(kToId, false);
    } else if (item >= 102 && item <= 110) {
        set(kWholeHistoryId, true);
        const bool pick = isDlgButtonChecked(kWholeHistoryId) == 0;
        set(kFromId, pick);
        set(kToId, pick);
    } else {
        set(kWholeHistoryId, false);
        set(kFromId, false);
        set(kToId, false);
    }
}

void CDataDownload::Reconnect()
{
    oper::DisconnectAll(m_manager);
    ConnectMarketServer(&m_manager, CountEnabledMarkets(), false, m_block.data(), kConnectFlags);
}

void CDataDownload::StopRunning(const std::string& status)
{
    m_bRunning = false;
    setDlgItemText(kStartId, kStartText);
    setText(m_strRestTitle);
    if (!status.empty()) SetStatus(status);
    SetProgressText({});
    EnableControls(true);
}

int CDataDownload::SendBarModification(int comboItem, const CodeInfo& code, const std::uint8_t* bars, int barCount)
{
    const std::vector<DownloadOperationRow> rows = DownloadOperationRows(true);
    const DownloadOperationRow* row = nullptr;
    for (const DownloadOperationRow& r : rows)
        if (r.item == comboItem && r.operation == oper::kOpModify) row = &r;
    if (!row || !bars || barCount <= 0) return 0;
    CommConnection* connection = m_manager.GetConnection(CountEnabledMarkets());
    if (!connection) {
        SetStatus(kNoServerText);
        return 0;
    }
    if (plat::messageBox(this, oper::kConfirmModifyText, {}, plat::MB_YESNO | plat::MB_ICONERROR | plat::MB_DEFBUTTON2) !=
        plat::IDYES)
        return 0;
    const std::string password = getDlgItemText(kPasswordId);
    const oper::Bytes packet = oper::BuildBarModificationRequest(
        std::uint32_t(id()), row->period, row->multiple, std::atoi(password.c_str()), code,
        oper::Bytes(bars, bars + std::size_t(barCount) * oper::kBarSize));
    return connection->SendData(packet.data(), int(packet.size())) > 0 ? 1 : 0;
}

int CDataDownload::SendPanHouBars(int periodKind, const CodeInfo& code, const PanHouBar* bars, int count)
{
    if (!bars || count <= 0) return 0;
    oper::Bytes images;
    for (int i = 0; i < count; ++i) {
        const auto image = bars[i].ToBytes();
        images.insert(images.end(), image.begin(), image.end());
    }
    return SendBarModification(periodKind, code, images.data(), count);
}

bool CDataDownload::ReadDates(const DownloadOperationRow& row)
{
    const int item = row.item;
    const bool pick = (item >= 111 && item <= 119) || (item >= 102 && item <= 119 && !isDlgButtonChecked(kWholeHistoryId));
    if (!pick) {
        m_command.start = m_command.end = oper::kWholeHistory;
        return true;
    }
    const plat::DateTime from = m_from.getTime(), to = m_to.getTime();
    if (IsDayItem(item)) {
        m_command.start = oper::DayDateNumber(from.year, from.month, from.day);
        m_command.end = oper::DayDateNumber(to.year, to.month, to.day);
    } else {
        m_command.start = oper::MinuteDateNumber(from.year, from.month, from.day, 0, 0);
        m_command.end = oper::MinuteDateNumber(to.year, to.month, to.day, 24, 0);
    }
    if (m_command.end < m_command.start) {
        plat::messageBox(this, "起始终止日期不对");
        m_from.setFocus();
        return false;
    }
    return true;
}

void CDataDownload::OnStart()
{
    const int kind = CountEnabledMarkets();
    CommConnection* connection = m_manager.GetConnection(kind);
    if (!connection) {
        SetStatus(kNoServerText);
        return;
    }
    if (connection->handle == 0 || !connection->IsConnected()) {
        SetStatus(kNotConnectedText);
        return;
    }
    const DownloadOperationRow* row = CurrentRow();
    if (!row || row->item <= 0) {
        m_combo.setFocus();
        return;
    }
    if (!ReadDates(*row)) return;
    m_command.operation = row->operation;
    if (row->period) m_command.period = row->period;
    if (row->period) m_command.multiple = row->multiple;
    DataDownloadShared& shared = GetDataDownloadShared();
    if (row->item == 100) {
        if (!m_pRelay && shared.todayPath.empty()) OnDataPaths();
        if (m_pRelay && m_pRelay->CountConnectedTargets() == 0) {
            plat::messageBox(this, "\"补数据到服务器\"没有连接！");
            return;
        }
        if (shared.todayPath.empty()) return;
    }
    std::vector<oper::ItemRecord> chosen;
    m_todayMarkets.clear();
    if (!m_hRoot) {
        SetStatus("没有选中要下载的项,同时确认是否连接到服务器!");
        return;
    }
    for (plat::TreeItem child = m_tree.getChildItem(m_hRoot); child; child = m_tree.getNextSiblingItem(child)) {
        if (!m_tree.getCheck(child)) continue;
        const std::size_t index = std::size_t(m_tree.getItemData(child));
        if (index >= m_items.size()) continue;
        chosen.push_back(m_items[index]);
        if (m_items[index].IsMarket()) m_todayMarkets.push_back(m_items[index].Code().market);
    }
    if (chosen.empty()) {
        SetStatus("没有选中要下载的项!");
        m_tree.setFocus();
        return;
    }
    if (row->item >= 111 && row->item <= 119 &&
        plat::messageBox(this, kConfirmDeleteText, {}, plat::MB_YESNO | plat::MB_ICONERROR | plat::MB_DEFBUTTON2) !=
            plat::IDYES)
        return;
    m_command.password = std::atoi(getDlgItemText(kPasswordId).c_str());
    m_command.flags = oper::DownloadFlags(m_bSkipToday, m_bTicks);
    m_nReceived = 0;
    m_nExpected = 0;
    for (const oper::ItemRecord& item : chosen) {
        if (!item.IsMarket()) {
            ++m_nExpected;
            continue;
        }
        const std::uint16_t market = item.Code().market;
        if (CKtBourseInfo* bourse = FindBourse(MarketClassOf(market))) m_nExpected += bourse->GetStockCount();
    }
    m_progressBar.setRange(0, m_command.operation == oper::kOpToday ? 100 : m_nExpected);
    m_progressBar.setPos(0);
    m_nProgressPos = 0;
    const oper::Bytes packet = oper::BuildDownloadRequest(std::uint32_t(id()), m_command, chosen);
    connection->SendData(packet.data(), int(packet.size()));
    m_bRunning = true;
    setDlgItemText(kStartId, kStopText);
    EnableControls(false);
    if (m_pRelay && m_pRelay->CountConnectedTargets() > 0) {
        SetStatus("正在向远程服务器更新数据。");
        SetProgressText({});
    }
}

void CDataDownload::OnStop()
{
    Reconnect();
    StopRunning("用户终止");
}

void CDataDownload::OnDataPaths()
{
    DataDownloadShared& shared = GetDataDownloadShared();
    CDataDownPath dialog(this);
    dialog.m_strTodayPath = shared.todayPath;
    dialog.m_strAfterHoursPath = shared.afterClosePath;
    dialog.m_nNoToday = m_bSkipToday;
    dialog.m_nTicks = m_bTicks;
    dialog.m_nLargeStruct = m_bLargeStruct;
    dialog.m_nSunLinux = m_bSunLinux;
    if (dialog.DoModal() != plat::IDOK) return;
    shared.todayPath = dialog.m_strTodayPath;
    shared.afterClosePath = dialog.m_strAfterHoursPath;
    if (!shared.todayPath.empty()) {
        if (shared.todayPath.back() != '/') shared.todayPath += '/';
        MakeDirectories(shared.todayPath, true);
    }
    m_relayOwner.reset();
    m_pRelay = nullptr;
    SetSwitches(dialog.m_nNoToday != 0, dialog.m_nTicks != 0, dialog.m_nLargeStruct != 0, dialog.m_nSunLinux != 0);
    if (dialog.m_nForward) CreateRelay();
}

CDataToSrv* CDataDownload::CreateRelay()
{
    m_relayOwner = std::make_unique<CDataToSrv>(this);
    m_pRelay = m_relayOwner.get();
    m_pRelay->SetSource(m_block);
    if (m_pRelay->exists()) {
        const plat::Rect r = m_pRelay->windowRect();
        m_pRelay->moveWindow(r.left + kRelayShift - r.width(), r.top, r.width(), r.height());
    }
    return m_pRelay;
}

void CDataDownload::OnDroppedCode(const CodeInfo& code, plat::WParam w)
{
    if (!m_hRoot || w == plat::WParam(id()) || w == kDragFromOwnChildren) return;
    CodeInfo key = code;
    if (!FindStockByCodeInfo(&key, false)) return;
    for (const oper::ItemRecord& item : m_items)
        if (std::memcmp(item.bytes, oper::ItemRecord::Of(code).bytes, 8) == 0) return;
    m_items.push_back(oper::ItemRecord::Of(code));
    const plat::TreeItem child = m_tree.insertItem(code.codeText(), m_hRoot);
    m_tree.setItemData(child, std::uintptr_t(m_items.size() - 1));
    m_tree.setCheck(child, true);
    m_tree.expand(m_hRoot, plat::TVE_EXPAND);
}

plat::LParam CDataDownload::OnQuoteEvent(plat::WParam w, plat::LParam l)
{
    if (w != 0) return 0;
    const auto* event = reinterpret_cast<const CommEventRecord*>(l);
    if (!event) return 0;
    switch (event->event) {
    case kCommEventProgress: SetStatus("正在连接..."); return 0;
    case kCommEventConnecting: SetStatus("正在尝试连接..."); return 0;
    case kCommEventFailed: {
        const char* reason = nullptr;
        if (event->size >= 24) reason = reinterpret_cast<const CommFailedEventRecord*>(event)->text;
        SetStatus(reason ? std::string("服务器无权访问，原因：") + reason : "不能够连接到服务器,请确认地址、端口是否正确！");
        return 0;
    }
    case kCommEventConnected:
        if (!m_hRoot) {
            SetStatus("请求可下载数据列表...");
            if (CommConnection* c = m_manager.GetConnection(CountEnabledMarkets())) {
                const oper::Bytes request = oper::BuildMarketListRequest(std::uint32_t(id()));
                c->SendData(request.data(), int(request.size()));
            }
        }
        return 0;
    case kCommEventData: {
        if (m_command.operation == oper::kOpToday && event->total > 0) {
            m_progressBar.setPos(int(std::int64_t(event->received) * 100 / event->total));
            char text[64];
            std::snprintf(text, sizeof text, "%i / %i", event->received, event->total);
            SetProgressText(text);
        }
        if (event->word4 != kEventSubKindWhole || !event->data) return 0;
        OnPacket(event->data, std::min(event->total, event->received));
        return 0;
    }
    default: return 0;
    }
}

void CDataDownload::OnPacket(const std::uint8_t* packet, int length)
{
    if (!packet || length <= 0) return;
    if (m_pRelay && m_hRoot && m_pRelay->RelayPacket(packet, length, m_command.operation) == 0) {
        Reconnect();
        StopRunning({});
        SetStatus("接收端网络断开,需要确定网络。");
        return;
    }
    oper::Bytes expanded;
    int unpacked = 0;
    if (const std::uint8_t* data = oper::UnpackWholePacket(packet, length, expanded, unpacked))
        HandleAnswer(data, unpacked);
}

void CDataDownload::HandleAnswer(const std::uint8_t* p, int length)
{
    if (!p || length < 2) return;
    if (std::string text; oper::ParseTextMessage(p, length, text)) {
        if (text.empty()) return;
        m_strNotice = text;
        if (!m_pPrompt || !m_pPrompt->exists()) m_pPrompt = std::make_unique<CDlgPrompt>(this, nullptr, text);
        m_pPrompt->SetNotice(text);
        m_pPrompt->ShowPrompt(plat::SW_SHOW);
        return;
    }
    const std::int16_t sub = oper::AnswerSubType(p, length);
    switch (sub) {
    case oper::kSubMarketList: {
        std::vector<oper::MarketEntry> entries;
        if (!oper::ParseMarketList(p, length, entries)) {
            WriteRunLog("download: a market list past its packet was dropped");
            return;
        }
        m_tree.deleteAllItems();
        m_items.clear();
        m_hRoot = m_tree.insertItem("所有品种", plat::TVI_ROOT);
        m_tree.setItemData(m_hRoot, std::uintptr_t(-1));
        for (const oper::MarketEntry& entry : entries) {
            m_items.push_back(oper::ItemRecord::Market(entry.market));
            const plat::TreeItem child = m_tree.insertItem(entry.name, m_hRoot);
            m_tree.setItemData(child, std::uintptr_t(m_items.size() - 1));
        }
        m_tree.expand(m_hRoot, plat::TVE_EXPAND);
        SetStatus({});
        return;
    }
    case oper::kSubFinished: OnFinished(); return;
    case oper::kSubFile:
    case oper::kSubMergeBars: {
        oper::FileAnswer file;
        if (!oper::ParseFileAnswer(p, length, file)) {
            WriteRunLog("download: a file answer past its packet was dropped");
            return;
        }
        m_nProgressPos = m_nReceived;
        m_progressBar.setPos(m_nReceived);
        ++m_nReceived;
        WriteDataFile(file, sub);
        return;
    }
    case oper::kSubDeleted: {
        CodeInfo code;
        if (!oper::ParseDeleted(p, length, code)) return;
        m_nProgressPos = m_nReceived;
        m_progressBar.setPos(m_nReceived);
        ++m_nReceived;
        SetStatus("正在删除： " + code.codeText());
        return;
    }
    case oper::kSubRawFile: {
        oper::RawFileAnswer file;
        if (!oper::ParseRawFile(p, length, file)) {
            WriteRunLog("download: a raw file past its packet was dropped");
            return;
        }
        m_progressBar.setPos(0);
        m_nProgressPos = 0;
        WriteRawFile(file);
        return;
    }
    default: return;
    }
}

void CDataDownload::WriteDataFile(const oper::FileAnswer& file, std::int16_t subType)
{
    const std::string codeText = file.code.codeText();
    if (m_pRelay) {
        SetStatus(codeText);
        return;
    }
    if (file.length == 0) return;
    const std::int32_t period = file.period;
    const bool known = period == oper::kPeriodFiveMinutes || period == oper::kPeriodDay || period == oper::kPeriodMinute ||
                       (subType == oper::kSubFile && period == oper::kPeriodHistoryMinutes);
    if (!known) return;
    const std::string& afterClose = GetDataDownloadShared().afterClosePath;
    std::string folder;
    if (!afterClose.empty()) {
        folder = afterClose;
        if (folder.back() != '/') folder += '/';
        folder += GetMarketName(file.code.market) + "/";
        MakeDirectories(folder, true);
    }
    const std::string path = MakeDataFileName(&file.code, std::int16_t(period), kNameModeSubFolder, folder, nullptr);
    if (path.empty()) return;  // the code names no file
    MakeFileDirectories(path);
    oper::Bytes out;
    if (subType == oper::kSubFile) {
        if (m_bSunLinux)
            out = oper::SwapBarWords(file.data, file.length);
        else if (period == oper::kPeriodHistoryMinutes && m_bLargeStruct) {
            if (!oper::RepackHistoryMinutes(file.data, file.length, out)) {
                WriteRunLog("download: history minutes past their data were dropped");
                return;
            }
        } else
            out.assign(file.data, file.data + file.length);
    } else if (!oper::MergeIntoBarFile(path, file.data, file.length, out)) {
        return;  // not an ascending run: the file keeps what it had
    }
    if (!plat::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()))) return;
    SetStatus(path);
    setText(std::string(plat::trimBlanks(codeText)));
}

void CDataDownload::WriteRawFile(const oper::RawFileAnswer& file)
{
    if (m_pRelay) {
        SetStatus(file.name);
        return;
    }
    if (file.length == 0) return;
    // The server names the file: only a plain name inside today's folder is written.
    if (!plat::isSafeFileName(file.name) || file.name.find(':') != std::string::npos) {
        WriteRunLog("download: a raw file with an unsafe name was refused");
        return;
    }
    const std::string path = m_strTodayFolder + file.name;
    if (!plat::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(file.data), file.length))) return;
    SetStatus(path);
    m_rawFiles.push_back(path);
}

int CDataDownload::InstallTodayFiles(std::uint16_t market)
{
    const std::string name = GetMarketName(market);
    if (!oper::TodayFilesComplete(m_strTodayFolder, market, m_bTicks)) {
        char text[512];
        std::snprintf(text, sizeof text, "[%s] 文件下载不完整，需要重新下载...", name.c_str());
        SetStatus(text);
        plat::messageBox(this, text);
        return 0;
    }
    if (!m_bTicks) oper::WriteEmptyTickFile(m_strTodayFolder, market);
    SetStatus("复制文件...");
    std::string target = GetDataDownloadShared().todayPath;
    if (!target.empty() && target.back() != '/') target += '/';
    if (oper::CopyTodayFiles(m_strTodayFolder, target, market, nullptr) > 5) return 1;
    SetStatus("文件复制错误，请手工复制！");
    return 0;
}

void CDataDownload::OnFinished()
{
    int installed = 0;
    if (m_command.operation == oper::kOpToday && !m_pRelay) {
        for (std::uint16_t market : m_todayMarkets) installed += InstallTodayFiles(market);
        plat::messageBox(this, "复制文件完成,顺利完成。");
    }
    if (isDlgButtonChecked(kAutoCloseId)) {
        OnCancel();
        return;
    }
    m_bRunning = false;
    setDlgItemText(kStartId, kStartText);
    setText(m_strRestTitle);
    if (installed < 1) {
        SetStatus("顺利完成");
        SetProgressText({});
    }
    m_nProgressPos = m_command.operation == oper::kOpToday ? 100 : m_nReceived;
    m_progressBar.setPos(m_nProgressPos);
    EnableControls(true);
}

bool CDataDownload::onCommand(std::uint32_t ctl, std::uint32_t code, plat::WindowId from)
{
    switch (ctl) {
    case kCmdFurtherDownload: StartDataDownload(); return true;
    case kStartId:
        if (m_bRunning)
            OnStop();
        else
            OnStart();
        return true;
    case kComboId:
        if (code == plat::CBN_SELCHANGE) {
            const DownloadOperationRow* row = CurrentRow();
            if (row && row->item >= 121 && row->item <= 129) {
                if (m_pBarEditor) m_pBarEditor->destroy();
                CUpdatePanHouData::Open(this, this, row->item, &m_pBarEditor);
            }
            EnableControls(true);
        }
        return true;
    case kWholeHistoryId: EnableControls(true); return true;
    case kCommSettingsId:
        oper::DisconnectAll(m_manager);
        GetWorkspacePopups().RunCommSettings();
        oper::LoadConfiguredSite(m_block, CountEnabledMarkets());
        return true;
    case kReconnectId:
        m_tree.deleteAllItems();
        m_hRoot = 0;
        m_items.clear();
        Reconnect();
        return true;
    case kAddCodeId: {
        plat::Msg msg{};
        ForwardKeyToKeyboardSpirit(this, &msg);
        return true;
    }
    case kHideMainId: {
        plat::Window* main = GetMainFrameWindow();
        if (!main) return true;
        const bool visible = main->isVisible();
        main->show(visible ? plat::SW_HIDE : plat::SW_SHOW);
        setDlgItemText(kHideMainId, visible ? "显示背后窗口" : "隐藏背后窗口");
        return true;
    }
    case kPathsId: OnDataPaths(); return true;
    case kCloseMainId: GetDataDownloadShared().closeMainWhenDone = isDlgButtonChecked(kCloseMainId) != 0; return true;
    default: return COstBaseDialog::onCommand(ctl, code, from);
    }
}

bool CDataDownload::preTranslateMessage(plat::Msg& msg)
{
    // Typed keys in the tree go to the keyboard lookup (the space bar toggles a check).
    if (msg.message >= plat::WM_KEYDOWN && msg.message <= plat::WM_KEYDOWN + 9 && m_tree.exists() &&
        msg.window == m_tree.id() && msg.wParam != plat::VK_SPACE && ForwardKeyToKeyboardSpirit(this, &msg))
        return true;
    return COstBaseDialog::preTranslateMessage(msg);
}

plat::LParam CDataDownload::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgDownloadProgress) {
        ++m_nProgress;
        m_strStatus = std::to_string(static_cast<long long>(w));
        return 1;
    }
    if (msg == DownloadCommDataMessage()) {
        if (plat::Ipc::cameFromOutside(msg, w, l)) return 0;
        // The library's events carry the login type as their kind; the window reads them itself.
        return OnQuoteEvent(w, l);
    }
    if (msg == DownloadDragDataMessage()) {
        if (plat::Ipc::cameFromOutside(msg, w, l)) return 0;
        if (const auto* drag = reinterpret_cast<const formula::DragDataInfo*>(l))
            OnDroppedCode(CodeInfo::fromBytes(drag->code), w);
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

void CDataDownload::OnCancel()
{
    DataDownloadShared& shared = GetDataDownloadShared();
    if (m_bCounted) {
        m_bCounted = false;
        if (--shared.openWindows == 0 && shared.closeMainWhenDone) {
            g_bAskOnClose = false;
            if (plat::Window* main = GetMainFrameWindow()) main->post(plat::WM_CLOSE, 0, 0);
        }
    }
    m_items.clear();
    oper::DisconnectAll(m_manager);
    destroy();
}

void CDataDownload::onDestroy()
{
    if (m_bCounted) {
        m_bCounted = false;
        --GetDataDownloadShared().openWindows;
    }
    m_relayOwner.reset();
    m_pRelay = nullptr;
    // The connections go in the destructor: the window's queued events carry the library's
    // records, which must be freed while it is loaded.
    oper::DisconnectAll(m_manager);
    COstBaseDialog::onDestroy();
    // A worker posts to an id that is gone by now: its posts are dropped.
    JoinWorker();
}

CDataDownloadThread::~CDataDownloadThread()
{
    // A dialog handed over to a thread that never started is the thread's.
    delete m_pDownload;
}

bool CDataDownloadThread::InitInstance()
{
    std::unique_ptr<CDataDownload> dialog(m_pDownload);
    m_pDownload = nullptr;
    if (!dialog) dialog = std::move(PendingDataDownload());
    if (!dialog || !dialog->CreateModeless()) return false;
    SetMainWnd(dialog.get());
    m_pOwned = std::move(dialog);
    return true;
}

std::unique_ptr<CDataDownload>& PendingDataDownload()
{
    static std::unique_ptr<CDataDownload> pending;
    return pending;
}

bool StartDataDownload()
{
    RegisterDownloadThreadClass();
    auto dialog = std::make_unique<CDataDownload>();
    if (!BeginDownloadThread(kDownloadThreadClass, THREAD_PRIORITY_HIGHEST, 0, 0, dialog.get())) return false;
    dialog.release();  // the thread owns it now
    return true;
}

void RegisterDataDownloadOpeners()
{
    RegisterDownloadThreadClass();
    RegisterDialogOpener("CDataDownload", [](DialogRequest&) { return StartDataDownload() ? plat::IDOK : plat::IDCANCEL; });
    RegisterDialogOpener("DownloadWindows", [](DialogRequest& request) {
        int action = 0;
        const std::string& a = request.arguments;
        std::from_chars(a.data(), a.data() + a.size(), action);
        DownloadWindowCommand(action);
        return plat::IDOK;
    });
}
