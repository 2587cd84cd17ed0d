// Binding a dialog control to its member object: the control is made as that object.
#pragma once

namespace plat {
class Dialog;
class Window;
}  // namespace plat

// Call before the dialog is created (its constructor): the template's control of that id is
// then made as the member object instead of a plain control.
void DDX_OstControl(plat::Dialog& dialog, int id, plat::Window& control);
