// The server address page of the settings sheet: the servers of one kind, the current one,
// and adding, changing and deleting servers.
#pragma once

#include "comm/settings/ListRows.h"
#include "common/settings/CommSettingsRecords.h"
#include "controls/OstPropertyPage.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <string>
#include <vector>

class CCommunicationDllApp;
class CDlgAddBrantle;
namespace plat {
class ListView;
}

inline constexpr std::uint32_t kIddAddressPage = 11001;
inline constexpr int kIdcAutoSite = 11012;
inline constexpr int kIdcMainLogin = 11013;
// Brannock.ini: [登录设置] Login = "1" gives the full list with its editing buttons.
inline constexpr const char* kLoginSettingSection = "登录设置";
inline constexpr const char* kLoginSettingKey = "Login";
// The port proposed for a new server.
inline constexpr std::uint32_t kDefaultServerPort = 9988;

class CPropertyPageAddress : public COstPropertyPage, public CListEditing {
public:
    CPropertyPageAddress(std::uint32_t templateId, int flags, CCommunicationDllApp& app);
    ~CPropertyPageAddress() override;

    int Kind() const { return m_nKind; }
    bool FullMode() const { return m_nFullMode != 0; }
    plat::ListView* List() const;
    // The section name of a row ("" when out of range).
    std::string RowKey(int row) const;
    // The main login box of this page, unticked and enabled (another kind took the main login).
    void ReleaseMainLogin();

    void OnAdd() override;
    void OnModify() override;
    void OnDelete() override;
    void OnSetDefault() override;
    void UpdateButtons() override;

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    void OnMainLogin();
    int AppendRow(const std::string& key, const CommConnectInfo& server);
    void FillRow(int row, const std::string& key, const CommConnectInfo& server);
    // The dialog's fields into the record, each cut to its field.
    static void StoreDialogFields(CommConnectInfo& server, const std::string& key, const CDlgAddBrantle& dlg);
    std::string ProfileFile() const;

    CCommunicationDllApp& m_app;
    plat::ImageList m_images;
    std::uint32_t m_nTemplateId;
    int m_nFullMode = 0;
    int m_nKind = 1;
    std::vector<std::string> m_rowKeys;  // the section name of each row
};

// The open address pages by server kind; the sheet registers its pages and empties it again.
void RegisterAddressPage(CPropertyPageAddress* page);
void UnregisterAddressPages();
std::vector<CPropertyPageAddress*> OpenAddressPages();
