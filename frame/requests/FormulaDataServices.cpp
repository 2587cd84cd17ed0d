// The program's own answers to the formula library's data requests: bars, ex-rights events and
// real-time records of the local store in the records the library reads, the watched-quote
// subscription, the info pop-up of signals, the pauses of the calculations, the report frame and
// the price-alert settings sheet and the block manager (through the dialog openers).
#include "frame/requests/FormulaRequests.h"

#include "chart/FormulaCalcAlarm.h"
#include "chart/FormulaCalcStates.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "data/files/NewStockPosition.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "dialogs/trading/HQAlarmSetSheet.h"
#include "frame/KtChildFrame.h"
#include "host/DialogOpeners.h"
#include "host/CommandIds.h"
#include "quote/reports/GridReportAnalysisBase.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"
#include "view/core/PageOpenServices.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataManagerBase.h"
#include "data/store/DiskIndicateData.h"
#include "data/store/IndicatorPeriods.h"
#include "data/store/StoreSources.h"
#include "formula/data/CompileDataRequests.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace formuladata_local {

// The indicator data the bar requests ask first.
constexpr int kBarIndicatorKind = 3;
// Where the stored record's body starts, and the body's other-data part before the quote.
constexpr std::size_t kStoredBodyAt = kPositionRecordSize;
constexpr std::size_t kOtherDataBytes = kQuoteHeadSize;
constexpr int kSignalChannels = 8;
// The store reads the whole file and folds it to the period multiple.
constexpr int kWholeFileMode = 1;

struct KeptBars {
    std::vector<StockDay> bars;
    formula::CompileBarsAnswer answer;
};

const void* AnswerBars(KeptBars& kept, std::vector<StockDay> bars)
{
    if (bars.empty()) return nullptr;
    kept.bars = std::move(bars);
    kept.answer.records = kept.bars.data();
    kept.answer.count = std::int32_t(kept.bars.size());
    kept.answer.recordSize = std::int32_t(sizeof(StockDay));
    return &kept.answer;
}

} // namespace formuladata_local

void* FormulaRequestServices::LocalBars(void* record)
{
    using namespace formuladata_local;
    static KeptBars kept;
    const auto* request = static_cast<const formula::CompileBarsRequest*>(record);
    if (!request || !request->periodRequest) return nullptr;
    IndicatorDescriptor descriptor;
    descriptor.read(request->periodRequest);
    if (const IndicatorSeries* series = FindSeries(GetDiskIndicateData(kBarIndicatorKind), &descriptor))
        return const_cast<void*>(AnswerBars(kept, series->bars));
    // The store reads a request packet: an empty head, then the period request as its body.
    std::array<std::uint8_t, kRequestHeadSize + formula::kPeriodRequestSize> packet = {};
    std::memcpy(packet.data() + kRequestHeadSize, request->periodRequest, formula::kPeriodRequestSize);
    return const_cast<void*>(
        AnswerBars(kept, CDataManagerBase::ReadRequestFile(packet.data(), int(packet.size()), kWholeFileMode)));
}

const void* FormulaRequestServices::ExRights(const CodeInfo* code)
{
    static std::vector<const void*> items;
    static formula::ExRightsAnswer answer;
    const ExRightList* list = FindExRightData(code);
    if (!list) return nullptr;
    items.clear();
    for (const std::unique_ptr<ChuQuanData>& event : *list) items.push_back(event.get());
    answer.items = items.data();
    answer.count = std::int32_t(items.size());
    return &answer;
}

