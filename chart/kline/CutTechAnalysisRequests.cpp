// The technical-analysis page's periods and requests: the period record, the K-line request of
// each data set, the push subscriptions and the formula data request, batched into one round;
// the K-line width zoom that also asks again.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>

#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/AppServices.h"
#include "common/DateHelpers.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "host/StockProvider.h"
#include "data/comm/QuoteListRequest.h"
#include "host/PaneHost.h"

namespace {

constexpr int kKLineUnitsAt = 16;
constexpr int kKLineFlagsAt = 18;
constexpr std::uint16_t kKLineUnits = 3;
constexpr std::uint16_t kKLineFlags = 0x00C0;
constexpr int kKLineRecordAt = 20;
constexpr int kTickSubscriptionSize = 28;
constexpr std::uint8_t kQuoteServerKind = 4;
constexpr int kFirstRequestBars = 300;
constexpr int kFewBars = 30;
constexpr int kFewBarsAsked = 80;
constexpr int kMostBars = 32767;
constexpr int kMostBarsAsked = 32000;
constexpr int kIntradayLimit = 4320;
constexpr int kExtendDays = 3000;
constexpr int kExtendIntraday = 2000;
constexpr int kSearchRepeats = 5;
constexpr std::uint32_t kSendAlone = 0x801;
constexpr std::uint32_t kSendWithCompanions = 1;
constexpr int kZoomStepsNormal = 24;
constexpr int kZoomStepsPassive = 17;
constexpr const char* kZoomSection = "k线缩放比例";
constexpr const char* kZoomKey = "比例";
constexpr int kZoomDefault = 10;
constexpr std::uint16_t kFormulaSubRecord = 0x0E42;

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

} // namespace

// ---- periods ----

void TechPageSetup::ReadPeriodName()
{
    std::int16_t multiple = 1;
    std::uint16_t unit = 0;
    std::string name;
    if (page_.barPeriod.code == kPeriodMulti) {
        int type = 0;
        GetMultiPeriodInfo(page_.barPeriod.code, &multiple, &unit, &name, &type);
        page_.barPeriod.multiType = type;
    } else if (!GetPeriodInfo(page_.barPeriod.code, &multiple, &unit, &name)) {
        name = "日线";
        multiple = 0;
        unit = 0;
    }
    page_.barPeriod.name = name.empty() ? "日线" : name;
    page_.barPeriod.record.multiplier = std::uint16_t(multiple);
    page_.barPeriod.record.unitCode = unit;
}

int CCutTechAnalysis::SetPeriod(int code, const StockUserInfo* stock, PaneHost* view, int first)
{
    openedBarDate = -1;
    search.SetHoldFound(false);
    if (!reloadAll)
        reloadAll = first;
    if (view && !GetView())
        SetView(view);
    if (code != -1) {
        barPeriod.code = code;
        // A page being built takes its period from the view: only later switches go back to it.
        if (PaneHost* own = GetView(); own && !m_bConstructing && own->GetPeriod() != code)
            own->SetPeriod(code);
        barPeriod.volumeUnit = 1;
        barPeriod.multiType = 0;
        setup.ReadPeriodName();
    }
    setup.ApplyFigureUnitsAndTitles();
    const StockUserInfo* target = stock ? stock : GetStock();
    if (!target)
        return 0;
    StockUserInfo copy;
    copy.CopyFrom(target);
    return OpenStock(&copy);
}

bool TechPageRequests::NeedsFuturesPush(std::uint16_t market) const
{
    if ((market & 0xF000) != 0x4000)
        return false;
    const int period = page_.barPeriod.code;
    const int multiType = page_.barPeriod.multiType;
    return (period >= 1 && period <= 5) || (period == kPeriodMulti && (multiType == 1 || multiType == 2));
}

// ---- requests ----

void TechPageRequests::AppendRequest(std::vector<std::uint8_t> bytes, std::vector<std::uint8_t*>* buffers,
                                     std::vector<std::uint16_t>* lengths)
{
    if (!buffers || !lengths || bytes.empty())
        return;
    const std::uint16_t length = std::uint16_t(bytes.size());
    store_.push_back(std::move(bytes));
    buffers->push_back(store_.back().data());
    lengths->push_back(length);
}

