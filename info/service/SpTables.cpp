#include "info/service/SpTables.h"

#include "platform/base/Text.h"

#include <cstdio>

namespace {

constexpr int kSpDefaultDepartment = 10000;

std::string SpInt(int v)
{
    return std::to_string(v);
}
std::string SpChar(char c)
{
    return std::string(1, c);
}
std::string SpFloat(float v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(v));
    return text;
}

std::vector<std::string> SpResultColumns()
{
    return {"error_no", "error_info"};
}

}  // namespace

CSpRankInfoQuery::CSpRankInfoQuery()
    : CBaseOracleTable(kFuncNo, {"l_depart_no", "l_rank_no", "c_index_type", "l_rank_type",
                                 "vc_rank_name", "en_index_max", "en_index_min", "en_rank_fee",
                                 "en_rank_fee1", "en_rank_fee2", "en_rank_fee3", "l_rank_ts",
                                 "vc_agreement", "en_commision", "l_level"})
{}

std::string CSpRankInfoQuery::BuildRequest(int departNo, int rankNo, char indexType, int rankType,
                                           const std::string& auditNo, int auditDepart)
{
    return FormatSpRequest(
        "6,1,l_depart_no,l_rank_no,c_index_type,l_rank_type,vc_audit_no,vc_audit_depart,"
        "%d,%d,%c,%d,%s,%d,",
        {SpInt(departNo), SpInt(rankNo), SpChar(indexType), SpInt(rankType), auditNo,
         SpInt(auditDepart)});
}

std::string CSpRankInfoQuery::BuildDefaultRequest() const
{
    return BuildRequest(kSpDefaultDepartment, 0, '0', 3, "", 0);
}

CSpServiceQuery::CSpServiceQuery()
    : CBaseOracleTable(kFuncNo,
                       {"l_service_no", "vc_service_site", "vc_service_name", "vc_service_type",
                        "vc_service_content", "vc_send_time", "vc_sources", "vc_link", "l_color"})
{}

std::string CSpServiceQuery::BuildRequest(int serviceNo, const std::string& auditNo,
                                          int auditDepart)
{
    return FormatSpRequest("3,1,l_service_no,vc_audit_no,vc_audit_depart,%d,%s,%d,",
                           {SpInt(serviceNo), auditNo, SpInt(auditDepart)});
}

std::string CSpServiceQuery::BuildDefaultRequest() const
{
    return BuildRequest(0, "", 0);
}

CSpServiceRankListQuery::CSpServiceRankListQuery()
    : CBaseOracleTable(kFuncNo, {"l_depart_no", "l_rank_no", "vc_rank_name", "l_service_no",
                                 "l_title", "vc_service_name", "vc_kind_link", "vc_service_site",
                                 "vc_service_type", "vc_service_content"})
{}

std::string CSpServiceRankListQuery::BuildRequest(int departNo, int rankNo, int serviceNo,
                                                  int title, const std::string& auditNo,
                                                  int auditDepart)
{
    return FormatSpRequest(
        "6,1,l_depart_no,l_rank_no,l_service_no,l_title,vc_audit_no,vc_audit_depart,"
        "%d,%d,%d,%d,%s,%d,",
        {SpInt(departNo), SpInt(rankNo), SpInt(serviceNo), SpInt(title), auditNo,
         SpInt(auditDepart)});
}

std::string CSpServiceRankListQuery::BuildDefaultRequest() const
{
    return BuildRequest(kSpDefaultDepartment, 0, 0, 0, "", 0);
}

CSpOperatorsQuery::CSpOperatorsQuery()
    : CBaseOracleTable(kFuncNo, {"vc_operator_no", "vc_operator_name", "l_depart_no",
                                 "c_operator_kind", "c_status", "l_registe_date", "l_cancel_date",
                                 "vc_passwords", "l_login_times", "l_modipwd_date"})
{}

std::string CSpOperatorsQuery::BuildRequest(const std::string& operatorNo, int departNo,
                                            char operatorKind, const std::string& registerBegin,
                                            const std::string& registerEnd, char status,
                                            const std::string& auditNo, int auditDepart)
{
    return FormatSpRequest(
        "8,1,vc_operator_no,l_depart_no,c_operator_kind,l_registe_date_begin,l_registe_date_end,"
        "c_status,vc_audit_no,vc_audit_depart,%s,%d,%c,%s,%s,%c,%s,%d,",
        {operatorNo, SpInt(departNo), SpChar(operatorKind), registerBegin, registerEnd,
         SpChar(status), auditNo, SpInt(auditDepart)});
}

std::string CSpOperatorsQuery::BuildDefaultRequest() const
{
    return BuildRequest("", kSpDefaultDepartment, '0', "", "", 'a', "", 0);
}

