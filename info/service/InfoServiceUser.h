// The information-service user record: what the information service told the program about the
// logged-in user, and the look-ups that decide whether an information item may be opened.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// By item name: the item's service.
struct InfoServiceRecord {
    std::int32_t nServiceNumber = 0;
    std::string strText;
    std::int32_t nReservation = 0;
    std::string strLink;
};

// By group or item name: its running number on the page.
struct InfoNamingRecord {
    std::int32_t nRunningNumber = 0;
};

class CInfoServiceUser {
public:
    static constexpr std::size_t kAccountHeaderSize = 78;
    static constexpr std::uint32_t kAccountClassMask = 0xF0000000;

    CInfoServiceUser() = default;
    CInfoServiceUser(const CInfoServiceUser&) = delete;
    CInfoServiceUser& operator=(const CInfoServiceUser&) = delete;

    void ResetUserRecord();
    void ClearServiceTables();
    int AreServiceTablesLoaded() const { return m_bTablesLoaded; }
    void SetServiceTablesLoaded(std::int8_t value) { m_bTablesLoaded = value; }
    // The rights word (the header's third 32-bit word) and its high four bits.
    std::uint32_t GetRightsWord() const;
    void SetRightsWord(std::uint32_t word);
    int GetAccountClassBits() const { return int(GetRightsWord() & kAccountClassMask); }
    int GetItemNameNumber(const std::string& name) const;
    int CheckItemService(const std::string& group, const std::string& item) const;
    int IsItemFree(const std::string& item) const;
    int IsTitleAllowed(int serviceNumber) const;
    int IsUserDepartment(int value) const { return value == m_nDepartment ? 1 : 0; }

    // What the information-tree page fills.
    void SetItemService(const std::string& item, const InfoServiceRecord& record);
    void SetTitleFlag(int serviceNumber, int flag) { m_mapTitleFlags[serviceNumber] = flag; }
    void SetItemNameNumber(const std::string& name, int number);
    bool HasItemName(const std::string& name) const { return m_mapItemNames.count(name) != 0; }
    void SetServiceName(const std::string& number, const std::string& name) { m_mapServiceNames[number] = name; }
    const InfoServiceRecord* FindItemService(const std::string& item) const;
    const std::map<int, int>& GetTitleFlags() const { return m_mapTitleFlags; }
    const std::map<std::string, std::string>& GetServiceNames() const { return m_mapServiceNames; }
    std::size_t GetItemServiceCount() const { return m_mapItemServices.size(); }

    std::array<std::uint8_t, kAccountHeaderSize> m_header{};
    std::int32_t m_nStarSwitch = 0;
    std::int32_t m_nInfoDate = 0;
    std::int32_t m_nDepartment = 0;
    std::string m_strServiceLevel;
    std::int32_t m_nInfoCount = 0;
    std::int32_t m_nValueD = 1;
    std::string m_strGradeName;
    std::string m_strUserName;
    // The user's number at the service (decimal text): the author id of the user's items.
    std::string m_strUserNumber;
    std::int32_t m_nValueE = 0;
    std::int32_t m_nValueF = 0;
    std::string m_strTextG;
    std::int32_t m_nValueH = 0;
    std::int32_t m_nValueI = 0;
    std::int32_t m_nValueJ = 0;
    std::int32_t m_nValueK = 0;
    std::string m_strTextN;
    std::int32_t m_nAverageAssetsApply = -1;
    std::int32_t m_nMembershipApply = -1;
    std::string m_strDisplayName;
    std::int32_t m_nValueL = 1;
    std::int32_t m_nValueM = 1;
    std::string m_strGradeList;
    // The research-report service: its address (the base of every research URL), the most codes
    // a search may carry (0: no limit) and the number of reports asked for.
    std::string m_strResearchUrl;
    std::int32_t m_nResearchMaxCodes = 0;
    std::int32_t m_nResearchTopCount = 0;

    // Non-zero when the information rights are not loaded, or the id has none or 0.
    int IsInfoDenied(int infoId) const;
    void SetInfoRight(int infoId, int value);
    void SetInfoRightsLoaded(bool loaded) { m_bInfoRightsLoaded = loaded; }

private:
    bool m_bInfoRightsLoaded = false;
    std::map<int, int> m_mapInfoRights;
    std::int8_t m_bTablesLoaded = 0;
    std::map<std::string, std::unique_ptr<InfoServiceRecord>> m_mapItemServices;
    std::map<int, int> m_mapTitleFlags;
    std::map<std::string, std::unique_ptr<InfoNamingRecord>> m_mapItemNames;
    std::map<std::string, std::string> m_mapServiceNames;
};

// The one record of the process (UI thread).
CInfoServiceUser& GetInfoServiceUser();

// The user function level of a function number: none is granted.
int GetUserFunctionLevel(int functionNumber);

// The info level system of the main frame: its switch, the user's level and the general level
// that every user has.
struct InfoLevelData {
    bool on = false;
    int userLevel = -1;
    int generalLevel = -1;
};
InfoLevelData& GetInfoLevelData();
bool IsInfoLevelSystemOn();
// Whether a notice of that level is the user's to read: the user's level or the general one.
bool IsUserInfoLevel(int level);
