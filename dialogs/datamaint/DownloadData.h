// The data maintenance sheet ("数据管理"): the export page ("生成数据": instruments, period, span
// and output file) and the install page ("安装数据": format and file or folder). The pages send
// a data task to the current child frame, which runs it in the local store's worker.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "controls/KtPropertySheetBase.h"
#include "controls/OstEdit.h"
#include "controls/OstListCtrlBase.h"
#include "controls/OstPropertyPage.h"

#include <cstdint>
#include <memory>
#include <string>

struct DataTask;

// The export request as the page builds it (the frame's data task carries it).
struct DataExportRequest {
    std::uint16_t flags = 0x0800;
    std::int32_t window = 0;
    std::int32_t startDate = 0;  // YYYYMMDD
    std::int32_t endValue = 0;   // the last day, or the day count
    std::string path;
    std::int32_t reserved = 0;
    std::int32_t period = 0;     // 0 day bars, 1 five-minute bars
};

struct DataInstallRequest {
    std::uint16_t flags = 0x0008;  // with 0x0020 (our format) or 0x0040 (the folder format)
    std::int32_t window = 0;
    std::string path;
    std::uint8_t format = 0;
    std::uint8_t spare[3] = {0, 0, 255};
    std::int32_t values[2] = {};
};

// The frame's task of a request.
DataTask TaskOfExport(const DataExportRequest& request);
DataTask TaskOfInstall(const DataInstallRequest& request);

class CDataBuildData : public COstPropertyPage {
public:
    static constexpr std::uint32_t kDialogId = 107;
    static constexpr int kHiddenLabelId = 1219;
    static constexpr int kListId = 1002;
    static constexpr int kOutputEditId = 1006;
    static constexpr int kRunId = 1007;
    static constexpr int kBrowseId = 1010;
    static constexpr int kDaysEditId = 1019;
    static constexpr int kNoteId = 1218;
    static constexpr int kEndPickerId = 10109;
    static constexpr int kStartPickerId = 10108;
    static constexpr int kAddStockId = 10101;
    static constexpr int kResetId = 10301;
    static constexpr int kDayRadioId = 10102;
    static constexpr int kMinuteRadioId = 10103;
    static constexpr int kSpanRadioId = 10104;
    static constexpr int kDaysRadioId = 10105;

    CDataBuildData();

    COstListCtrlBase m_list;
    std::string m_strOutput;
    std::string m_strDays;
    int m_nPeriod = 0;  // 0 "日线", 1 "5分钟线"
    int m_nSpan = 0;    // 0 "数据时段", 1 "数据天数"
    int m_nFilledRows = 0;

    // "执行生成(&T)...": false when a check stopped it.
    bool OnRun();
    void OnBrowse();
    void ShowSpan();
    // Appends a ticked row of one instrument (its code text, data -2).
    void AddStockRow(const CodeInfo& code);

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;
};

class CDataSetupData : public COstPropertyPage {
public:
    static constexpr std::uint32_t kDialogId = 108;
    static constexpr int kNoteId = 10114;
    static constexpr int kPathEditId = 1006;
    static constexpr int kFormatId = 1005;
    static constexpr int kRunId = 1007;
    static constexpr int kBrowseId = 1010;

    CDataSetupData();

    bool OnRun();
    void OnBrowse();
    void OnFormatChange();

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
};

class CDownloadData : public CKtPropertySheetBase {
public:
    CDownloadData(const std::string& caption, plat::Window* parent = nullptr, int firstPage = 0);
    ~CDownloadData() override;

    CDataBuildData* GetBuildPage() const { return m_pBuild.get(); }
    CDataSetupData* GetSetupPage() const { return m_pSetup.get(); }
    // The pages close the sheet after sending.
    void CloseSheet();

protected:
    bool onInitDialog() override;

private:
    std::unique_ptr<CDataBuildData> m_pBuild;
    std::unique_ptr<CDataSetupData> m_pSetup;
};

// Runs the sheet modally (the child frame's menu command).
int RunDownloadDataSheet(plat::Window* parent);
