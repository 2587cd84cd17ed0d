// The child frame's answer handler: the data files the servers send after a login, forced
// disconnections, pushed quotes, short-term events, and the configuration-file answers.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "frame/MainFrameHost.h"
#include "frame/StatusWindow.h"
#include "chart/objects/KtRequest.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/TextUtils.h"
#include "common/blocks/BlockMarket.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/FinanceData.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "common/instruments/StockLookup.h"
#include "formula/data/DragDataInfo.h"
#include "common/instruments/ReportInfoCodes.h"
#include "frame/commands/OrderBarTicket.h"
#include "frame/commands/ToolCommands.h"
#include "frame/requests/FrameRequests.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "dialogs/trading/RadarEvent.h"
#include "common/comm/DataAnswer.h"
#include "frame/session/DataRequest.h"
#include "frame/session/LoginDeal.h"
#include "data/comm/MarketInitQueue.h"
#include "common/instruments/HKBrokers.h"
#include "frame/session/StartupAnswers.h"
#include "platform/base/NumberText.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/system/Zip.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TurnWrites.h"
#include "quote/KtExchangeRate.h"
#include "info/InfoTreePage.h"
#include "view/KtFloatWnd.h"
#include "view/ViewUserDefIndex.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kHkStaticFile = "hkstatic.dat";
constexpr const char* kSysBlockFile = "sysblock";
constexpr const char* kFinanceVersionKey = "curfinance.fin";
constexpr const char* kExRightVersionKey = "exright.dat";
constexpr int kStockSessionKind = 0x0102;
constexpr int kLastFolderKind = 49;
constexpr int kInfoKindSpecial = 101;
constexpr std::size_t kInfoAnswerSourceAt = 32;

std::atomic<bool> g_hkStaticWriting{false};

std::int32_t AnswerWord32(const std::uint8_t* answer, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, answer + at, sizeof v);
    return v;
}

std::string SettingFile(const std::string& name) { return GetUserDataPath(kFolderSetting) + name; }

// The answers whose handling writes a [LastUpdated] date into the main profile.
bool IsStampedDataAnswer(std::uint16_t type)
{
    switch (type) {
    case kAnswerFinanceFile:
    case kAnswerExRightFile:
    case kAnswerSysBlock:
    case kAnswerUserArchive:
    case kAnswerFinanceRecords:
    case kAnswerExRightRecords: return true;
    default: return false;
    }
}

void ProcessForcedDisconnect(CKtChildFrame& frame, const std::uint8_t* answer, std::size_t length)
{
    if (length >= 24 && answer[2] == 0) {
        const std::int32_t n = AnswerWord32(answer, 20);
        if (n > 0 && std::size_t(n) <= length - 24)
            ShowFrameNotice(plat::fromGbk(std::string_view(reinterpret_cast<const char*>(answer + 24), std::size_t(n))), 0);
    }
    CCommDataManager& manager = GetCommDataManager();
    manager.SetKeepAlive(false, -1, true);
    manager.ToggleConnection(-1);
    if (length >= 8 && AnswerWord32(answer, 4) == 1) frame.post(plat::WM_COMMAND, kCmdConnect, 0);
}

void ProcessFileAnswer(CKtChildFrame& frame, const CommEventRecord& record, std::uint8_t* answer, std::size_t length)
{
    FileAnswerView file;
    if (!ReadStartupFileAnswer(answer, length, file)) return;
    const std::string name = LastPathPart(file.name);
    // The local store keeps the file under its plain name.
    const std::string plain = PlainFileAnswerName(name);
    if (!plain.empty()) {
        const std::string gbk = plat::toGbk(plain);
        std::memset(answer + kFileAnswerNameAt, 0, kFileAnswerNameWidth);
        std::memcpy(answer + kFileAnswerNameAt, gbk.data(), std::min(gbk.size(), kFileAnswerNameWidth - 1));
    }
    const std::string_view data(reinterpret_cast<const char*>(file.data), file.size);
    if (plat::equalsNoCase(name, kHkStaticFile)) {
        if (g_hkStaticWriting.exchange(true)) return;
        plat::writeFileAtomic(SettingFile(kHkStaticFile), data);
        g_hkStaticWriting = false;
    } else if (plat::equalsNoCase(name, GetDynNewsFileName())) {
        if (FrameStatusWindow* status = MainStatusWindow()) status->ReloadScrollNews();
    } else if (plat::equalsNoCase(name, kBrokerFileName)) {
        // A new broker table: the next lookup reads it, not the one read earlier in the run.
        ReleaseHKBrokers(false);
    } else if (plat::equalsNoCase(name, GetWelcomePageName())) {
        if ((record.kind & 0x0F0F) == kStockSessionKind && !data.empty())
            ShowFrameNotice(plat::textFileToUtf8(data), 1);
    } else if (IsHelpFileName(name) && IsHelpDownloadShown()) {
        // The download has ended: its progress window closes once the store has written the file.
        const plat::MsgId message = plat::registerMessage(kMsgGetMain);
        frame.post(message, plat::WParam(message) + kMainRequestCloseProgress, 0);
    }
}

