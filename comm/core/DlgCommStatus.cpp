#include "comm/core/DlgCommStatus.h"

#include "comm/core/CommMonitor.h"
#include "comm/core/ConnectBlock.h"
#include "comm/core/ExSession.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/Menu.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint32_t kDialogId = 11000;
constexpr std::uint32_t kAgeTimer = 1;
constexpr std::uint32_t kAgeTimerMs = 1000;
constexpr std::uint32_t kAllServersCommand = 1;
constexpr std::uint32_t kFirstServerCommand = 2;
constexpr int kClearAbove = 10;
constexpr std::size_t kConfigNameAt = 228;
constexpr std::size_t kTimingHead = 16;
constexpr std::size_t kTimingAnswerHead = 32;
constexpr std::uint16_t kPushBits = 0x0A00;
constexpr int kSendCancelled = 16;
constexpr int kSendFrameHead = 8;
constexpr const char* kAllServers = "所有服务器";

const std::map<std::uint16_t, const char*>& Names()
{
    static const std::map<std::uint16_t, const char*> names = {
        {0x0000, "维持连接请求包"}, {0x0101, "客户端数据所有初始化"}, {0x0102, "客户端登录"},
        {0x0103, "主站信息"}, {0x0104, "紧急公告(主推)\t"}, {0x0105, "客户端数据部分初始化"},
        {0x0107, "登陆港股服务器"}, {0x0108, "登陆期货服务器"}, {0x0109, "登陆外汇服务器"},
        {0x010A, "登陆外盘服务器"}, {0x010B, "资讯客户端登录"}, {0x0201, "行情报价表:1-6Jarrow操作键"},
        {0x0202, "强弱分析;指标排序;热门板块分析;区间分析;跑马灯股票列表数据;预警"},
        {0x0203, "排名报价表:61-66、点击列排序"}, {0x0204, "综合排名报表:81-86"}, {0x0205, "新综合排名报表:81-86"},
        {0x0301, "分时走势"}, {0x0302, "走势图叠加、多股同列"}, {0x0303, "买卖力道"},
        {0x0304, "历史回忆;多日分时;右小图下分时走势"}, {0x0305, "TICK图"}, {0x0400, "盘后分析"},
        {0x0401, "文件请求（盘后数据下载）"}, {0x0402, "盘后分析"}, {0x0501, "正序资讯索引数据"},
        {0x0502, "倒序资讯索引数据"}, {0x0503, "资讯内容数据"}, {0x0504, "自定义资讯请求（如菜单等）"},
        {0x0505, "配置文件笔请求"}, {0x0601, "个股分笔、个股详细的分笔数据"}, {0x0602, "个股买卖盘"},
        {0x0603, "指定长度的分笔请求"}, {0x0604, "历史的分笔请求"}, {0x0605, "大盘明细"}, {0x0606, "右小图“值”"},
        {0x0607, "个股买卖盘(港股）"}, {0x0608, "个股买卖盘(期货）"}, {0x0609, "右小图“值”(港股)"},
        {0x060A, "右小图“值”(期货)"}, {0x060B, "总持请求包"}, {0x0702, "大盘领先指标"}, {0x0703, "大盘走势"},
        {0x0704, "大盘走势－ADL"}, {0x0705, "大盘走势－多空指标"}, {0x0706, "大盘走势－买卖力道"},
        {0x0801, "最新的财务数据"}, {0x0802, "历史财务数据"}, {0x0803, "除权数据"},
        {0x0805, "港股经纪席位下委托情况"}, {0x0901, "大单"}, {0x0903, "保活通信包"}, {0x0904, "测试通信包"},
        {0x0A01, "常用主推"}, {0x0A02, "精简主推"}, {0x0A03, "请求主推"}, {0x0A05, "经纪主推"},
        {0x0A06, "港股分笔主推"}, {0x0A08, "实时解盘主推"}, {0x0B01, "增量的财务报表数据"},
    };
    return names;
}

