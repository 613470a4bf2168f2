#pragma once
// The save file's text form: a JSON object {"version": 1, "values": {key: {"type": T, "value": V}}}.
// A finite float is written as the exact decimal of its value; NaN and infinities as the text
// "0x" plus its eight hex bit digits. Decoding is strict: a document that does not match in every
// entry is rejected whole, so a damaged file never yields a mix of good and guessed values.
#include "engine/save/SaveValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::save {

class SaveCodec {
public:
    static constexpr int kVersion = 1;
    // Nesting allowed inside one record (the record object itself is level 1).
    static constexpr int kMaxRecordDepth = 64;

    // Never throws for values that passed IsValidText / IsValidRecord.
    static std::string Encode(const SaveValues& values);
    // On failure returns nullopt and says why in `error`.
    static std::optional<SaveValues> Decode(std::string_view text, std::string& error);

    static bool IsValidText(std::string_view text);
    // A JSON object whose texts are valid UTF-8, whose numbers are finite, nested at most
    // kMaxRecordDepth deep.
    static bool IsValidRecord(const Record& record, std::string& error);
};

}  // namespace engine::save
