// The one road to the program's dialogs: a table from a dialog's name, as the commands ask for
// it ("CDlgSelStock", "CDataDownload", "OpenSystemSettings 130", ...), to the opener that the
// dialog's part registers at start-up beside the dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {
class Window;
}
struct StockUserInfo;

struct DialogRequest {
    std::string name;       // the request's first word
    std::string arguments;  // what followed it; empty when the request carries none
    plat::Window* owner = nullptr;
    bool modal = true;      // run modally, or a single window shown without waiting
    // A request without arguments: the active page of the owner's child frame (the current
    // child frame's when the owner is none), where the dialog reads what it works on, and the
    // instrument it shows; or null.
    plat::Window* page = nullptr;
    StockUserInfo* instrument = nullptr;
    // What the dialog hands back besides its end code (the block a pick chose, ...).
    std::string answer;

    // The page as the opener's page class; null when there is none or it is of another class.
    template <class Page>
    Page* PageAs() const
    {
        return dynamic_cast<Page*>(page);
    }
};

// Answers the end code (IDOK, IDCANCEL); a modeless window's answer is not read.
using DialogOpener = std::function<int(DialogRequest&)>;

// Registers the opener of a name, replacing an earlier one; a null opener takes it out.
void RegisterDialogOpener(const std::string& name, DialogOpener opener);
bool HasDialogOpener(const std::string& name);
// The names that have an opener, sorted.
std::vector<std::string> DialogOpenerNames();

// Opens the dialog of a request and answers its end code. A name without opener shows nothing
// and answers IDCANCEL, as when the user cancels; it is logged the first time only.
// answer (may be null) receives what the dialog hands back.
int OpenDialog(const std::string& request, plat::Window* owner, bool modal, std::string* answer = nullptr);

// The system settings sheet run modally on a page: an index below the page count or a page's
// template id (the first page for another number); its end code.
inline constexpr const char* kSystemSettingsDialog = "OpenSystemSettings";
int OpenSystemSettingsSheet(plat::Window* owner, int page);

// The column format dialog's request: the column's group in the column dictionary, its title and
// the opening table's columns (id, title) in table order; without columns the dialog lists the
// group's columns.
struct ColumnFormatRequest {
    std::string group;
    std::string title;
    std::vector<std::pair<std::uint16_t, std::string>> columns;
};
inline constexpr const char* kColumnFormatDialog = "CDlgTableColSetting";
// The request text for OpenDialog: the dialog's name, then the fields.
std::string ColumnFormatRequestText(const ColumnFormatRequest& request);
// Reads the arguments of that text back; false when they name no group.
bool ParseColumnFormatRequest(const std::string& arguments, ColumnFormatRequest& out);
