// The bar-saving view: the day-bar request, merging answers into LMEDATA files, the notice.
#include "view/views/ViewTmvSmall.h"

#include "chart/KLineDates.h"
#include "chart/objects/KtRequest.h"
#include "common/DateHelpers.h"
#include "common/FolderBuilder.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockLookup.h"
#include "data/comm/DayRequestBody.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr std::uint16_t kBarRequestType = 0x0402;
constexpr std::uint16_t kBarAnswerTypes[] = {0x0400, 0x0402, 0x040D};
constexpr std::uint16_t kBodyUnits = 3;
constexpr int kAnswerComplete = 4;
constexpr int kAnswerCountAt = 16;
constexpr int kAnswerBarsAt = 20;
constexpr int kDefaultDivisor = 1000;

int DayNumber(int yyyymmdd)
{
    using namespace std::chrono;
    const year_month_day d{year(yyyymmdd / 10000), month(unsigned(yyyymmdd / 100 % 100)), day(unsigned(yyyymmdd % 100))};
    if (!d.ok()) return 0;
    return int(sys_days(d).time_since_epoch().count());
}

LmeDayBar Convert(const AnswerDayBar& a, int divisor)
{
    LmeDayBar b;
    b.date = a.date;
    b.open = float(double(a.open) / divisor);
    b.high = float(double(a.high) / divisor);
    b.low = float(double(a.low) / divisor);
    b.close = float(double(a.close) / divisor);
    b.volume = float(a.volume);
    b.amount = float(double(a.amount) / 10.0);
    return b;
}

bool IsBarAnswerType(std::uint16_t type)
{
    return std::find(std::begin(kBarAnswerTypes), std::end(kBarAnswerTypes), type) != std::end(kBarAnswerTypes);
}

} // namespace

std::vector<LmeDayBar> ReadLmeBars(const std::string& bytes)
{
    std::vector<LmeDayBar> bars;
    if (bytes.size() % kLmeDayBarSize != 0) return bars;
    plat::RecordReader in(bytes);
    for (std::size_t i = 0; i < bytes.size() / kLmeDayBarSize; ++i) {
        LmeDayBar b;
        in.i32(b.date);
        in.f32(b.open);
        in.f32(b.high);
        in.f32(b.low);
        in.f32(b.close);
        in.f32(b.volume);
        in.f32(b.amount);
        bars.push_back(b);
    }
    return bars;
}

std::string WriteLmeBars(const std::vector<LmeDayBar>& bars)
{
    plat::RecordWriter out(bars.size() * kLmeDayBarSize);
    for (const LmeDayBar& b : bars) {
        out.i32(b.date);
        out.f32(b.open);
        out.f32(b.high);
        out.f32(b.low);
        out.f32(b.close);
        out.f32(b.volume);
        out.f32(b.amount);
    }
    const std::vector<std::uint8_t>& data = out.data();
    return std::string(data.begin(), data.end());
}

std::vector<LmeDayBar> MergeLmeBars(const std::vector<LmeDayBar>& stored, const std::vector<AnswerDayBar>& answer,
    int divisor)
{
    if (divisor <= 0) divisor = kDefaultDivisor;
    std::vector<LmeDayBar> merged;
    merged.reserve(stored.size() + answer.size());
    std::size_t s = 0;
    for (auto it = answer.rbegin(); it != answer.rend(); ++it) {
        while (s < stored.size() && stored[s].date > it->date) merged.push_back(stored[s++]);
        if (s < stored.size() && stored[s].date == it->date) ++s;
        merged.push_back(Convert(*it, divisor));
    }
    merged.insert(merged.end(), stored.begin() + std::ptrdiff_t(s), stored.end());
    return merged;
}

std::string LmeFileName(const CodeInfo& code)
{
    const bool shanghaiStock = (code.market & 0xF000) == 0x1000 && (code.market & 0x0F00) == 0x100;
    return std::string(shanghaiStock ? "1" : "0") + "-" + code.codeText() + ".dat";
}