std::string Fmt(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string TextAt(const CommBytes& packet, std::size_t at)
{
    if (at >= packet.size())
        return {};
    const auto* p = reinterpret_cast<const char*>(packet.data() + at);
    const void* end = std::memchr(p, 0, packet.size() - at);
    return std::string(p, end ? static_cast<const char*>(end) - p : packet.size() - at);
}

// The inner packet of a timing packet, within what arrived.
CommBytes Inner(const CommBytes& packet, std::size_t at, std::int32_t size)
{
    if (size <= 0 || at >= packet.size())
        return {};
    const std::size_t n = std::min(std::size_t(size), packet.size() - at);
    return CommBytes(packet.begin() + std::ptrdiff_t(at), packet.begin() + std::ptrdiff_t(at + n));
}

CDlgCommStatus*& TheMonitor()
{
    static CDlgCommStatus* monitor = nullptr;
    return monitor;
}

// The open monitor; deleted when it closes.
std::unique_ptr<CDlgCommStatus>& Owned()
{
    static std::unique_ptr<CDlgCommStatus> owned;
    return owned;
}

plat::DialogTemplate MonitorTemplate()
{
    using plat::DlgItemKind;
    plat::DialogTemplate t;
    t.id = kDialogId;
    t.caption = "通信状态";
    t.rect = {0, 0, 327, 269};
    t.add(DlgItemKind::Button, plat::IDC_STATIC, "基本状态...", {7, 4, 180, 92}, plat::BS_GROUPBOX);
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "被监控服务器:", {14, 16, 60, 10});
    t.add(DlgItemKind::Static, kMonitorServerStatic, kAllServers, {76, 16, 106, 10});
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "当前收发状态:", {14, 28, 60, 10});
    t.add(DlgItemKind::Static, kMonitorTransferStatic, "", {76, 28, 106, 10});
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "发送请求包数:", {14, 40, 60, 10});
    t.add(DlgItemKind::Static, kMonitorSentPackets, "0", {76, 40, 106, 10});
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "接收返回包数:", {14, 52, 60, 10});
    t.add(DlgItemKind::Static, kMonitorReceivedPackets, "0", {76, 52, 106, 10});
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "发送数据总量:", {14, 64, 60, 10});
    t.add(DlgItemKind::Static, kMonitorSentBytes, "0 B", {76, 64, 106, 10});
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "接收数据总量:", {14, 76, 60, 10});
    t.add(DlgItemKind::Static, kMonitorReceivedBytes, "0 B", {76, 76, 106, 10});
    t.add(DlgItemKind::Button, plat::IDC_STATIC, "主推状态...", {192, 4, 128, 92}, plat::BS_GROUPBOX);
    const std::pair<int, const char*> ages[] = {{11011, "指数条"}, {11012, "实时:"}, {11013, "预警:"}, {11018, "经纪:"}, {11019, "分笔:"}};
    int y = 16;
    for (const auto& [id, label] : ages) {
        t.add(DlgItemKind::Static, plat::IDC_STATIC, label, {198, y, 50, 10});
        t.add(DlgItemKind::Static, id, "0 s", {250, y, 64, 10});
        y += 14;
    }
    t.add(DlgItemKind::RichEdit, kMonitorLog, "", {7, 100, 313, 120},
          plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL);
    t.add(DlgItemKind::Button, kMonitorClearOnSend, "每次发送时更新日志信息", {7, 224, 110, 10}, plat::BS_AUTOCHECKBOX);
    t.add(DlgItemKind::Button, kMonitorTestPacket, "发送测试包", {120, 224, 60, 10}, plat::BS_AUTOCHECKBOX);
    t.add(DlgItemKind::Button, kMonitorTickPrefix, "加入TICK数", {184, 224, 60, 10}, plat::BS_AUTOCHECKBOX);
    t.add(DlgItemKind::Button, kMonitorStopReceiving, "停止收包(通信窗口)", {7, 236, 90, 10}, plat::BS_AUTOCHECKBOX);
    t.add(DlgItemKind::Button, kMonitorKindPrefix, "加入服务器类型", {100, 236, 80, 10}, plat::BS_AUTOCHECKBOX);
    t.add(DlgItemKind::Button, kMonitorServerButton, "服务器->", {7, 250, 50, 14}, plat::BS_PUSHBUTTON);
    t.add(DlgItemKind::Button, kMonitorEnableButton, "启用", {190, 250, 40, 14}, plat::BS_PUSHBUTTON);
    t.add(DlgItemKind::Edit, kMonitorEnableEdit, "", {234, 250, 40, 14});
    t.add(DlgItemKind::Button, plat::IDCANCEL, "关闭", {278, 250, 42, 14}, plat::BS_PUSHBUTTON);
    return t;
}

}  // namespace

const char* CommRequestTypeName(std::uint16_t type)
{
    const auto it = Names().find(type);
    return it == Names().end() ? nullptr : it->second;
}

