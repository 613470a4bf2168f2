#pragma once
// The shop's entries in list order, authored in data/shop.json:
//   {"kind": "header", "text": "FREE DAILY"}
//   {"kind": "free", "title": "FREE KEYS", "currency": "Keys", "amount": 3, "key": "shopFreeKeys", "size": [500, 140]}
//   {"kind": "exchange", "sku": "...", "price": 10, "reward": 500, "size": [500, 120]}
// An entry with a missing or wrong-typed member is skipped with an error.
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "CurrencyType.h"

struct ShopData {
    enum class Kind { Header, Free, Exchange };
    struct Entry {
        Kind kind = Kind::Header;
        std::string text;  // the header's or the section's title
        CurrencyType currency = CurrencyType::Money;
        int amount = 0;
        std::string key;
        // A free section whose key is empty, taken by another section or one of the save's own
        // keys: it would overwrite other data, so it never pays.
        bool refused = false;
        std::string sku;
        int price = 0;
        int reward = 0;
        glm::vec2 size{500.0f, 60.0f};
    };
    std::vector<Entry> entries;

    static ShopData LoadFile(const std::filesystem::path& path);
    static ShopData FromJsonText(const std::string& text, const std::string& source);
    // The keys the save store uses for its own data.
    static const std::vector<std::string>& ReservedSaveKeys();
};