int LmeBarCount(int startDate, int today)
{
    int count = kMaxBarCount;
    if (startDate > 0) count = std::abs(DayNumber(today) - DayNumber(startDate));
    if (count < kMinBarCount) count = kMinBarCount;
    if (count > 32767) count = kMaxBarCount;
    return count;
}

void SmallViewFillBackground(CKtView& view, plat::Dc* dc, plat::Rect rect)
{
    if (!dc) return;
    if (rect.width() <= 0 || rect.height() <= 0) view.GetViewRect(&rect);
    dc->fillSolidRect(rect, view.GetBackgroundColor());
}

void SmallViewInvalidateAll(plat::Window& window)
{
    if (window.exists()) window.invalidate(false);
}

int SmallViewCreateObjects(CViewCutPage& view, const formula::FormulaParamInfo* record)
{
    if (!record || !view.GetMainFrame()) return 0;
    const CodeInfo code(record->market, std::string_view(record->code, CodeInfo::kCodeLength));
    if (StockUserInfo* stock = FindStockByCodeInfo(&code, false)) view.ShowStock(stock, 1, 0, 0);
    return 0;
}

CViewTmvSmall::CViewTmvSmall() = default;

CViewTmvSmall::~CViewTmvSmall()
{
    m_hTarget = 0;
    m_pNameBuffer = nullptr;
    m_nNotice = 0;
    m_nStartDate = 0;
    ReleaseOwnerWord();
    destroy();
}

void CViewTmvSmall::SetHost(plat::WindowId target, char* nameBuffer, std::int32_t notice, std::int32_t startDate)
{
    m_hTarget = target;
    m_pNameBuffer = nameBuffer;
    m_nNotice = notice;
    m_nStartDate = startDate;
}

void CViewTmvSmall::onInitialUpdate() { setScrollSizes(plat::MM_TEXT, plat::Size{0, 0}); }

std::string CViewTmvSmall::LmePath(const CodeInfo& code)
{
    return GetProgramDir() + kLmeFolder + "/" + LmeFileName(code);
}

std::vector<std::uint8_t> CViewTmvSmall::BuildBarRequest(std::uint8_t serial)
{
    const CodeInfo code(m_currentCode.market, std::string_view(m_currentCode.code, CodeInfo::kCodeLength));
    if (code.isEmpty()) return {};
    std::int16_t multiple = 1;
    std::uint16_t kind = 0;
    if (!GetPeriodInfo(kPeriodDay, &multiple, &kind, nullptr)) return {};
    DayRequestBody body;
    body.periodNumber = multiple;
    body.periodCode = std::int16_t(kind);
    if (body.beginPosition <= 0) {
        body.beginPosition = 0;
        body.barCount = std::uint16_t(LmeBarCount(m_nStartDate, GetDateYYYYMMDD()));
    }
    code.toBytes(body.code);
    plat::RecordWriter out(kBarRequestSize);
    out.u16(kBarRequestType);
    out.u8(serial);
    out.u8(0);
    out.u32(GetOwnerWord());
    std::uint8_t key[CodeInfo::kImageSize];
    code.toBytes(key);
    out.bytes(key, sizeof key);
    out.u16(kBodyUnits);
    out.u16(0);
    out.i16(body.periodNumber);
    out.u16(body.localCount);
    out.i32(body.beginPosition);
    out.u16(body.barCount);
    out.i16(body.periodCode);
    out.bytes(body.code, sizeof body.code);
    out.u32(0);
    return out.take();
}

std::uint8_t* CViewTmvSmall::BuildRequest(StockUserInfo**, std::uint8_t serial, int* outLength, int, int,
    std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    m_request = BuildBarRequest(serial);
    if (outLength) *outLength = int(m_request.size());
    return m_request.empty() ? nullptr : m_request.data();
}

