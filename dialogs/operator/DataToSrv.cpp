#include "dialogs/operator/DataToSrv.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/ConnectBlockCopy.h"
#include "common/settings/KtConfigBase.h"
#include "dialogs/DlgPrompt.h"
#include "dialogs/operator/DataDownload.h"
#include "dialogs/settings/DlgPublicInput.h"
#include "host/Messages.h"
#include "host/WorkspacePopups.h"
#include "common/comm/DataAnswer.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Ipc.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::int32_t kTargetConnectFlags = 0x13000;
constexpr const char* kNoLinkText = "没有连接！";
constexpr const char* kStoppedText = "手动停止";
constexpr const char* kProgressFormat = "正在补数据: %s!";
constexpr std::size_t kNoRow = std::size_t(-1);

plat::DialogTemplate RelayTemplate()
{
    plat::DialogTemplate t;
    t.id = CDataToSrv::kDialogId;
    t.caption = "需分发数据的服务器列表";
    t.rect = {0, 0, 330, 200};
    t.add(plat::DlgItemKind::ListView, CDataToSrv::kListId, {}, {7, 7, 316, 140},
          plat::LVS_REPORT | plat::WS_TABSTOP, plat::WS_EX_CLIENTEDGE);
    t.pushButton("连接所有", CDataToSrv::kConnectAllId, {7, 152, 50, 14});
    t.pushButton("断开所有", CDataToSrv::kDisconnectAllId, {60, 152, 50, 14});
    t.pushButton("连接", CDataToSrv::kConnectId, {113, 152, 50, 14});
    t.pushButton("断开", CDataToSrv::kDisconnectId, {166, 152, 50, 14});
    t.pushButton("增加", CDataToSrv::kAddId, {7, 170, 50, 14});
    t.pushButton("删除", CDataToSrv::kRemoveId, {60, 170, 50, 14});
    t.pushButton("删除所有", CDataToSrv::kRemoveAllId, {113, 170, 50, 14});
    t.pushButton("修改密码", CDataToSrv::kPasswordId, {166, 170, 50, 14});
    t.pushButton("加载配置", CDataToSrv::kLoadId, {219, 152, 50, 14});
    t.pushButton("保存配置", CDataToSrv::kSaveId, {219, 170, 50, 14});
    t.pushButton("开始连接", CDataToSrv::kStartConnectId, {272, 152, 50, 14}, plat::WS_DISABLED);
    t.editText(CDataToSrv::kStatusId, {272, 170, 50, 13}, plat::ES_READONLY);
    return t;
}

plat::MsgId RelayCommDataMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCommData);
    return id;
}

std::string PasswordText(std::int32_t password)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", long(password));
    return text;
}

} // namespace

CDataToSrv::CDataToSrv(CDataDownload* owner) : COstBaseDialog(RelayTemplate(), nullptr), m_pOwner(owner)
{
    bindControl(kListId, m_list);
    if (Create(nullptr)) show(plat::SW_SHOW);
}

CDataToSrv::~CDataToSrv()
{
    destroy();
    RemoveAll();
    m_pPrompt.reset();
}

bool CDataToSrv::OnInitDialog()
{
    if (plat::Window* status = childById(kStatusId)) status->show(plat::SW_HIDE);
    if (plat::Window* start = childById(kStartConnectId)) start->show(plat::SW_HIDE);
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
    const std::pair<const char*, int> columns[] = {
        {"发送密码", 70}, {"目标地址", 100}, {"目标端口", 60}, {"连接信息", 130}, {"传输状态", 130}};
    for (int i = 0; i < kColumnCount; ++i) m_list.insertColumn(i, columns[i].first, plat::LVCFMT_LEFT, columns[i].second);
    return true;
}

void CDataToSrv::SetSource(const oper::ConnectBlock& source)
{
    m_source = source;
    m_bHasSource = true;
}

void CDataToSrv::SetCell(std::size_t row, Column column, const std::string& text)
{
    if (row >= m_targets.size()) return;
    m_targets[row]->cells[column] = text;
    if (m_list.exists()) m_list.setItemText(int(row), column, text);
}

bool CDataToSrv::IsTargetConnected(std::size_t row)
{
    if (row >= m_targets.size() || !m_targets[row]->connections) return false;
    CommConnection* c = m_targets[row]->connections->GetConnection(CountEnabledMarkets());
    return c && c->handle != 0 && c->IsConnected();
}

int CDataToSrv::CountConnectedTargets()
{
    int n = 0;
    for (std::size_t i = 0; i < m_targets.size(); ++i) n += IsTargetConnected(i) ? 1 : 0;
    return n;
}

