// Turns the player record into the XML text kept in the store, and that text back into a record.
// Game layer. The text is the usual XML object serialisation of the record (declared utf-16, held
// in memory as UTF-8). Reading is strict about values, because a damaged text must not become a
// wrong record, and lenient about structure: missing fields keep defaults, unknown ones are skipped.
#pragma once
#include <optional>
#include <string>

#include "game/state/SaveState.h"

class SaveHelper {
public:
    static std::string Serialize(const SaveState& toSerialize);

    // The record read from the text, or nothing when the text cannot be read as one; `error`
    // (when given) then says why: not XML, another root element, or a value of the wrong form.
    static std::optional<SaveState> Deserialize(const std::string& toDeserialize, std::string* error = nullptr);
};