std::string DescribeCommPacket(CommBytes& packet, bool sending, std::int32_t now, int depth)
{
    // A server may nest packets without end: what lies deeper is not opened.
    const bool opens = depth < kDescribeNesting;
    if (packet.size() < 2)
        return {};
    const std::uint16_t type = CommGetU16(packet.data());
    const int index = packet.size() > 2 ? int(std::int8_t(packet[2])) : 0;
    switch (type) {
    case kCommTypeCompressed: {
        CommBytes inflated;
        if (opens && CommInflatePacket(packet, inflated) == CommInflateResult::Inflated)
            return Fmt("(%d)\"压缩数据包\"\r\n", index) + "\t\t\t" + DescribeCommPacket(inflated, sending, now, depth + 1);
        return Fmt("(%d)\"压缩数据包\"", index);
    }
    case kCommTypeCombined: {
        const int count = packet.size() >= 18 ? int(std::int16_t(CommGetU16(packet.data() + 16))) : 0;
        std::string text = Fmt("(%d)\"组合请求包\" -- 子请求个数:%d\r\n", index, count);
        std::size_t at = 18 + 2 * std::size_t(std::max(count, 0));
        for (int i = 0; opens && i < count; ++i) {
            const std::size_t lengthAt = 18 + 2 * std::size_t(i);
            if (lengthAt + 2 > packet.size())
                break;
            const int length = std::int16_t(CommGetU16(packet.data() + lengthAt));
            // Only what arrived is described.
            if (length < 0 || at + std::size_t(length) > packet.size())
                break;
            CommBytes sub(packet.begin() + std::ptrdiff_t(at), packet.begin() + std::ptrdiff_t(at + std::size_t(length)));
            text += Fmt("\t\t\t%02d.", i + 1) + DescribeCommPacket(sub, sending, now, depth + 1) + Fmt("\t长度 %d\r\n", length);
            at += std::size_t(length);
        }
        return text;
    }
    case 0x0505:
        return Fmt("(%d)\"配置文件请求包:", index) + TextAt(packet, kConfigNameAt) + "\"";
    case kCommTypeLinkTest:
        return "通讯测试数据包";
    case kCommTypeTest: {
        const std::int32_t inner = packet.size() >= 8 ? CommGetI32(packet.data() + 4) : 0;
        const std::int32_t sent = packet.size() >= 12 ? CommGetI32(packet.data() + 8) : 0;
        if (sending) {
            CommBytes in = Inner(packet, kTimingHead, inner);
            return Fmt("测试包 发送时间:%d(%d) 大小:%d\r\n\t\t\t\t", sent, now - sent, inner) +
                   (in.empty() || !opens ? std::string() : DescribeCommPacket(in, sending, now, depth + 1));
        }
        if (packet.size() < kTimingAnswerHead)
            return Fmt("(%d)(0x%X) \"%s\"", index, type, CommRequestTypeName(type));
        CommPutI32(packet.data() + 12, now);
        const std::int32_t start = CommGetI32(packet.data() + 20);
        const std::int32_t end = CommGetI32(packet.data() + 24);
        const std::int32_t processing = end - start;
        std::string text = Fmt("测试包 S处理时间(%d) N传输延时(%d) C发送时间(%d) C接收时间(%d) S开始处理(%d) S处理完成(%d)\r\n\t\t\t\t",
                               processing, (now - sent) - processing, sent, now, start, end);
        if (inner > 0 && opens) {
            CommBytes in = Inner(packet, kTimingAnswerHead, inner);
            if (!in.empty())
                text += DescribeCommPacket(in, sending, now, depth + 1);
        }
        return text;
    }
    default:
        break;
    }
    const char* name = CommRequestTypeName(type);
    return Fmt("(%d)(0x%X) ", index, type) + "\"" + (name ? name : "未知") + "\"";
}

CDlgCommStatus::CDlgCommStatus(const std::string& captionLine, int* ownerTestFlag)
    : plat::Dialog(MonitorTemplate()), m_captionLine(captionLine), m_testFlag(ownerTestFlag)
{
    m_message = plat::registerMessage(kCommDataMessageName);
    bindControl(kMonitorLog, m_log);
}

CDlgCommStatus::~CDlgCommStatus()
{
    if (TheMonitor() == this) {
        TheMonitor() = nullptr;
        SetCommMonitorWindow(0);
    }
    destroy();
}

