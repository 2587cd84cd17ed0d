// What the server list and the proxy list share: row images marking the current row, the
// selection, the delete question, and the dispatch of their buttons and list notifications.
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <vector>

namespace plat {
class ImageList;
class ListView;
}

// The editing operations of a list with add, change, delete and set-as-default buttons.
class CListEditing {
public:
    virtual ~CListEditing() = default;
    virtual void OnAdd() = 0;
    virtual void OnModify() = 0;
    virtual void OnDelete() = 0;
    virtual void OnSetDefault() = 0;
    virtual void UpdateButtons() = 0;
};

// Full-row selection and the row images (bitmap 11003, white transparent) on the list.
void SetUpRowImages(plat::ListView& list, plat::ImageList& images);
// Whether the row shows the current-row image.
bool IsCurrentRow(const plat::ListView* list, int row);
// The current-row image on the row, none on every other.
void MarkCurrentRow(plat::ListView& list, int row);
// The row alone selected, focused and scrolled into view.
void SelectOnlyRow(plat::ListView& list, int row);
std::vector<int> SelectedRows(const plat::ListView& list);
bool AnySelectedRowIsCurrent(const plat::ListView& list);
// "您真的确定删除选中项？": true on Yes.
bool AskDeleteRows(plat::Window* owner);
// The list's buttons and notifications (double click sets the default, a click or a changed
// row updates the buttons); true when handled.
bool DispatchListCommand(CListEditing& editing, std::uint32_t id, std::uint32_t code);
bool DispatchListNotify(CListEditing& editing, const plat::NotifyHeader* header);
