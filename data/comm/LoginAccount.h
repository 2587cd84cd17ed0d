// The user name and password of a connection's connect block.
#pragma once

#include <string>

class CommConnection;

// Of the connection, or of the stock connection for null; empty without one.
std::string GetLoginUserName(const CommConnection* connection = nullptr);
std::string GetLoginPassword(const CommConnection* connection = nullptr);
