// The request addresses of the order server and the information server. Scrambled payloads
// are percent-encoded: the scrambled text holds "+", "/" and "=", and a server reads a raw "+"
// in a query as a blank.
#pragma once

#include <functional>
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
// Whether a request to the address would carry a password readable on the way: plain http to
// a host other than the loopback (127.0.0.0/8, ::1, localhost).
bool CarriesPasswordInTheClear(const std::string& url);
// Whether a password may go to the address: always over https or to the loopback; else ask
// (the question's text) says, once per host for the run; without ask it doesn't go.
bool MaySendPassword(ExchangeData& data, const std::string& url, const std::function<bool(const std::string&)>& ask);
// The query name of an address: behind the first "?" up to and including the first "=".
std::string QueryName(const std::string& url);
