// The information service's grade application wizard: the grades with the columns each opens
// and their fees, the user's average daily assets from the trading container, the chosen grade
// and way of paying, the grade's agreement and the application sent to the service.
#pragma once

#include "controls/OstBaseDialog.h"
#include "info/InfoServiceWindows.h"
#include "info/service/SpTables.h"
#include "info/service/VerbAnswers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CommEventRecord;
namespace plat {
class ListView;
}

// The container's assets question and answer ("OSTKTMSG"): the request's 9 bytes and the
// answer, which holds at least 16; the container answers the window its property of the
// message's name names.
inline constexpr std::int32_t kGradeAssetsQuestion = 54;
inline constexpr std::size_t kGradeAssetsRequestSize = 9;
inline constexpr std::size_t kGradeAssetsAnswerSize = 16;
inline constexpr const char* kGradeContainerMessage = "OSTKTMSG";

class CZiXunUserGrade : public COstBaseDialog, public ServiceAnswerReader {
public:
    static constexpr std::uint32_t kDialogId = 10271;
    static constexpr int kTitleId = 10404;
    static constexpr int kPromptCheckId = 10412;
    static constexpr int kReloginId = 10411;
    static constexpr int kUpdateId = 10410;
    static constexpr int kUserLabelId = 10407;
    static constexpr int kNameLabelId = 10413;
    static constexpr int kCurrentLabelId = 10408;
    static constexpr int kHighestLabelId = 10409;
    static constexpr int kModeLabelId = 10405;
    static constexpr int kModeComboId = 10402;
    static constexpr int kGradeLabelId = 10406;
    static constexpr int kGradeComboId = 10399;
    static constexpr int kPeriodComboId = 10403;
    static constexpr int kMatrixListId = 10401;
    static constexpr int kGradeListId = 10400;
    static constexpr int kFeeListId = 10396;
    static constexpr int kPageTextId = 10414;
    static constexpr int kBackId = 10398;
    static constexpr int kNextId = 10397;
    static constexpr plat::MsgId kNotifyMessage = plat::WM_USER + 1000;
    static constexpr std::uint32_t kAssetsTimer = 1;
    static constexpr std::uint32_t kAssetsWaitMs = 30000;

    // A posted notification: its own text, the title and the box flags.
    struct Notification {
        plat::WindowId owner = 0;
        std::string text;
        std::string title = "资讯等级申请协议";
        std::uint32_t flags = 64;
    };

    explicit CZiXunUserGrade(plat::Window* parent = nullptr);
    ~CZiXunUserGrade() override;

    int ShowModal();
    // Until a runner is set the dialog itself runs (tests put theirs in).
    using Runner = std::function<int(int mode)>;
    static void SetRunner(Runner runner);

    // The list gets a column per cell of the grid's row 0 (the widths, else 80 pixels) and a row
    // per further grid row; nothing for no list or an empty grid.
    static void FillListFromGrid(plat::ListView* list, const CQrmGrid& grid, const std::vector<int>* widths,
                                 int selection, int fullRow);

    // The information answers the frame hands the registered window, and the container's.
    bool OnCommData(const CommEventRecord* record) override;
    void OnContainerAnswer(plat::WParam length, const std::uint8_t* record);
    void PostNotification(const std::string& text, int code);
    void StartAssetsCheck();
    void SendGradeRequest();
    void SendApplyCheck(double value);
    void ShowPage();
    void OnNext();
    void OnBack();

    int GetPage() const { return m_nPage; }
    int GetApplyMode() const { return m_nApplyMode; }
    const CQrmGrid& GetGradeGrid() const { return m_gradeGrid; }
    const CQrmGrid& GetFeeGrid() const { return m_feeGrid; }
    const CQrmGrid& GetServiceMatrix() const { return m_serviceMatrix; }
    const CZXSrvInfoMap& GetGradeMap() const { return m_gradeMap; }
    const CZXSrvInfoMap& GetServiceMap() const { return m_serviceMap; }
    const std::map<std::string, std::string>& GetVisibleColumns() const { return m_visibleColumns; }
    bool IsAssetsTimerRunning() const { return m_nAssetsTimer != -1; }
    plat::WindowId GetContainerWindow() const { return m_containerWindow; }

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void onTimer(std::uint32_t timerId) override;
    void onDestroy() override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    bool SendProcedure(const std::string& text, std::int16_t funcNo);
    bool ShowChoicePage();
    bool ShowConfirmPage();
    void OnGradeAnswer();
    void OnServiceListAnswer();
    void OnApplicationAnswer();
    void OnApplyCheckAnswer();
    void SelectHighestGrade();
    void CloseDialog();
    void StopAssetsTimer();
    void OnNotification(plat::WParam code, Notification* record);
    void SelectGradeInLists(int selection);

    // Members in the wizard's order.
    std::string m_strUserNumber;
    std::string m_strDepartment;
    CSpRankInfoQuery m_rankQuery;
    CSpServiceRankListQuery m_serviceQuery;
    CSpRankApplicationSet m_application;
    std::string m_strCaption;
    int m_nUnitWidth = 8;
    CQrmGrid m_gradeGrid;
    CQrmGrid m_feeGrid;
    CQrmGrid m_serviceMatrix;
    CZXSrvInfoMap m_gradeMap;
    CZXSrvInfoMap m_serviceMap;
    std::map<std::string, std::string> m_visibleColumns;
    std::string m_strChosenGrade;
    int m_nPage = -1;
    int m_nApplyMode = -1;
    int m_nGradePosition = -1;
    int m_nFeePeriod = -1;
    std::int32_t m_nAssetsTimer = -1;
    int m_nServicesReady = 0;
    int m_nAssetsReady = 0;
    // The container window and the binding's answer window found at construction.
    plat::WindowId m_containerWindow = 0;
    std::intptr_t m_savedGradeWindow = 0;
    void* m_pSavedGradeDialog = nullptr;
    ServiceGradeWindow m_savedServiceWindow;
    bool m_bSavedBinding = false;
};

// The process-wide values of the wizard: the department used in requests and the user's
// current grade number.
int& GradeRequestDepartment();
int& GradeCurrentNumber();

// The openers: command 30034 ("ShowUserGradeDialog") and the frame's grade requests.
void RegisterUserGradeOpener();
int RunUserGradeDialog(plat::Window* owner);
