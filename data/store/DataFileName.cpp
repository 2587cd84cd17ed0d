#include "data/store/DataFileName.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/instruments/SubMarket.h"
#include "common/FolderBuilder.h"
#include "common/instruments/MarketWord.h"
#include "data/store/DataFolders.h"
#include "common/instruments/MarketName.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"

namespace {

struct FilePart {
    const char* subFolder;  // null: none
    const char* extension;  // null: no code (fixed name) or no extension
    const char* fixedName;  // a file without the code
    bool afterCloseRoot = false;
    bool folderOnly = false;
};

struct PeriodPart {
    int period;
    const char* subFolder;
    const char* extension;
};

// Day periods in days, minute periods in five-minute units; the last row of each is the default.
constexpr PeriodPart kDayParts[] = {
    {7, "week/", ".week"}, {30, "month/", ".month"}, {90, "season/", ".season"},
    {360, "year/", ".year"}, {0, "day/", ".day"},
};
constexpr PeriodPart kMinuteParts[] = {
    {3, "min15/", ".15"}, {6, "min30/", ".30"}, {12, "min60/", ".60"},
    {24, "min120/", ".120"}, {48, "min240/", ".240"}, {0, "min/", ".nmn"},
};

template <std::size_t N>
FilePart periodPart(const PeriodPart (&table)[N], int period)
{
    for (const PeriodPart& p : table)
        if (p.period == period)
            return {p.subFolder, p.extension, nullptr};
    return {table[N - 1].subFolder, table[N - 1].extension, nullptr};
}

FilePart partOf(int16_t type, const int16_t* period)
{
    const int p = period ? *period : 0;
    switch (type) {
    case kNameDayBars: return periodPart(kDayParts, p);
    case kNameMinuteBars: return periodPart(kMinuteParts, p);
    case kNameOneMinuteBars: return {"min1/", ".nmn", nullptr};
    case kNameTrend: return {"tend/", ".ten3", nullptr};
    case kNameTicks: return {"TICK/", ".tik", nullptr};
    case kNameBigOrderTrend: return {"tend/", ".bso", nullptr};
    case kNameFinance: return {"FINANCE/", ".fin", nullptr};
    case kNameOtherGeneral:
    case kNameOtherBigOrders: return {"OTHER/", nullptr, nullptr, false, true};
    case kNameNotice: return {nullptr, nullptr, "notice.txt", true};
    case kNameShanghaiNews: return {nullptr, nullptr, "shNew.txt", true};
    case kNameShenzhenNews: return {nullptr, nullptr, "szNew.txt", true};
    case kNameQlNews: return {nullptr, nullptr, "qlNew.txt", true};
    case kNameQsNews: return {nullptr, nullptr, "qsNew.txt", true};
    case kNameBaseText: return {"BASE/", ".txt", nullptr};
    case kNameQtNews: return {nullptr, nullptr, "qtNew.txt", true};
    default: return {nullptr, "", nullptr};
    }
}

void trimTrailingSpace(std::string& s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Characters counted from 1, as the folding rules state them; beyond the code: NUL.
char at(const char* code, int n)
{
    return n >= 1 && n <= CodeInfo::kCodeLength ? code[n - 1] : '\0';
}

// Appends characters from..to (counted from 1), stopping at a NUL.
void appendRange(std::string& out, const char* code, int from, int to)
{
    for (int n = from; n <= to; ++n) {
        const char c = at(code, n);
        if (c == '\0')
            return;
        out += c;
    }
}

void appendEvenMark(std::string& out)
{
    if (!out.empty() && out.size() <= 5)
        out += 'A';
}

thread_local std::vector<std::string>* t_madeFolders = nullptr;

// The folder made (every level) unless this thread's scope has made it already.
void MakeFolder(const std::string& folder)
{
    std::vector<std::string>* made = t_madeFolders;
    if (made && std::find(made->begin(), made->end(), folder) != made->end())
        return;
    if (MakeDirectories(folder, true) && made)
        made->push_back(folder);
}

} // namespace

MadeFoldersScope::MadeFoldersScope() : m_outer(t_madeFolders) { t_madeFolders = &m_own.m_made; }

MadeFoldersScope::MadeFoldersScope(MadeFolders& run) : m_outer(t_madeFolders) { t_madeFolders = &run.m_made; }

MadeFoldersScope::~MadeFoldersScope() { t_madeFolders = m_outer; }

bool FoldFuturesCode(const CodeInfo& code, CodeInfo& out)
{
    if (GetMarketKind(code.market) != static_cast<int16_t>(kCategoryFutures))
        return false;
    const char* c = code.code;
    bool allLetters = true;
    for (int i = 0; i < CodeInfo::kCodeLength; ++i)
        allLetters = allLetters && isLetter(c[i]);
    if (allLetters)
        return false;
    const int length = static_cast<int>(strnlen(c, CodeInfo::kCodeLength));
    const bool firstOrSecondLetter = isLetter(at(c, 1)) || isLetter(at(c, 2));

    std::string folded;
    const auto cls = static_cast<uint16_t>(MarketClassOf(code.market));
    switch (cls) {
    case 0x4100:
        if (!isLetter(at(c, 1)))
            return false;
        folded += at(c, 1);
        if (length < 4)
            appendRange(folded, c, 2, 4);
        else
            appendRange(folded, c, 4, 6);
        if (at(c, 1) == 'A' && (10 * (at(c, 2) - '0') + (at(c, 3) - '0')) % 2 == 0)
            appendEvenMark(folded);
        break;
    case 0x4400:
        if (GetSubMarket(code.market) == 1)
            return false;
        [[fallthrough]];
    case 0x4200:
    case 0x4500:
    case 0x4800:
    case 0x4900:
    case 0x4300: {
        if (!firstOrSecondLetter)
            return false;
        const bool zhengzhou = cls == 0x4300;
        appendRange(folded, c, 1, 2);
        if (length < 5)
            appendRange(folded, c, 3, 4);
        else if (zhengzhou)
            appendRange(folded, c, 4, 5);
        else
            appendRange(folded, c, 5, 6);
        const bool marked = std::strncmp(c, "WS", 2) == 0 || std::strncmp(c, "SR", 2) == 0;
        if (zhengzhou && marked && (at(c, 3) - '0') % 2 == 0)
            appendEvenMark(folded);
        break;
    }
    case 0x4610:
    case 0x4620:
        if (length < 2)
            return false;
        for (int i = 0; i < length; ++i) {
            const bool digit = c[i] >= '0' && c[i] <= '9';
            if (!digit || i >= length - 2)
                folded += c[i];
        }
        break;
    default:
        return false;
    }
    out = CodeInfo(code.market, folded);
    return true;
}

std::string MakeDataFileName(const CodeInfo* code, int16_t type, int mode, const std::string& folder,
                             const int16_t* period)
{
    std::string base;
    if (folder.empty() && code)
        base = AfterCloseDataPath() + GetMarketName(code->market) + "/";
    else
        base = plat::nativePath(folder);

    const FilePart part = partOf(type, period);
    if (part.afterCloseRoot)
        return AfterCloseDataPath() + part.fixedName;

    const bool subFolderApplies = mode == kNameModeSubFolder || folder.empty();
    if (part.subFolder && subFolderApplies) {
        base += part.subFolder;
        MakeFolder(base);
    }
    if (part.folderOnly)
        return base;

    std::string codeText;
    if (code) {
        CodeInfo folded;
        const bool isFolded = GetMarketKind(code->market) == static_cast<int16_t>(kCategoryFutures) &&
                              FoldFuturesCode(*code, folded);
        codeText = CodeInfo::GetCodeText(isFolded ? &folded : code);
        trimTrailingSpace(codeText);
        // Outside text becomes a file name here: only a plain name is accepted.
        if (!codeText.empty() && !plat::isSafeFileName(codeText))
            return std::string();
    }
    std::string path = base + codeText;
    trimTrailingSpace(path);
    const bool periodKind = type == kNameDayBars || type == kNameMinuteBars;
    if (periodKind && !subFolderApplies)
        return path;
    return path + part.extension;
}

std::unique_ptr<plat::File> OpenDataFile(const std::string& path, bool keep)
{
    if (path.empty())
        return nullptr;
    auto file = std::make_unique<plat::File>();
    bool ok = false;
    if (keep)
        ok = file->open(path, plat::File::Mode::readWrite) ||
             file->open(path, plat::File::Mode::readWrite, true);
    else
        ok = file->open(path, plat::File::Mode::readWrite, true) && file->setLength(0);
    if (!ok)
        return nullptr;
    return file;
}

int32_t GetDataFileSize(const std::string& path)
{
    const std::int64_t size = plat::fileSize(path);
    if (size <= 0)
        return 0;
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}