int CViewTmvSmall::OnBarsAnswer(const CommEventRecord* record)
{
    if (!record || record->word4 != kAnswerComplete || !record->data || record->total < kAnswerBarsAt) return 0;
    const std::size_t length = std::size_t(record->total);
    plat::RecordReader in(record->data, length);
    std::uint16_t type = 0;
    in.u16(type);
    if (!IsBarAnswerType(type) || !IsOwnAnswer(record->data, length)) return 0;
    const CodeInfo code = CodeInfo::fromBytes(record->data + kRequestCodeAt);
    const CodeInfo own(m_currentCode.market, std::string_view(m_currentCode.code, CodeInfo::kCodeLength));
    if (!(code == own)) return 0;
    std::int32_t count = 0;
    in.seek(kAnswerCountAt);
    in.i32(count);
    // Only whole bars inside what arrived count.
    const std::size_t whole = (length - kAnswerBarsAt) / kAnswerDayBarSize;
    const std::size_t n = count > 0 ? std::min<std::size_t>(std::size_t(count), whole) : 0;
    std::vector<AnswerDayBar> bars(n);
    in.seek(kAnswerBarsAt);
    for (AnswerDayBar& b : bars) {
        in.i32(b.date);
        in.i32(b.open);
        in.i32(b.high);
        in.i32(b.low);
        in.i32(b.close);
        in.i32(b.amount);
        in.u32(b.volume);
        in.skip(4);
    }
    int divisor = GetBourseUnitOfCode(&code);
    if (divisor <= 0) divisor = kDefaultDivisor;
    const std::string name = LmeFileName(code);
    if (!plat::isSafeFileName(name)) return 0;
    const std::string folder = GetProgramDir() + kLmeFolder;
    if (!plat::makeDirs(folder)) return 0;
    const std::string path = folder + "/" + name;
    std::string old;
    if (plat::fileExists(path)) plat::readFile(path, old);
    const std::vector<LmeDayBar> merged = MergeLmeBars(ReadLmeBars(old), bars, divisor);
    // One whole-file rewrite: a failure keeps the old file and posts nothing.
    if (!plat::writeFileAtomic(path, WriteLmeBars(merged))) return 0;
    if (m_pNameBuffer) {
        const std::size_t copied = std::min<std::size_t>(name.size(), kNameBufferSize - 1);
        std::memcpy(m_pNameBuffer, name.data(), copied);
        m_pNameBuffer[copied] = 0;
    }
    if (m_hTarget)
        plat::postMessage(m_hTarget, plat::registerMessage(kCommDataMessageName), plat::WParam(m_nNotice),
            plat::LParam(reinterpret_cast<std::intptr_t>(m_pNameBuffer)));
    return int(merged.size());
}

void CViewTmvSmall::onDraw(plat::Dc& dc)
{
    std::string text;
    if (m_pNameBuffer) {
        text.assign(m_pNameBuffer, strnlen(m_pNameBuffer, kNameBufferSize));
    } else if (const StockUserInfo* stock = GetCurrentStock(0)) {
        text = stock->key.codeText();
    }
    plat::Rect rc;
    GetViewRect(&rc);
    dc.drawText(text, rc, plat::DT_RIGHT | plat::DT_TOP | plat::DT_SINGLELINE);
    CViewCutPage::onDraw(dc);
}

int CViewTmvSmall::ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t)
{
    if (!stock) return 0;
    m_currentCode.market = stock->key.market;
    std::copy(std::begin(stock->key.code), std::end(stock->key.code), m_currentCode.code);
    return 1;
}

void CViewTmvSmall::FillBackground(plat::Dc* dc, plat::Rect rect) { SmallViewFillBackground(*this, dc, rect); }

void CViewTmvSmall::InvalidateAll(void*) { SmallViewInvalidateAll(*this); }

int CViewTmvSmall::CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int)
{
    return SmallViewCreateObjects(*this, record);
}
