// The information service's procedure tables: each one's function number, answer
// columns and request builder (the builders give "" when a value can't be sent).
#pragma once

#include "info/service/BaseOracleTable.h"

#include <string>
#include <vector>

// Answer columns of the setting procedures.
enum SpResultColumn { kSpErrorNo = 0, kSpErrorInfo = 1 };

class CSpRankInfoQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20012;
    enum Column {
        kDepartNo,
        kRankNo,
        kIndexType,
        kRankType,
        kRankName,
        kIndexMax,
        kIndexMin,
        kRankFee,
        kRankFee1,
        kRankFee2,
        kRankFee3,
        kRankTs,
        kAgreement,
        kCommision,
        kLevel
    };
    CSpRankInfoQuery();
    static std::string BuildRequest(int departNo, int rankNo, char indexType, int rankType,
                                    const std::string& auditNo, int auditDepart);
    std::string BuildDefaultRequest() const override;
};

class CSpServiceQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20018;
    CSpServiceQuery();
    static std::string BuildRequest(int serviceNo, const std::string& auditNo, int auditDepart);
    std::string BuildDefaultRequest() const override;
};

class CSpServiceRankListQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20037;
    enum Column {
        kDepartNo,
        kRankNo,
        kRankName,
        kServiceNo,
        kTitle,
        kServiceName,
        kKindLink,
        kServiceSite,
        kServiceType,
        kServiceContent
    };
    CSpServiceRankListQuery();
    static std::string BuildRequest(int departNo, int rankNo, int serviceNo, int title,
                                    const std::string& auditNo, int auditDepart);
    std::string BuildDefaultRequest() const override;
};

class CSpOperatorsQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20003;
    CSpOperatorsQuery();
    static std::string BuildRequest(const std::string& operatorNo, int departNo, char operatorKind,
                                    const std::string& registerBegin,
                                    const std::string& registerEnd, char status,
                                    const std::string& auditNo, int auditDepart);
    std::string BuildDefaultRequest() const override;
};

class CSpDepartmentQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20027;
    CSpDepartmentQuery();
    static std::string BuildRequest(int companyNo, int departNo, const std::string& branchNo,
                                    const std::string& regionNo, const std::string& auditNo,
                                    int auditDepart);
    std::string BuildDefaultRequest() const override;
};

class CSpUserZXOpQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20054;
    enum Column {
        kServiceNo,
        kServiceSite,
        kServiceName,
        kServiceType,
        kServiceContent,
        kColor,
        kCrcZx,
        kTitle
    };
    CSpUserZXOpQuery();
    static std::string BuildRequest(int departNo, const std::string& userNo, int crcZx);
    std::string BuildDefaultRequest() const override;
    // Rows whose site code has exactly that many characters; -1 when the table is not valid.
    int FindRowsBySiteLength(int length, std::vector<int>& rows) const;
    // Rows one level below the prefix (one character longer, beginning with it, case kept); -1
    // when not valid or the prefix is empty.
    int FindChildRowsBySite(const std::string& prefix, std::vector<int>& rows) const;
};

class CSpUserLoginQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20056;
    CSpUserLoginQuery();
    static std::string BuildRequest(const std::string& userNo);
    std::string BuildDefaultRequest() const override;
};

class CSpOperatorsSrviceQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20061;
    CSpOperatorsSrviceQuery();
    static std::string BuildRequest(int funcType, const std::string& operatorNo, int serviceNo,
                                    const std::string& auditNo, int auditDepart);
    std::string BuildDefaultRequest() const override;
};

class CSpLoginQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20020;
    CSpLoginQuery();
    static std::string BuildRequest(int departNo, const std::string& operatorNo,
                                    const std::string& password);
    std::string BuildDefaultRequest() const override;
};

class CSpRankApplicationSet : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20030;
    CSpRankApplicationSet();
    static std::string BuildRequest(int departNo, const std::string& userNo, char feeType,
                                    const std::string& rankFee, char applicationType,
                                    const std::string& originRank, const std::string& rankNo,
                                    char state, char serviceType, int actionIn);
    std::string BuildDefaultRequest() const override;
};

class CSpServiceAdviceSet : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20098;
    CSpServiceAdviceSet();
    static std::string BuildRequest(int departNo, const std::string& userNo, int serviceNo,
                                    const std::string& advice, const std::string& telNo,
                                    const std::string& email, int actionIn);
    std::string BuildDefaultRequest() const override;
};

class CSpReservationSet : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20100;
    CSpReservationSet();
    static std::string BuildRequest(int departNo, const std::string& userNo, int reservationNo,
                                    const std::string& telNo, const std::string& email,
                                    const std::string& comments, int actionIn);
    std::string BuildDefaultRequest() const override;
};

class CSpReservationListQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20105;
    enum Column { kReservationNo, kReservationName, kComments };
    CSpReservationListQuery();
    static std::string BuildRequest(int reservationNo);
    std::string BuildDefaultRequest() const override;
};

// The click journal (20096): its table class stands with the news views' journal; this is its
// request text and answer columns (error_no, error_info).
inline constexpr std::int16_t kSpZXClickJourFuncNo = 20096;
std::string BuildZXClickJourRequest(int indexNo, const std::string& sendDate, int serviceNo,
                                    const std::string& title);

class CSpApplyCheckQuery : public CBaseOracleTable {
public:
    static constexpr std::int16_t kFuncNo = 20111;
    enum Column { kAnswer, kApplicateRank };
    CSpApplyCheckQuery();
    static std::string BuildRequest(int departNo, const std::string& userNo, float index);
    std::string BuildDefaultRequest() const override;
};
