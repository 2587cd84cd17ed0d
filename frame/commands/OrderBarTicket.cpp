#include "frame/commands/OrderBarTicket.h"

#include "host/Messages.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "chart/right/DrawRTable.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "platform/base/BinaryRecord.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t kTicketStockAt = 1;
constexpr std::size_t kTicketPriceAt = kTicketStockAt + StockUserInfo::kImageSize;

} // namespace

CDlgToolBarInfoXiaDan* FindOrderEntryBar()
{
    plat::MdiFrame* main = ProgramMainFrame();
    return main ? dynamic_cast<CDlgToolBarInfoXiaDan*>(MainFrameFindBar(main, kOrderEntryBarKey)) : nullptr;
}

std::array<std::uint8_t, kTicketRequestSize> BuildTicketRequest(const RTableClickRecord& record)
{
    std::array<std::uint8_t, kTicketRequestSize> bytes{};
    bytes[0] = record.kind;
    if (record.stock) {
        plat::RecordWriter image(StockUserInfo::kImageSize);
        record.stock->WriteImage(image);
        const std::size_t n = std::min<std::size_t>(image.data().size(), StockUserInfo::kImageSize);
        std::memcpy(bytes.data() + kTicketStockAt, image.data().data(), n);
    }
    const std::uint32_t price = std::bit_cast<std::uint32_t>(record.value);
    for (int i = 0; i < 4; ++i) bytes[kTicketPriceAt + i] = std::uint8_t(price >> (8 * i));
    return bytes;
}

bool SendTicketToOrderBar(const RTableClickRecord* record)
{
    if (!record || !record->stock) return false;
    CDlgToolBarInfoXiaDan* bar = FindOrderEntryBar();
    if (!bar || !bar->exists()) return false;
    const std::array<std::uint8_t, kTicketRequestSize> request = BuildTicketRequest(*record);
    bar->send(plat::registerMessage(kMsgCompileDragData), CDlgToolBarInfoXiaDan::kTicketRequest,
              reinterpret_cast<plat::LParam>(request.data()));
    return true;
}
