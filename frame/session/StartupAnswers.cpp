#include "frame/session/StartupAnswers.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "dialogs/trading/WndAlarmList.h"
#include "dialogs/trading/RadarEvent.h"
#include "dialogs/trading/IndicateResultSend.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Text.h"

#include <cstring>

namespace {

constexpr std::size_t kExRightGroupHead = 16;
constexpr std::size_t kExRightItemSize = 20;
constexpr std::size_t kExRightLengthAt = 16;

std::int32_t AnswerInt32(const std::uint8_t* p)
{
    std::int32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

RadarEventSink& RadarSinkSlot()
{
    static RadarEventSink sink;
    return sink;
}

} // namespace

bool ReadStartupFileAnswer(const std::uint8_t* answer, std::size_t length, FileAnswerView& out)
{
    if (!answer || length < kFileAnswerBytesAt) return false;
    const std::int32_t size = AnswerInt32(answer + kFileAnswerSizeAt);
    if (size < 0 || std::size_t(size) > length - kFileAnswerBytesAt) return false;
    const char* field = reinterpret_cast<const char*>(answer + kFileAnswerNameAt);
    const void* end = std::memchr(field, 0, kFileAnswerNameWidth);
    const std::size_t n = end ? std::size_t(static_cast<const char*>(end) - field) : kFileAnswerNameWidth;
    out.name = plat::fromGbk(std::string_view(field, n));
    out.data = answer + kFileAnswerBytesAt;
    out.size = std::size_t(size);
    return true;
}

std::string LastPathPart(const std::string& name)
{
    const std::size_t at = name.find_last_of("/\\");
    return at == std::string::npos ? name : name.substr(at + 1);
}

std::string PlainFileAnswerName(const std::string& name)
{
    const std::size_t underscore = name.find('_', 1);
    const std::size_t dot = name.find('.', 1);
    if (underscore == std::string::npos || dot == std::string::npos) return {};
    return name.substr(0, underscore) + name.substr(dot);
}

std::vector<const std::uint8_t*> CountedRecords(const std::uint8_t* answer, std::size_t length, std::size_t recordSize)
{
    std::vector<const std::uint8_t*> records;
    if (!answer || length < kRecordsAt || recordSize == 0) return records;
    const std::size_t count = std::size_t(std::uint16_t(answer[kRecordCountAt] | answer[kRecordCountAt + 1] << 8));
    const std::size_t fit = (length - kRecordsAt) / recordSize;
    for (std::size_t i = 0; i < count && i < fit; ++i) records.push_back(answer + kRecordsAt + i * recordSize);
    return records;
}

bool CountedAnswerWhole(const std::uint8_t* answer, std::size_t length, std::size_t recordSize)
{
    if (!answer || length < kRecordsAt || recordSize == 0) return false;
    const std::size_t count = std::size_t(std::uint16_t(answer[kRecordCountAt] | answer[kRecordCountAt + 1] << 8));
    return count <= (length - kRecordsAt) / recordSize;
}

ChuQuanData ChuQuanFromItem(const std::uint8_t* item)
{
    ChuQuanData e;
    plat::RecordReader r(item, kExRightItemSize);
    r.i32(e.date);
    r.f32(e.bonus);
    r.f32(e.rights);
    r.f32(e.rightsPrice);
    r.f32(e.dividend);
    e.flag = 1;
    e.Compute();
    return e;
}

std::vector<ExRightGroup> WalkExRightGroups(const std::uint8_t* answer, std::size_t length, bool* whole)
{
    std::vector<ExRightGroup> groups;
    if (whole) *whole = false;
    if (!answer || length < kRecordsAt) return groups;
    const std::int32_t declared = AnswerInt32(answer + kExRightLengthAt);
    // The walk ends at the declared length or at the bytes received, whichever comes first.
    std::size_t end = length - kRecordsAt;
    const bool cut = declared < 0 || std::size_t(declared) > end;
    if (declared >= 0 && std::size_t(declared) < end) end = std::size_t(declared);
    const std::uint8_t* base = answer + kRecordsAt;
    std::size_t at = 0;
    while (at + kExRightGroupHead <= end) {
        if (AnswerInt32(base + at) == -1) break;
        ExRightGroup group;
        group.code = CodeInfo::fromBytes(base + at);
        at += kExRightGroupHead;
        bool closed = false;
        while (at + 4 <= end) {
            if (AnswerInt32(base + at) == -1) {
                at += 4;
                closed = true;
                break;
            }
            if (at + kExRightItemSize > end) break;
            group.items.push_back(ChuQuanFromItem(base + at));
            at += kExRightItemSize;
        }
        if (!closed) return groups;  // cut short: dropped with the rest
        groups.push_back(std::move(group));
    }
    // Whole: the declared bytes arrived and nothing but a closing mark or less than a group head
    // is left after the last closed group.
    if (whole) *whole = !cut;
    return groups;
}

std::int32_t ShanghaiTradeDate()
{
    const CKtBourseInfo* shanghai = FindBourseOfMarket(0x1100);
    return shanghai ? shanghai->record().date : 0;
}

bool WriteTradeDateVersion(const std::string& key)
{
    const std::int32_t date = ShanghaiTradeDate();
    if (date == 0) return false;
    return IniWriteInt(kLastUpdatedSection, key, date, CPublicData::MainProfilePath());
}

void SetRadarEventSink(RadarEventSink sink) { RadarSinkSlot() = std::move(sink); }

void PublishRadarEvent(const RadarEventItem& item)
{
    if (RadarSinkSlot()) {
        RadarSinkSlot()(item);
        return;
    }
    // Without a sink of their own the items go to the short-term event lists.
    IndicateResultSend row = IndicateResultFromRadarEvent(item);
    ShortEventDispatch(0, &row);
}
