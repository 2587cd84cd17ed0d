// The opener of the login window that the menu's "用户登录" asks for by name.
#pragma once

// "CPropertyPageLogin": the login window in its login-again mode.
void RegisterAccountDialogOpeners();
