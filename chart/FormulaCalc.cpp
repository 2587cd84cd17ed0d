// The trading-system test's lines of one instrument: the bars of the local store, the formula's
// variables evaluated over them, the tested range copied into the library's buffers.
#include "chart/FormulaCalc.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>

#include "chart/KLineData.h"
#include "chart/StoredBarsAhead.h"
#include "common/DateHelpers.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockDay.h"
#include "data/files/DataExtraction.h"
#include "data/store/DataFileName.h"
#include "data/store/DataManagerBase.h"
#include "data/store/KtDisk.h"
#include "data/store/StoreSources.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/Expression.h"
#include "formula/engine/SharedObjectTable.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/Value.h"
#include "formula/functions/RepeatedCalls.h"
#include "platform/base/File.h"

namespace formulacalc_local {

struct CalcState {
    formula::CMapVariabile* formulas = nullptr;
    std::unique_ptr<CKtDisk> disk;
    std::unique_ptr<formula::CKtDataSource> source;
    std::vector<StockDay> bars;
    // The last file's records as stored. Bars of the stored period that nothing adjusts are read
    // from them as they are (the source takes stored records): imageBars of them were loaded, and
    // the structs above are made of them only when asked for.
    std::vector<std::uint8_t> images;
    int imageBars = -1;  // -1: the bars above are the last load's
    // The tested bars as the library reads them: stored 40-byte records, not the program's structs.
    std::vector<std::uint8_t> barImages;
    StoredBarsAhead* ahead = nullptr;
    // The host data of the instrument being loaded, taken before (null: looked up).
    const StockBarsHostData* host = nullptr;
    // The store's folders a trading-system test's requests on this thread have looked up: it asks
    // for thousands of files one request at a time, and only reads them.
    MadeFolders testFolders;
};

// Each thread calculates in its own state: a screening's workers each load their instrument.
CalcState& State()
{
    static thread_local CalcState state;
    return state;
}

// The store reads the whole file; the period's multiple is applied afterwards with the
// ex-rights adjustment.
constexpr int kWholeFile = 1;
constexpr int kBarCountAt = 8;
constexpr int kUnitAt = 10;
constexpr int kCodeAt = 12;

void PutU16(std::uint8_t* p, int at, std::uint16_t v)
{
    p[at] = std::uint8_t(v);
    p[at + 1] = std::uint8_t(v >> 8);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int AdjustFlags(std::int32_t adjust)
{
    if (adjust == 1 || adjust == kExRightsForward)
        return kExRightsForward;
    return adjust == kExRightsBackward ? kExRightsBackward : 0;
}

// The local store's command that reads the instrument's whole file of the unit.
LocalStoreCommand WholeFileCommand(const CodeInfo& code, std::uint16_t unit)
{
    std::array<std::uint8_t, kBarRequestHeaderSize> header{};
    PutU16(header.data(), 0, 1);
    PutU16(header.data(), kBarCountAt, 0);
    PutU16(header.data(), kUnitAt, unit);
    AnalisysObjData block;
    block.SetCode(&code);
    return block.BuildLocalStoreCommand(header.data());
}

// The instrument's whole bar file of the unit, as stored, into bars (its room is kept).
void ReadFile(const CodeInfo& code, std::uint16_t unit, std::vector<StockDay>& bars)
{
    const LocalStoreCommand command = WholeFileCommand(code, unit);
    CDataManagerBase::ReadRequestFile(command.data(), int(command.size()), kWholeFile, bars);
}

// The instrument's whole file of the unit, as stored records, into images (their room is kept).
void ReadImages(const CodeInfo& code, std::uint16_t unit, std::vector<std::uint8_t>& images)
{
    // Through the store's whole-file command, as the bars are read: a file whose last record is
    // cut keeps its whole records.
    const LocalStoreCommand command = WholeFileCommand(code, unit);
    CDataManagerBase::ReadRequestImages(command.data(), int(command.size()), kWholeFile, images);
}

// The code's ex-rights events, from the host data when given; false without an ex-rights map.
bool ExRightsOf(const CodeInfo& code, const StockBarsHostData* host, std::vector<ChuQuanData*>& events)
{
    events.clear();
    if (!host) {
        if (!ExRightMapExists())
            return false;
        GetExRightList(&code, events);
        return true;
    }
    // Only read: the adjustment takes its events as the map's pointers.
    for (const ChuQuanData& e : host->exRights)
        events.push_back(const_cast<ChuQuanData*>(&e));
    return host->exRightMap;
}

// Whether the period's bars are the code's stored ones as they are: its multiple 1 and no
// adjustment, or one that has nothing to do (only day bars are adjusted, and only by the code's
// ex-rights events).
bool AsStored(const CodeInfo& code, std::int16_t multiple, std::uint16_t unit, int adjust,
              const StockBarsHostData* host = nullptr)
{
    if (multiple != 1)
        return false;
    if ((unit & 0xF0) != 0x10 || adjust == 0)
        return true;
    std::vector<ChuQuanData*> events;
    if (!ExRightsOf(code, host, events))
        return true;
    return std::none_of(events.begin(), events.end(), [](const ChuQuanData* e) { return e && e->flag == 1; });
}

std::uint32_t ImageDate(const std::vector<std::uint8_t>& images, int i)
{
    std::uint32_t date = 0;
    std::memcpy(&date, images.data() + std::size_t(i) * StockDay::kImageSize, sizeof date);
    return date;
}

// The first of count stored records dated on or after the date (or after it with after).
int ImageBound(const std::vector<std::uint8_t>& images, int count, std::uint32_t date, bool after)
{
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const std::uint32_t d = ImageDate(images, mid);
        if (after ? d <= date : d < date)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The stored bars turned into the period's, adjusted as asked, in place: a run over thousands
// of instruments keeps one buffer's room.
void ToPeriod(std::vector<StockDay>& bars, const CodeInfo& code, std::int16_t multiple, std::uint16_t unit, int adjust,
              const StockBarsHostData* host = nullptr)
{
    if (bars.empty())
        return;
    const int dayAdjust = (unit & 0xF0) == 0x10 ? adjust : 0;
    // The stored bars are the answer itself when nothing adjusts them (no copy through the
    // extraction).
    if (AsStored(code, multiple, unit, adjust, host))
        return;
    // The stored period's bars with the host data's events: what the extraction makes of them.
    if (host && multiple == 1) {
        std::vector<ChuQuanData*> events;
        if (unit == kBarKindDay && dayAdjust != 0 && ExRightsOf(code, host, events))
            ApplyExRightsToBars(bars.data(), int(bars.size()), events, host->priceUnit, dayAdjust);
        return;
    }
    BarPeriod period;
    period.multiple = multiple;
    period.kind = unit;
    period.code = code;
    // The adjustment is made in the bars themselves; only another period's bars come out apart.
    const std::vector<StockDay>* out = ExtractDataForThread(bars.data(), int(bars.size()), &period, 0, dayAdjust, false);
    if (out && out != &bars)
        bars.assign(out->begin(), out->end());
}

// The instrument's whole bar file in the period, adjusted as asked, into bars (their room is
// kept); empty when none.
void ReadBarsInto(const CodeInfo& code, std::int16_t multiple, std::uint16_t unit, int adjust, std::vector<StockDay>& bars)
{
    ReadFile(code, unit, bars);
    ToPeriod(bars, code, multiple, unit, adjust);
}

// The date of the first bar on or after the date: the lower bound over the unsigned dates.
int LowerBound(std::uint32_t date, const StockDay* bars, int count)
{
    const StockDay* end = bars + count;
    const StockDay* at =
        std::lower_bound(bars, end, date, [](const StockDay& bar, std::uint32_t d) { return bar.date < d; });
    return int(at - bars);
}

// The period of the bars from the period code; false for one the store cannot serve.
bool PeriodOf(int periodCode, std::int16_t& multiple, std::uint16_t& unit)
{
    multiple = 1;
    unit = 0;
    if (periodCode == kPeriodMulti) {
        GetMultiPeriodInfo(periodCode, &multiple, &unit, nullptr, nullptr);
        return true;
    }
    return GetPeriodInfo(periodCode, &multiple, &unit, nullptr);
}

// The first count bars of the state into the source, with the period's request block.
void LoadSource(const CodeInfo& code, std::int16_t multiple, std::uint16_t unit, int periodCode, std::int32_t volumeUnit,
                int count)
{
    CalcState& s = State();
    const bool images = s.imageBars >= 0;
    std::uint8_t image[formula::kCodeInfoSize];
    code.toBytes(image);
    // The source's block: the period request (multiple, unit, code), then the code again.
    formula::DataSourceCodeBlock block{};
    PutU16(block.data(), 0, std::uint16_t(multiple));
    PutU16(block.data(), kUnitAt, unit);
    std::copy(image, image + formula::kCodeInfoSize, block.begin() + kCodeAt);
    std::copy(image, image + formula::kCodeInfoSize, block.begin() + formula::kBlockMarketOffset);
    s.source->SetPeriod(&block, periodCode);
    const std::int32_t priceUnit = s.host ? s.host->priceUnit : GetBourseUnitOfCode(&code);
    const auto decimals = s.host ? s.host->decimals : std::int16_t(GetBourseDecimalsOfCode(&code));
    s.source->LoadBars(images ? static_cast<const void*>(s.images.data()) : s.bars.data(), count, volumeUnit, 1, 0,
                       priceUnit, decimals, formula::kFieldAll, 0, images ? StockDay::kImageSize : int(sizeof(StockDay)));
}

// The variable's values over the first count bars into its line: the series the calculation
// made becomes the line's. A number (no series), or a series of another length, is computed
// again into count values laid out first, each bar without a value left at no value.
void CalcWholeLine(CFormulaCalc::CalcRetData::LineEntry& entry, int count)
{
    entry.line.AllocSeries(0);
    entry.variable->CalcSeries(&entry.line, 0, 0, nullptr, nullptr);
    if (entry.line.series && entry.line.count == count)
        return;
    entry.line.AllocSeries(count);
    entry.variable->CalcSeries(&entry.line, 0, count, nullptr, nullptr);
}

} // namespace formulacalc_local

using namespace formulacalc_local;

std::vector<StockDay> ReadStoredBars(const CodeInfo& code, std::int16_t multiple, std::uint16_t unit, int adjust)
{
    std::vector<StockDay> bars;
    ReadBarsInto(code, multiple, unit, adjust, bars);
    return bars;
}

void ReadStoredFile(const CodeInfo& code, std::uint16_t unit, std::vector<StockDay>& bars) { ReadFile(code, unit, bars); }

void ReadStoredImages(const CodeInfo& code, std::uint16_t unit, std::vector<std::uint8_t>& images)
{
    ReadImages(code, unit, images);
}

// ---- the calculation record ----

void CFormulaCalc::CalcRetData::TrimLines(int n)
{
    if (n < 0)
        n = 0;
    while (int(entries.size()) > n) {
        LineEntry* gone = entries.back().get();
        if (lineEntry1 == gone)
            lineEntry1 = nullptr;
        if (lineEntry2 == gone)
            lineEntry2 = nullptr;
        if (lineEntry3 == gone)
            lineEntry3 = nullptr;
        entries.pop_back();
    }
}

CFormulaCalc::CalcRetData::LineEntry* CFormulaCalc::CalcRetData::GetLine(int index) const
{
    return index >= 0 && index < int(entries.size()) ? entries[std::size_t(index)].get() : nullptr;
}

void CFormulaCalc::CalcRetData::PrepareLines(int n)
{
    for (auto& entry : entries) {
        if (!entry)
            entry = std::make_unique<LineEntry>();
        entry->line.AllocSeries(n);
    }
}

// ---- state ----

void CFormulaCalc::SetFormulaTable(formula::CMapVariabile* table) { State().formulas = table; }

void CFormulaCalc::SetBarsAhead(StoredBarsAhead* ahead) { State().ahead = ahead; }

bool CFormulaCalc::StoredUnitOf(int periodCode, std::uint16_t& unit)
{
    std::int16_t multiple = 1;
    return PeriodOf(periodCode, multiple, unit);
}

bool CFormulaCalc::StoredPeriodOf(int periodCode, std::uint16_t& unit)
{
    // The several-days period is the user's setting, read where it is kept.
    std::int16_t multiple = 1;
    return periodCode != kPeriodMulti && PeriodOf(periodCode, multiple, unit) && multiple == 1;
}

StoredFolders::StoredFolders() = default;
StoredFolders::~StoredFolders() = default;

const plat::Folder* StoredFolders::Of(const std::string& path, std::size_t& nameAt)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size())
        return nullptr;
    nameAt = slash + 1;
    const std::string_view folder(path.data(), nameAt);
    for (const auto& [asked, f] : m_folders)
        if (asked == folder)
            return f->isOpen() ? f.get() : nullptr;
    auto& [asked, f] = m_folders.emplace_back(std::string(folder), std::make_unique<plat::Folder>());
    f->open(folder);
    return f->isOpen() ? f.get() : nullptr;
}

