// "更改图标": exports the program's icon group as the pattern .ico and writes a redrawn .ico of
// the same layout into a copy of the program named Fennick in the program folder.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

class CDlgChangeIcon : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10156;
    static constexpr int kPathId = 10036;
    static constexpr int kBrowseId = 10064;
    static constexpr int kExportId = 10070;
    static constexpr int kNothingId = 10071;
    static constexpr const char* kCopyName = "Fennick";
    static constexpr const char* kExportName = "hqicon.ico";

    explicit CDlgChangeIcon(plat::Window* parent = nullptr);
    ~CDlgChangeIcon() override;

    const std::string& GetIconPath() const { return m_strIconPath; }
    // The exported pattern: hqicon.ico in the user's home folder.
    static std::string ExportPath();
    // The copy: <program folder>/Fennick.
    static std::string TargetPath();
    void OnBrowse();
    void OnExport();
    void OnChange();

protected:
    void OnOK() override { OnChange(); }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;
    // The program file copied (the running program's).
    virtual std::string ProgramFilePath() const;

private:
    std::string m_strIconPath;
};

// Registers "CDlgChangeIcon" (command 29934).
void RegisterChangeIconOpener();
