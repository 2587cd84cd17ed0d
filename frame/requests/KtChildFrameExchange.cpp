// The child frame's smaller entry points for other windows: the window data exchange, the
// information requests, the list files the server sends, and the helpers around quotes,
// statics, style templates and page templates.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "common/AppServices.h"
#include "host/FrameAppHost.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/bindings/ApiDownLoad.h"
#include "common/settings/PublicData.h"
#include "common/settings/YellowBoyList.h"
#include "data/comm/CommDataManager.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/ReceivedFileRecord.h"
#include "dialogs/settings/StyleTemplate.h"
#include "host/KeyboardSpirit.h"
#include "frame/requests/FrameRequests.h"
#include "info/web/KtHtmlDlg.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/ui/Ipc.h"
#include "info/web/HtmlDlgOpener.h"
#include "view/ViewCutPage.h"
#include "view/pagefile/KtDocManager.h"

#include <cstring>

namespace {

constexpr std::uint32_t kExchangeFrameBits = 0x000F0000;
constexpr std::uint32_t kExchangeFrameKind = 0x00010000;
constexpr std::uint32_t kExchangeKey = 0x10001;
constexpr std::uint32_t kExchangeRequest = 0x10002;
constexpr std::uint32_t kExchangeRequestFlags = 2;
constexpr std::uint32_t kInfoRequestFlags = 4;
constexpr const char* kExchangeCodeListExtendFile = "CodeListExtend.ini";
constexpr const char* kExchangeYellowBoyFile = "YellowBoyList.ini";
constexpr std::int32_t kExchangeDownloadOptionFlags = 0xA0000;
constexpr const char* kExchangeDownloadSiteName = "资讯站点";
constexpr const char* kExchangeDownloadMarketName = "资讯";
// Statics answer: count at 16, 32-byte entries from 36.
constexpr std::size_t kStaticsCountAt = 16;
constexpr std::size_t kStaticsEntriesAt = 36;
constexpr std::size_t kStaticsEntrySize = 32;
// Quote answer: count at 16, 36-byte entries from 20.
constexpr std::size_t kExchangeQuoteCountAt = 16;
constexpr std::size_t kQuoteEntriesAt = 20;
constexpr std::size_t kQuoteEntrySize = 36;

std::uint32_t ExchangeWord(const std::uint8_t* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24); }
std::uint16_t ExchangeHalf(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

void PutGbkField(char* field, std::size_t width, const std::string& utf8)
{
    const std::string gbk = plat::toGbk(utf8);
    std::memcpy(field, gbk.data(), std::min(gbk.size(), width - 1));
}

// The window-exchange record: a code and two parameters (in this process: addresses).
struct WindowExchangeRecord {
    std::int32_t code;
    std::intptr_t first;
    std::intptr_t second;
};

} // namespace

plat::LParam CKtChildFrame::OnWindowDataExchange(plat::WParam w, plat::LParam l)
{
    if (l == 0) return 0;
    // Codes 0x10001 and 0x10002 carry addresses: only a sender in this process passes them.
    if (plat::Ipc::cameFromOutside(plat::registerMessage(kMsgWindowDataExchange), w, l)) return 0;
    const auto* record = reinterpret_cast<const WindowExchangeRecord*>(l);
    const auto code = std::uint32_t(record->code);
    if ((code & kExchangeFrameBits) != kExchangeFrameKind) return 1;
    if (code == kExchangeKey)
        return plat::LParam(ForwardKeyToKeyboardSpirit(reinterpret_cast<plat::Window*>(record->first),
                                                       reinterpret_cast<plat::Msg*>(record->second)));
    if (code == kExchangeRequest) {
        PostRequest(reinterpret_cast<void*>(record->first), int(record->second), kExchangeRequestFlags, 0);
        return 0;
    }
    return 0;
}

int CKtChildFrame::PostInfoRequest(void* buffer, int length)
{
    return PostRequest(buffer, length, kInfoRequestFlags, 0);
}

bool PassPageAnswer(const CommEventRecord& record, const std::uint8_t* packet)
{
    if (!packet || record.received < 2) return false;
    const std::uint16_t type = ExchangeHalf(packet);
    if (type != kPageListRequest && type != kFileFetchRequest) return false;
    COstBaseDialog* dialog = GetHtmlDlg();
    if (!dialog || !dialog->exists()) return true;
    CommEventRecord answer = record;
    answer.event = kPageAnswerEvent;
    answer.data = packet;
    dialog->send(plat::registerMessage(kMsgDownloadOther), 0, reinterpret_cast<plat::LParam>(&answer));
    return true;
}

