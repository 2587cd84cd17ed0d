// Formula alarms (calculation, hits, the looping sound), the price-alert windows and the signal
// notifications of alarms, screenings and program trading.
#include "frame/requests/FormulaRequests.h"

#include "frame/MainFrameHost.h"
#include "frame/StatusWindow.h"
#include "chart/FormulaCalcAlarm.h"
#include "common/FolderBuilder.h"
#include "common/ValueFormat.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/StockLookup.h"
#include "formula/engine/Expression.h"
#include "frame/download/DownloadMessages.h"
#include "frame/FrameServices.h"
#include "frame/KtChildFrame.h"
#include "frame/requests/FrameRequests.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"
#include "platform/frame/Sound.h"

namespace alarmreq_local {

inline constexpr int kSignalSoundFolder = 36;
inline constexpr plat::WParam kAlertListOn = 3;
inline constexpr plat::WParam kAlertListOff = 4;
inline constexpr plat::WParam kAlarmManagerShow = 5;
inline constexpr plat::WParam kAskWatchedList = 7;
inline constexpr plat::WParam kTickerSignal = 0x0A;

// The info bar is the status strip window the main frame's bars made.
void RefreshInfoBar(plat::WParam w)
{
    if (FrameStatusWindow* status = MainStatusWindow()) SendCompileDataTo(status->AsWindow()->id(), w, 0);
}

std::intptr_t AlarmHitRequest(CKtChildFrame& frame, AlarmDisplayData* hit)
{
    if (!hit) return -1;
    CompileWindowRegistry& w = GetCompileWindows();
    if (!w.alarmManager || !plat::isWindow(w.alarmManager)) return 0;
    const auto flags = std::uint16_t(SendCompileDataTo(w.alarmManager, 0, reinterpret_cast<std::intptr_t>(hit)));
    if ((flags & kAlarmFlagSound) && !w.alarmSounding) {
        plat::playSound(GetUserDataPath(kFolderSetting) + kAlarmSoundFile,
                        plat::SND_FILENAME | plat::SND_LOOP | plat::SND_ASYNC);
        w.alarmSounding = true;
    }
    if (flags & kAlarmFlagText) {
        DataTaskNotice notice;
        notice.strText = FormatAlarmText(*hit);
        frame.OnDownloadDataMessage(kDataTaskNotice, reinterpret_cast<plat::LParam>(&notice));
    }
    RefreshInfoBar(0);
    return flags & kAlarmFlagAnswer;
}

// The price-alert list of the trading link, made on first use.
plat::WindowId AlertList(CKtChildFrame& frame)
{
    if (!plat::isWindow(plat::WindowId(GetAlarmListWindow()))) GetFrameRequestWindows().CreateAlarmList(&frame);
    const auto list = plat::WindowId(GetAlarmListWindow());
    return plat::isWindow(list) ? list : 0;
}

void CollectWatchedInstruments()
{
    CompileWindowRegistry& w = GetCompileWindows();
    std::vector<StockUserInfo*> stocks;
    SendCompileDataTo(plat::WindowId(GetAlarmListWindow()), kAskWatchedList, reinterpret_cast<std::intptr_t>(&stocks));
    SendCompileDataTo(w.newsTicker, kAskWatchedList, reinterpret_cast<std::intptr_t>(&stocks));
    AddOrderBarCodes(&stocks);
    GetFormulaRequestServices().SubscribeWatched(stocks);
}

// The file name and extension of the settings path, in the signal sound folder; empty when the
// name is not one plain file name.
std::string SignalSoundFile(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (name.empty() || !plat::isSafeFileName(name)) return {};
    return GetUserDataPath(kSignalSoundFolder) + name;
}

// The values the signal's output fields point at: they stay valid until the next signal.
struct SignalOutputs {
    std::int16_t decimals = 0;
    std::int32_t divisor = 0;
    std::int32_t previousClose = 0;
};

std::intptr_t SignalRequest(CKtChildFrame& frame, const FormulaSignalRecord* record)
{
    if (!record || !record->signal) return 0;
    FormulaSignal& signal = *record->signal;
    FormulaRequestServices& services = GetFormulaRequestServices();
    static SignalOutputs outputs;
    const CodeInfo* code = signal.stock ? &signal.stock->key : nullptr;
    outputs.decimals = code ? std::int16_t(GetBourseDecimalsOfCode(code)) : 0;
    outputs.divisor = code ? GetBourseUnitOfCode(code) : 0;
    StockUserInfo* entry = code ? FindStockByCodeInfo(code, false) : nullptr;
    outputs.previousClose = entry ? entry->preClose : 0;
    signal.realTime = services.RealTimeRecord(signal.stock, SignalChannelOf(signal.kind));
    signal.decimals = &outputs.decimals;
    signal.divisor = &outputs.divisor;
    signal.previousClose = &outputs.previousClose;
    signal.formatter = reinterpret_cast<void*>(&FormatLongValue);
    if (signal.kind != kCmdNewAlarmSystem && signal.kind != kSignalScreening) return 0;
    const int request = signal.kind == kCmdNewAlarmSystem ? 0x9A0 : 0x9C0;
    if (services.OpenSignalRequest(request, frame.id(), const_cast<FormulaSignalRecord*>(record)) != 1) return 0;
    const FormulaSignalSettings* settings = signal.settings;
    if (!settings) return 0;
    if (settings->showPrompt && (signal.date || signal.dateText)) {
        const std::int64_t now = plat::nowUtc();
        const plat::DateTime t = plat::localTime(now, plat::machineUtcOffsetMinutes(now));
        services.ShowSignalPrompt(FormatSignalLine(signal, t.hour, t.minute, t.second), signal);
    }
    if (settings->playSound) {
        const std::string file = SignalSoundFile(settings->soundPath);
        if (!file.empty() && plat::fileExists(file)) plat::playSound(file, plat::SND_FILENAME | plat::SND_ASYNC);
        else plat::messageBeep(0);
    }
    if (settings->toTicker && GetCompileWindows().newsTicker)
        SendCompileDataTo(GetCompileWindows().newsTicker, kTickerSignal, reinterpret_cast<std::intptr_t>(&signal));
    if (settings->block && !settings->block->empty() && entry)
        UpdateBlockFile(*settings->block, kBlockAdd, {entry}, {}, 0);
    return 0;
}

} // namespace alarmreq_local

