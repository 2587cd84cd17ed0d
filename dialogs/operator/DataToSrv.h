// The relay window of a data download: a list of target quote servers, each with a connection
// of its own, to which every packet the download receives is forwarded; the targets' process
// reports are written to Setting/<row>.<address>.srvProcessinfo.
#pragma once

#include "common/settings/CommSettingsRecords.h"
#include "controls/OstBaseDialog.h"
#include "data/comm/CommDataManager.h"
#include "dialogs/operator/OperatorData.h"
#include "platform/controls/ListView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDataDownload;
class CDlgPrompt;

class CDataToSrv : public COstBaseDialog, public CCommDataNotify {
public:
    static constexpr std::uint32_t kDialogId = 30861;
    static constexpr std::uint32_t kStatusId = 1011;
    static constexpr std::uint32_t kListId = 10381;
    static constexpr std::uint32_t kConnectAllId = 10377;
    static constexpr std::uint32_t kAddId = 10378;
    static constexpr std::uint32_t kRemoveId = 10379;
    static constexpr std::uint32_t kRemoveAllId = 10380;
    static constexpr std::uint32_t kDisconnectAllId = 10382;
    static constexpr std::uint32_t kPasswordId = 10383;
    static constexpr std::uint32_t kConnectId = 10384;
    static constexpr std::uint32_t kDisconnectId = 10385;
    static constexpr std::uint32_t kLoadId = 10386;
    static constexpr std::uint32_t kSaveId = 10387;
    static constexpr std::uint32_t kStartConnectId = 10064;
    enum Column { kColPassword, kColAddress, kColPort, kColInfo, kColTransfer, kColumnCount };

    struct Target {
        std::int32_t password = 0;
        std::unique_ptr<CCommDataManager> connections;
        oper::ConnectBlock block;
        std::int32_t savedOption = 0;
        CommConnectInfo server;
        std::array<std::string, kColumnCount> cells;
    };

    // Creates and shows the window; owner (may be null) is told when it goes.
    explicit CDataToSrv(CDataDownload* owner);
    ~CDataToSrv() override;

    void SetSource(const oper::ConnectBlock& source);
    bool HasSource() const { return m_bHasSource; }
    // Sends the relay packet to every target; the sum of the sends (0: none took it).
    int RelayPacket(const std::uint8_t* packet, int length, std::int16_t operation);
    int CountConnectedTargets();

    // "1234;5": the password and the saved option; false when there is no number.
    static bool ParsePasswordText(const std::string& text, std::int32_t& password, std::int32_t& option);
    // Adds a target with the block; false (nothing added) when it is the source's server or a
    // row's. A message box tells of the source's.
    bool AddTarget(const oper::ConnectBlock& block, std::int32_t password, std::int32_t option,
                   const CommConnectInfo* server = nullptr);
    // "增加": the communication settings, then the password prompt.
    void OnAdd();
    // "加载配置" from a file: the rows made.
    int LoadTargets(const std::string& file);
    void ConnectTarget(std::size_t row);
    void DisconnectTarget(std::size_t row);
    void RemoveTarget(std::size_t row);
    void RemoveAll();
    bool ChangePassword(std::size_t row, const std::string& typed);
    // A whole packet from a target's connection.
    void OnTargetPacket(std::size_t row, const std::uint8_t* packet, int length);
    // The report file of a row ("" when its address makes no file name).
    std::string ReportPath(std::size_t row) const;

    std::size_t TargetCount() const { return m_targets.size(); }
    const Target& TargetAt(std::size_t row) const { return *m_targets[row]; }
    const std::string& GetNoticeText() const { return m_strNotice; }
    const std::string& GetLoadedFile() const { return m_strLoaded; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void onDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    plat::LParam OnQuoteEvent(plat::WParam w, plat::LParam l) override;

private:
    void SetCell(std::size_t row, Column column, const std::string& text);
    int SelectedRow() const;
    bool HasRowFor(const oper::ConnectBlock& block) const;
    // Appends a row unless one has the block's server (no source check: a loaded list keeps its
    // servers as written).
    bool AppendTarget(const oper::ConnectBlock& block, std::int32_t password, std::int32_t option,
                      const CommConnectInfo* server);
    bool IsTargetConnected(std::size_t row);
    void OpenConnections(Target& target);
    std::size_t RowOfEvent(const CommEventRecord& event) const;

    CDataDownload* m_pOwner = nullptr;
    plat::ListView m_list;
    std::vector<std::unique_ptr<Target>> m_targets;
    oper::ConnectBlock m_source;
    bool m_bHasSource = false;
    std::string m_strLoaded;
    std::string m_strNotice;
    std::size_t m_eventRow = 0;
    std::unique_ptr<CDlgPrompt> m_pPrompt;
};