StockBarsHostData CFormulaCalc::TakeHostData(const CodeInfo& code, const std::vector<std::uint16_t>& units,
                                             StoredFolders* folders)
{
    StockBarsHostData data;
    data.code = code;
    const std::int16_t multiple = 1;
    for (const std::uint16_t unit : units) {
        StockBarsHostData::StoredFile& file = data.files.emplace_back();
        file.unit = unit;
        std::string path = MakeDataFileName(&code, std::int16_t(unit), 0, std::string(), &multiple);
        // Only the name is kept, short enough to be held in place: the workers that free it do
        // not free one more block.
        std::size_t nameAt = 0;
        if (folders && !path.empty() && (file.folder = folders->Of(path, nameAt)))
            file.path = path.substr(nameAt);
        else
            file.path = std::move(path);
    }
    data.priceUnit = GetBourseUnitOfCode(&code);
    data.decimals = std::int16_t(GetBourseDecimalsOfCode(&code));
    data.exRightMap = ExRightMapExists();
    std::vector<ChuQuanData*> events;
    if (data.exRightMap)
        GetExRightList(&code, events);
    for (const ChuQuanData* e : events)
        if (e)
            data.exRights.push_back(*e);
    std::uint8_t image[formula::kCodeInfoSize];
    code.toBytes(image);
    // What the source's load asks the main window for.
    if (const auto* finance = static_cast<const std::uint8_t*>(formula::SendCompileData(formula::kRequestFinance, image))) {
        data.hasFinance = true;
        std::memcpy(data.finance.data(), finance, data.finance.size());
    }
    if (const auto* answer =
            static_cast<const formula::ExRightsAnswer*>(formula::SendCompileData(formula::kRequestExRights, image))) {
        data.hasExRightsAnswer = true;
        for (std::int32_t i = 0; answer->items && i < answer->count; ++i)
            data.exRightsItems.push_back(answer->items[i]);
    }
    return data;
}