void ProcessDataFile(std::uint16_t type, const std::uint8_t* answer, std::size_t length)
{
    FileAnswerView file;
    if (!ReadStartupFileAnswer(answer, length, file)) return;
    const std::string path = SaveBufferToFile(file.data, int(file.size), {});
    if (path.empty()) return;
    const bool finance = type == kAnswerFinanceFile;
    const int loaded = finance ? LoadCurFinance(path) : LoadExRightData(path);
    if (loaded >= 1) WriteTradeDateVersion(finance ? kFinanceVersionKey : kExRightVersionKey);
}

void ProcessSysBlock(const std::uint8_t* answer, std::size_t length)
{
    FileAnswerView file;
    if (!ReadStartupFileAnswer(answer, length, file)) return;
    const std::string path = SettingFile(kSysBlockFile);
    if (!plat::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(file.data), file.size))) return;
    if (!plat::extractZip(path, GetUserDataPath(kFolderBlock)).ok) return;
    BuildBlockMarket(true);
    WriteTradeDateVersion(kSysBlockFile);
}

void ProcessUserArchive(const std::uint8_t* answer, std::size_t length)
{
    FileAnswerView file;
    if (!ReadStartupFileAnswer(answer, length, file)) return;
    const std::string name(plat::trimBlanks(file.name));
    // The name and the folder kind come from the server: one plain name, a folder we know.
    const std::int32_t kind = AnswerWord32(answer, kArchiveFolderAt);
    if (name.empty() || !plat::isSafeFileName(name) || kind < 0 || kind > kLastFolderKind) return;
    const std::string path = SettingFile(name);
    if (!plat::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(file.data), file.size))) return;
    if (!plat::extractZip(path, GetUserDataPath(kind)).ok) return;
    IniWriteInt(kLastUpdatedSection, name, AnswerWord32(answer, kArchiveVersionAt), CPublicData::MainProfilePath());
}

void ProcessFinanceRecords(const std::uint8_t* answer, std::size_t length)
{
    // A cut answer neither replaces curfinance.fin nor is stamped as today's data.
    if (!CountedAnswerWhole(answer, length, kFinanceRecordSize)) {
        WriteRunLog("finance answer cut short, kept the stored data (" + std::to_string(length) + " bytes)");
        return;
    }
    // Records sent with the markets at login can come before anything loaded the stored figures;
    // they are merged into those, not dropped.
    if (!FinanceMapExists()) LoadCurFinance({});
    for (const std::uint8_t* rec : CountedRecords(answer, length, kFinanceRecordSize)) {
        const CodeInfo code = CodeInfo::fromBytes(rec);
        HisFinanceData* entry = FinanceRecordForEdit(code.codeText());
        if (!entry) continue;  // no finance map: dropped
        entry->flag = AnswerWord32(rec, CodeInfo::kImageSize);
        std::memcpy(entry->values, rec + CodeInfo::kImageSize + 4, kFinanceDataBytes);
    }
    WriteTradeDateVersion(kFinanceVersionKey);
    LoadCurFinance(CurFinancePath());
}

void ProcessExRightRecords(const std::uint8_t* answer, std::size_t length)
{
    bool whole = false;
    std::vector<ExRightGroup> groups = WalkExRightGroups(answer, length, &whole);
    // A cut answer neither replaces default.PWR nor is stamped as today's data.
    if (!whole) {
        WriteRunLog("ex-rights answer cut short, kept the stored data (" + std::to_string(length) + " bytes)");
        return;
    }
    // As the finance records: records that come before anything loaded the stored events join
    // those, not dropped.
    if (!ExRightMapExists()) LoadExRightData({});
    for (ExRightGroup& group : groups) {
        if (group.items.empty()) continue;
        ExRightList* list = FindExRightData(&group.code);
        if (!list) continue;
        // The server sends its records at every login: a record of a day the list holds replaces
        // that day's, so the events are not counted twice.
        for (const ChuQuanData& item : group.items) {
            auto same = std::find_if(list->begin(), list->end(), [&](const auto& e) { return e && e->date == item.date; });
            if (same != list->end()) **same = item;
            else list->push_back(std::make_unique<ChuQuanData>(item));
        }
    }
    WriteTradeDateVersion(kExRightVersionKey);
    LoadExRightData(ExRightPath());
}

