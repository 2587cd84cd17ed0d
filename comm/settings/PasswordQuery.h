// The options entry's password query: the dialog sends on the caller's session.
#pragma once

#include <cstdint>

// The error shown when the caller has no live session to send on.
inline constexpr const char* kPasswordQueryNoSession = "查询失败：未连接到服务器";

// Shows the password query modally; its records go out on the session of the handle (on the
// calling thread). Returns 0.
int ShowPasswordQuery(std::uint32_t session);

// While a query dialog is open its session hands it each 0x080E answer it receives: the
// session layer asks here with its handle and the complete packet. True when a dialog took it.
bool IsPasswordQueryOpen(std::uint32_t session);
bool DeliverPasswordAnswer(std::uint32_t session, const std::uint8_t* data, int length);