void CFormulaCalc::UseHostData(const StockBarsHostData* data) { State().host = data; }

void* CFormulaCalc::AnswerFromHostData(std::uintptr_t code, void* argument)
{
    const StockBarsHostData* host = State().host;
    if (!host || !argument || !(CodeInfo::fromBytes(static_cast<const std::uint8_t*>(argument)) == host->code))
        return nullptr;
    if (code == formula::kRequestFinance && host->hasFinance)
        return const_cast<std::uint8_t*>(host->finance.data());
    if (code == formula::kRequestExRights && host->hasExRightsAnswer) {
        thread_local formula::ExRightsAnswer answer;
        answer.items = host->exRightsItems.data();
        answer.count = std::int32_t(host->exRightsItems.size());
        return &answer;
    }
    return nullptr;
}

formula::CMapVariabile* CFormulaCalc::GetFormulaTable() { return State().formulas; }

formula::CExpression* CFormulaCalc::CompiledFormula(const std::string& name, int kind)
{
    formula::CMapVariabile* table = State().formulas;
    formula::CValue* value = nullptr;
    if (!table || !table->LookupTyped(Upper(name), kind, value) || !value)
        return nullptr;
    // A compile of its own: an error another formula left in the list is not this one's.
    if (formula::CExpression* expression = value->GetExpression(); expression && !expression->IsCompiled())
        expression->Recompile();
    return value->GetValidExpression();
}

