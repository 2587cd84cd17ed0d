// The tip of the day: one tip from Setting/tips.txt per "下一个", at start-up unless switched
// off ("Tip"/"StartUp" in the application profile) and on demand.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/base/File.h"
#include "platform/paint/Font.h"

#include <cstdint>
#include <memory>
#include <string>

inline constexpr const char* kTipSection = "Tip";
inline constexpr const char* kTipStartupKey = "StartUp";
inline constexpr const char* kTipFilePosKey = "FilePos";
inline constexpr const char* kTipFileName = "tips.txt";

class COstDayTip : public COstBaseDialog {
public:
    explicit COstDayTip(plat::Window* parent = nullptr);
    ~COstDayTip() override;

    // Reads the next line (from the start again after the last one), writes the position
    // after it to "FilePos" and splits it into tip, header and footer.
    void GetNextTip();
    bool IsFileOpen() const { return m_file.isOpen(); }

    bool m_bStartup = true;
    std::string m_strTip;
    std::string m_strFooter;
    std::string m_strHeader;
    std::string m_strLine;
    std::int32_t m_nHelpId = 0;

    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;
    void onPaint(plat::Dc& dc) override;

private:
    // One line without its line end, as UTF-8; false at the end of the file.
    bool ReadLine(std::string& line);
    void SplitLine(const std::string& line);
    plat::Rect ItemRect(int id) const;

    plat::File m_file;
    std::unique_ptr<plat::Font> m_fontHeader;
};

// Runs the dialog: at start-up only while "StartUp" asks for it, on demand always.
void ShowDayTip(bool atStartup);
// The opener of the menu command's request "COstDayTip".
void RegisterDayTipOpener();
