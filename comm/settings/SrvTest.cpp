#include "comm/settings/SrvTest.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "comm/core/ConnectBlock.h"
#include "comm/core/HttpRequest.h"
#include "comm/core/KtCommunication.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/ListColumns.h"
#include "comm/settings/ListRows.h"
#include "comm/settings/ServerKinds.h"
#include "comm/settings/SiteServerChoice.h"
#include "common/settings/CommSettingsRecords.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListView.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"

namespace {

constexpr int kColumnName = 0;
constexpr int kColumnAddress = 1;
constexpr int kColumnPort = 2;
constexpr int kColumnState = 3;
constexpr std::size_t kAddressLimit = 128;
constexpr const char* kTextTest = "测试";
constexpr const char* kTextStop = "停止";
constexpr const char* kTextReady = "准备测试";
constexpr const char* kTextStopped = "终止测试";
constexpr const char* kTextFailed = "连接站点失败";

const ListColumn kSrvTestColumns[] = {
    {"服务器名称", 0, 248},
    {"服务器地址", 0, 104},
    {"端口", 0, 36},
    {"测试状态", 0, 90},
};

// The kinds the title names; the others leave it empty.
std::string TitleKindName(int kind)
{
    switch (kind) {
    case 1: return "行情";
    case 2: return "期货";
    case 4: return "外汇";
    case 5: return "港股";
    case 6: return "外盘";
    default: return {};
    }
}

plat::DialogTemplate SrvTestTemplate()
{
    plat::DialogTemplate t;
    t.id = kIddSrvTest;
    t.caption = "优选服务器";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    t.rect = {0, 0, 330, 190};
    t.add(plat::DlgItemKind::ListView, kIdcSrvTestList, {}, {7, 7, 316, 140},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::WS_TABSTOP, plat::WS_EX_CLIENTEDGE);
    t.checkBox("超过", kIdcSrvTestLimitCheck, {7, 152, 30, 10}, 0);
    t.editText(kIdcSrvTestLimitEdit, {38, 151, 40, 12}, plat::ES_NUMBER | plat::WS_DISABLED);
    t.ltext("毫秒自动停止测试。", plat::IDC_STATIC, {82, 153, 80, 10});
    t.checkBox("站点测试完毕后，自动关闭。", kIdcSrvTestAutoClose, {7, 170, 150, 10});
    t.defPushButton(kTextTest, plat::IDOK, {206, 168, 54, 14});
    t.pushButton("登录", plat::IDCANCEL, {268, 168, 54, 14});
    return t;
}

// The library's own session layer.
class LibraryConnector : public SrvTestConnector {
public:
    std::int32_t Connect(CommConnectInfo& block) override
    {
        CKtCommunication* comm = CKtCommunication::GetThreadObject();
        if (!comm || !comm->Connect(&block, 0, nullptr, nullptr, 0)) return 0;
        return std::int32_t(block.U32(CommConnectInfo::kHandleOut));
    }
    bool IsOpen(std::int32_t handle) override
    {
        CKtCommunication* comm = CKtCommunication::GetThreadObject();
        return comm && comm->IsConnect(std::uint32_t(handle)) != 0;
    }
    void Close(std::int32_t handle) override
    {
        if (CKtCommunication* comm = CKtCommunication::GetThreadObject()) comm->Disconnect(std::uint32_t(handle));
    }
};

SrvTestConnector*& ConnectorSlot()
{
    static SrvTestConnector* connector = nullptr;
    return connector;
}

SrvTestConnector& Connector()
{
    static LibraryConnector library;
    return ConnectorSlot() ? *ConnectorSlot() : library;
}

std::int64_t Now() { return plat::nowUtc(); }

// One test at a time, on the user-interface thread.
struct SrvTestState {
    int flags = 0;
    std::atomic<bool> done{true};
    plat::WindowId combo = 0;
    std::unique_ptr<CSrvTest> dialog;
    std::string listFile;
    int kind = 1;
    plat::LocalLoop* loop = nullptr;
};

SrvTestState& State()
{
    static SrvTestState state;
    return state;
}

CKtConfigBase& Config()
{
    static CKtConfigBase fallback;
    CCommunicationDllApp* app = GetCommApp();
    return app ? static_cast<CKtConfigBase&>(*app) : fallback;
}

}  // namespace

void SetSrvTestConnector(SrvTestConnector* connector) { ConnectorSlot() = connector; }

std::string SrvTestRating(std::int64_t elapsed)
{
    if (elapsed <= 0) return "最快 (<=0)";
    if (elapsed <= 5) return "较快 (>0 <=5)";
    if (elapsed <= 10) return "一般 (>5 <=10)";
    if (elapsed <= 15) return "较慢 (>10 <=15)";
    return "最慢 (>15)";
}