const std::vector<StockDay>& CFormulaCalc::GetLastBars()
{
    CalcState& s = State();
    if (s.imageBars >= 0) {
        s.bars.resize(std::size_t(s.imageBars));
        for (int i = 0; i < s.imageBars; ++i)
            ReadStockDayBytes(s.images.data() + std::size_t(i) * StockDay::kImageSize, s.bars[std::size_t(i)]);
        s.imageBars = -1;
    }
    return s.bars;
}

int CFormulaCalc::InitCalcData()
{
    CalcState& s = State();
    if (!s.disk)
        s.disk = std::make_unique<CKtDisk>();
    if (!s.source) {
        s.source = std::make_unique<formula::CKtDataSource>();
        // Its loads are whole loads of the state's bars, kept until the next: each field is
        // converted when a formula first reads it.
        s.source->SetDeferredLoads(true);
    }
    return 1;
}

void CFormulaCalc::ReleaseCalcData()
{
    CalcState& s = State();
    s.disk.reset();
    s.source.reset();
    s.bars.clear();
    s.bars.shrink_to_fit();
    s.images.clear();
    s.images.shrink_to_fit();
    s.imageBars = -1;
    s.testFolders = MadeFolders();
}

// ---- bars by date ----

int CFormulaCalc::FindStartBar(std::uint32_t date, const StockDay* bars, int count)
{
    if (!bars || count <= 0)
        return -1;
    const int at = LowerBound(date, bars, count);
    return at < count ? at : -1;
}