void ProcessPushedQuotes(CKtChildFrame& frame, const std::uint8_t* answer, std::size_t length)
{
    // The floating quote view takes its entries whether or not a status window exists.
    for (const std::uint8_t* rec : CountedRecords(answer, length, kPushedQuoteSize)) {
        const CodeInfo code = CodeInfo::fromBytes(rec);
        UpdateFloatItemsFromPush(&code, rec + CodeInfo::kImageSize);
    }
    FrameStatusWindow* status = MainStatusWindow();
    CKtExchangeRate* rates = GetExchangeRate();
    // The rates follow their quotes with or without the status window.
    if (!status) {
        if (!rates) return;
        for (const std::uint8_t* rec : CountedRecords(answer, length, kPushedQuoteSize))
            rates->OnPushedQuote(rec, &frame);
        return;
    }
    for (const std::uint8_t* rec : CountedRecords(answer, length, kPushedQuoteSize)) {
        status->OnPushedQuoteRecord(rec);
        if (rates) rates->OnPushedQuote(rec, &frame);
    }
    status->OnPushedQuoteAnswer(answer, length);
}

void ProcessRadarEvents(const std::uint8_t* answer, std::size_t length)
{
    RadarEventItem item;
    for (const std::uint8_t* rec : CountedRecords(answer, length, RadarEventEntry::kSize)) {
        const RadarEventEntry entry = RadarEventEntry::FromBytes(rec);
        const StockUserInfo* stock = FindStockByCodeInfo(&entry.code, false);
        if (!stock) continue;
        item.stock.CopyFrom(stock);
        item.strEvent = GetRadarEventText(entry);
        // The event time is the exchange's clock (UTC+8).
        const std::time_t t = std::time_t(entry.time) + 8 * 3600;
        std::tm tm{};
        gmtime_r(&t, &tm);
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
        item.strTime = text;
        plat::formatC(text, sizeof text, "%.3f", double(entry.price) / 1000.0);
        item.strPrice = text;
        item.nUp = stock->preClose < entry.price ? 1 : 0;
        item.nFirst = item.nSecond = -1;
        PublishRadarEvent(item);
    }
}

// The report-information list (0x0502 with the report key format) replaces the codes that have
// report information, and the report page is brought up.
void ProcessInfoPathAnswer(const CommEventRecord& record, const std::uint8_t* answer, std::size_t length)
{
    FileAnswerView file;
    if (!ReadStartupFileAnswer(answer, length, file)) return;
    std::vector<InfoIndex> items;
    // The answer to the user's last information-list request opens in the information-tree page.
    if (IsInfoListSerial(answer[2]) && GetInfoFilePath(kInfoKindSpecial, &record, &items, nullptr, false) &&
        !items.empty()) {
        OpenInfoListAnswer(record);
        return;
    }
    std::string keyFormat, provider, key, settings;
    const char* source = reinterpret_cast<const char*>(answer + kInfoAnswerSourceAt);
    const void* end = std::memchr(source, 0, kInfoSourceBytes);
    ParseInfoSourceEntry(plat::fromGbk(std::string_view(source, end ? std::size_t(static_cast<const char*>(end) - source)
                                                                    : std::size_t(kInfoSourceBytes))),
                         keyFormat, provider, key, settings);
    if (!plat::equalsNoCase(keyFormat, kReportInfoKeyFormat)) return;
    std::vector<std::string> lines, codes;
    SplitStringToArray(std::string(reinterpret_cast<const char*>(file.data), file.size), "\r\n", lines);
    for (std::string& line : lines)
        if (!line.empty()) codes.push_back(std::move(line));
    SetReportInfoCodes(codes);
    OpenChildFrame(kViewReport);
}

