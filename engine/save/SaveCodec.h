#pragma once
// The save file's text form: a JSON object {"version": 1, "values": {key: {"type": T, "value": V}}}.
// A finite float is written as the exact decimal of its value; NaN and infinities as the text
// "0x" plus its eight hex bit digits. A document that is not a save document is rejected whole; in
// one that is, a value that does not decode is dropped (and reported) and every other value kept,
// so one bad value never costs the player the rest of the save. No value is ever guessed.
#include "engine/save/SaveValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::save {

class SaveCodec {
public:
    static constexpr int kVersion = 1;
    // Nesting allowed inside one record (the record object itself is level 1).
    static constexpr int kMaxRecordDepth = 64;

    // Never throws for values that passed IsValidText / IsValidRecord.
    static std::string Encode(const SaveValues& values);
    // On failure returns nullopt and says why in `error`. Values that do not decode are left out
    // and described, one line each ("key \"k\": why"), in `dropped` when it is given.
    static std::optional<SaveValues> Decode(std::string_view text, std::string& error,
                                            std::vector<std::string>* dropped = nullptr);

    static bool IsValidText(std::string_view text);
    // A JSON object whose texts are valid UTF-8, whose numbers are finite, nested at most
    // kMaxRecordDepth deep.
    static bool IsValidRecord(const Record& record, std::string& error);
};

}  // namespace engine::save
