// CMenu: a menu as a list of items. The layer builds the menu a person sees from this list
// each time it is opened; choosing an item sends the item's id to the menu's window.
#pragma once

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/types.h"

class CMenu {
public:
    struct Item {
        UINT flags;  // MF_STRING or MF_SEPARATOR
        UINT_PTR id;
        std::string text;  // CP1251; "&" marks the mnemonic, "\t" begins the right column
    };

    // Appends an item; a separator takes neither id nor text. FALSE for a string item
    // without text.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr);
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};