const void* FormulaRequestServices::GetStockFinanceSummary(const CodeInfo* code)
{
    using namespace formuladata_local;
    static formula::RealTimeQuote kept;
    const StockUserInfo* stock = code ? FindStockInfo(code) : nullptr;
    if (!stock) return nullptr;
    std::array<std::uint8_t, kPositionExSize> stored = {};
    if (!ReadStoredRecord(stock->key, stored.data())) return nullptr;
    const std::uint8_t* other = stored.data() + kStoredBodyAt;
    const std::uint8_t* body = other + kOtherDataBytes;
    const auto at = [](const std::uint8_t* p, std::size_t offset) {
        std::int32_t v = 0;
        std::memcpy(&v, p + offset, sizeof v);
        return v;
    };
    // A quote never received leaves the stored body empty.
    if (at(body, kBodyLast) == 0 && at(body, kBodyOpen) == 0 && at(body, kBodyTotalVolume) == 0) return nullptr;
    kept = formula::RealTimeQuote();
    stock->key.toBytes(kept.code);
    kept.previousClose = stock->preClose;
    kept.open = at(body, kBodyOpen);
    kept.high = at(body, kBodyHigh);
    kept.low = at(body, kBodyLow);
    kept.latest = at(body, kBodyLast);
    kept.totalVolume = std::uint32_t(at(body, kBodyTotalVolume));
    kept.currentVolume = std::uint32_t(at(other, 4));
    kept.outerVolume = std::uint32_t(at(other, 8));
    kept.innerVolume = std::uint32_t(at(other, 12));
    const int size = RealTimeRecordSize(&stock->key);
    if (size >= int(kStockRecordBytes) && (stock->key.market & 0xF000) == 0x1000) {
        float amount = 0;
        std::memcpy(&amount, body + kBodyOpenInterest, sizeof amount);
        kept.amount = amount;
        for (int k = 0; k < formula::RealTimeQuote::kLevels; ++k) {
            kept.bidPrice[k] = at(body, StockBidPriceAt(k));
            kept.bidVolume[k] = std::uint32_t(at(body, StockBidVolumeAt(k)));
            kept.askPrice[k] = at(body, StockAskPriceAt(k));
            kept.askVolume[k] = std::uint32_t(at(body, StockAskVolumeAt(k)));
        }
        std::int16_t lot = 0;
        std::memcpy(&lot, body + kStockLotAt, sizeof lot);
        kept.handSize = lot;
    } else {
        kept.bidPrice[0] = at(body, kBodyBidPrice);
        kept.bidVolume[0] = std::uint32_t(at(body, kBodyBidVolume));
        kept.askPrice[0] = at(body, kBodyAskPrice);
        kept.askVolume[0] = std::uint32_t(at(body, kBodyAskVolume));
    }
    return &kept;
}

const void* FormulaRequestServices::RealTimeRecord(const StockUserInfo* stock, int channel)
{
    using namespace formuladata_local;
    static std::array<NewStockPositionEx, kSignalChannels> kept;
    if (!stock) return nullptr;
    NewStockPositionEx& out = kept[std::size_t(std::clamp(channel, 0, kSignalChannels - 1))];
    out = NewStockPositionEx();
    if (const IndicatorCodeEntry* entry = FindCodeEntry(GetDiskIndicateData(channel), &stock->key, false)) {
        std::copy(entry->head.begin(), entry->head.end(), out.body.begin());
        std::copy(entry->record.begin(), entry->record.end(), out.body.begin() + kOtherDataBytes);
        return &out;
    }
    std::array<std::uint8_t, kPositionExSize> stored = {};
    if (ReadStoredRecord(stock->key, stored.data()))
        std::copy_n(stored.begin() + kStoredBodyAt, kPositionBodySize, out.body.begin());
    return &out;
}

