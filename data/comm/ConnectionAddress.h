// Moving a connection to another server address (the server's address answer asks for it).
#pragma once

#include <cstdint>
#include <string>

class CCommDataManager;
class CommConnection;

// The address a connection is moved to; empty texts and port 0 leave the connection's own.
struct ConnectionAddressBlock {
    static constexpr std::size_t kProxyHostWidth = 64;
    static constexpr std::size_t kHostWidth = 128;
    std::string proxyHost;    // at most 64 bytes
    std::string tunnelHost;   // at most 64 bytes
    std::string host;         // at most 128 bytes
    std::uint32_t port = 0;
};

// Disconnects a connected connection, takes the block's non-empty host and non-zero port into
// its connect block and connects again. False for a missing connection or block.
bool ChangeConnectionAddress(CCommDataManager* manager, CommConnection* connection,
                             const ConnectionAddressBlock* block);