int CDataToSrv::RelayPacket(const std::uint8_t* packet, int length, std::int16_t operation)
{
    int sum = 0;
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        Target& target = *m_targets[i];
        CommConnection* c = target.connections ? target.connections->GetConnection(CountEnabledMarkets()) : nullptr;
        if (!c) continue;
        if (!IsTargetConnected(i)) {
            SetCell(i, kColInfo, kNoLinkText);
            continue;
        }
        const oper::Bytes relay = oper::BuildRelayPacket(packet, length, target.password, operation);
        if (!relay.empty()) sum += c->SendData(relay.data(), int(relay.size()));
    }
    return sum;
}

bool CDataToSrv::ParsePasswordText(const std::string& text, std::int32_t& password, std::int32_t& option)
{
    const std::size_t semi = text.find(';');
    const std::string first = text.substr(0, semi);
    const char* b = first.data();
    if (std::from_chars(b, b + first.size(), password).ec != std::errc()) return false;
    if (semi != std::string::npos) {
        const std::string second = text.substr(semi + 1);
        std::int32_t value = 0;
        if (std::from_chars(second.data(), second.data() + second.size(), value).ec == std::errc()) option = value;
    }
    return true;
}

bool CDataToSrv::HasRowFor(const oper::ConnectBlock& block) const
{
    for (const auto& target : m_targets)
        if (target->block.SameServer(block)) return true;
    return false;
}

void CDataToSrv::OpenConnections(Target& target)
{
    target.connections = std::make_unique<CCommDataManager>();
    target.connections->SetAutoTimerFlag(0);
    target.connections->OpenMarketConnections(id(), 1, 0, 1, 1, 1, 1, 1);
    oper::DisconnectAll(*target.connections);
}

bool CDataToSrv::AddTarget(const oper::ConnectBlock& block, std::int32_t password, std::int32_t option,
                           const CommConnectInfo* server)
{
    if (m_bHasSource && block.SameServer(m_source)) {
        plat::messageBox(this, "使用了和源相同地址,请重新设置...");
        return false;
    }
    return AppendTarget(block, password, option, server);
}

bool CDataToSrv::AppendTarget(const oper::ConnectBlock& block, std::int32_t password, std::int32_t option,
                              const CommConnectInfo* server)
{
    if (HasRowFor(block)) return false;
    auto target = std::make_unique<Target>();
    target->block = block;
    target->password = password;
    target->savedOption = option;
    if (server) target->server = *server;
    OpenConnections(*target);
    target->cells = {PasswordText(password), block.Address(), std::to_string(block.Port()), "没有连接", ""};
    m_targets.push_back(std::move(target));
    if (m_list.exists()) {
        const int row = m_list.insertItem(int(m_targets.size()) - 1, m_targets.back()->cells[0]);
        for (int c = 1; c < kColumnCount; ++c) m_list.setItemText(row, c, m_targets.back()->cells[std::size_t(c)]);
    }
    return true;
}

void CDataToSrv::OnAdd()
{
    if (!m_bHasSource) {
        plat::messageBox(this, "原始数据服务器为空...");
        return;
    }
    // The operator makes the target the configured server in the settings.
    GetWorkspacePopups().RunCommSettings();
    oper::ConnectBlock block;
    if (!oper::LoadConfiguredSite(block, CountEnabledMarkets())) return;
    if (block.SameServer(m_source)) {
        plat::messageBox(this, "使用了和源相同地址,请重新设置...");
        return;
    }
    if (HasRowFor(block)) return;
    char caption[256];
    std::snprintf(caption, sizeof caption, "输入%s:%d密码", block.Address().c_str(), int(block.Port()));
    std::int32_t password = 0, option = 0;
    CDlgPublicInput input(this);
    if (input.AskText(caption, "请输入密码（数字）", "", nullptr, 0) == plat::IDOK)
        ParsePasswordText(input.m_strText, password, option);
    AddTarget(block, password, option);
}

bool CDataToSrv::ChangePassword(std::size_t row, const std::string& typed)
{
    if (row >= m_targets.size()) return false;
    std::int32_t password = 0, option = m_targets[row]->savedOption;
    if (!ParsePasswordText(typed, password, option)) return false;
    m_targets[row]->password = password;
    SetCell(row, kColPassword, PasswordText(password));
    return true;
}

