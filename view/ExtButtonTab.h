// The tab strip's small buttons (list, close, layout, order, user, settings, tab list), and the
// user button configured in the application profile's "TAB添加按钮".
#pragma once

#include "controls/ExtButton.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kTabButtonUser = 1206;
inline constexpr std::uint32_t kTabButtonMenu = 1204;
inline constexpr std::uint32_t kTabButtonLayout = 1211;
inline constexpr std::uint32_t kTabButtonClose = 1203;
inline constexpr std::uint32_t kTabButtonOrder = 1205;
inline constexpr std::uint32_t kTabButtonSettings = 1208;
inline constexpr std::uint32_t kTabButtonAdd = 1210;

class CExtButtonTab : public CExtButton {
public:
    // configId 0: a plain button; else its configuration is read from the profile.
    explicit CExtButtonTab(int configId = 0);

    // The buttons 1204 and 1211 open menus.
    bool HasMenuLook() const override { return controlId() == kTabButtonMenu || controlId() == kTabButtonLayout; }
    // Kind 0 opens an http(s) address in the information view, 1 and any other kind start a
    // program found inside the program folder (argument vector, no shell), 2 sends the command
    // number to the main window. 1 when it ran, 0 when refused (logged) or unconfigured.
    int Run(plat::Window* mainWindow);
    void SetIdealSize(int cx, int cy) { m_rcIdeal = plat::Rect{0, 0, cx, cy}; }
    const plat::Rect& GetIdealSize() const { return m_rcIdeal; }
    void SetIconIndex(int icon) { m_nIcon = icon; }
    int GetIconIndex() const { return m_nIcon; }

    int m_nKind = -1;
    std::string m_strCaption;
    std::string m_strTarget;
    int m_nConfigId = 0;

protected:
    // Starts the resolved program (kind 1 through the plug-in launcher, others directly).
    virtual bool StartProgram(int kind, const std::string& path);
    virtual bool OpenAddress(const std::string& url);

private:
    plat::Rect m_rcIdeal;
    int m_nIcon = -1;
};