int CFormulaCalc::FindEndBar(std::uint32_t date, const StockDay* bars, int count)
{
    if (!bars || count <= 0)
        return -1;
    return LowerBound(date, bars, count);
}

int CFormulaCalc::LoadStockBars(const CodeInfo& code, int periodCode, bool exRights, std::uint32_t endDate)
{
    InitCalcData();
    std::int16_t multiple = 1;
    std::uint16_t unit = 0;
    if (!PeriodOf(periodCode, multiple, unit))
        return -1;
    CalcState& s = State();
    s.source->ReleaseRecords();
    const int adjust = exRights ? kExRightsForward : 0;
    // The last instrument's buffer is handed on: a run over thousands of files allocates none.
    if (s.host) {
        const auto file = std::find_if(s.host->files.begin(), s.host->files.end(),
                                       [unit](const auto& f) { return f.unit == unit; });
        const bool read = file != s.host->files.end() &&
                          (file->folder ? CDataManagerBase::ReadFileImages(*file->folder, file->path, s.images)
                                        : CDataManagerBase::ReadFileImages(file->path, s.images));
        if (!read)
            s.images.clear();
    } else if (!s.ahead || !s.ahead->Take(code, unit, s.images)) {
        ReadImages(code, unit, s.images);
    }
    int count = int(s.images.size() / StockDay::kImageSize);
    if (AsStored(code, multiple, unit, adjust, s.host)) {
        // The bars dated after the end date are not looked at.
        if (endDate > 0)
            count = ImageBound(s.images, count, endDate, true);
        s.imageBars = count;
        if (count > 0)
            LoadSource(code, multiple, unit, periodCode, 0, count);
        return count;
    }
    s.imageBars = -1;
    s.bars.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        ReadStockDayBytes(s.images.data() + std::size_t(i) * StockDay::kImageSize, s.bars[std::size_t(i)]);
    ToPeriod(s.bars, code, multiple, unit, adjust, s.host);
    // The bars dated after the end date are not looked at.
    if (endDate > 0) {
        const auto after = std::upper_bound(s.bars.begin(), s.bars.end(), endDate,
                                            [](std::uint32_t d, const StockDay& bar) { return d < bar.date; });
        s.bars.erase(after, s.bars.end());
    }
    count = int(s.bars.size());
    if (count > 0)
        LoadSource(code, multiple, unit, periodCode, 0, count);
    return count;
}

