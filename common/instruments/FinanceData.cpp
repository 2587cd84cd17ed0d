#include "common/instruments/FinanceData.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"

#include <map>
#include <memory>
#include <strings.h>

namespace {

std::unique_ptr<std::map<std::string, HisFinanceData>>& financeMap()
{
    static std::unique_ptr<std::map<std::string, HisFinanceData>> map;
    return map;
}

std::string codeField(const char* p)
{
    size_t n = 0;
    while (n < 6 && p[n]) ++n;
    return std::string(p, n);
}

bool fitsLayout(size_t size, int header, int record)
{
    return size >= size_t(header) && (size - size_t(header)) % size_t(record) == 0;
}

} // namespace

std::string FinanceFileImageFromAnswer(const uint8_t* data, size_t length)
{
    plat::RecordWriter out;
    out.fill(kFinanceFileHeader);
    const size_t count = length < size_t(kFinanceAnswerHeader) ? 0 : (length - kFinanceAnswerHeader) / kFinanceAnswerRecord;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* rec = data + kFinanceAnswerHeader + i * kFinanceAnswerRecord;
        out.fill(4);
        out.bytes(rec + 2, 6);  // the code text of the CodeInfo
        out.bytes(rec + 12, HisFinanceData::kImageSize - 4);
    }
    return std::string(reinterpret_cast<const char*>(out.data().data()), out.size());
}

std::string CurFinancePath() { return GetUserDataPath(kFolderSetting) + kFinanceFileName; }

int LoadCurFinance(const std::string& given)
{
    const std::string def = CurFinancePath();
    auto& map = financeMap();
    if (!given.empty() && strcasecmp(given.c_str(), def.c_str()) == 0) {
        plat::RecordWriter out;
        out.fill(kFinanceFileHeader);
        if (map)
            for (const auto& [code, rec] : *map) {
                out.fill(4);
                std::string c = code.substr(0, 6);
                c.resize(6, '\0');
                out.bytes(c.data(), 6);
                for (float v : rec.values) out.f32(v);
            }
        const auto& b = out.data();
        if (!plat::writeFileAtomic(def, std::string_view(reinterpret_cast<const char*>(b.data()), b.size())))
            WriteRunLog("finance file not written: " + def);
        return 0;
    }
    if (!map) map = std::make_unique<std::map<std::string, HisFinanceData>>();
    const std::string path = given.empty() ? def : given;
    std::string bytes;
    if (!plat::readFile(path, bytes)) {
        if (given.empty()) map->clear();
        return 0;
    }
    // Two layouts share the name: the file's own, and the downloaded table's. A file that fits
    // neither is read in the file's own layout up to its last whole record.
    const bool fileLayout = fitsLayout(bytes.size(), kFinanceFileHeader, kFinanceFileRecord);
    const bool answerLayout = fitsLayout(bytes.size(), kFinanceAnswerHeader, kFinanceAnswerRecord);
    // Where both fit, the file's own zero header decides.
    const bool zeroHead = bytes.size() >= size_t(kFinanceFileHeader) &&
                          bytes.find_first_not_of('\0') >= size_t(kFinanceFileHeader);
    if (answerLayout && !(fileLayout && zeroHead)) {
        bytes = FinanceFileImageFromAnswer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } else if (!fileLayout && bytes.size() > size_t(kFinanceFileHeader)) {
        WriteRunLog("finance file cut, its partial record dropped: " + path + " (" +
                    std::to_string(bytes.size()) + " bytes)");
        bytes.resize(kFinanceFileHeader +
                     (bytes.size() - kFinanceFileHeader) / kFinanceFileRecord * kFinanceFileRecord);
    }
    std::map<std::string, HisFinanceData> loaded;
    const size_t count = bytes.size() < size_t(kFinanceFileHeader)
                             ? 0
                             : (bytes.size() - kFinanceFileHeader) / kFinanceFileRecord;
    for (size_t i = 0; i < count; ++i) {
        const char* rec = bytes.data() + kFinanceFileHeader + i * kFinanceFileRecord;
        const std::string code = codeField(rec + 4);
        if (loaded.count(code)) continue;  // the first entry of a code is kept
        HisFinanceData data;
        data.flag = 1;
        plat::RecordReader r(reinterpret_cast<const uint8_t*>(rec + 10), kFinanceValueCount * 4);
        for (float& v : data.values) r.f32(v);
        loaded.emplace(code, data);
    }
    // An import that gives no code changes neither the table nor curfinance.fin.
    if (!given.empty()) {
        if (loaded.empty()) {
            WriteRunLog("finance import gave no code: " + given);
            return 0;
        }
        if (!plat::writeFileAtomic(def, bytes))
            WriteRunLog("finance file not replaced: " + def);
    }
    *map = std::move(loaded);
    return static_cast<int>(map->size());
}

bool FinanceMapExists() { return financeMap() != nullptr; }

void FreeFinanceMap(bool deleteMap)
{
    auto& map = financeMap();
    if (!map) return;
    map->clear();
    if (deleteMap) map.reset();
}

const HisFinanceData* FindFinanceData(const CodeInfo* key)
{
    auto& map = financeMap();
    if (!map || !key) return nullptr;
    const auto it = map->find(CodeInfo::GetCodeText(key));
    return it == map->end() ? nullptr : &it->second;
}

HisFinanceData* FinanceRecordForEdit(const std::string& code)
{
    auto& map = financeMap();
    if (!map) return nullptr;
    return &(*map)[code.substr(0, 6)];
}

double GetFinanceFieldValue(const HisFinanceData* record, int id)
{
    if (!record) return kInvalidFinanceValue;
    int n = 0;
    if (id >= 11151 && id <= 11159)
        n = 3 + (id - 11151);
    else if (id >= 11172 && id <= 11199)
        n = 12 + (id - 11172);
    else
        return kInvalidFinanceValue;
    return record->values[n - 1];
}

double GetFinanceFieldValueEx(const HisFinanceData* record, const CodeInfo* key)
{
    if (!key || !record) return kInvalidFinanceValue;
    const unsigned m = key->market;
    const unsigned type = m & 0xF;
    double v;
    if (type == 2)
        v = record->values[7 - 1];
    else if ((m & 0xF000) == 0x1000 && (m & 0x0F00) != 0 && (type == 0 || type == 14))
        v = 0;
    else
        v = record->values[9 - 1];
    // The marker stays the marker: scaled, it would read as a huge negative capital.
    return v == kInvalidFinanceValue ? v : v * 100;
}