CSrvTest::CSrvTest(int kind, int flags, const std::string& listFile, plat::WindowId combo)
    : COstBaseDialog(SrvTestTemplate(), nullptr), m_nKind(kind), m_nFlags(flags), m_listFile(listFile),
      m_combo(combo), m_images(16, 16)
{
}

CSrvTest::~CSrvTest()
{
    if (exists()) destroy();
    FreeRecords();
}

plat::ListView* CSrvTest::List() const { return itemAs<plat::ListView>(kIdcSrvTestList); }

bool CSrvTest::IsTesting() const
{
    const plat::Window* button = item(plat::IDOK);
    return button && button->text() != kTextTest;
}

const SrvTestRow* CSrvTest::RowRecord(int row) const
{
    const plat::ListView* list = List();
    if (!list || row < 0 || row >= list->getItemCount()) return nullptr;
    return reinterpret_cast<const SrvTestRow*>(list->getItemData(row));
}

std::string CSrvTest::RowName(int row) const
{
    const plat::ListView* list = List();
    return list ? list->getItemText(row, kColumnName) : std::string();
}

int CSrvTest::RowOf(const SrvTestRow* record) const
{
    const plat::ListView* list = List();
    if (!list || !record) return -1;
    for (int i = 0; i < list->getItemCount(); ++i)
        if (reinterpret_cast<const SrvTestRow*>(list->getItemData(i)) == record) return i;
    return -1;
}

SrvTestRow* CSrvTest::RecordOfHandle(std::int32_t handle)
{
    auto it = m_records.find(handle);
    return it == m_records.end() ? nullptr : it->second.get();
}

void CSrvTest::AddRow(const std::string& name, const std::string& section, const std::string& address, int port)
{
    plat::ListView* list = List();
    if (!list) return;
    const int row = list->insertItem(list->getItemCount(), StripKindPrefix(name));
    list->setItemText(row, kColumnAddress, address);
    list->setItemText(row, kColumnPort, std::to_string(port));
    list->setItemText(row, kColumnState, kTextReady);
    // The item data is 0 until the row's test starts; the target is found by the creation index.
    list->setItemData(row, 0);
    m_targets.push_back({section, address, port});
}

bool CSrvTest::OnInitDialog()
{
    setText("优选：" + TitleKindName(m_nKind) + "服务器");
    plat::ListView* list = List();
    if (!list) return true;
    InsertListColumns(list, kSrvTestColumns, int(std::size(kSrvTestColumns)));
    SetUpRowImages(*list, m_images);
    if (plat::Window* limit = item(kIdcSrvTestLimitCheck)) limit->show(plat::SW_HIDE);
    if (plat::Window* edit = item(kIdcSrvTestLimitEdit)) edit->show(plat::SW_HIDE);

    if (m_combo != 0) {
        for (const auto& [key, value] : plat::profile::sectionEntries(kSrvListSection, m_listFile)) {
            std::vector<std::string> pieces;
            if (SplitText(value, ":", pieces) < 1) continue;
            const std::string address = pieces[0].substr(0, kAddressLimit);
            const int port = pieces.size() > 1 ? std::atoi(pieces[1].c_str()) : kSrvTestDefaultPort;
            AddRow(key, key, address, port);
            SelectOnlyRow(*list, list->getItemCount() - 1);
        }
    } else if (m_nFlags == 0) {
        CKtConfigBase& config = Config();
        CommSiteInfo site;
        config.ReadSiteInfo(site);
        const std::string current = SiteCurrentServer(site, m_nKind, false, {}, false);
        std::vector<std::string> sections;
        config.ListSections(sections, m_nKind);
        for (const std::string& section : sections) {
            CommConnectInfo server;
            if (!config.ReadServerInfo(section, server, m_nKind)) continue;
            AddRow(section, section, server.Address(), server.Port());
            if (plat::equalsNoCase(section, current)) SelectOnlyRow(*list, list->getItemCount() - 1);
        }
    }
    // Centred on the screen.
    const plat::Rect r = windowRect();
    const plat::Size screen = plat::screenSize();
    moveWindow((screen.cx - r.width()) / 2, (screen.cy - r.height()) / 2, r.width(), r.height());
    return true;
}