int CDataToSrv::LoadTargets(const std::string& file)
{
    m_strLoaded = file;
    for (std::size_t i = 0; i < m_targets.size(); ++i) DisconnectTarget(i);
    RemoveAll();
    const int kind = CountEnabledMarkets();
    CKtConfigBase config;
    CommSiteInfo site;
    CommConnectInfo server;
    if (!config.LoadCurrentServer(server, kind, &site, file)) return 0;
    // The list is walked from the current server until it wraps back to one already listed.
    for (int guard = 0; guard < 10000; ++guard) {
        // Each server logs in with the site's user as the current one does.
        CommConnectInfo merged;
        CopySiteToConnectBlock(&merged, &server, &site);
        const oper::ConnectBlock block = oper::BlockOfServer(merged);
        if (HasRowFor(block)) break;
        AppendTarget(block, 0, 0, &server);
        CommConnectInfo next;
        if (!config.PickNextServer(server.Name(), next, kind, file)) break;
        server = next;
    }
    return int(m_targets.size());
}

void CDataToSrv::ConnectTarget(std::size_t row)
{
    if (row >= m_targets.size()) return;
    Target& target = *m_targets[row];
    if (!target.connections) return;
    oper::DisconnectAll(*target.connections);
    target.block.SetOption(target.savedOption);
    ConnectMarketServer(target.connections.get(), CountEnabledMarkets(), false, target.block.data(),
                        kTargetConnectFlags);
}

void CDataToSrv::DisconnectTarget(std::size_t row)
{
    if (row >= m_targets.size()) return;
    if (m_targets[row]->connections) oper::DisconnectAll(*m_targets[row]->connections);
    SetCell(row, kColInfo, kStoppedText);
}

void CDataToSrv::RemoveTarget(std::size_t row)
{
    if (row >= m_targets.size()) return;
    if (m_targets[row]->connections) m_targets[row]->connections->CloseAllConnections();
    m_targets.erase(m_targets.begin() + std::ptrdiff_t(row));
    if (m_list.exists()) m_list.deleteItem(int(row));
}

void CDataToSrv::RemoveAll()
{
    while (!m_targets.empty()) RemoveTarget(m_targets.size() - 1);
}

std::string CDataToSrv::ReportPath(std::size_t row) const
{
    if (row >= m_targets.size()) return {};
    const std::string address(plat::trimWhite(m_targets[row]->block.Address()));
    const std::string name = std::to_string(row) + "." + address + ".srvProcessinfo";
    // The address comes from a settings file: only a plain name below Setting/ is written.
    if (address.empty() || !plat::isSafeFileName(name)) return {};
    return GetUserDataPath(kFolderSetting) + name;
}

void CDataToSrv::OnTargetPacket(std::size_t row, const std::uint8_t* packet, int length)
{
    if (row >= m_targets.size()) return;
    oper::Bytes expanded;
    int n = 0;
    const std::uint8_t* p = oper::UnpackWholePacket(packet, length, expanded, n);
    if (!p || n < 2) return;
    const std::uint16_t type = std::uint16_t(oper::Get16(p));
    if (type == oper::kTypeProcessReport) {
        std::vector<oper::ReportLine> lines;
        if (!oper::ParseProcessReport(p, n, lines)) {
            WriteRunLog("relay: a process report past its packet was dropped");
            return;
        }
        const std::string path = ReportPath(row);
        if (path.empty()) {
            WriteRunLog("relay: a process report for an address that makes no file name was dropped");
            return;
        }
        plat::writeFileAtomic(path, oper::FormatProcessReport(lines));
        return;
    }
    if (std::string text; oper::ParseTextMessage(p, n, text)) {
        m_strNotice = text;
        if (!text.empty()) {
            if (!m_pPrompt || !m_pPrompt->exists()) m_pPrompt = std::make_unique<CDlgPrompt>(this, nullptr, text);
            m_pPrompt->SetNotice(text);
            m_pPrompt->ShowPrompt(plat::SW_SHOW);
        }
        return;
    }
    const std::int16_t sub = oper::AnswerSubType(p, n);
    std::string shown;
    if (sub == oper::kSubFinished) {
        shown = "顺利完成";
    } else if (sub == oper::kSubFile || sub == oper::kSubMergeBars) {
        oper::FileAnswer file;
        if (!oper::ParseFileAnswer(p, n, file)) return;
        shown = file.code.codeText();
    } else if (sub == oper::kSubRawFile) {
        oper::RawFileAnswer file;
        if (!oper::ParseRawFile(p, n, file)) return;
        shown = file.name;
    } else {
        return;
    }
    char text[512];
    std::snprintf(text, sizeof text, kProgressFormat, shown.c_str());
    SetCell(row, kColInfo, IsTargetConnected(row) ? text : kNoLinkText);
}

std::size_t CDataToSrv::RowOfEvent(const CommEventRecord& event) const
{
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (!m_targets[i]->connections) continue;
        if (event.handle != 0 && m_targets[i]->connections->FindConnectionByHandle(event.handle)) return i;
    }
    return kNoRow;
}