bool OnAlarmRequest(CKtChildFrame& frame, std::uintptr_t code, std::intptr_t l, std::intptr_t& answer)
{
    using namespace alarmreq_local;
    using namespace compile;
    CompileWindowRegistry& w = GetCompileWindows();
    FormulaRequestServices& services = GetFormulaRequestServices();
    answer = 0;
    switch (code) {
    case kAlarmCalc:
        if (l == 0) return true;
        RefreshCalcPointers();
        CFormulaCalcAlarm::SetHitTarget(frame.id());
        answer = services.StartAlarmCalc(reinterpret_cast<void*>(l)) == 1 ? 1 : 0;
        return true;
    case kAlarmPause:
        // 0 stops, the manager pauses the rounds while it changes its list, 1 lets them go on.
        if (l == 0) services.AlarmPauseCheck();
        else if (l != 1) CFormulaCalcAlarm::Pause();
        RefreshInfoBar(1);
        return true;
    case kAlarmHit:
        answer = AlarmHitRequest(frame, reinterpret_cast<AlarmDisplayData*>(l));
        return true;
    case kRegisterAlarmManager:
        if (l) w.alarmManager = reinterpret_cast<plat::Window*>(l)->id();
        return true;
    case kAlarmSoundStop:
        if (w.alarmSounding) {
            plat::playSound({}, 0);
            w.alarmSounding = false;
        }
        return true;
    case kShowAlarmManager: {
        plat::Window* manager = plat::Window::fromId(w.alarmManager);
        if (!manager || !manager->isVisible()) frame.handleCommand(kCmdAlarmManager, 0, 0);
        else SendCompileDataTo(w.alarmManager, kAlarmManagerShow, 0);
        return true;
    }
    case kPriceAlertsSwitch: {
        const plat::WindowId list = AlertList(frame);
        if (l == 0) {
            SendCompileDataTo(list, kAlertListOff, 0);
        } else {
            SendCompileDataTo(list, kAlertListOn, 0);
            RefreshInfoBar(0);
        }
        return true;
    }
    case kPriceAlertList: {
        const plat::WindowId list = AlertList(frame);
        if (l == 1) {
            if (plat::Window* window = plat::Window::fromId(list)) window->show(plat::SW_SHOW);
        } else {
            RefreshInfoBar(0);
        }
        return true;
    }
    case kPriceAlertSettings: {
        const plat::WindowId list = AlertList(frame);
        if (plat::Window* window = plat::Window::fromId(list)) window->show(plat::SW_HIDE);
        if (!w.alertSettings || !plat::isWindow(w.alertSettings))
            w.alertSettings = services.CreatePriceAlertSettings(list);
        if (plat::Window* sheet = plat::Window::fromId(w.alertSettings)) sheet->show(plat::SW_SHOW);
        return true;
    }
    case kWatchSubscribe:
        CollectWatchedInstruments();
        answer = 1;
        return true;
    case kWatchSubscribeToo:
        answer = frame.OnCompileData(kWatchSubscribe, 0);
        return true;
    case kWatchSubscribeAll:
        answer = frame.OnCompileData(kWatchSubscribe, -1);
        return true;
    case kSignal:
        answer = SignalRequest(frame, reinterpret_cast<const FormulaSignalRecord*>(l));
        return true;
    case kSignalRefresh:
    case kCmdNewAlarmSystem:
        RefreshCalcPointers();
        if (formula::CMapVariabile* formulas = GetFormulaCalcContext().formulas)
            formula::SetSharedMaps(formulas, formula::SharedVariableMap(), formula::SharedFunctionMap());
        return true;
    case kSignalSend:
    case kSignalSendList:
    case kSignalSendNotice:
        // The channel windows of the data transfer are not kept alive by who hands them out.
        return true;
    default:
        return false;
    }
}
