#include "info/service/InfoServiceUser.h"

#include <cstring>

namespace {

constexpr std::size_t kRightsWordOffset = 8;

} // namespace

void CInfoServiceUser::ResetUserRecord()
{
    m_header.fill(0);
    m_bTablesLoaded = 0;
    ClearServiceTables();
    m_nDepartment = 0;
    m_strServiceLevel.clear();
    m_nInfoCount = 0;
    m_nValueD = 1;
    m_strGradeName.clear();
    m_strUserName.clear();
    m_strUserNumber.clear();
    m_nValueE = 0;
    m_nValueF = 0;
    m_strTextG.clear();
    m_nValueH = 0;
    m_nValueI = 0;
    m_strTextN.clear();
    m_nAverageAssetsApply = -1;
    m_nMembershipApply = -1;
    m_strDisplayName.clear();
    m_nValueL = 1;
    m_nValueM = 1;
    m_mapServiceNames.clear();
    m_strGradeList.clear();
    m_strResearchUrl.clear();
    m_nResearchMaxCodes = 0;
    m_nResearchTopCount = 0;
    m_bInfoRightsLoaded = false;
    m_mapInfoRights.clear();
}

void CInfoServiceUser::ClearServiceTables()
{
    m_mapItemServices.clear();
    m_mapItemNames.clear();
    m_mapServiceNames.clear();
    m_mapTitleFlags.clear();
}

std::uint32_t CInfoServiceUser::GetRightsWord() const
{
    std::uint32_t word = 0;
    std::memcpy(&word, m_header.data() + kRightsWordOffset, sizeof word);
    return word;
}

void CInfoServiceUser::SetRightsWord(std::uint32_t word)
{
    std::memcpy(m_header.data() + kRightsWordOffset, &word, sizeof word);
}

int CInfoServiceUser::GetItemNameNumber(const std::string& name) const
{
    auto it = m_mapItemNames.find(name);
    return it == m_mapItemNames.end() ? 1 : it->second->nRunningNumber;
}

int CInfoServiceUser::CheckItemService(const std::string& group, const std::string& item) const
{
    if (!m_mapItemNames.count(group)) return 1;
    if (!m_bTablesLoaded) return 1;
    const InfoServiceRecord* record = FindItemService(item);
    return record ? record->nServiceNumber : 0;
}

int CInfoServiceUser::IsItemFree(const std::string& item) const
{
    if (!m_bTablesLoaded) return 1;
    const InfoServiceRecord* record = FindItemService(item);
    return !record || record->nServiceNumber == 0 ? 1 : 0;
}

int CInfoServiceUser::IsTitleAllowed(int serviceNumber) const
{
    if (!m_bTablesLoaded) return 1;
    auto it = m_mapTitleFlags.find(serviceNumber);
    return it == m_mapTitleFlags.end() || it->second == 0 ? 1 : 0;
}

void CInfoServiceUser::SetItemService(const std::string& item, const InfoServiceRecord& record)
{
    m_mapItemServices[item] = std::make_unique<InfoServiceRecord>(record);
}

void CInfoServiceUser::SetItemNameNumber(const std::string& name, int number)
{
    auto record = std::make_unique<InfoNamingRecord>();
    record->nRunningNumber = number;
    m_mapItemNames[name] = std::move(record);
}

const InfoServiceRecord* CInfoServiceUser::FindItemService(const std::string& item) const
{
    auto it = m_mapItemServices.find(item);
    return it == m_mapItemServices.end() ? nullptr : it->second.get();
}

CInfoServiceUser& GetInfoServiceUser()
{
    static CInfoServiceUser record;
    return record;
}

int GetUserFunctionLevel(int /*functionNumber*/) { return 0; }

InfoLevelData& GetInfoLevelData()
{
    static InfoLevelData data;
    return data;
}

bool IsInfoLevelSystemOn() { return GetInfoLevelData().on; }

bool IsUserInfoLevel(int level)
{
    const InfoLevelData& data = GetInfoLevelData();
    return level == data.userLevel || level == data.generalLevel;
}

int CInfoServiceUser::IsInfoDenied(int infoId) const
{
    if (!m_bInfoRightsLoaded) return 1;
    const auto it = m_mapInfoRights.find(infoId);
    return it == m_mapInfoRights.end() || it->second == 0 ? 1 : 0;
}

void CInfoServiceUser::SetInfoRight(int infoId, int value)
{
    m_mapInfoRights[infoId] = value;
    m_bInfoRightsLoaded = true;
}