void FormulaRequestServices::SubscribeWatched(const std::vector<StockUserInfo*>& stocks)
{
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* stock : stocks)
        if (stock && std::find(codes.begin(), codes.end(), stock->key) == codes.end()) codes.push_back(stock->key);
    // The subscription's codes go in 16-bit count and length fields.
    const std::size_t room = (0xFFFF - kPushRegistrationBase) / CodeInfo::kImageSize;
    if (codes.size() > room) codes.resize(room);
    const std::uint8_t serial = NextRequestSerial(1);
    KtRequestBuffer packet(kPushRegistrationBase + CodeInfo::kImageSize * codes.size(), 0);
    packet[kRequestTypeAt] = std::uint8_t(kRequestWatchSubscribe & 0xFF);
    packet[kRequestTypeAt + 1] = std::uint8_t(kRequestWatchSubscribe >> 8);
    packet[kRequestSerialAt] = serial;
    packet[kRequestCountAt] = std::uint8_t(codes.size() & 0xFF);
    packet[kRequestCountAt + 1] = std::uint8_t(codes.size() >> 8);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i].toBytes(packet.data() + kRequestCodesAt + CodeInfo::kImageSize * i);
    std::vector<KtRequestBuffer> packets;
    // The quotes of the same codes at once, so that a price already past a bound is seen
    // before the first push.
    if (!codes.empty()) {
        KtRequestBuffer list = packet;
        list[kRequestTypeAt] = std::uint8_t(kRequestWatchQuoteList & 0xFF);
        list[kRequestTypeAt + 1] = std::uint8_t(kRequestWatchQuoteList >> 8);
        packets.push_back(std::move(packet));
        packets.push_back(std::move(list));
    } else {
        packets.push_back(std::move(packet));
    }
    std::vector<std::uint16_t> lengths;
    for (const KtRequestBuffer& p : packets) lengths.push_back(std::uint16_t(p.size()));
    BuildCombinedRequest(serial, packets, lengths, codes, false, kWatchSubscribeFlags, 0, 0, nullptr);
}

bool FormulaRequestServices::ShowSignalPrompt(const std::string& line, const FormulaSignal& signal)
{
    CDlgAutoInfoPrompt* prompt = CDlgAutoInfoPrompt::GetInstance(0, true);
    if (!prompt) return false;
    prompt->AddSignalLine(line, signal.stock, signal.promptBytes);
    return true;
}

void FormulaRequestServices::CalcPauseCheck() { ::CalcPauseCheck(); }

int FormulaRequestServices::StartAlarmCalc(void* alarmSet)
{
    return CFormulaCalcAlarm::Start(static_cast<CFormulaCalcAlarm::CalcList*>(alarmSet));
}

void FormulaRequestServices::AlarmPauseCheck()
{
    ::AlarmPauseCheck();
    // The manager may rebuild its list once the rounds are stopped: they read it no more.
    CFormulaCalcAlarm::Stop();
}

CKtChildFrame* FormulaRequestServices::OpenReportFrame() { return GetPageOpenServices().OpenViewFrame(kReportViewType, true); }

plat::WindowId FormulaRequestServices::ReportGridOf(CKtChildFrame* frame)
{
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    if (!page) return 0;
    // The report page may sit inside the frame's page.
    for (CViewCutPage* p : {page->GetInnerPage(), page}) {
        CTableBaseWnd* table = p ? p->GetHostedTable() : nullptr;
        auto* grid = dynamic_cast<CGridReportAnalysisBase*>(table ? table->GetGrid() : nullptr);
        if (grid) return grid->id();
    }
    return 0;
}

bool FormulaRequestServices::OpenPhaseReportPage(CKtChildFrame* report, const formula::FormulaParamInfo& record)
{
    CViewCutPage* page = report ? report->GetActivePage() : nullptr;
    if (!page) return false;
    CViewCutPage* inner = page->GetInnerPage();
    return (inner ? inner : page)->OpenCodeInPage(&record, kReportViewType, 0) != 0;
}

plat::WindowId FormulaRequestServices::CreatePriceAlertSettings(plat::WindowId list)
{
    CHQAlarmSetSheet* sheet = CHQAlarmSetSheet::GetInstance(kTextAlertSettings, plat::Window::fromId(list), true);
    return sheet ? sheet->id() : 0;
}

void FormulaRequestServices::ShowStockRangeDialog(plat::Window* parent)
{
    OpenDialog("CDlgIncluedStock 0", parent, true);
}

int FormulaRequestServices::ShowBlockManager(int mode, plat::Window* parent, std::string* chosen)
{
    std::string picked;
    const int answer = OpenDialog("CDlgBlockManager " + std::to_string(mode), parent, true, &picked);
    if (chosen) *chosen = answer == plat::IDOK ? picked : std::string();
    return answer;
}