std::vector<std::uint8_t> TechPageRequests::BuildKLineRequest(const CodeInfo& code, std::uint8_t serial,
                                                              bool computeCounts)
{
    if (page_.passiveMode == 1 || page_.barPeriod.record.unitCode == 0)
        return {};
    PeriodRecord record = page_.barPeriod.record;
    if (computeCounts) {
        const bool first = page_.barPeriod.record.startOffset < 1;
        if (first) {
            page_.barPeriod.record.startOffset = 0;
            const int wanted = page_.klineFigure ? page_.klineFigure->GetBarsWanted() : kFirstRequestBars;
            if (wanted == page_.barPeriod.record.barsWanted && wanted > kIntradayLimit) {
                page_.search.SetMoreHistory(false);
                return {};
            }
            if (!page_.search.TakeWanted(wanted, kSearchRepeats))
                return {};
            page_.barPeriod.record.barsWanted = std::uint16_t(std::clamp(wanted, 0, 0xFFFF));
        }
        page_.search.SetMoreHistory(true);
        int bars = std::max<int>(page_.barPeriod.record.barsWanted, page_.barPeriod.record.barsReceived);
        const bool days = page_.barPeriod.code == kPeriodDay || page_.barPeriod.code == kPeriodWeek;
        if (days && page_.search.GetExtendHistory())
            bars += kExtendDays;
        if (!days && page_.barPeriod.code != kPeriodMonth) {
            if (bars > kIntradayLimit) {
                page_.search.SetMoreHistory(false);
                return {};
            }
            if (page_.search.GetExtendHistory())
                bars = std::min(bars + kExtendIntraday, kIntradayLimit - 1);
        }
        if (first)
            bars = std::max(bars, kFirstRequestBars);
        if (bars < kFewBars)
            bars = kFewBarsAsked;
        if (bars > kMostBars)
            bars = kMostBarsAsked;
        page_.barPeriod.record.barsWanted = std::uint16_t(bars);
        page_.barPeriod.record.code = code;
        record = page_.barPeriod.record;
    }
    record.code = code;
    std::vector<std::uint8_t> b(kTechKLineRequestSize, 0);
    Put16(b, kRequestTypeAt, kTechKLineRequest);
    b[kRequestSerialAt] = serial;
    Put32(b, kRequestOwnerAt, page_.GetHandle());
    code.toBytes(b.data() + kRequestCodeAt);
    Put16(b, kKLineUnitsAt, kKLineUnits);
    Put16(b, kKLineFlagsAt, kKLineFlags);
    record.ToBytes(b.data() + kKLineRecordAt);
    return b;
}

std::vector<std::uint8_t> TechPageRequests::BuildTickSubscription(const CodeInfo& code) const
{
    std::vector<std::uint8_t> b(kTickSubscriptionSize, 0);
    Put16(b, kRequestTypeAt, kTechTickPush);
    b[kRequestKindAt] = std::uint8_t((b[kRequestKindAt] & 3) | kQuoteServerKind);
    if (NeedsFuturesPush(code.market)) {
        Put16(b, kRequestCountAt, 1);
        code.toBytes(b.data() + kRequestCodesAt);
    }
    return b;
}

std::vector<CodeInfo> UniqueFormulaCodes(const std::vector<std::uint8_t>& entries, int n)
{
    std::vector<CodeInfo> unique;
    for (int i = 0; i < n && 16 * std::size_t(i) + 16 <= entries.size(); ++i) {
        const CodeInfo c = CodeInfo::fromBytes(entries.data() + 16 * std::size_t(i) + 4);
        if (std::find(unique.begin(), unique.end(), c) == unique.end())
            unique.push_back(c);
    }
    return unique;
}

std::vector<std::uint8_t> TechPageRequests::BuildFormulaRequests(std::uint8_t serial, std::vector<std::uint8_t>* push)
{
    std::vector<std::uint8_t> entries;
    const int n = GetFormulaCodes(&entries);
    if (n <= 0 || entries.size() < std::size_t(n) * 16)
        return {};
    // The push subscription of the referenced instruments, each once.
    const std::vector<CodeInfo> unique = UniqueFormulaCodes(entries, n);
    if (push && !unique.empty()) {
        push->assign(20 + 8 * unique.size(), 0);
        Put16(*push, kRequestTypeAt, kTechTickPush);
        (*push)[kRequestKindAt] = kQuoteServerKind;
        Put32(*push, 4, 3);
        Put32(*push, 8, 0x3F);
        Put32(*push, 12, 1);
        Put16(*push, 16, std::uint16_t(unique.size()));
        Put16(*push, 18, 3);
        for (std::size_t i = 0; i < unique.size(); ++i)
            unique[i].toBytes(push->data() + 20 + 8 * i);
    }
    std::vector<std::uint8_t> b(12 * std::size_t(n) + 36, 0);
    Put16(b, 0, kTechFormulaRequest);
    b[2] = serial;
    Put32(b, 4, 3);
    if (StockUserInfo* stock = page_.GetStock())
        stock->key.toBytes(b.data() + 8);
    Put16(b, 18, 3);
    Put16(b, 20, kFormulaSubRecord);
    Put16(b, 22, std::uint16_t(n));
    Put32(b, 24, std::uint32_t(n));
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* e = entries.data() + 16 * std::size_t(i);
        std::copy(e + 12, e + 16, b.begin() + 28 + 4 * i);
        std::copy(e + 4, e + 12, b.begin() + 28 + 4 * n + 8 * i);
    }
    return b;
}