CDlgCommStatus* CDlgCommStatus::Open(plat::WindowId parent, const std::string& captionLine, int* ownerTestFlag)
{
    if (CDlgCommStatus* open = TheMonitor()) {
        open->show(plat::SW_SHOW);
        return open;
    }
    Owned().reset();  // a monitor closed earlier
    auto monitor = std::make_unique<CDlgCommStatus>(captionLine, ownerTestFlag);
    plat::Window* owner = plat::Window::fromId(parent);
    if (!monitor->createModeless(owner))
        return nullptr;
    TheMonitor() = monitor.get();
    SetCommMonitorWindow(monitor->id());
    monitor->show(plat::SW_SHOW);
    Owned() = std::move(monitor);
    return TheMonitor();
}

void CDlgCommStatus::CloseMonitor()
{
    SetCommMonitorWindow(0);
    TheMonitor() = nullptr;
    Owned().reset();
}

void CDlgCommStatus::ReleaseAtExit()
{
    if (plat::App::instance()) {
        CloseMonitor();
        return;
    }
    // The process is ending: the window went with the application object.
    SetCommMonitorWindow(0);
    TheMonitor() = nullptr;
    [[maybe_unused]] CDlgCommStatus* gone = Owned().release();
}

CDlgCommStatus* CDlgCommStatus::Instance() { return TheMonitor(); }

bool CDlgCommStatus::onInitDialog()
{
    const bool focus = plat::Dialog::onInitDialog();
    ShowServer();
    BindTestFlag(m_testFlag);
    setTimer(kAgeTimer, kAgeTimerMs);
    return focus;
}

void CDlgCommStatus::BindTestFlag(int* flag)
{
    m_testFlag = flag;
    if (plat::Window* box = item(kMonitorTestPacket)) {
        box->enable(flag != nullptr);
        checkDlgButton(kMonitorTestPacket, flag && *flag ? 1 : 0);
    }
}

void CDlgCommStatus::onTimer(std::uint32_t timerId)
{
    if (timerId == kAgeTimer)
        Tick();
}

void CDlgCommStatus::Tick()
{
    static constexpr int kIds[kPushKinds] = {11011, 11012, 11013, 11018, 11019};
    for (std::size_t i = 0; i < kPushKinds; ++i) {
        setDlgItemText(kIds[i], Fmt("%d s", m_ages[i]));
        ++m_ages[i];
    }
}

void CDlgCommStatus::onCancel() { onClose(); }

void CDlgCommStatus::onClose()
{
    killTimer(kAgeTimer);
    if (m_testFlag && item(kMonitorTestPacket))
        *m_testFlag = isDlgButtonChecked(kMonitorTestPacket);
    if (TheMonitor() == this) {
        // No session reaches it any more; the object goes with the next open or the library's
        // exit, not inside its own handler.
        SetCommMonitorWindow(0);
        TheMonitor() = nullptr;
        show(plat::SW_HIDE);
        return;
    }
    plat::Dialog::onClose();
}

bool CDlgCommStatus::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kMonitorServerButton) {
        ChooseServer();
        return true;
    }
    if (id == kMonitorTestPacket && m_testFlag) {
        *m_testFlag = isDlgButtonChecked(kMonitorTestPacket);
        return true;
    }
    if (id == kMonitorEnableButton)
        return true;
    return plat::Dialog::onCommand(id, code, from);
}

plat::LParam CDlgCommStatus::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == m_message) {
        try {
            OnCommEvent(w, reinterpret_cast<const CommEventRecord*>(l));
        } catch (...) {
        }
        return 0;
    }
    return plat::Dialog::onMessage(msg, w, l);
}

std::int32_t CDlgCommStatus::Now() const { return std::int32_t(plat::tickCount()); }

bool CDlgCommStatus::Checked(int id) const { return item(id) && isDlgButtonChecked(id) == 1; }

void CDlgCommStatus::Line(const std::string& text, plat::Color color, int kind, bool prefixed)
{
    std::string line = text;
    if (prefixed && Checked(kMonitorKindPrefix))
        line = "(" + CommServerKindName(kind) + ") " + line;
    // The view ends each line itself.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    m_log.AppendLine(line, color);
}

std::string CDlgCommStatus::ServerText(std::uint32_t handle, bool withKind) const
{
    CommSessionServer s;
    if (!FindCommSession(handle, s))
        return {};
    if (withKind)
        return Fmt("%s %s:%d", CommServerKindName(s.kind).c_str(), s.host.c_str(), s.port);
    return Fmt("%s:%d", s.host.c_str(), s.port);
}