CSpDepartmentQuery::CSpDepartmentQuery()
    : CBaseOracleTable(kFuncNo, {"l_company_no", "l_depart_no", "vc_branch_no", "vc_region_no",
                                 "vc_depart_name", "vc_manager", "vc_address", "vc_tel_no",
                                 "vc_summary", "l_realcellindex"})
{}

std::string CSpDepartmentQuery::BuildRequest(int companyNo, int departNo,
                                             const std::string& branchNo,
                                             const std::string& regionNo,
                                             const std::string& auditNo, int auditDepart)
{
    return FormatSpRequest(
        "6,1,l_company_no,l_depart_no,vc_branch_no,vc_region_no,vc_audit_no,vc_audit_depart,"
        "%d,%d,%s,%s,%s,%d,",
        {SpInt(companyNo), SpInt(departNo), branchNo, regionNo, auditNo, SpInt(auditDepart)});
}

std::string CSpDepartmentQuery::BuildDefaultRequest() const
{
    return BuildRequest(1, 0, "", "", "", 0);
}

CSpUserZXOpQuery::CSpUserZXOpQuery()
    : CBaseOracleTable(kFuncNo,
                       {"l_service_no", "vc_service_site", "vc_service_name", "vc_service_type",
                        "vc_service_content", "l_color", "l_crc_zx", "l_title"})
{}

std::string CSpUserZXOpQuery::BuildRequest(int departNo, const std::string& userNo, int crcZx)
{
    return FormatSpRequest("3,1,l_depart_no,vc_user_no,l_crc_zx,%d,%s,%d,",
                           {SpInt(departNo), userNo, SpInt(crcZx)});
}

std::string CSpUserZXOpQuery::BuildDefaultRequest() const
{
    return BuildRequest(kSpDefaultDepartment, "", 0);
}

int CSpUserZXOpQuery::FindRowsBySiteLength(int length, std::vector<int>& rows) const
{
    rows.clear();
    if (!IsValid())
        return -1;
    for (int row = 0; row < GetRowCount(); ++row)
        if (plat::utf8CharCount(CellOf(row, kServiceSite)) == std::size_t(length))
            rows.push_back(row);
    return int(rows.size());
}

int CSpUserZXOpQuery::FindChildRowsBySite(const std::string& prefix, std::vector<int>& rows) const
{
    rows.clear();
    if (!IsValid() || prefix.empty())
        return -1;
    const std::size_t want = plat::utf8CharCount(prefix) + 1;
    for (int row = 0; row < GetRowCount(); ++row) {
        const std::string site = CellOf(row, kServiceSite);
        if (site.compare(0, prefix.size(), prefix) == 0 && plat::utf8CharCount(site) == want)
            rows.push_back(row);
    }
    return int(rows.size());
}

CSpUserLoginQuery::CSpUserLoginQuery()
    : CBaseOracleTable(kFuncNo,
                       {"l_depart_no", "vc_user_no", "vc_user_name", "vc_depart_name",
                        "l_open_star", "l_date_zx", "l_hq_depart", "l_getzx_count", "l_getzx_date",
                        "vc_remind_info", "l_pass", "l_falg", "l_zb_appliction", "l_vip_appliction",
                        "vc_rank_no", "vc_applicate_rank"})
{}

std::string CSpUserLoginQuery::BuildRequest(const std::string& userNo)
{
    return FormatSpRequest("1,1,vc_user_no,%s,", {userNo});
}

std::string CSpUserLoginQuery::BuildDefaultRequest() const
{
    return BuildRequest("");
}

CSpOperatorsSrviceQuery::CSpOperatorsSrviceQuery()
    : CBaseOracleTable(kFuncNo, {"c_func_type", "vc_operator_no", "l_service_no",
                                 "vc_operator_name", "vc_service_name"})
{}

std::string CSpOperatorsSrviceQuery::BuildRequest(int funcType, const std::string& operatorNo,
                                                  int serviceNo, const std::string& auditNo,
                                                  int auditDepart)
{
    return FormatSpRequest(
        "5,1,c_func_type,vc_operator_no,l_service_no,vc_audit_no,vc_audit_depart,%d,%s,%d,%s,%d,",
        {SpInt(funcType), operatorNo, SpInt(serviceNo), auditNo, SpInt(auditDepart)});
}

std::string CSpOperatorsSrviceQuery::BuildDefaultRequest() const
{
    return BuildRequest(0, "", 0, "", 0);
}

CSpLoginQuery::CSpLoginQuery()
    : CBaseOracleTable(kFuncNo, {"l_depart_no", "vc_operator_no", "vc_operator_name", "c_status"})
{}

