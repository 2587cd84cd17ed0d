// Sending the information service's table and verb requests for a window, and picking that
// window's answers out of the connection's data events.
#pragma once

#include "platform/base/HandleTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Window;
}
struct CommEventRecord;
struct TableReplyFrame;

// One window's requests leave at least this far apart.
inline constexpr std::uint32_t kTableRequestSpacingMs = 40;

// The 32-bit requester of a window's requests (the same one while the window keeps it).
plat::HandleTable::Handle TableRequesterOf(plat::Window& window);
// Forgets the window's requester and its waiting requests (when the window goes).
void ReleaseTableRequester(plat::Window& window);

// Wraps the procedure request into its 0x0C0A carrier and hands it to the current child
// frame (flags 1, server kind 1), now or after the spacing through a timer of the window.
// False when nothing can be queued (empty request, no window, not the UI thread).
bool SendTableRequest(const std::vector<std::uint8_t>& procedure, plat::Window& requester);
// A verb request: the 0x0C0A carrier whose text is "Action=<verb>", queued as above.
bool SendVerbRequest(const std::string& verb, plat::Window& requester);
// The requests of the window still waiting for their turn.
std::size_t PendingTableRequests(const plat::Window& window);

// A completed 0x0C0A answer addressed to the window: its body (GBK bytes). False for any other
// event, another window's answer or a body that is not all there.
bool ReadInfoServiceAnswer(const CommEventRecord& record, plat::Window& window, std::string& body);
// Such an answer's procedure frame, checked (a wrong check word drops it); the frame points into
// the record's data. False otherwise, with errorText set when the frame failed its checks.
bool ReadTableAnswer(const CommEventRecord& record, plat::Window& window, TableReplyFrame& frame,
                     std::string& errorText);