plat::LParam CDataToSrv::OnQuoteEvent(plat::WParam w, plat::LParam l)
{
    const auto* event = reinterpret_cast<const CommEventRecord*>(l);
    const std::size_t row = m_eventRow;
    if (w != 0 || !event || row >= m_targets.size()) return 0;
    switch (event->event) {
    case kCommEventProgress: SetCell(row, kColInfo, "正在连接..."); return 0;
    case kCommEventConnecting: SetCell(row, kColInfo, "正在尝试连接..."); return 0;
    case kCommEventFailed: {
        const char* reason = event->size >= 24 ? reinterpret_cast<const CommFailedEventRecord*>(event)->text : nullptr;
        SetCell(row, kColInfo,
                reason ? std::string("服务器无权访问：") + reason : "不能够连接到服务器,请确认地址、端口是否正确！");
        return 0;
    }
    case kCommEventConnected: SetCell(row, kColInfo, "连接成功!"); return 0;
    case kCommEventData2: {
        if (!IsTargetConnected(row)) {
            SetCell(row, kColTransfer, kNoLinkText);
            return 0;
        }
        char figures[64], text[128];
        std::snprintf(figures, sizeof figures, "%i/%i", event->received, event->total);
        std::snprintf(text, sizeof text, kProgressFormat, figures);
        SetCell(row, kColTransfer, text);
        return 0;
    }
    case kCommEventData:
        if (event->word4 == kEventSubKindWhole && event->data)
            OnTargetPacket(row, event->data, std::min(event->total, event->received));
        return 0;
    default: return 0;
    }
}

plat::LParam CDataToSrv::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != RelayCommDataMessage()) return COstBaseDialog::onMessage(msg, w, l);
    if (plat::Ipc::cameFromOutside(msg, w, l) || l == 0) return 0;
    const auto* event = reinterpret_cast<const CommEventRecord*>(l);
    const std::size_t row = RowOfEvent(*event);
    if (row == kNoRow) return 0;
    m_eventRow = row;
    return OnQuoteEvent(w, l);
}

int CDataToSrv::SelectedRow() const
{
    return m_list.exists() ? m_list.getNextItem(-1, plat::LVNI_SELECTED) : -1;
}

bool CDataToSrv::onCommand(std::uint32_t ctl, std::uint32_t code, plat::WindowId from)
{
    const int selected = SelectedRow();
    switch (ctl) {
    case kConnectAllId:
        for (std::size_t i = 0; i < m_targets.size(); ++i) ConnectTarget(i);
        return true;
    case kDisconnectAllId:
        for (std::size_t i = 0; i < m_targets.size(); ++i) DisconnectTarget(i);
        return true;
    case kConnectId:
        if (selected >= 0) ConnectTarget(std::size_t(selected));
        return true;
    case kDisconnectId:
        if (selected >= 0) DisconnectTarget(std::size_t(selected));
        return true;
    case kAddId: OnAdd(); return true;
    case kRemoveId:
        if (selected >= 0) RemoveTarget(std::size_t(selected));
        return true;
    case kRemoveAllId: RemoveAll(); return true;
    case kPasswordId: {
        if (selected < 0) return true;
        const Target& target = *m_targets[std::size_t(selected)];
        char caption[256];
        std::snprintf(caption, sizeof caption, "更新%s:%d密码", target.block.Address().c_str(), int(target.block.Port()));
        CDlgPublicInput input(this);
        if (input.AskText(caption, "请输入密码（数字）", "", nullptr, 0) == plat::IDOK)
            ChangePassword(std::size_t(selected), input.m_strText);
        return true;
    }
    case kLoadId: {
        const std::string setting = GetUserDataPath(kFolderSetting);
        plat::FileDialog dialog(true, ".ini", "Communication.ini", plat::OFN_HIDEREADONLY,
                                "Config Files(*.ini)|*.ini|All files(*.*)|*.*|", this);
        dialog.setInitialDir(setting);
        const std::string chosen = dialog.doModal() == plat::IDOK ? dialog.getPathName() : std::string();
        LoadTargets(chosen.empty() ? setting + "Communication.ini" : chosen);
        return true;
    }
    case kSaveId: plat::messageBox(this, "暂不支持保存"); return true;
    case kStartConnectId: return true;
    default: return COstBaseDialog::onCommand(ctl, code, from);
    }
}

void CDataToSrv::OnOK() { RemoveAll(); }

void CDataToSrv::OnCancel()
{
    destroy();
    RemoveAll();
}

void CDataToSrv::onDestroy()
{
    // The targets' connections go in the destructor, after the window's queued events.
    for (const auto& target : m_targets)
        if (target->connections) oper::DisconnectAll(*target->connections);
    if (m_pOwner) m_pOwner->ForgetRelay();
    m_pOwner = nullptr;
    COstBaseDialog::onDestroy();
}
