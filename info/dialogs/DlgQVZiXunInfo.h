// The service reservation dialog: the reservable services of the information service in a tree,
// the selected one's description, and the user's telephone and e-mail sent as a reservation.
#pragma once

#include "controls/OstBaseDialog.h"
#include "info/dialogs/Text.h"
#include "info/service/SpTables.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

struct CommEventRecord;
namespace plat {
class TreeView;
}

// False for an empty text or one shorter than minLength (when above 0); without anyPrefix it
// must begin with 13, 14, 15, 17, 18 or 19; true when only blanks, "-" and digits remain.
bool IsValidPhone(const std::string& text, int minLength, int anyPrefix);
// False for an empty text or one of maxLength characters or more (when above 0); true when the
// first "@" has two characters before it and two after it, no second "@" and a "." after it.
bool IsValidEmail(const std::string& text, int maxLength);

class CDlgQVZiXunInfo : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10290;
    static constexpr int kKindReservation = 2;
    static constexpr int kTreeId = 10305;
    static constexpr int kDescriptionCaptionId = 10436;
    static constexpr int kDescriptionId = 10437;
    static constexpr int kGroupId = 10446;
    static constexpr int kTelLabelId = 10441;
    static constexpr int kNameLabelId = 10442;
    static constexpr int kMailLabelId = 10443;
    static constexpr int kTelId = 10438;
    static constexpr int kNameId = 10439;
    static constexpr int kMailId = 10440;
    static constexpr int kRefreshId = 10445;
    static constexpr int kHelpId = 10444;
    static constexpr plat::MsgId kShowMessageMsg = 2025;

    explicit CDlgQVZiXunInfo(plat::Window* parent = nullptr);
    ~CDlgQVZiXunInfo() override;

    // The opener's values: the kind (2 reservation) and the service to select (-1 none).
    int m_nMode = 1;
    int m_nColumnId = -1;
    std::string m_strPreselectName;

    int DoModal() override;
    // Until a runner is set the dialog itself runs (tests put theirs in).
    using Runner = std::function<int(int mode, int columnId)>;
    static void SetRunner(Runner runner);
    // Whether a quote connection is there to send on (tests put theirs in).
    using ConnectionCheck = std::function<bool()>;
    static void SetConnectionCheckForTests(ConnectionCheck check);

    void ApplyKind();
    void OnRefresh();
    void OnSubmit();
    bool SendProcedureRequest(const std::string& text, std::int16_t funcNo);
    // Sends (send != 0) or posts the dialog message 2025 that shows the text in a box.
    void ShowMessage(const std::string& text, int send);
    // "OST Comm Data": true when the answer was this dialog's.
    bool OnCommData(const CommEventRecord* record);

    plat::TreeView* GetTree() const;
    CText* GetDescription() const { return m_pDescription.get(); }
    const std::map<int, std::string>& GetDescriptions() const { return m_mapDescriptions; }

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnSubmit(); }
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    struct MessageRecord {
        std::string text;
        std::string caption;
        std::uint32_t style = 0;
    };
    void FillList();
    void ShowSelection();

    std::unique_ptr<CText> m_pDescription;
    std::unique_ptr<CText> m_pHelp;
    std::unique_ptr<CText> m_pTel;
    std::unique_ptr<CText> m_pName;
    std::unique_ptr<CText> m_pMail;
    CSpReservationListQuery m_listQuery;
    CSpReservationSet m_reservation;
    std::map<int, std::string> m_mapDescriptions;
    MessageRecord m_message;
};

// The opener of menu command 30067 ("CDlgQVZiXunInfo").
void RegisterReservationOpener();
