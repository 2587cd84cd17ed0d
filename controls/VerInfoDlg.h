// The about box: a picture form showing Setting/about.bmp that closes on a click, and a text
// form with the product title, the program's version, the quote server and the web address.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Font.h"

#include <cstdint>
#include <memory>
#include <string>

class CVerInfoDlg : public COstBaseDialog {
public:
    // templateId: IDD_ABOUT_PICTURE (7108) the picture form, IDD_ABOUT_TEXT (26106) the text form.
    CVerInfoDlg(std::uint32_t templateId, plat::Window* parent = nullptr);
    ~CVerInfoDlg() override;

    bool OnInitDialog() override;
    bool IsPictureForm() const;
    const plat::Bitmap& Picture() const { return m_bitmap; }
    // The file whose stamp gives the version column (the running program by default).
    void SetProgramFile(const std::string& path) { m_strProgramFile = path; }
    // The product's web address, a deployment setting.
    static std::string WebAddress();
    // The about command's box, modal: the picture form when Setting/about.bmp exists, else the
    // text form. The dialog's result.
    static int RunAboutBox(plat::Window* parent);

protected:
    bool preTranslateMessage(plat::Msg& msg) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onPaint(plat::Dc& dc) override;

private:
    bool InitPictureForm();
    void InitTextForm();
    // Whether a screen point lies on the static control of that id.
    bool OverStatic(int id, plat::Point screen) const;

    plat::Bitmap m_bitmap;
    std::uint32_t m_nTemplateId;
    bool m_bPictureLoaded = false;
    std::string m_strProgramFile;
    std::unique_ptr<plat::Font> m_linkFont;
    std::unique_ptr<plat::Font> m_footerFont;
};

// "E014.00.03.20" -> "14.0.3.20": the dotted number of a version stamp without its kind
// letter and leading zeros; empty when the text is not of that form.
std::string FormatStampVersion(const std::string& stamp);
