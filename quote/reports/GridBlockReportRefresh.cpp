// The hot-block report's data: the block refresh worker, the member-quote request and answer,
// the calculation request, the stored report and the answer watchdog.
#include "quote/reports/GridBlockReport.h"

#include "host/CommandIds.h"
#include "host/Messages.h"
#include "chart/objects/KtRequest.h"
#include "common/RunLog.h"
#include "common/blocks/BlockFiles.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePopups.h"
#include "host/WindowPlacement.h"
#include "host/FormulaHost.h"
#include "data/comm/CommDataManager.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// The worker's posts to the report: progress (lParam in millionths), loaded, gave up.
constexpr const char* kRefreshPostMessage = "Block Refresh Post";
constexpr plat::WParam kPostProgress = 1;
constexpr plat::WParam kPostLoaded = 2;
constexpr plat::WParam kPostGaveUp = 3;

struct GaveUp {
    std::string message;  // empty: nothing to show
};

plat::MsgId RefreshPostId()
{
    static const plat::MsgId id = plat::registerMessage(kRefreshPostMessage);
    return id;
}

void PutU16(std::uint8_t* at, std::uint16_t v)
{
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(at[i]) << (8 * i);
    return v;
}


} // namespace

// ===== the child frame =====

bool CGridBlockReport::HasChildFrame() { return WorkspaceHasFrame(); }

bool CGridBlockReport::IsOnline() { return HasChildFrame() && IsServerKindConnected(1); }

bool CGridBlockReport::SendPacket(const std::uint8_t* packet, int length)
{
    return RequestSend(const_cast<std::uint8_t*>(packet), length, nullptr, 1, 0, nullptr, 0) > 0;
}

void CGridBlockReport::PostCommandToChildFrame(std::uint32_t command)
{
    WorkspaceRunCommand(command, true);
}

void CGridBlockReport::PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l)
{
    WorkspacePostToFrame(plat::registerMessage(kMsgCompileData), code, plat::LParam(l));
}

void CGridBlockReport::SendCompileDataToSelf(std::uintptr_t code) { OnCompileData(code, 0); }

// ===== block refresh =====

int CGridBlockReport::LoadBlocks(std::atomic<int>& flag, BlockRefreshResult& out,
                                 const std::function<void(double)>& progress, std::string* message)
{
    std::vector<std::string> names;
    EnumBlocks(243, &names);
    if (!flag.load()) return 0;
    progress(0.05);
    // The favourites block is always listed; without a block file beside it there is nothing
    // to analyse.
    const bool noBlockFile = std::all_of(names.begin(), names.end(), [](const std::string& n) { return n == kFavouriteBlock; });
    if (noBlockFile) {
        if (message) *message = kTextNoBlockFiles;
        return 0;
    }
    const std::size_t n = names.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!flag.load()) return 0;
        auto block = std::make_unique<BlockInfo>();
        block->name = names[i];
        ReadBlockFile(&block->stocks, names[i], 0, nullptr, nullptr);
        out.blocks.push_back(std::move(block));
        progress(0.05 + 0.65 * double(i) / double(n));
    }
    if (CPublicData* data = GetPublicData()) data->GetSectionKeys(nullptr, &out.types, UserBlockDefPath(), BlockDefPath());
    const std::size_t m = out.types.size();
    for (std::size_t j = 0; j < m; ++j) {
        if (!flag.load()) return 0;
        progress(0.70 + 0.15 * double(j) / double(m));
    }
    return 1;
}

int CGridBlockReport::BlockRefreshThread(plat::WindowId report, plat::WindowId dialog)
{
    std::atomic<int>& flag = BlockRefreshFlag();
    const plat::MsgId post = RefreshPostId();
    auto result = std::make_unique<BlockRefreshResult>();
    std::string message;
    auto progress = [&](double fraction) { plat::postMessage(report, post, kPostProgress, plat::LParam(fraction * 1e6)); };
    const bool dialogGone = dialog != 0 && !plat::isWindow(dialog);
    if (!dialogGone && LoadBlocks(flag, *result, progress, &message)) {
        plat::postMessage(report, post, kPostLoaded, std::move(result));
        return 1;
    }
    auto gaveUp = std::make_unique<GaveUp>();
    gaveUp->message = message;
    // A report gone meanwhile gets nothing; the flag must not stay set then.
    if (!plat::postMessage(report, post, kPostGaveUp, std::move(gaveUp))) flag.store(0);
    return 0;
}