bool CSrvTest::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kIdcSrvTestLimitCheck)) {
        if (plat::Window* edit = item(kIdcSrvTestLimitEdit))
            edit->enable(isDlgButtonChecked(kIdcSrvTestLimitCheck) == plat::BST_CHECKED);
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CSrvTest::OnOK()
{
    if (IsTesting())
        StopTest();
    else
        StartTest();
}

void CSrvTest::StartTest()
{
    setDlgItemText(plat::IDOK, kTextStop);
    killTimer(kSrvTestTimer);
    setTimer(kSrvTestTimer, 1);
    m_nTickLimit = 0;
    if (isDlgButtonChecked(kIdcSrvTestLimitCheck) == plat::BST_CHECKED)
        m_nTickLimit = std::atoi(getDlgItemText(kIdcSrvTestLimitEdit).c_str());
    plat::ListView* list = List();
    if (!list) return;
    CKtConfigBase& config = Config();
    for (int row = 0; row < list->getItemCount() && row < int(m_targets.size()); ++row) {
        if (list->getItemData(row) != 0) continue;  // a second start tests only the fresh rows
        const RowTarget& target = m_targets[std::size_t(row)];
        // The kind's server record carries the login settings; the test target replaces the place.
        CommConnectInfo block;
        if (!config.LoadCurrentServer(block, m_nKind)) block.Reset();
        block.SetRawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, {});
        block.SetRawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, {});
        block.SetRawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, plat::toGbk(target.address));
        block.SetU16(CommConnectInfo::kPort, std::uint16_t(target.port));
        block.SetU32(CommConnectInfo::kWindow, id());
        const std::int32_t flags = m_nFlags | kSrvTestConnectFlag;
        block.SetI16(CommConnectInfo::kFlags, std::int16_t(block.I16(CommConnectInfo::kFlags) | flags));
        block.SetI32(CommConnectInfo::kFlagsHigh, flags);
        const std::int32_t handle = Connector().Connect(block);
        if (handle == 0 || m_records.count(handle)) continue;
        auto record = std::make_unique<SrvTestRow>();
        record->start = Now();
        record->state = 1;
        record->handle = handle;
        record->row = row;
        list->setItemData(row, reinterpret_cast<std::uintptr_t>(record.get()));
        m_records[handle] = std::move(record);
    }
}

void CSrvTest::StopTest()
{
    setDlgItemText(plat::IDOK, kTextTest);
    killTimer(kSrvTestTimer);
    for (auto& [handle, record] : m_records)
        if (record->state == 1) Finish(*record, kTextStopped);
    SortRows();
    StoreResult();
}

void CSrvTest::Finish(SrvTestRow& record, const std::string& status)
{
    record.state = 2;
    std::string text = status;
    if (text.empty()) {
        const std::int64_t elapsed = record.end - record.start;
        record.value = std::int32_t(std::clamp<std::int64_t>(elapsed, INT32_MIN, INT32_MAX));
        text = SrvTestRating(elapsed);
    } else {
        record.value = kSrvTestFailedValue;
    }
    if (plat::ListView* list = List()) list->setItemText(RowOf(&record), kColumnState, text);
}

void CSrvTest::onTimer(std::uint32_t timerId)
{
    if (timerId != kSrvTestTimer) {
        COstBaseDialog::onTimer(timerId);
        return;
    }
    OnTimer();
}

void CSrvTest::OnTimer()
{
    int running = 0;
    plat::ListView* list = List();
    for (auto& [handle, record] : m_records) {
        if (record->state == 2) continue;
        if (record->state == 1) {
            if (list) list->setItemText(RowOf(record.get()), kColumnState, std::to_string(record->value) + " ");
            ++record->value;
        }
        if (m_nTickLimit > 0 && record->value > m_nTickLimit) Finish(*record, kTextStopped);
        ++running;
    }
    if (running != 0) return;
    int open = 0;
    for (auto& [handle, record] : m_records) {
        if (Connector().IsOpen(handle)) {
            Connector().Close(handle);
            ++open;
        }
    }
    if (open != 0) return;
    killTimer(kSrvTestTimer);
    SortRows();
    setDlgItemText(plat::IDOK, kTextTest);
    if (isDlgButtonChecked(kIdcSrvTestAutoClose) == plat::BST_CHECKED) OnCancel();
}

plat::LParam CSrvTest::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != plat::registerMessage(kCommDataMessageName) || w != 0 || l == 0)
        return COstBaseDialog::onMessage(msg, w, l);
    const auto* event = reinterpret_cast<const CommEventRecord*>(l);
    SrvTestRow* record = RecordOfHandle(event->handle);
    switch (event->event) {
    case kCommEventFailed:
        if (record) {
            record->end = Now();
            const auto* failed = reinterpret_cast<const CommFailedEventRecord*>(l);
            const std::string text =
                event->size >= 24 && failed->text && failed->text[0] ? plat::fromGbk(failed->text) : kTextFailed;
            Finish(*record, text);
        }
        return 0;
    case kCommEventConnected:
        if (record) {
            record->end = Now();
            Finish(*record, {});
            Connector().Close(record->handle);
        }
        return 1;
    case kCommEventClosed:
        if (record && record->state != 2) {
            record->end = Now();
            Finish(*record, kTextFailed);
        }
        return 0;
    case 512: {
        // The connection waits: the queue goes on being served meanwhile.
        plat::App::processEvents();
        return 1;
    }
    default:
        return 0;
    }
}