void CDlgCommStatus::ShowServer()
{
    std::string text = kAllServers;
    if (m_monitored != 0)
        text = ServerText(m_monitored, false);
    else if (!m_captionLine.empty())
        text = m_captionLine;
    setDlgItemText(kMonitorServerStatic, text);
}

void CDlgCommStatus::SetMonitored(std::uint32_t handle)
{
    m_monitored = handle;
    setDlgItemText(kMonitorServerStatic, handle ? ServerText(handle, false) : std::string(kAllServers));
}

void CDlgCommStatus::ChooseServer()
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING | (m_monitored == 0 ? plat::MF_CHECKED : 0), kAllServersCommand, kAllServers);
    const std::vector<CommSessionServer> sessions = CommSessions();
    const bool withKind = Checked(kMonitorKindPrefix);
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const std::uint32_t flags = plat::MF_STRING | (sessions[i].handle == m_monitored ? plat::MF_CHECKED : 0);
        menu.appendMenu(flags, kFirstServerCommand + std::uint32_t(i), ServerText(sessions[i].handle, withKind));
    }
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen = menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_LEFTALIGN, at.x, at.y, this);
    if (chosen == kAllServersCommand)
        SetMonitored(0);
    else if (chosen >= kFirstServerCommand && chosen - kFirstServerCommand < sessions.size())
        SetMonitored(sessions[chosen - kFirstServerCommand].handle);
}

void CDlgCommStatus::OnCommEvent(plat::WParam, const CommEventRecord* record)
{
    if (!record || Checked(kMonitorStopReceiving))
        return;
    CommSessionServer server;
    const bool known = FindCommSession(std::uint32_t(record->handle), server);
    const std::string hostPort = known ? Fmt("%s : %d", server.host.c_str(), server.port) : std::string();
    const std::string kindName = CommServerKindName(record->kind);
    switch (record->event) {
    case kCommEventConnecting:
        Line(Fmt("开始连接(%s) %s : %d\r\n", kindName.c_str(), server.host.c_str(), server.port), 0, record->kind, false);
        if (known)
            setText(hostPort);
        return;
    case kCommEventFailed: {
        const auto* failed = reinterpret_cast<const CommFailedEventRecord*>(record);
        if (failed->text && *failed->text)
            Line(Fmt("连接失败(%s):%s\r\n", hostPort.c_str(), plat::fromGbk(failed->text).c_str()), 0, record->kind, false);
        else
            Line(Fmt("连接失败(%s)\r\n", hostPort.c_str()), 0, record->kind, false);
        return;
    }
    case kCommEventConnected:
        Line(Fmt("连接成功(%s)\r\n", Fmt("%s %s : %d", kindName.c_str(), server.host.c_str(), server.port).c_str()), 0,
             record->kind, false);
        return;
    case kCommEventClosed:
        Line(Fmt("连接断开(%s):%s\r\n", hostPort.c_str(), record->word4 ? "服务器端主动" : "客户端主动"), 0, record->kind, false);
        return;
    case kCommEventProgress: {
        const auto* notice = reinterpret_cast<const char* const*>(&record->word4);
        const std::string text = *notice ? plat::fromGbk(*notice) : std::string();
        if (known)
            Line(Fmt("连接提示(%s %s : %d):%s \r\n", kindName.c_str(), server.host.c_str(), server.port, text.c_str()), 0,
                 record->kind, false);
        else
            Line(Fmt("连接提示:%s\r\n", text.c_str()), 0, record->kind, false);
        return;
    }
    default:
        break;
    }
    if (m_monitored != 0 && std::uint32_t(record->handle) != m_monitored)
        return;
    if (record->size < 36)
        return;
    if (record->event == kCommEventData && record->received > 1)
        LogReceive(*record);
    else if (record->event == kCommEventData2)
        LogSend(*record);
}