// ---- lines ----

formula::CValue* CFormulaCalc::FindLine(CalcRetData* data, const std::string& line, formula::CExpression* expression,
                                        bool build)
{
    if (!data || !expression)
        return nullptr;
    if (build) {
        formula::CMapVariabile* variables = expression->GetVariables();
        if (!variables || !variables->HasOrderList())
            return nullptr;
        int outputs = 0;
        variables->CountOutputLines(outputs);
        if (outputs == 0) {
            data->TrimLines(0);
            return nullptr;
        }
        const int n = variables->GetOrderCount();
        data->TrimLines(n);
        for (int i = 0; i < n; ++i) {
            formula::CValue* variable = variables->GetAt(i);
            if (!variable)
                continue;
            CalcRetData::LineEntry* entry = data->GetLine(i);
            if (!entry) {
                data->entries.push_back(std::make_unique<CalcRetData::LineEntry>());
                entry = data->entries.back().get();
            }
            entry->line.dataSource = State().source.get();
            entry->variable = variable;
        }
        if (line.empty())
            return variables->GetAt(n - 1);
    }
    return line.empty() ? nullptr : expression->FindVariable(Upper(line));
}

int CFormulaCalc::CalcLines(const std::string& name, int kind, const std::string& line1, const std::string& line2,
                            const std::string& line3, CalcRetData* data, int& first, int& count)
{
    // Resolved lines are not looked up again.
    return CalcLines(data && !data->resolved ? CompiledFormula(name, kind) : nullptr, line1, line2, line3, data, first,
                     count);
}

int CFormulaCalc::CalcLines(formula::CExpression* expression, const std::string& line1, const std::string& line2,
                            const std::string& line3, CalcRetData* data, int& first, int& count)
{
    if (!data)
        return -1;
    if (!data->resolved) {
        data->resolved = 1;
        data->lineValue1 = FindLine(data, line1, expression, true);
        data->lineValue2 = line2.empty() ? nullptr : FindLine(data, line2, expression, false);
        data->lineValue3 = line3.empty() ? nullptr : FindLine(data, line3, expression, false);
    }
    if (!data->lineValue1 || count < 1)
        return -1;
    // From the first bar each line takes the series its calculation made (no copy); only from
    // a later bar are the lines laid out first.
    if (first != 0)
        data->PrepareLines(count - first);
    formula::CKtDataSource* source = State().source.get();
    formula::SetDefaultDataSource(source, 0);
    // The lines are one run over the same bars: a call the lines repeat is computed once.
    const formula::RepeatedCalls repeated;
    for (auto& entry : data->entries) {
        if (!entry || !entry->variable)
            continue;
        if (entry->variable == data->lineValue1)
            data->lineEntry1 = entry.get();
        else if (entry->variable == data->lineValue2)
            data->lineEntry2 = entry.get();
        else if (entry->variable == data->lineValue3)
            data->lineEntry3 = entry.get();
        entry->line.dataSource = source;
        if (first == 0)
            CalcWholeLine(*entry, count);
        else
            entry->variable->CalcSeries(&entry->line, 0, count, nullptr, nullptr);
    }
    formula::SetDefaultDataSource(nullptr, 0);
    return count - 1;
}

