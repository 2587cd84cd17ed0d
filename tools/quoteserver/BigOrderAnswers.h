// The stand-in's big-order answers (0x0901) and pushes (0x0A01 marked 0x0A01 at 4), and the
// forex rate codes of the exchange-rate block that its push registration (0x0A02) knows;
// written from the layout tables, sharing no code with the client.
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

// 0x0901 (164 bytes): the request's first 16 bytes, 128 state bytes at 16, the count at 144
// and 24-byte records from 148 (minute, code, price, hands, trades) of the body's market (word
// at 156): sizes just inside and just outside the class of the body (hundreds of hands at 20
// and 22), an unknown code and a trade count of 999999 among them. Then a push of the market:
// 0x0A01 with 0x0A01 at 4, the 16-bit count at 16 and 20-byte records from 18 (code, 2 spare
// bytes, minute, price, shares). Empty for another request.
std::vector<std::vector<std::uint8_t>> BigOrderAnswers(const std::vector<std::uint8_t>& request, std::uint32_t seed);

// The rate codes of the forex rate block (market 0x8101: USD, EUR, HKD, JPY, GBP, CNY) and
// each one's price in ten-thousandths of a currency unit per US dollar; 0 for another code.
bool IsForexRateCode(const std::uint8_t* code);
std::int32_t ForexRatePrice(const std::uint8_t* code);

}  // namespace quoteserver