int FrameOuterRequests::InstallListFile(const ReceivedFileRecord* record)
{
    if (!record || !record->bytes || record->size < ReceivedFileRecord::kDataAt) return 0;
    const std::uint8_t* p = record->bytes;
    const auto length = std::int32_t(ExchangeWord(p + ReceivedFileRecord::kLengthAt));
    // The data must lie inside the record.
    if (length < 0 || std::size_t(length) > record->size - ReceivedFileRecord::kDataAt) return 0;
    const char* pathField = reinterpret_cast<const char*>(p + ReceivedFileRecord::kPathAt);
    const std::size_t pathLength = strnlen(pathField, ReceivedFileRecord::kPathWidth);
    const std::string name = plat::fileName(plat::nativePath(plat::fromGbk(std::string_view(pathField, pathLength))));
    const std::string_view data(reinterpret_cast<const char*>(p + ReceivedFileRecord::kDataAt), std::size_t(length));
    if (plat::equalsNoCase(name, kExchangeCodeListExtendFile)) {
        // Only the fixed name is written, byte for byte, as a whole.
        if (!plat::writeFileAtomic(GetUserDataPath(kFolderSetting) + kExchangeCodeListExtendFile, data))
            return 0;
        return 0;
    }
    if (!plat::equalsNoCase(name, kExchangeYellowBoyFile)) return 0;
    std::vector<std::string> lines;
    if (SplitStringToArray(std::string(data), "\r\n", lines) <= 0) return 0;
    CPublicData* publicData = GetPublicData();
    if (!publicData) return 0;
    CYellowBoyList& list = publicData->GetYellowBoyList();
    for (const std::string& line : lines) {
        std::vector<std::string> parts;
        if (SplitStringToArray(line, "=", parts) < 2) continue;
        list.AddEntry(parts[0], parts[1]);
    }
    return 0;
}

int FindInstrumentInAnswer(const std::string& code, std::uint8_t* out, std::size_t outSize, const std::uint8_t* answer,
                           std::size_t length)
{
    if (!out || outSize < kFoundQuoteSize || !answer || length < kQuoteEntriesAt) return 0;
    const std::size_t count = ExchangeHalf(answer + kExchangeQuoteCountAt);
    if (kQuoteEntriesAt + count * kQuoteEntrySize > length) return 0;
    const std::string wanted(plat::trimBlanks(code));
    struct Field {
        std::size_t from, to, size;
    };
    static const Field kFields[] = {{8, 12, 4},  {12, 16, 4}, {16, 20, 4}, {24, 24, 2}, {26, 26, 2},
                                    {28, 42, 2}, {30, 44, 2}, {32, 46, 2}, {34, 58, 2}};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = answer + kQuoteEntriesAt + i * kQuoteEntrySize;
        if (!plat::equalsNoCase(plat::trimBlanks(CodeInfo::fromBytes(entry).codeText()), wanted)) continue;
        for (const Field& f : kFields) std::memcpy(out + f.to, entry + f.from, f.size);
        return 1;
    }
    return 0;
}

int FrameOuterRequests::UpdateInstrumentStatics(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length < kStaticsEntriesAt) return 0;
    const auto count = std::int16_t(ExchangeHalf(answer + kStaticsCountAt));
    if (count <= 0) return 1;
    const std::size_t whole = std::min<std::size_t>(std::size_t(count), (length - kStaticsEntriesAt) / kStaticsEntrySize);
    bool changed = false;
    for (std::size_t i = 0; i < whole; ++i) {
        const std::uint8_t* entry = answer + kStaticsEntriesAt + i * kStaticsEntrySize;
        const CodeInfo key = CodeInfo::fromBytes(entry);
        StockUserInfo* stock = FindStockByCodeInfo(&key, false);
        if (!stock) continue;
        const auto preClose = std::int32_t(ExchangeWord(entry + 8));
        const std::uint32_t divisor = ExchangeWord(entry + 12);
        // Both values must differ, or the entry changes nothing.
        if (preClose == stock->preClose || divisor == stock->volumeBase) continue;
        // Stamped, so that a market initialisation that waited in its queue keeps them.
        stock->SetQuotedPreClose(preClose);
        stock->SetQuotedVolumeBase(divisor);
        changed = true;
        if (CViewCutPage* page = m_frame.GetCurrentPage()) page->invalidate(true);
    }
    if (changed) m_frame.RefreshCodeLists();
    return 1;
}

CApiDownLoad* GetDownloadApi()
{
    static std::unique_ptr<CApiDownLoad> api;
    if (api) return api.get();
    api = std::make_unique<CApiDownLoad>();
    // No download library ships: its load fails and the download commands do nothing.
    if (api->Load() && api->Start()) {
        DownloadOptionRecord option;
        option.flags = kExchangeDownloadOptionFlags;
        const AppServices* app = GetAppServices();
        PutGbkField(option.profile, sizeof option.profile, app ? app->GetProfileFile() : CPublicData::MainProfilePath());
        PutGbkField(option.site, sizeof option.site, kExchangeDownloadSiteName);
        PutGbkField(option.market, sizeof option.market, kExchangeDownloadMarketName);
        api->SetOption(&option);
    }
    return api.get();
}

int ReapplyStyleTemplates(const std::string& previous, bool refresh, bool font)
{
    CPublicData* data = GetPublicData();
    if (!data) return 0;
    std::string colourName;
    std::string fontName;
    std::string keyName;
    data->GetStyleTemplates(colourName, fontName, keyName);
    if (plat::equalsNoCase(font ? fontName : colourName, previous)) return 0;
    LoadStyleTemplate(colourName, fontName, 1 | 2 | 8);
    if (refresh)
        if (CKtChildFrame* frame = GetCurrentChildFrame()) frame->RefreshAllFrames();
    return 1;
}

plat::DocTemplate* FindPageTemplate(int pageType)
{
    return FindViewTypeTemplate(std::uint16_t(pageType));
}

int GetDefaultPageType() { return int(kMktReportShanghaiA); }
