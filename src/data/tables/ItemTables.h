#pragma once
/// The item text tables: descriptions by item id, card name parts, book and metal-process lines,
/// item move restrictions; lookups that never fail.
#include "data/tables/ItemInfoMgr.h"

#include <cstdint>
#include <string>
#include <vector>

/// Illustration name, prefix and suffix of a card (null when not given).
struct CardNameEntry {
    const char* illustName = nullptr;
    const char* prefix = nullptr;
    const char* suffix = nullptr;
};

/// Restriction flags of an item, numbered 1 to 8 as the file's columns (`flags[n - 1]`).
struct ItemMoveEntry {
    int32_t itemId = 0;
    uint8_t flags[8] = {};
};

/// (Re)reads every item text table; the Lua item information fills the descriptions when neither
/// "item.txt" nor "eventItem.txt" exists.
void LoadItemTables();
/// Empties every item table (tests, shutdown).
void ClearItemTables();
/// Empties the item description map when it was filled from the item information, whose texts
/// it points to; the item information calls it before its records go.
void DropItemInfoTexts();

const ITEM_DESC& FindItemDesc(int itemId);
const CardNameEntry& FindCardNameEntry(int cardId);
const ItemMoveEntry& FindItemAuxEntry(int itemId);
const std::vector<const char*>& FindMetalProcessLines(int itemId);
bool IsCard(int id);
bool IsBookItem(int id);
/// Item ids whose name (or, for cards, prefix or suffix) equals or contains the text.
std::vector<int> FindItemIdsByName(const std::string& text, bool cardsOnly, bool partial);

/// The item description map, for the loaders and tests.
ItemDescMap& ItemDescTable();
/// Turns every '_' into a blank in place, stepping by characters of the code page.
void UnderscoreToSpaceInPlace(char* text);
/// Whether the text holds the part, matching only at character starts of the code page.
bool ContainsText(const char* text, const std::string& part);