std::string CSpLoginQuery::BuildRequest(int departNo, const std::string& operatorNo,
                                        const std::string& password)
{
    return FormatSpRequest("3,1,l_depart_no,vc_operator_no,vc_passwords,%d,%s,%s,",
                           {SpInt(departNo), operatorNo, password});
}

std::string CSpLoginQuery::BuildDefaultRequest() const
{
    return BuildRequest(kSpDefaultDepartment, "", "");
}

CSpRankApplicationSet::CSpRankApplicationSet() : CBaseOracleTable(kFuncNo, SpResultColumns()) {}

std::string CSpRankApplicationSet::BuildRequest(int departNo, const std::string& userNo,
                                                char feeType, const std::string& rankFee,
                                                char applicationType, const std::string& originRank,
                                                const std::string& rankNo, char state,
                                                char serviceType, int actionIn)
{
    return FormatSpRequest(
        "10,1,l_depart_no,vc_user_no,c_fee_type,en_rank_fee,c_application_type,vc_origin_rank,"
        "vc_rank_no,c_state,c_service_type,l_action_in,%d,%s,%c,%s,%c,%s,%s,%c,%c,%d,",
        {SpInt(departNo), userNo, SpChar(feeType), rankFee, SpChar(applicationType), originRank,
         rankNo, SpChar(state), SpChar(serviceType), SpInt(actionIn)});
}

std::string CSpRankApplicationSet::BuildDefaultRequest() const
{
    return BuildRequest(kSpDefaultDepartment, "", '0', "0", '3', "0", "0", '1', '1', 1);
}

CSpServiceAdviceSet::CSpServiceAdviceSet() : CBaseOracleTable(kFuncNo, SpResultColumns()) {}

std::string CSpServiceAdviceSet::BuildRequest(int departNo, const std::string& userNo,
                                              int serviceNo, const std::string& advice,
                                              const std::string& telNo, const std::string& email,
                                              int actionIn)
{
    return FormatSpRequest(
        "7,1,l_depart_no,vc_user_no,l_service_no,vc_advice,vc_tel_no,vc_e_mail,l_action_in,"
        "%d,%s,%d,%s,%s,%s,%d,",
        {SpInt(departNo), userNo, SpInt(serviceNo), advice, telNo, email, SpInt(actionIn)});
}

std::string CSpServiceAdviceSet::BuildDefaultRequest() const
{
    return BuildRequest(kSpDefaultDepartment, "", 0, "", "", "", 1);
}

CSpReservationSet::CSpReservationSet() : CBaseOracleTable(kFuncNo, SpResultColumns()) {}

std::string CSpReservationSet::BuildRequest(int departNo, const std::string& userNo,
                                            int reservationNo, const std::string& telNo,
                                            const std::string& email, const std::string& comments,
                                            int actionIn)
{
    return FormatSpRequest(
        "7,1,l_depart_no,vc_user_no,l_reservation_no,vc_tel_no,vc_e_mail,vc_comments,l_action_in,"
        "%d,%s,%d,%s,%s,%s,%d,",
        {SpInt(departNo), userNo, SpInt(reservationNo), telNo, email, comments, SpInt(actionIn)});
}

std::string CSpReservationSet::BuildDefaultRequest() const
{
    return BuildRequest(kSpDefaultDepartment, "", 0, "", "", "", 1);
}

CSpReservationListQuery::CSpReservationListQuery()
    : CBaseOracleTable(kFuncNo, {"l_reservation_no", "vc_reservation_name", "vc_comments"})
{}

std::string CSpReservationListQuery::BuildRequest(int reservationNo)
{
    return FormatSpRequest("1,1,l_reservation_no,%d,", {SpInt(reservationNo)});
}

std::string CSpReservationListQuery::BuildDefaultRequest() const
{
    return BuildRequest(0);
}

std::string BuildZXClickJourRequest(int indexNo, const std::string& sendDate, int serviceNo,
                                    const std::string& title)
{
    return FormatSpRequest("4,1,l_index_no,l_send_date,l_service_no,vc_zx_title,%d,%s,%d,%s,",
                           {SpInt(indexNo), sendDate, SpInt(serviceNo), title});
}

CSpApplyCheckQuery::CSpApplyCheckQuery()
    : CBaseOracleTable(kFuncNo, {"vc_answer", "vc_applicate_rank"})
{}

std::string CSpApplyCheckQuery::BuildRequest(int departNo, const std::string& userNo, float index)
{
    return FormatSpRequest("3,1,l_depart_no,vc_user_no,en_index,%d,%s,%f,",
                           {SpInt(departNo), userNo, SpFloat(index)});
}

std::string CSpApplyCheckQuery::BuildDefaultRequest() const
{
    return BuildRequest(kSpDefaultDepartment, "", 0.0f);
}
