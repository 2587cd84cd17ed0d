// The client's skinned controls: the platform's controls with images from the skin cache and
// the setters the client's windows use. Image paths are skin paths (see CRenderManager).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Menu.h"
#include "platform/controls/TabCtrl.h"

// A button drawn from four images (push) or with a check image beside its text (radio).
class CSkinButton : public plat::Button, private plat::ControlPainter {
public:
    enum { kPush = 0, kRadio = 2 };
    CSkinButton() = default;
    ~CSkinButton() override;

    bool Create(const std::string& text, std::uint32_t style, const plat::Rect& rect, plat::Window& parent,
                std::uint32_t id);
    // Normal, hot, pressed and focus images; with part they fill that rectangle of the button,
    // otherwise the whole button.
    void SetBackImage(const std::string& normal, const std::string& hot, const std::string& pressed,
                      const std::string& focus, const plat::Rect* part = nullptr);
    // 0 push button, 2 radio button (checked by a click, its radio siblings cleared). Changing
    // the type of a created button creates it again in the same place.
    void SetButtonType(int type);
    int ButtonType() const { return m_type; }
    void SetSize(int width, int height);
    // Unchecked, unchecked hot, checked and checked hot images of a radio button.
    void SetCheckImage(const std::string& normal, const std::string& hot, const std::string& tickNormal,
                       const std::string& tickHot);
    void SetTextColor(plat::Color color);
    plat::Color TextColor() const { return m_textColor; }
    // The back image (0 normal, 1 hot, 2 pressed, 3 focus).
    const std::string& BackImage(int which) const { return m_back[std::size_t(which & 3)]; }
    // The check image (0 normal, 1 hot, 2 ticked, 3 ticked hot).
    const std::string& CheckImage(int which) const { return m_check[std::size_t(which & 3)]; }
    // The image a paint in that ODS_* state uses: a disabled button is never hot.
    std::string ImageForState(std::uint32_t state) const;
    // The text colour of a paint in that state: grey while disabled.
    plat::Color TextColorForState(std::uint32_t state) const;

private:
    void paint(plat::Control& control, plat::Dc& dc, const plat::Rect& rect, std::uint32_t state) override;

    int m_type = kPush;
    std::array<std::string, 4> m_back;
    std::array<std::string, 4> m_check;
    plat::Rect m_part;
    bool m_hasPart = false;
    plat::Color m_textColor = plat::rgb(230, 230, 230);
};

// Tabs of one size drawn from a hot and a selected image, with their text centred.
class CSkinTabCtrl : public plat::TabCtrl, private plat::ControlPainter {
public:
    ~CSkinTabCtrl() override;
    bool Create(const plat::Rect& rect, plat::Window& parent, std::uint32_t id);
    void SetItemSize(int width, int height);
    plat::Size ItemSize() const { return m_itemSize; }
    void SetItemBackImage(const std::string& hot, const std::string& selected);
    void SetTextColor(plat::Color color) { m_textColor = color; }
    // The tab under the pointer (-1 none); it shows the hot image.
    int HotItem() const { return m_hotItem; }

protected:
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onMouseLeave() override;

private:
    void paint(plat::Control& control, plat::Dc& dc, const plat::Rect& rect, std::uint32_t state) override;
    plat::Size m_itemSize;
    int m_hotItem = -1;
    std::string m_hot, m_selected;
    plat::Color m_textColor = plat::rgb(230, 230, 230);
};

// A report list with a skinned header and the client's colours.
class CSkinListCtrl : public plat::ListView {
public:
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id);
    // Header back, pressed and separator images; the header is drawn from them.
    void SetHeaderImages(const std::string& back, const std::string& pressed, const std::string& separator);
    void SetHeaderHeight(int height) { setHeaderHeight(height); }
    // Hovered and selected row images.
    void SetItemImages(const std::string& hover, const std::string& selected);
    void SetScrollImage(const std::string& path) { m_scrollImage = path; }
    void SetRowHeight(int height) { setRowHeight(height); }
    void SetColors(plat::Color back, plat::Color text);
    void SetScrollColors(plat::Color back, plat::Color text);
    void SetHeaderTextColor(plat::Color color) { m_headerText = color; }

protected:
    // Selected rows are drawn from the selected image (the custom-draw rounds of the list).
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    void DrawHeader(plat::Dc& dc) const;
    std::string m_headerBack, m_headerPressed, m_headerSeparator, m_hover, m_selected, m_scrollImage;
    plat::Color m_headerText = plat::rgb(230, 230, 230);
    plat::Color m_scrollBack = plat::rgb(32, 32, 32), m_scrollText = plat::rgb(230, 230, 230);
};

// A combo box in a skinned frame.
class CSkinComboBox : public plat::ComboBox {
public:
    void SetFrameImages(const std::string& normal, const std::string& hot);
    void SetArrowImages(const std::string& normal, const std::string& hot, const std::string& pressed);
    void SetArrowWidth(int width) { m_arrowWidth = width; }
    int ArrowWidth() const { return m_arrowWidth; }
    // The height of the opened list's items.
    void SetItemHeight(int height);
    int ItemHeight() const { return m_itemHeight; }
    // 0 normal, 1 hot.
    const std::string& FrameImage(int which) const { return which == 1 ? m_frameHot : m_frameNormal; }
    // 0 normal, 1 hot, 2 pressed.
    const std::string& ArrowImage(int which) const
    {
        return which == 2 ? m_arrowPressed : which == 1 ? m_arrowHot : m_arrowNormal;
    }

private:
    std::string m_frameNormal, m_frameHot, m_arrowNormal, m_arrowHot, m_arrowPressed;
    int m_arrowWidth = 20;
    int m_itemHeight = 0;
};

// An edit in a skinned frame.
class CSkinEdit : public plat::Edit {
public:
    void SetFrameImages(const std::string& normal, const std::string& hot);
    // 0 normal, 1 hot.
    const std::string& FrameImage(int which) const { return which == 1 ? m_frameHot : m_frameNormal; }

private:
    std::string m_frameNormal, m_frameHot;
};

// A pop-up menu with the skin's images (bar, background, hover, separator).
class CSkinMenu : public plat::Menu {
public:
    void SetMenuImages(const std::string& bar, const std::string& back, const std::string& hover,
                       const std::string& separator);
    const std::string& BackImage() const { return m_back; }
    // Shows the menu at a screen point; the chosen command goes to the owner as WM_COMMAND.
    std::uint32_t Track(int x, int y, plat::Window& owner);

private:
    std::string m_bar, m_back, m_hover, m_separator;
};
