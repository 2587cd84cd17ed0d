#include "data/comm/ConnectionAddress.h"

#include "data/comm/CommDataManager.h"

#include <algorithm>

bool ChangeConnectionAddress(CCommDataManager* manager, CommConnection* connection,
                             const ConnectionAddressBlock* block)
{
    (void)manager;
    if (!connection || !block) return false;
    if (connection->IsConnected()) connection->Disconnect();
    // The connect block holds one server address; the proxy hosts belong to the proxy records.
    if (!block->host.empty()) {
        const std::size_t n = std::min(block->host.size(), ConnectionAddressBlock::kHostWidth - 1);
        connection->block.SetRawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, block->host.substr(0, n));
    }
    if (block->port != 0 && block->port <= 0xFFFF) connection->block.SetU16(CommConnectInfo::kPort, std::uint16_t(block->port));
    connection->Connect();
    return true;
}
