// The request addresses of the order server and the information server. Scrambled payloads
// are percent-encoded: the scrambled text holds "+", "/" and "=", and a server reads a raw "+"
// in a query as a blank.
#pragma once

#include <string>

#include "simtrade/ExchangeData.h"

std::string LoginUrl(const ExchangeData& data, const std::string& account, const std::string& password);
std::string KeepAliveUrl(const ExchangeData& data);
std::string LogoutUrl(const ExchangeData& data);
std::string PlaceOrderUrl(const ExchangeData& data, const std::string& payload);
// The current password goes last, after the fields a server that doesn't check it reads.
std::string ChangePasswordUrl(const ExchangeData& data, const std::string& account, const std::string& oldPassword,
                              const std::string& newPassword);
std::string AccountDataUrl(const ExchangeData& data);
// type 1 positions, 2 pending orders, 3 deals.
std::string OrderListUrl(const ExchangeData& data, int type);
std::string PricesUrl(const ExchangeData& data);
// The query name of an address: behind the first "?" up to and including the first "=".
std::string QueryName(const std::string& url);