void CGridBlockReport::StartBlockRefresh()
{
    std::atomic<int>& flag = BlockRefreshFlag();
    if (flag.load()) return;
    if (LiveReportProgress()) FormulaCloseRunProgress();
    plat::Window* parent = WorkspaceOwner();
    if (!parent) parent = this;
    bool made = false;
    ProgressDisplay* dialog = FormulaLiveOrNewRunProgress(parent, &made);
    plat::Window* dialogWindow = dialog ? dialog->ProgressWindow() : nullptr;
    if (dialogWindow) {
        // The refresh stops only when the dialog closes; it has no cancel button of its own.
        if (plat::Window* cancel = dialogWindow->childById(plat::IDCANCEL)) cancel->show(plat::SW_HIDE);
        if (made) PlaceWindowByMainFrame(dialogWindow, kPlaceCentreOnMain);
    }
    if (dialog) {
        dialog->SetStatusText(kTextRefreshingBlocks);
        dialog->StopRunThroughFlag(&flag);
    }
    // Set here, on the UI thread, so a second command finds it at once.
    flag.store(1);
    const plat::WindowId report = id();
    const plat::WindowId dialogId = dialogWindow ? dialogWindow->id() : 0;
    try {
        std::thread([report, dialogId] { BlockRefreshThread(report, dialogId); }).detach();
    } catch (const std::exception&) {
        if (ProgressDisplay* d = LiveReportProgress()) {
            d->SetProgressPos(1.0);
            FormulaCloseRunProgress();
        }
        flag.store(0);
        plat::messageBox(this, kTextBlockThreadFailed, kBlockCaption, plat::MB_ICONWARNING);
    }
}

void CGridBlockReport::OnRefreshPost(plat::WParam kind, plat::LParam l)
{
    switch (kind) {
    case kPostProgress:
        if (ProgressDisplay* dialog = LiveReportProgress()) dialog->SetProgressPos(double(l) / 1e6);
        return;
    case kPostLoaded: {
        auto* result = reinterpret_cast<BlockRefreshResult*>(l);
        if (!result) return;
        // The dialog closed after the worker's last check: the refresh is given up, the lists
        // of the last refresh stay.
        if (!BlockRefreshFlag().load()) {
            SendCompileDataToSelf(reportcode::kCloseProgress);
            return;
        }
        BlockAnalysisData& shared = GetBlockAnalysisData();
        shared.FreeBlockList();
        shared.blocks = std::move(result->blocks);
        FreeGroups();
        auto all = std::make_unique<VyrGridBlockData>();
        all->name = kAllSystemBlocks;
        m_groups.push_back(std::move(all));
        for (const std::string& type : result->types) {
            auto group = std::make_unique<VyrGridBlockData>();
            group->name = type;
            m_groups.push_back(std::move(group));
        }
        if (ProgressDisplay* dialog = LiveReportProgress()) {
            dialog->StopRunThroughFlag(nullptr);
            dialog->SetProgressPos(0.85);
        }
        BlockRefreshFlag().store(0);
        InvalidateGrid();
        SendCompileDataToSelf(reportcode::kStart);
        return;
    }
    case kPostGaveUp: {
        auto* gaveUp = reinterpret_cast<GaveUp*>(l);
        if (gaveUp && !gaveUp->message.empty())
            plat::messageBox(this, gaveUp->message, kReportCaption, plat::MB_ICONWARNING);
        SendCompileDataToSelf(reportcode::kCloseProgress);
        return;
    }
    default:
        return;
    }
}

plat::LParam CGridBlockReport::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == RefreshPostId()) {
        OnRefreshPost(w, l);
        return 0;
    }
    static const plat::MsgId commData = plat::registerMessage(kCommDataMessageName);
    if (msg == commData) {
        const auto* event = reinterpret_cast<const CommEventRecord*>(l);
        if (TakesAnswer(event)) return plat::LParam(OnCommData2(w, event));
    }
    return CGridReportAnalysisBase::onMessage(msg, w, l);
}

// ===== calculation =====

void CGridBlockReport::StartCalculation()
{
    PostReportCommand(kReportRangeItem, GetStockRangeText());
    if (ProgressDisplay* dialog = LiveReportProgress()) {
        dialog->SetStatusText(kTextInitTable);
        dialog->SetProgressPos(double(13.0f / 15.0f));
    }
    DeleteNonFixedRows();
    if (ProgressDisplay* dialog = LiveReportProgress()) dialog->SetProgressPos(53.0 / 60.0);
    GridTableInfo info;
    CKtGridTable::SetupTable(&info);
    if (ProgressDisplay* dialog = LiveReportProgress()) dialog->SetProgressPos(0.9);
    SetResultColumns(nullptr);
    RefreshOrShowStored();
}

