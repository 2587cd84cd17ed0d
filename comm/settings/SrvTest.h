// The server speed test: connects to every server of one kind at once, ranks them by how long
// their connections take to come up, and stores the ranking (fastest current, fastest first).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/OstBaseDialog.h"
#include "platform/paint/ImageList.h"

struct CommConnectInfo;

namespace plat {
class ListView;
}

inline constexpr std::uint32_t kIddSrvTest = 11016;
inline constexpr int kIdcSrvTestList = 11018;
inline constexpr int kIdcSrvTestLimitCheck = 11005;
inline constexpr int kIdcSrvTestLimitEdit = 11041;
inline constexpr int kIdcSrvTestAutoClose = 11014;
inline constexpr const char* kSrvListSection = "行情服务地址";
inline constexpr int kSrvTestDefaultPort = 9999;
inline constexpr std::int32_t kSrvTestFailedValue = 16777215;
inline constexpr std::int32_t kSrvTestConnectFlag = 0x1000;
inline constexpr std::uint32_t kSrvTestTimer = 1;

// The connections of the test. The library's own session layer by default; tests put in theirs.
class SrvTestConnector {
public:
    virtual ~SrvTestConnector() = default;
    // The session handle of the new connection, 0 when none was made.
    virtual std::int32_t Connect(CommConnectInfo& block) = 0;
    virtual bool IsOpen(std::int32_t handle) = 0;
    virtual void Close(std::int32_t handle) = 0;
};
// Null goes back to the library's own.
void SetSrvTestConnector(SrvTestConnector* connector);

// One list row's test.
struct SrvTestRow {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int32_t state = 0;  // 0 not started, 1 testing, 2 finished
    std::int32_t handle = 0;  // the session of the row's connection
    std::int32_t row = 0;
    std::int32_t value = 0;
};

// The rating text of an elapsed time in seconds.
std::string SrvTestRating(std::int64_t elapsed);

class CSrvTest : public COstBaseDialog {
public:
    // listFile and combo select the file mode; kind 1-7.
    CSrvTest(int kind, int flags, const std::string& listFile, plat::WindowId combo);
    ~CSrvTest() override;

    plat::ListView* List() const;
    int Kind() const { return m_nKind; }
    bool IsTesting() const;
    // The row record of a list row; null when it has none.
    const SrvTestRow* RowRecord(int row) const;
    // The server name (after the kind prefix) of a row, as shown.
    std::string RowName(int row) const;
    void OnTimer();
    // Stores the ranking now (on stop and at the close).
    void StoreResult();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPostNcDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onTimer(std::uint32_t timerId) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void AddRow(const std::string& name, const std::string& section, const std::string& address, int port);
    void StartTest();
    void StopTest();
    void Finish(SrvTestRow& record, const std::string& status);
    void SortRows();
    int RowOf(const SrvTestRow* record) const;
    SrvTestRow* RecordOfHandle(std::int32_t handle);
    void FreeRecords();

    int m_nKind;
    int m_nFlags;
    std::string m_listFile;
    plat::WindowId m_combo;
    int m_nTickLimit = 0;
    plat::ImageList m_images;
    // Row records by session handle; the list's item data points at them.
    std::map<std::int32_t, std::unique_ptr<SrvTestRow>> m_records;
    // What each row stands for: its full section name, address and port.
    struct RowTarget {
        std::string section;
        std::string address;
        int port = 0;
    };
    std::vector<RowTarget> m_targets;  // indexed by the row's creation index
};

// Opens the test dialog and waits for its end; 1 when a test ran or was already open, 0 when
// refused (a combo given before and no list file now).
int RunServerTest(const char* listFile, int flags, plat::WindowId combo, int kind);
// The open test dialog, null when none.
CSrvTest* OpenServerTest();

// Makes the dialog and starts the test at once, as the test's user-interface thread did.
class CSrvTestThread {
public:
    bool InitInstance();
    int ExitInstance() { return 0; }
};
