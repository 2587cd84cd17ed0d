// A child frame's session with the quote servers: data events as they come, the login answers,
// the start of the session and what a login shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/KtDataTip.h"
#include "platform/ui/Messages.h"

class CKtChildFrame;
struct CommEventRecord;
struct LoginBlock;

class FrameSession {
    // The tests read the notice, the tip and the prepared login types.
    friend struct ChildFrameProbe;
public:
    explicit FrameSession(CKtChildFrame& frame) : m_frame(frame) {}
    FrameSession(const FrameSession&) = delete;
    FrameSession& operator=(const FrameSession&) = delete;

    // One data event: expands, splits combined answers, reads login answers, keeps and delivers.
    // nesting: 0 for an answer as it came, 1 for a part of a combined one; inflateLeft: what the
    // answer being split may still expand to.
    // True when the answer was refused as cut (its records need more bytes than it holds).
    bool OnDataEvent(CommEventRecord& record, int nesting = 0, std::int64_t* inflateLeft = nullptr);
    // Publishes one answer on the answer bus: the frame's pages and the other subscribers hear it.
    void DeliverDataEvent(const CommEventRecord& record);
    // Reads a login answer; 1 when the answer asks for nothing further, else 0.
    int OnLoginAnswer(const CommEventRecord& record, const std::uint8_t* connectTail);
    // The worker's block back on the UI thread.
    void FinishLogin(LoginBlock& block);
    // The staged markets of one initialisation packet back on the UI thread.
    plat::LParam OnMarketInitStaged(plat::WParam w, plat::LParam l);
    // The next market packet is taken as the run's first again.
    static void ForgetStagedMarketsForTests();
    // The first call of the process reads the site record and connects (auto-connect) or
    // posts the login command; later calls do nothing. True when this call started it.
    bool StartSession();
    // After a connection: opens the request gate for the login type's start-up answers.
    void PrepareStartupRequests(int flags, int loginType);
    // Whether an answer notification came from the local data store's connection.
    bool IsLocalDataNotification(const CommEventRecord* record);
    // Shows a refusal or a failed connect as the frame's notice and keeps it.
    void ShowSessionNotice(const std::string& text);
    // The connection status beside the frame's lower right corner (made on first use).
    void ShowConnectionTip(const std::string& text);

private:
    // After each login answer: the options of FilterMenu.cfg's [选项] that follow a login.
    void ApplyLoginOptions(const CommEventRecord& record);
    // The site's 64-character text to the main frame's order-entry bar (WM_COPYDATA 308).
    void SendSiteTextToOrderBar();

    CKtChildFrame& m_frame;
    std::string m_strSessionNotice;
    std::unique_ptr<CKtDataTip> m_connectionTip;
    std::vector<int> m_preparedLoginTypes;
};