void CSrvTest::SortRows()
{
    plat::ListView* list = List();
    if (!list) return;
    auto value = [](std::uintptr_t data) -> std::int64_t {
        const auto* record = reinterpret_cast<const SrvTestRow*>(data);
        return record ? record->value : 0;
    };
    list->sortItems(
        [&](std::uintptr_t a, std::uintptr_t b, std::uintptr_t) {
            // Rows without a record compare equal to every row.
            if (!a || !b) return 0;
            const std::int64_t va = value(a), vb = value(b);
            return va < vb ? -1 : (va > vb ? 1 : 0);
        },
        0);
}

void CSrvTest::StoreResult()
{
    plat::ListView* list = List();
    if (!list) return;
    // Each row's target by its creation index, found through its record or its position.
    auto targetOf = [&](int row) -> const RowTarget* {
        const auto* record = reinterpret_cast<const SrvTestRow*>(list->getItemData(row));
        const int index = record ? record->row : row;
        return index >= 0 && index < int(m_targets.size()) ? &m_targets[std::size_t(index)] : nullptr;
    };
    if (m_combo != 0) {
        if (!plat::isWindow(m_combo)) return;
        plat::sendMessage(m_combo, plat::CB_RESETCONTENT, 0, 0);
        plat::profile::deleteSection(kSrvListSection, m_listFile);
        for (int row = 0; row < list->getItemCount(); ++row) {
            const RowTarget* target = targetOf(row);
            if (!target) continue;
            const std::string name = list->getItemText(row, kColumnName);
            plat::sendMessage(m_combo, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LParam>(name.c_str()));
            plat::profile::writeString(kSrvListSection, std::string_view(name),
                                       target->address + ":" + std::to_string(target->port), m_listFile);
        }
        plat::sendMessage(m_combo, plat::CB_SETCURSEL, 0, 0);
        return;
    }
    if (m_nFlags != 0 || list->getItemCount() == 0) return;
    CKtConfigBase& config = Config();
    const RowTarget* first = targetOf(0);
    if (!first) return;
    CCommunicationDllApp* app = GetCommApp();
    CommSiteInfo localSite;
    CommSiteInfo& site = app ? app->m_siteInfo : localSite;
    if (!app) config.ReadSiteInfo(site);
    SiteCurrentServer(site, m_nKind, true, StripKindPrefix(first->section), true, &config);
    // The kind's sections in the ranking's order, in one rewrite of the file.
    std::vector<std::string> order;
    for (int row = 0; row < list->getItemCount(); ++row)
        if (const RowTarget* target = targetOf(row)) order.push_back(target->section);
    plat::profile::orderSections(order, config.GetFileName());
}

void CSrvTest::FreeRecords()
{
    if (plat::ListView* list = exists() ? List() : nullptr)
        for (int row = 0; row < list->getItemCount(); ++row) list->setItemData(row, 0);
    for (auto& [handle, record] : m_records)
        if (record->state == 1 && Connector().IsOpen(handle)) Connector().Close(handle);
    m_records.clear();
}

void CSrvTest::OnCancel()
{
    StoreResult();
    FreeRecords();
    destroy();
}

void CSrvTest::OnPostNcDestroy()
{
    SrvTestState& state = State();
    if (state.dialog.get() != this) return;
    // The dialog object itself goes once the caller's wait has ended.
    state.done = true;
    state.combo = 0;
    if (state.loop) state.loop->exit(1);
}

bool CSrvTestThread::InitInstance()
{
    SrvTestState& state = State();
    state.dialog = std::make_unique<CSrvTest>(state.kind, state.flags, state.listFile, state.combo);
    if (!state.dialog->Create(nullptr)) {
        state.dialog.reset();
        return false;
    }
    state.dialog->show(plat::SW_SHOW);
    state.dialog->post(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
    return true;
}

CSrvTest* OpenServerTest()
{
    SrvTestState& state = State();
    return state.dialog && state.dialog->exists() ? state.dialog.get() : nullptr;
}

int RunServerTest(const char* listFile, int flags, plat::WindowId combo, int kind)
{
    SrvTestState& state = State();
    if (CSrvTest* open = OpenServerTest()) {
        open->show(plat::SW_SHOWNORMAL);
        return 1;
    }
    if (!listFile && state.combo != 0) return 0;
    state.done = false;
    state.combo = combo;
    if (listFile) state.listFile = listFile;
    state.flags = flags;
    state.kind = kind;
    CSrvTestThread thread;
    if (!thread.InitInstance()) {
        state.done = true;
        state.combo = 0;
        return 0;
    }
    int result = 1;
    if (!state.done) {
        plat::LocalLoop loop;
        state.loop = &loop;
        if (loop.exec() == -1) result = thread.ExitInstance();
        state.loop = nullptr;
    }
    state.dialog.reset();
    state.combo = 0;
    return result;
}
