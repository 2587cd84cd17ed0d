// What the tests of the report list's in-place editors share: a list that records the
// editors' commits and navigation, and a fixture with edit and combo columns.
#pragma once

#include "ListsTestSupport.h"

#include "controls/lists/GfxEditorSupport.h"
#include "controls/lists/GfxInCombo.h"
#include "controls/lists/GfxInEdit.h"
#include "platform/ui/TestSupport.h"
#include "tests/platform/ui/UiTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <optional>

namespace liststest {

class EditorRecordingList : public CGfxListCtrl {
public:
    struct Commit {
        int row, column;
        std::optional<std::string> text;  // none: cancelled
    };
    std::vector<Commit> commits;
    std::vector<int> navigations;

protected:
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override
    {
        if (header && header->code == plat::LVN_ENDLABELEDIT) {
            const auto* info = reinterpret_cast<const plat::NmLvDispInfo*>(header);
            commits.push_back({info->item.iItem, info->item.iSubItem,
                               info->hasText ? std::optional<std::string>(info->item.text) : std::nullopt});
        }
        return CGfxListCtrl::onNotify(w, header, result);
    }
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == GFXM_EDITNAV)
            navigations.push_back(int(w));
        return CGfxListCtrl::windowProc(msg, w, l);
    }
};

// Columns: 1 edited, 2 a drop list, 3 a drop-down; three rows.
class EditorTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make(500, 300));
        owner.setFocus();
        ASSERT_TRUE(CreateReportList(list, owner));
        auto columns = MakeColumns(3, 100);
        columns[0]->columnFlags = GFXC_EDIT;
        columns[1]->columnFlags = GFXC_DROPLIST;
        columns[2]->columnFlags = GFXC_DROPDOWN;
        list.SetupList(columns, "", true, 17, false);
        for (int r = 0; r < 3; ++r) {
            list.InsertItemEx(r, 100 + r);
            list.SetItemString(r, 1, "abc");
            list.SetItemString(r, 2, "banana");
            list.SetItemString(r, 3, "x");
        }
        owner.answer = [this](LXHDREX& info) -> plat::LParam {
            if (info.kind == LXHDREX_CHOICES && info.choices) {
                *info.choices = choices;
                return 1;
            }
            return info.kind == LXHDREX_COMMIT ? 1 : 0;
        };
        plat::test::renderWindow(owner);
        list.setFocus();
        plat::test::resetInjectedState();
    }
    template <class T>
    T* Focused(T* editor)
    {
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    bool Gone(plat::WindowId id)
    {
        return uitest::waitFor([&] { return !plat::isWindow(id); }, 1000);
    }
    // Types one character as its key does.
    void Type(plat::Window& w, char c)
    {
        const std::uint32_t vk = (c >= 'a' && c <= 'z') ? std::uint32_t(c - 'a' + 'A') : std::uint32_t(c);
        plat::test::injectKeyStroke(w, vk, 0, std::string(1, c));
    }
    std::vector<std::string> choices{"apple", "banana", "berry"};
    CellInfoOwner owner;
    EditorRecordingList list;
};

} // namespace liststest