int CGridBlockReport::RefreshOrShowStored()
{
    const bool online = IsOnline();
    if (GetCommand() != int(kCmdBlockRecalc)) {
        const bool usable = m_bStoreLoaded ? m_store.IsFresh() : (OpenFrom(nullptr) && m_store.IsFresh());
        if (usable || !online) {
            SendCompileDataToSelf(reportcode::kCloseProgress);
            GridTableInfo info;
            return SetupTable(&info);
        }
    }
    if (!online) {
        plat::messageBox(this, kTextOnlineOnly, kReportCaption, plat::MB_ICONWARNING);
        SendCompileDataToSelf(reportcode::kCloseProgress);
        GridTableInfo info;
        return SetupTable(&info);
    }
    SetCommand(int(kCmdBlockReport));
    std::vector<StockUserInfo*> codes = CollectBlockCodes();
    if (!HasChildFrame()) {
        SendCompileDataToSelf(reportcode::kCloseProgress);
        return 0;
    }
    m_bAwaiting = true;
    SendBlockRequest(&codes);
    return 1;
}

std::vector<StockUserInfo*> CGridBlockReport::CollectBlockCodes()
{
    const BlockAnalysisData& shared = GetBlockAnalysisData();
    std::vector<std::unique_ptr<formula::StockArea>> range;
    std::vector<formula::StockArea*> view;
    const std::size_t n = shared.blocks.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto area = std::make_unique<formula::StockArea>();
        area->name = shared.blocks[i]->name;
        area->id = -1;
        view.push_back(area.get());
        range.push_back(std::move(area));
        if (ProgressDisplay* dialog = LiveReportProgress()) dialog->SetProgressPos(0.90 + 0.05 * double(i) / double(n));
    }
    FormulaBuildStockRange(&view);
    return GetFormulaCalcContext().stocks;
}

std::unique_ptr<std::uint8_t[]> CGridBlockReport::BuildBlockRequest(const std::vector<StockUserInfo*>* codes,
                                                                    std::uint8_t serial, std::uint16_t* length)
{
    if (length) *length = 0;
    if (!m_bBuilding) return nullptr;
    std::vector<StockUserInfo*> collected;
    if (!codes || codes->empty()) {
        collected = CollectBlockCodes();
        codes = &collected;
    }
    std::vector<const StockUserInfo*> list;
    for (const StockUserInfo* s : *codes)
        if (s) list.push_back(s);
    if (list.empty()) return nullptr;
    if (list.size() > std::size_t(kMaxBlockRequestCodes)) {
        WriteRunLog("block quote request cut to " + std::to_string(kMaxBlockRequestCodes) + " of " +
                    std::to_string(list.size()) + " codes");
        list.resize(std::size_t(kMaxBlockRequestCodes));
    }
    const std::size_t count = list.size();
    const std::size_t size = 8 * count + 36;
    auto packet = std::make_unique<std::uint8_t[]>(size);
    std::memset(packet.get(), 0, size);
    std::uint8_t* p = packet.get();
    PutU16(p, kBlockQuoteRequest);
    p[2] = serial;
    PutU32(p + 4, GetOwnerWord());
    list.front()->key.toBytes(p + 8);
    PutU16(p + 16, std::uint16_t(count + 2));
    PutU32(p + 20, 57);
    PutU16(p + 28, 0x0800);
    PutU16(p + 30, std::uint16_t(count));
    for (std::size_t i = 0; i < count; ++i) list[i]->key.toBytes(p + 32 + 8 * i);
    if (length) *length = std::uint16_t(size);
    return packet;
}

int CGridBlockReport::SendBlockRequest(const std::vector<StockUserInfo*>* codes)
{
    const std::uint8_t serial = NextRequestSerial(1);
    m_bBuilding = true;
    std::uint16_t length = 0;
    std::unique_ptr<std::uint8_t[]> packet = BuildBlockRequest(codes, serial, &length);
    if (packet) packet[3] = std::uint8_t((packet[3] & 3) | 4);
    m_bBuilding = false;
    if (ProgressDisplay* dialog = LiveReportProgress()) dialog->SetStatusText(kTextRefreshingQuotes);
    if (packet && length > 0) SendPacket(packet.get(), length);
    setTimer(m_nWatchdogId, kBlockAnswerWaitMs);
    return 0;
}

bool CGridBlockReport::TakesAnswer(const CommEventRecord* event)
{
    return event && event->data && event->received >= 16 &&
           (event->data[0] | (event->data[1] << 8)) == kBlockQuoteRequest &&
           requestOwner.IsOwnAnswer(event->data, std::size_t(event->received));
}

std::intptr_t CGridBlockReport::OnCommData2(std::uintptr_t, const CommEventRecord* event)
{
    if (!event || event->received < 16 || !event->data) return 0;
    const std::uint8_t* packet = event->data;
    if ((packet[0] | (packet[1] << 8)) != kBlockQuoteRequest) return 0;
    if (!requestOwner.IsOwnAnswer(packet, std::size_t(event->received))) return 0;
    if (ProgressDisplay* dialog = LiveReportProgress())
        if (event->total > 0) dialog->SetProgressPos(0.95 + 0.05 * double(event->received) / double(event->total));
    killTimer(m_nWatchdogId);
    if (event->word4 != 4) {
        setTimer(m_nWatchdogId, kBlockAnswerWaitMs);
        return 0;
    }
    FormulaCloseRunProgress();
    if (!m_bAwaiting) return 0;
    return OnBlockAnswer(packet, std::size_t(event->received));
}