void CDlgCommStatus::LogSend(const CommEventRecord& r)
{
    const bool tick = Checked(kMonitorTickPrefix);
    if (IsGetTunnel(r.word5)) {
        Line(Fmt("<HTTP<Get>>发送开始\t%i\r\n", r.total), kMonitorSendStart, r.kind, false);
    } else if (m_sendStart) {
        m_sendStart = false;
        if (Checked(kMonitorClearOnSend) && r.total > kClearAbove)
            m_log.ClearAll();
        CommBytes packet;
        if (r.data && r.total > kSendFrameHead)
            packet.assign(r.data + kSendFrameHead, r.data + r.total);
        const std::string described = DescribeCommPacket(packet, true, Now());
        Line(tick ? Fmt("(%d)发送开始\t", Now()) + described : "发送开始\t" + described, kMonitorSendStart, r.kind, true);
        setDlgItemText(kMonitorTransferStatic, Fmt("发送:%d/%d", r.received, r.total));
        ++m_sentPackets;
        setDlgItemText(kMonitorSentPackets, std::to_string(m_sentPackets));
        m_sendBase = m_sentBytes;
    }
    if (r.word4 == kDataComplete) {
        Line(tick ? Fmt("(%d)发送完成\t%i\t%i。\r\n", Now(), r.total, r.received) : Fmt("发送完成\t%i\t%i。\r\n", r.total, r.received),
             kMonitorSendEnd, r.kind, true);
        setDlgItemText(kMonitorTransferStatic, Fmt("发送:%d/%d", r.received, r.total));
        m_sendStart = true;
    } else if (r.word4 == kSendCancelled) {
        Line(tick ? Fmt("(%d)发送取消\t%i\t%i。\r\n", Now(), r.total, r.received) : Fmt("发送取消\t%i\t%i。\r\n", r.total, r.received),
             kMonitorSendEnd, r.kind, true);
    } else if (r.word4 == kDataProgress) {
        setDlgItemText(kMonitorTransferStatic, Fmt("发送:%d/%d", r.received, r.total));
    }
    m_sentBytes = m_sendBase + r.received;
    setDlgItemText(kMonitorSentBytes, Fmt("%lld B", static_cast<long long>(m_sentBytes)));
}

void CDlgCommStatus::LogReceive(const CommEventRecord& r)
{
    if (r.data && r.received >= 2) {
        const std::uint16_t type = CommGetU16(r.data);
        if ((type & kPushBits) == kPushBits) {
            switch (type) {
            case 0x0A01: m_ages[std::size_t(PushKind::RealTime)] = 0; break;
            case 0x0A02: m_ages[std::size_t(PushKind::IndexBar)] = 0; break;
            case 0x0A03: m_ages[std::size_t(PushKind::Alarm)] = 0; break;
            case 0x0A05: m_ages[std::size_t(PushKind::Broker)] = 0; break;
            case 0x0A06: m_ages[std::size_t(PushKind::Tick)] = 0; break;
            default: break;
            }
            return;
        }
    }
    const bool tick = Checked(kMonitorTickPrefix);
    if (m_receiveStart) {
        m_receiveStart = false;
        Line(tick ? Fmt("(%d)接收开始\t%i\t%i\r\n", Now(), r.total, r.received) : Fmt("接收开始\t%i\t%i\r\n", r.total, r.received),
             kMonitorReceiveStart, r.kind, true);
        setDlgItemText(kMonitorTransferStatic, Fmt("接收:%d/%d", r.received, r.total));
        ++m_receivedPackets;
        setDlgItemText(kMonitorReceivedPackets, std::to_string(m_receivedPackets));
        m_receiveBase = m_receivedBytes;
    }
    if (r.word4 == kDataComplete) {
        // The monitor's own copy: the timing answer gets the receive time written into it.
        CommBytes packet;
        if (r.data)
            packet.assign(r.data, r.data + r.received);
        const std::string described = DescribeCommPacket(packet, false, Now());
        Line(tick ? Fmt("(%d)接收完成\t", Now()) + described : "接收完成\t" + described, kMonitorReceiveEnd, r.kind, true);
        m_receiveStart = true;
    } else if (r.word4 == kDataAbandoned) {
        Line(tick ? Fmt("(%d)接收取消\t%i\t%i。\r\n", Now(), r.total, r.received) : Fmt("接收取消\t%i\t%i。\r\n", r.total, r.received),
             kMonitorReceiveEnd, r.kind, true);
    } else if (r.word4 == kDataProgress) {
        if (r.word5 == kDataHttpAnswer)
            Line(Fmt("HTTP<Get>接收:%d/%d\r\n", r.received, r.total), kMonitorReceiveStart, r.kind, false);
        else
            setDlgItemText(kMonitorTransferStatic, Fmt("接收:%d/%d", r.received, r.total));
    }
    m_receivedBytes = m_receiveBase + r.received;
    setDlgItemText(kMonitorReceivedBytes, Fmt("%lld B", static_cast<long long>(m_receivedBytes)));
}
