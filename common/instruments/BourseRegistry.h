// The process-wide registry of market tables, keyed by class word.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/instruments/KtBourseInfo.h"

// The registry is used on the UI thread only (see CKtBourseInfo).

// 0 for a null table or class word 0; otherwise 1. The registry takes the table (table becomes
// null) unless its class is present already: the present table stays and the caller keeps its.
int RegisterBourse(std::unique_ptr<CKtBourseInfo>& table);
// The registered table of the class word, made and registered when missing; null for word 0.
CKtBourseInfo* FindOrCreateBourse(uint16_t classWord);
// Null for key 0; the table of the key; else the table of the key's category; else null.
CKtBourseInfo* FindBourse(int key);
CKtBourseInfo* FindBourseOfMarket(int market);
// True when the table of the market's exchange lists the market as one of its types.
bool BourseListsMarket(int market);
// The boards whose instruments a market's list holds besides its own: the Shenzhen A shares'
// list (0x1201) holds 0x1206 and 0x120B. Empty for other markets.
std::vector<std::uint16_t> BoardsHeldInList(std::uint16_t market);
// Those of them the exchange's table lists (a type it lacks would stand for the whole exchange).
std::vector<std::uint16_t> BoardsListedWith(std::uint16_t market);
// Removes, clears and deletes the table of the word's class; 0 when there is none.
int RemoveBourse(int market);
// Called for each table that RemoveBourse or ClearAllBourses is about to delete or
// ForgetAllBourses drops, so what another layer keeps for it (the local store's cache file)
// goes with it.
using BourseReleaseHook = void (*)(CKtBourseInfo* table);
void SetBourseReleaseHook(BourseReleaseHook hook);
void ClearAllBourses();
// Empties the registry without deleting the tables (their records stay valid for the windows
// that still show them); 1 when it had entries.
int ForgetAllBourses();
// Registers the empty sector-index (0x1400) and reserved (0xF000) tables.
void CreateSpecialBourses();

// Tables in registry order (ascending class word as a signed 16-bit key).
std::vector<CKtBourseInfo*> AllBourses();
// An exchange index whose code a share of any table carries too (the Shanghai index 000001 and
// the Shenzhen share): texts filed by code alone are the share's, the index has none there.
bool IndexCodeCarriedByAShare(const CodeInfo& key);

// Mode 1 same category, 2 category and exchange equal the word, 3 same class; inserted into
// the array sorted by class word; returns the array size.
int CollectBoursesOfCategory(int word, std::vector<CKtBourseInfo*>& out, int mode);
int CollectBourseKeysOfCategory(int category, std::vector<uint32_t>& out);
// Records of every table but 0xF000 and 0x1400 (and other categories when category is not 0);
// with no array, the sum of the array sizes.
int CollectAllStocks(std::vector<StockUserInfo*>* out, int category);
