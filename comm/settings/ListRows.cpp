#include "comm/settings/ListRows.h"

#include "comm/resources/CommResources.h"
#include "comm/settings/CommSettingsIds.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/paint/ImageList.h"

void SetUpRowImages(plat::ListView& list, plat::ImageList& images)
{
    list.setExtendedStyle(list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    RegisterCommResources();
    if (std::optional<plat::Image> strip = plat::resources::bitmap(kIdbListImages, kCommResourceModule))
        images.add(*strip, plat::rgb(255, 255, 255));
    list.setImageList(&images, plat::LVSIL_SMALL);
    list.setImageList(&images, plat::LVSIL_NORMAL);
}

bool IsCurrentRow(const plat::ListView* list, int row)
{
    plat::LvItem it;
    it.mask = plat::LVIF_IMAGE;
    it.iItem = row;
    return list && list->getItem(it) && it.iImage == kListImageCurrent;
}

void MarkCurrentRow(plat::ListView& list, int row)
{
    for (int i = 0; i < list.getItemCount(); ++i)
        list.setItemImage(i, i == row ? kListImageCurrent : kListImageNone);
}

void SelectOnlyRow(plat::ListView& list, int row)
{
    constexpr std::uint32_t kBoth = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
    list.setItemState(-1, 0, kBoth);
    list.setItemState(row, kBoth, kBoth);
    list.ensureVisible(row);
}

std::vector<int> SelectedRows(const plat::ListView& list)
{
    std::vector<int> rows;
    for (int i = list.getNextItem(-1, plat::LVNI_SELECTED); i >= 0; i = list.getNextItem(i, plat::LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

bool AnySelectedRowIsCurrent(const plat::ListView& list)
{
    for (int row : SelectedRows(list)) {
        if (IsCurrentRow(&list, row))
            return true;
    }
    return false;
}

bool AskDeleteRows(plat::Window* owner)
{
    return plat::messageBox(owner, kDeleteQuestion, kDeleteCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) ==
           plat::IDYES;
}

bool DispatchListCommand(CListEditing& editing, std::uint32_t id, std::uint32_t code)
{
    if (code != plat::BN_CLICKED)
        return false;
    switch (int(id)) {
    case kIdcAdd: editing.OnAdd(); return true;
    case kIdcModify: editing.OnModify(); return true;
    case kIdcDelete: editing.OnDelete(); return true;
    case kIdcSetDefault:
        editing.OnSetDefault();
        editing.UpdateButtons();
        return true;
    default: return false;
    }
}

bool DispatchListNotify(CListEditing& editing, const plat::NotifyHeader* header)
{
    if (!header || int(header->idFrom) != kIdcServerList)
        return false;
    switch (header->code) {
    case plat::NM_DBLCLK:
        editing.OnSetDefault();
        editing.UpdateButtons();
        return true;
    case plat::LVN_ITEMCHANGED:
    case plat::NM_CLICK:
        editing.UpdateButtons();
        return true;
    default: return false;
    }
}
