// JSON view of the player record, walking the record's field list. Game layer.
#include "game/state/SaveStateJson.h"

nlohmann::ordered_json SaveStateToJson(const SaveState& state) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const SaveStateField& field : SaveStateFields()) {
        std::visit([&](auto member) { json[std::string(field.name)] = state.*member; }, field.member);
    }
    return json;
}
