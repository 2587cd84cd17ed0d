// The ranking pages' shared cycle (request, answer, 5-second timer, request again while
// visible) and the market ranking's request 0x020D.
#include "view/views/ViewSortReport.h"

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/comm/CommLibraryAbi.h"
#include "host/RequestBytes.h"
#include "platform/base/HandleTable.h"
#include "quote/AnswerWalk.h"
#include "data/comm/QuoteListRequest.h"
#include "quote/pages/OstGridTableSpe.h"
#include "quote/pages/RankPanelInfo.h"

namespace {

constexpr std::uint32_t kSrRankingGridStyle = 0x50810000;
constexpr std::uint8_t kSrRequestFlagBit = 0x04;
constexpr std::uint16_t kSrRankingBodyUnits = 2;


} // namespace

plat::HandleTable& RankingTimerIds()
{
    static plat::HandleTable table(0x52410000);
    return table;
}

int RankingRowsThatFit(COstGridTableSpe* grid)
{
    constexpr int kDefaultRows = 9;
    if (!grid || !grid->parent() || !grid->parent()->parent()) return kDefaultRows;
    const int height = grid->GetDefRowHeight(0);
    if (height <= 0) return kDefaultRows;
    const int rows = static_cast<int>((grid->windowRect().height() - 0.5) / height);
    return rows <= 0 ? kDefaultRows : rows;
}

// ===== the shared ranking page =====

CViewRankingPage::CViewRankingPage() : m_nTimerId(RankingTimerIds().add(this)) {}

CViewRankingPage::~CViewRankingPage()
{
    RankingTimerIds().release(m_nTimerId);
    if (m_pGrid && m_pGrid->exists()) m_pGrid->destroy();
}

void CViewRankingPage::onInitialUpdate()
{
    CViewCutPage::onInitialUpdate();
    UpdatePageTitle(0);
}

plat::Rect CViewRankingPage::DeviceViewRect()
{
    plat::Rect rect;
    GetViewRect(&rect);
    LPtoDPRect(&rect);
    return rect;
}

int CViewRankingPage::CreateContent(const formula::FormulaParamInfo* record)
{
    if (m_pGrid || !record) return 0;
    auto grid = std::make_unique<COstGridTableSpe>();
    if (!grid->Create(DeviceViewRect(), this, 0, kSrRankingGridStyle)) return 0;
    grid->SetHostView(this);
    m_stocks.clear();
    GridTableInfo info;
    info.countWord = 1;
    // The flags word's low half is the kind; its top byte the minutes of the fast rankings.
    grid->SetPanel(CreateRankPanelInfo(record->second & 0xFFFF));
    grid->SetupTable(&info);
    grid->OpenRequest(record, 0);
    grid->OpenCodeList(&m_stocks);
    m_pGrid = std::move(grid);
    FitContent();
    return 1;
}

RankingPageOpeners::RankingPageOpeners(CViewRankingPage& page) : PageReportOpeners(page), m_ranking(page) {}

int RankingPageOpeners::OpenSortReport(void* target)
{
    const auto* record = static_cast<const formula::FormulaParamInfo*>(target);
    if (!record) return 0;
    m_ranking.CreateContent(record);
    if (!m_ranking.GetRankingGrid()) return 0;
    m_ranking.FitContent();
    m_ranking.RequestPageData();
    return 1;
}

void CViewRankingPage::FitContent()
{
    if (!m_pGrid || !m_pGrid->exists()) return;
    const plat::Rect view = DeviceViewRect();
    const plat::Rect now = screenToClient(m_pGrid->windowRect());
    if (now.right != view.right || now.bottom != view.bottom || now.left != view.left || now.top != view.top)
        m_pGrid->moveWindow(view, true);
}

void CViewRankingPage::ReloadContent()
{
    if (!m_pGrid) return;
    m_pGrid->LoadColumns(std::string());
    m_pGrid->RebuildTable();
}

void CViewRankingPage::ResetGrid()
{
    if (m_pGrid) m_pGrid->ResetRows();
}

StockUserInfo* CViewRankingPage::GetCurrentStock(int flag, int ignored)
{
    if (!m_pGrid) return CViewCutPage::GetCurrentStock(flag, ignored);
    return m_pGrid->GetFocusRowData();
}

