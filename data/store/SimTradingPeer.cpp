#include "data/store/SimTradingPeer.h"

#include "platform/ui/Ipc.h"

bool NotifySimTradingPeer(const std::string& path)
{
    // Only the peer the user's own session published: never a window named by an answer.
    plat::RemoteWindow peer;
    if (!plat::Ipc::findWindow(kSimTradingWindowClass, "", &peer))
        return false;
    plat::LParam result = 0;
    return plat::Ipc::sendCopyData(peer, 0, kMoniCodeCopyKind, path.data(), path.size(), &result);
}