// ---- the request ----

int CFormulaCalc::ExchCalcStock(formula::TExchStockRequest* request)
{
    try {
        return Calculate(request);
    } catch (const std::exception&) {
        formula::SetDefaultDataSource(nullptr, 0);
        return kExchCalcNoBuffer;
    }
}

int CFormulaCalc::Calculate(formula::TExchStockRequest* request)
{
    InitCalcData();
    if (!request || !request->code)
        return kExchCalcBadRequest;
    std::int16_t multiple = 1;
    std::uint16_t unit = 0;
    if (!PeriodOf(request->periodCode, multiple, unit))
        return kExchCalcBadRequest;
    const CodeInfo code = CodeInfo::fromBytes(request->code);
    CalcState& s = State();
    s.source->ReleaseRecords();
    const int adjust = AdjustFlags(request->exRights);
    // The last stock's buffers are reused: a test over thousands allocates none of its size.
    const bool asStored = AsStored(code, multiple, unit, adjust);
    const MadeFoldersScope folders(s.testFolders);
    int count = 0;
    if (asStored) {
        ReadImages(code, unit, s.images);
        count = int(s.images.size() / StockDay::kImageSize);
        s.imageBars = count;
    } else {
        s.imageBars = -1;
        ReadBarsInto(code, multiple, unit, adjust, s.bars);
        count = int(s.bars.size());
    }
    if (count <= 0)
        return kExchCalcNoBars;
    // FindEndBar and FindStartBar over the stored records' dates.
    const auto bound = [&](std::uint32_t date) {
        return asStored ? ImageBound(s.images, count, date, false) : LowerBound(date, s.bars.data(), count);
    };
    const int end = bound(request->endDate);
    int start = bound(request->startDate);
    if (start >= count || start > end)
        start = 0;
    if (end <= 0)
        return kExchCalcNoBars;
    if (end < count)
        count = end + 1;
    if (asStored) {
        // The library reads stored records: the file's own serve it.
        request->bars = s.images.data() + std::size_t(start) * StockDay::kImageSize;
    } else {
        // Every byte is written below.
        s.barImages.resize(std::size_t(count - start) * StockDay::kImageSize);
        for (int i = start; i < count; ++i)
            StockDayToBytes(s.bars[std::size_t(i)], s.barImages.data() + std::size_t(i - start) * StockDay::kImageSize);
        request->bars = s.barImages.data();
    }
    LoadSource(code, multiple, unit, request->periodCode, request->reserved, count);

    const formula::CExpression* expression = request->formula;
    if (!expression)
        return kExchCalcNoLine;
    CalcRetData data;
    const std::string empty;
    int first = 0;
    const int last = CalcLines(expression->GetName(), expression->GetKind(), request->lineName ? *request->lineName : empty,
                               request->value1Text ? *request->value1Text : empty, request->value2Text ? *request->value2Text : empty,
                               &data, first, count);
    if (last <= 0)
        return kExchCalcNoLine;
    const CalcRetData::LineEntry* line1 = data.lineEntry1;
    if (!line1 || !line1->line.series || line1->line.count <= start)
        return kExchCalcNoLine;
    formula::TExchLineBuffers* buffers = request->lines;
    if (!buffers)
        return kExchCalcNoBuffer;
    // The copy never reads past what the line computed.
    const auto copy = [&](const CalcRetData::LineEntry* entry, int number) {
        const int n = std::min(count, entry->line.count) - start;
        return buffers->SetLine(entry->line.series + start, std::max(n, 0), number) != 0;
    };
    if (!copy(line1, 0))
        return kExchCalcNoBuffer;
    for (const auto& [entry, number] : {std::pair{data.lineEntry2, 1}, std::pair{data.lineEntry3, 2}}) {
        if (entry && entry->line.series && entry->line.count > 0 && !copy(entry, number))
            return kExchCalcNoBuffer;
    }
    return kExchCalcDone;
}