std::uint8_t* TechPageRequests::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                               std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    if (page_.passiveMode == 1)
        return nullptr;
    PaneHost* view = page_.GetView();
    const bool lists = buffers && lengths;
    StockUserInfo* asked = stock && *stock ? *stock : page_.GetStock();
    if (page_.barPeriod.code == kPeriodDay && !page_.barMarks.infoLoaded[0] && lists && view && !view->IsSpecialState() && asked) {
        std::vector<std::vector<std::uint8_t>> info;
        std::vector<std::int16_t> infoLengths;
        view->GetInfoPath(asked, serial, kTechInfoPathKind, &info, &infoLengths);
        if (!info.empty()) page_.barMarks.infoRequests.Asked(serial);
        for (std::vector<std::uint8_t>& one : info)
            AppendRequest(std::move(one), buffers, lengths);
    }
    if (!asked)
        return nullptr;
    std::vector<std::uint8_t> main = BuildKLineRequest(asked->key, serial, true);
    for (std::size_t i = 1; i < page_.dataSets.size(); ++i) {
        AnalisysObjData* overlay = page_.dataSets[i].get();
        if (!lists)
            continue;
        if (!overlay->IsRequested()) {
            const PeriodRecord kept = page_.barPeriod.record;
            page_.barPeriod.record.barsWanted = std::uint16_t(std::min(0xFFFF, std::max(0, kept.startOffset) + kept.barsWanted));
            page_.barPeriod.record.startOffset = 0;
            AppendRequest(BuildKLineRequest(overlay->GetCode(), serial, false), buffers, lengths);
            page_.barPeriod.record = kept;
            overlay->SetRequested(1);
        } else {
            AppendRequest(BuildKLineRequest(overlay->GetCode(), serial, false), buffers, lengths);
        }
    }
    if (type == 0 && lists) {
        std::vector<std::uint8_t> push;
        AppendRequest(BuildFormulaRequests(serial, &push), buffers, lengths);
        AppendRequest(std::move(push), buffers, lengths);
    }
    sent_ = 1;
    if (main.empty())
        return nullptr;
    store_.push_front(std::move(main));
    if (outLength)
        *outLength = int(store_.front().size());
    return store_.front().data();
}

void TechPageRequests::SendPageRequests(const CodeInfo& code, int mode, int serial)
{
    if (page_.passiveMode == 1 || sent_ == 1)
        return;
    // The page's own bars asked anew (not older ones): the next paint is a first one.
    if (mode != 1)
        page_.firstPaint = CCutTechAnalysis::FirstPaintFacts{};
    PaneHost* view = page_.GetView();
    CKtBaseMainFrame* manager = ProviderOf(view ? view->GetViewWnd() : nullptr);
    const std::uint8_t used = serial == -1 ? NextRequestSerial(1) : std::uint8_t(serial);
    store_.clear();
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    std::vector<std::uint8_t*> extra;
    std::vector<std::uint16_t> extraLengths;
    StockUserInfo* stock = FindStockByCodeInfo(&code, false);
    if (!stock)
        stock = page_.GetStock();
    int length = 0;
    if (std::uint8_t* own = GetRequestData(&stock, used, &length, mode == 1 ? 1 : 0, &extra, &extraLengths);
        own && length > 0) {
        buffers.push_back(own);
        lengths.push_back(std::uint16_t(length));
    }
    // The K-line request leads; the formula requests built with it come after the companions.
    std::vector<StockUserInfo*> codes;
    std::uint32_t flags = kSendAlone;
    if (mode != 1) {
        flags = kSendWithCompanions;
        std::vector<std::uint8_t*> formula;
        std::vector<std::uint16_t> formulaLengths;
        for (std::size_t i = 0; i < extra.size() && i < extraLengths.size(); ++i) {
            const std::uint16_t type = std::uint16_t(extra[i][0] | (extra[i][1] << 8));
            if (type == kTechFormulaRequest || type == kTechTickPush) {
                formula.push_back(extra[i]);
                formulaLengths.push_back(extraLengths[i]);
            } else {
                buffers.push_back(extra[i]);
                lengths.push_back(extraLengths[i]);
            }
        }
        // The view's own right-hand panel, else the panel view linked to the page.
        if (CKtDrawObj* right = view ? view->GetRightManager() : nullptr) {
            int rightLength = 0;
            if (std::uint8_t* r = right->GetRequestData(nullptr, used, &rightLength, 0, 0, &buffers, &lengths);
                r && rightLength > 0) {
                buffers.push_back(r);
                lengths.push_back(std::uint16_t(rightLength));
            }
        } else if (view) {
            view->CollectLinkedRequests(used, &buffers, &lengths);
        }
        std::uint16_t listLength = 0;
        std::vector<StockUserInfo*> list{stock};
        if (stock)
            if (std::unique_ptr<std::uint8_t[]> quotes =
                    BuildQuoteListRequest(list, used, &listLength, page_.GetHandle(), nullptr);
                quotes && listLength > 0)
                AppendRequest(std::vector<std::uint8_t>(quotes.get(), quotes.get() + listLength), &buffers, &lengths);
        if (stock)
            codes.push_back(stock);
        if (manager)
            ProviderPageCodes(manager, &codes);
        buffers.insert(buffers.end(), formula.begin(), formula.end());
        lengths.insert(lengths.end(), formulaLengths.begin(), formulaLengths.end());
        AppendRequest(BuildTickSubscription(code), &buffers, &lengths);
    } else {
        buffers.insert(buffers.end(), extra.begin(), extra.end());
        lengths.insert(lengths.end(), extraLengths.begin(), extraLengths.end());
    }
    std::vector<KtRequestBuffer> packets;
    for (std::size_t i = 0; i < buffers.size() && i < lengths.size(); ++i)
        packets.emplace_back(buffers[i], buffers[i] + lengths[i]);
    std::vector<std::uint16_t> packetLengths(lengths.begin(), lengths.begin() + std::ptrdiff_t(packets.size()));
    std::vector<CodeInfo> instruments;
    for (const StockUserInfo* s : codes)
        if (s && std::find(instruments.begin(), instruments.end(), s->key) == instruments.end())
            instruments.push_back(s->key);
    store_.clear();
    if (!packets.empty())
        SendBatchedRequests(used, packets, packetLengths, instruments, flags);
    sent_ = 1;
}