void CViewRankingPage::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    FitContent();
}

void CViewRankingPage::onTimer(std::uint32_t id)
{
    if (id != m_nTimerId) {
        CViewCutPage::onTimer(id);
        return;
    }
    // A hidden page keeps its timer; the first tick once shown asks again.
    if (!isVisible()) return;
    killTimer(id);
    RequestPageData();
}

void CViewRankingPage::StartRefreshTimer() { setTimer(m_nTimerId, kRankingRefreshMs); }

void CViewRankingPage::SendRankingRequest()
{
    killTimer(m_nTimerId);
    if (!m_pGrid) return;
    std::vector<std::uint8_t> request = BuildRankingPacket(NextRequestSerial(0));
    if (request.empty()) return;
    std::vector<KtRequestBuffer> buffers{std::move(request)};
    std::vector<std::uint16_t> lengths{std::uint16_t(buffers.front().size())};
    BuildCombinedRequest(NextRequestSerial(0), buffers, lengths, {}, false, kRankingSendFlags, 0, 0, nullptr);
}

std::uint8_t* CViewRankingPage::BuildRequest(StockUserInfo**, std::uint8_t serial, int* outLength, int, int,
    std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths)
{
    if (outLength) *outLength = 0;
    if (!m_pGrid) return nullptr;
    m_lastRequest = BuildRankingPacket(serial);
    if (m_lastRequest.empty()) return nullptr;
    if (buffers && lengths) {
        buffers->push_back(m_lastRequest.data());
        lengths->push_back(std::uint16_t(m_lastRequest.size()));
        return nullptr;
    }
    if (outLength) *outLength = int(m_lastRequest.size());
    return m_lastRequest.data();
}

int CViewRankingPage::OnAcceptData(int, const CommEventRecord* record)
{
    if (record) TakeAnswer(*record);
    return 0;
}

// ===== the market ranking =====

std::vector<std::uint8_t> CViewSortReport::BuildRankingRequest(std::uint8_t serial)
{
    if (!m_pGrid || !m_pGrid->GetPanel()) return {};
    const formula::FormulaParamInfo* code = GetCurrentCode();
    std::vector<std::uint8_t> request(rankgrid::kRequestLength, 0);
    PutRequestU16(request, 0, kRankingPageRequest);
    request[2] = serial;
    request[3] = kSrRequestFlagBit;
    PutRequestU32(request, 4, m_pGrid->GetOwnerWord());
    PutRequestU16(request, 16, kSrRankingBodyUnits);
    PutRequestU16(request, 20, code->market);
    PutRequestU16(request, 22, std::uint16_t(m_pGrid->GetPanel()->kind));
    PutRequestU16(request, 24, std::uint16_t((std::uint32_t(code->second) >> 24) & 0xFF));
    PutRequestU16(request, 26, std::uint16_t(m_pGrid->geometry.GetTopleftNonFixedCell().row - 1));
    PutRequestU16(request, 28, std::uint16_t(RankingRowsThatFit(m_pGrid.get())));
    return request;
}

plat::LParam CViewSortReport::OnCommData(plat::WParam, plat::LParam l)
{
    if (l) TakeAnswer(*reinterpret_cast<const CommEventRecord*>(l));
    return 0;
}

std::vector<std::uint16_t> CViewSortReport::AnswerTypes() const { return {kRankingPageRequest}; }

int CViewSortReport::TakeAnswer(const CommEventRecord& record)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(&record, &length);
    if (!m_pGrid || !m_pGrid->GetPanel() || !answer || length < rankgrid::kPageHeader) return 0;
    if (GetAnswerU16(answer) != kRankingPageRequest) return 0;
    if (std::uint32_t(GetAnswerI32(answer + 4)) != m_pGrid->GetOwnerWord()) return 0;
    const std::uint16_t mask = GetAnswerU16(answer + rankgrid::kKindAt);
    const std::int16_t rows = std::int16_t(GetAnswerU16(answer + rankgrid::kCountAt));
    if (!(mask & std::uint16_t(m_pGrid->GetPanel()->kind)) || rows <= 0) return 0;
    FillRankingPage(m_pGrid.get(), answer, length, m_pGrid->GetPanel()->index);
    StartRefreshTimer();
    return 0;
}