void ProcessCommentary(CKtChildFrame& frame, const std::uint8_t* answer, std::size_t length)
{
    // Closed by the user: the pushes wait until the commentary is asked for again.
    if (CommentaryClosedByUser() && !GetCommentaryWindow()) {
        CountCommentaryPush();
        return;
    }
    const plat::WindowId focus = plat::Window::focus();
    bool made = false;
    CKtFloatWnd* window = EnsureCommentaryWindow(frame, &made);
    if (!window) return;
    if (window->AddPacket(answer, length) != 1 && made) {
        window->send(plat::WM_CLOSE, 0, 0);
    } else {
        // The docked trading client's buttons (下单) stay reachable under a notice.
        if (CDlgToolBarInfoXiaDan* bar = FindOrderEntryBar(); bar && bar->exists() && bar->isVisible())
            window->KeepClearOf(bar->windowRect());
        window->KeepClearOfTabs();
        // A notice: shown and raised without taking the keyboard from the window the user types in.
        window->show(window->isIconic() ? plat::SW_RESTORE : plat::SW_SHOWNOACTIVATE);
        window->bringToTop();
        // A floating window the user types in (the keyboard lookup's list) stays above it.
        plat::Window* typingTop = plat::Window::fromId(focus);
        while (typingTop && typingTop->isChild()) typingTop = typingTop->parent();
        if (typingTop && typingTop != window && typingTop->isVisible() && (typingTop->exStyle() & plat::WS_EX_TOOLWINDOW) != 0)
            typingTop->bringToTop();
    }
    if (plat::Window::focus() == focus) return;
    if (plat::Window* before = plat::Window::fromId(focus)) before->setFocus();
}

} // namespace

int FrameAnswers::ProcessAnswer(const CommEventRecord& record, int received, std::int32_t /*handle*/)
{
    if (record.word4 != kEventSubKindWhole || !record.data || received < 2) return 0;
    // The event's bytes are the receiver's for the call; a file answer's name is rewritten in place.
    auto* answer = const_cast<std::uint8_t*>(record.data);
    const auto length = std::size_t(received);
    const std::uint16_t type = AnswerType(answer, received);
    // The data files of a login come in one read, and each stamps its date in the profile: the
    // stamps of the turn reach the disk in one write.
    if (IsStampedDataAnswer(type)) plat::gatherWritesForTurn(CPublicData::MainProfilePath());
    switch (type) {
    case kAnswerForcedDisconnect: ProcessForcedDisconnect(m_frame, answer, length); break;
    case kAnswerServerBlock:
        if (length >= 8 && AnswerWord32(answer, 4) == kServerBlockTag) SaveServerBlock(answer, length);
        break;
    case kAnswerServerPlugin: m_frame.Downloads().SaveServerPlugin(answer, length, 0, nullptr, kServerPluginFlags); break;
    case kAnswerInfoLogin: RequestInfoTree(record); break;
    case kAnswerInfoTable: OnInfoTreeAnswer(record); break;
    case kAnswerCommIni: ApplyServerCommunicationIni(answer, length); break;
    case kAnswerInfoPrompt:
        if (CDlgAutoInfoPrompt* prompt = CDlgAutoInfoPrompt::GetInstance(0, true)) prompt->OnCommData(&record);
        break;
    case kAnswerFile: ProcessFileAnswer(m_frame, record, answer, length); break;
    case kAnswerInfoPath: ProcessInfoPathAnswer(record, answer, length); break;
    case kAnswerFinanceFile:
    case kAnswerExRightFile: ProcessDataFile(type, answer, length); break;
    case kAnswerSysBlock: ProcessSysBlock(answer, length); break;
    case kAnswerUserArchive: ProcessUserArchive(answer, length); break;
    case kAnswerFinanceRecords: ProcessFinanceRecords(answer, length); break;
    case kAnswerExRightRecords: ProcessExRightRecords(answer, length); break;
    case kAnswerMarketInit: QueueMarketInitPacket(record, m_frame.id()); break;
    case kAnswerCommentary: ProcessCommentary(m_frame, answer, length); break;
    case kAnswerPushedQuotes: ProcessPushedQuotes(m_frame, answer, length); break;
    case kAnswerRadarEvents: ProcessRadarEvents(answer, length); break;
    default: break;
    }
    return 0;
}

bool FrameAnswers::SaveServerBlock(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length < kServerBlockBytesAt) return false;
    const std::int32_t size = AnswerWord32(answer, kServerBlockSizeAt);
    if (size < 0 || std::size_t(size) > length - kServerBlockBytesAt) return false;
    const char* field = reinterpret_cast<const char*>(answer + kServerBlockNameAt);
    const void* end = std::memchr(field, 0, kServerBlockNameWidth);
    const std::string name = plat::fromGbk(
        std::string_view(field, end ? std::size_t(static_cast<const char*>(end) - field) : kServerBlockNameWidth));
    // The name comes from a server: one plain file name inside the block folder.
    if (name.empty() || !plat::isSafeFileName(name + ".BLK")) return false;
    const std::string path = GetUserDataPath(kFolderBlock) + name + ".BLK";
    if (!plat::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(answer + kServerBlockBytesAt),
                                                      std::size_t(size))))
        return false;
    DragDataInfo drag;
    drag.SetText(name);
    m_frame.send(plat::registerMessage(kMsgCompileDragData), kDragOpenBlockInReport, reinterpret_cast<plat::LParam>(&drag));
    return true;
}
