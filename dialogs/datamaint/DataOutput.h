// The export file dialog ("导出文件": the text, Excel or bitmap file a view is written to) and
// the data paths dialog of the operator's data download ("数据路径").
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstTabCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

class CDataOutput : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 464;
    static constexpr int kTabId = 1100;
    static constexpr int kNameEditId = 1379;
    static constexpr int kBrowseId = 1603;
    // Kinds: text, Excel, bitmap.
    static constexpr int kText = 1;
    static constexpr int kExcel = 2;
    static constexpr int kBitmap = 4;

    CDataOutput(plat::Window* parent, int kinds);

    // The file after IDOK: one of the three extensions, in the program folder unless absolute.
    std::string m_strFileName;
    COstTabCtrl m_tab;
    int m_nKinds = 0;
    int m_nSelected = 0;
    std::vector<std::string> m_extensions;

    // The index of the chosen tab among the offered ones.
    int GetSelectedTab() const { return m_nSelected; }
    // The program folder + "KT" + the extension of an offered tab.
    std::string DefaultName(int tab) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    void OnBrowse();
};

// Asks before a view writes its export: "确定输出文件到：%s吗？", or for a file that exists
// "文件：%s已存在，确定要覆盖吗？" (caption "确认提示"); true on Yes.
bool ConfirmOutputFile(plat::Window* owner, const std::string& path);
// Tells that the export to the file failed.
void ReportOutputFailure(plat::Window* owner, const std::string& path);

class CDataDownPath : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10207;
    static constexpr int kTodayEditId = 10036;
    static constexpr int kAfterHoursEditId = 10037;
    static constexpr int kTodayChooseId = 10070;
    static constexpr int kAfterHoursChooseId = 10071;
    static constexpr int kForwardId = 10177;
    static constexpr int kNoTodayId = 10178;
    static constexpr int kTicksId = 10181;
    static constexpr int kSunLinuxId = 10179;
    static constexpr int kLargeStructId = 10180;

    explicit CDataDownPath(plat::Window* parent);

    std::string m_strTodayPath;
    std::string m_strAfterHoursPath;
    std::int32_t m_nForward = 0;
    std::int32_t m_nNoToday = 0;
    std::int32_t m_nTicks = 0;
    std::int32_t m_nSunLinux = 0;
    std::int32_t m_nLargeStruct = 0;

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    void Choose(int editId);
};