void CCutTechAnalysis::AskData()
{
    if (passiveMode == 1 || !GetStock() || !mainData)
        return;
    RequestReload();
    requests.SetRequestSent(0);
    barPeriod.record.barsReceived = 0;
    barPeriod.record.startOffset = 0;
    const CodeInfo code = GetStock()->key;
    requests.SendPageRequests(code, 0, -1);
}

bool CCutTechAnalysis::IsReplyForStock(const std::uint8_t* packet, int length, StockUserInfo*)
{
    if (!packet || length < kRequestCodeAt + 8)
        return false;
    const CodeInfo code = CodeInfo::fromBytes(packet + kRequestCodeAt);
    return lookup.FindDataSet(code) != nullptr;
}

// ---- the K-line width zoom ----

int TechPageZoom::ZoomKLine(int step, PaneHost* view, int force)
{
    view = page_.ViewOr(view);
    if (level_ == -1) {
        page_.barPeriod.record.barsWanted = page_.barPeriod.record.startOffset == -1 ? 0 : page_.barPeriod.record.barsWanted;
        page_.requests.SetRequestSent(0);
        if (page_.mainData)
            page_.requests.SendPageRequests(page_.mainData->GetCode(), 1, NextRequestSerial(1));
        return 0;
    }
    AppServices* app = GetAppServices();
    const bool mayWrite = app && !(view && view->IsSpecialState());
    const int ratio = app ? app->GetProfileInt(kZoomSection, kZoomKey, kZoomDefault) : kZoomDefault;
    const int test = ratio + step;
    // The ratio is written once it is taken: a refused step leaves the stored one alone (each
    // write replaces and syncs the settings file, which a held zoom key would do twice a step).
    const auto write = [&](int value) {
        if (mayWrite && step != 0 && value != ratio)
            app->WriteProfileInt(kZoomSection, kZoomKey, value);
    };
    const int limit = page_.passiveMode == 1 ? kZoomStepsPassive : kZoomStepsNormal;
    if (test >= limit)
        return 0;
    if (test < 0) {
        if (page_.passiveMode == 1 || test != -1)
            return 0;
        level_ = -2;
        if (mayWrite)
            app->WriteProfileInt(kZoomSection, kZoomKey, -2);
        return ZoomKLine(2, view, 1);
    }
    if (!force && test == level_) {
        write(test);
        return 0;
    }
    if (page_.klineFigure && !page_.klineFigure->CanZoomTo(test, step))
        return 0;
    write(test);
    level_ = test;
    int most = 0;
    for (CDrawTechKLine* figure : page_.Figures()) {
        CDrawTechKLine* link = figure == page_.klineFigure ? nullptr : page_.klineFigure;
        most = std::max(most, figure->SetBarWidthLevel(test, view, link, -1));
    }
    return most;
}

void CCutTechAnalysis::RecalcIndicators()
{
    ++m_nRecalcs;
    for (CDrawTechKLine* figure : Figures())
        figure->RecalcIndicator(GetView());
}