int CGridBlockReport::OnBlockAnswer(const std::uint8_t* answer, std::size_t length)
{
    m_bAwaiting = false;
    CopyNowData(answer, length);
    ClearResults(true, -1);
    if (HasChildFrame()) PostCompileDataToChildFrame(kCmdBlockReport, 0);
    SetRunning();
    return 1;
}

int CGridBlockReport::CopyNowData(const std::uint8_t* answer, std::size_t length)
{
    BlockAnalysisData& shared = GetBlockAnalysisData();
    shared.FreeQuoteMap();
    std::size_t records = 0;
    if (answer && length >= 28) {
        // Only whole records of the bytes received count.
        const std::size_t declared = GetU32(answer + 24);
        records = std::min(declared, length - 28) / 24;
    }
    std::string dump;
    for (std::size_t i = 0; i < records; ++i) {
        const std::uint8_t* r = answer + 28 + 24 * i;
        const CodeInfo code = CodeInfo::fromBytes(r);
        const auto open = std::int32_t(GetU32(r + 8));
        const auto newest = std::int32_t(GetU32(r + 12));
        const auto hands = std::int32_t(GetU32(r + 16));
        const std::uint32_t bits = GetU32(r + 20);
        float amount = 0;
        std::memcpy(&amount, &bits, sizeof amount);
        const std::string text = code.codeText();
        char line[256];
        std::snprintf(line, sizeof line, "代码:%s \t最新价: %d \t开盘价: %d \t金额: %.3f \t总手: %d\r\n", text.c_str(),
                      newest, open, double(amount), hands);
        dump += line;
        auto quote = std::make_unique<BlockMemberQuote>();
        quote->SetAmount(amount);
        quote->SetNewest(newest);
        quote->SetOpen(open);
        quote->SetHands(hands);
        quote->SetCode(code);
        shared.quotes[text] = std::move(quote);
    }
    plat::writeFileAtomic(BlockQuoteDumpPath(), dump);
    return 1;
}

// ===== stored report =====

int CGridBlockReport::SaveAs(const std::string* path)
{
    m_bStoreLoaded = true;
    m_store.Stamp();
    return m_store.Save(path ? *path : BlockReportPath());
}

int CGridBlockReport::OpenFrom(const std::string* path)
{
    if (!m_store.Load(path ? *path : BlockReportPath())) return 0;
    m_bStoreLoaded = true;
    return 1;
}

// ===== Compile Data and the watchdog =====

std::intptr_t CGridBlockReport::OnCompileData(std::uintptr_t code, std::intptr_t data)
{
    if (code == kCmdBlockRecalc || code == kCmdBlockReport) {
        if (data < 0) {
            SetCommand(int(code));
            StartBlockRefresh();
            return 1;
        }
        PostReportCommand(kReportRangeItem, GetStockRangeText());
        formula::SelStockRequest* request = FillRequest(kBlockCalcKind, false);
        BlockAnalysisData& shared = GetBlockAnalysisData();
        m_columnBlock.blockList = &shared.blocks;
        m_columnBlock.quoteMap = &shared.quotes;
        return reinterpret_cast<std::intptr_t>(request);
    }
    switch (code) {
    case reportcode::kResultRow: {
        const auto* progress = reinterpret_cast<const ReportProgressRecord*>(data);
        StockUserInfo* stock = progress && progress->result ? progress->result->stock : nullptr;
        if (!stock) return 1;
        OstOneRowData* row = GetOrCreateRowMap(stock);
        if (!row) return 1;
        m_store.SetEntry(stock, row);
        return CGridReportAnalysisBase::OnCompileData(code, data);
    }
    case reportcode::kCloseProgress:
        FormulaCloseRunProgress();
        BlockRefreshFlag().store(0);
        return CGridReportAnalysisBase::OnCompileData(code, data);
    case reportcode::kRunEnd:
        CGridReportAnalysisBase::OnCompileData(code, data);
        SaveAs(nullptr);
        return 1;
    default:
        return CGridReportAnalysisBase::OnCompileData(code, data);
    }
}

void CGridBlockReport::OnTimer(std::uint32_t id)
{
    if (id == m_nWatchdogId && id != 0) {
        killTimer(id);
        if (LiveReportProgress()) {
            FormulaCloseRunProgress();
            plat::messageBox(this, IsOnline() ? kTextAnswerTimeout : kTextConnectionLost, kReportCaption,
                             plat::MB_ICONWARNING);
        }
    }
    CKtGridTable::OnTimer(id);
}
