/*
 * Gives a script its starting save: the first line's NAME=VALUE fields are laid over a default
 * SaveState and stored before the game runs. SeedRecordFromScript fetches that line from a file
 * and SeedRecordFromText does the rest, through RecordLineOf, RecordFromFields and the store tool.
 * A script without such a line counts as success and changes nothing. Field names and types come
 * from SaveStateFields, so the parsing here is chosen by type, not by name.
 */
#include "app/ScriptRecord.h"
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>
#include <vector>
#include "app/StoreTool.h"
#include "game/state/SaveHelper.h"

namespace app {

namespace {

// Has to open the line exactly as written. A space after the colon is optional, because the fields
// are later read by whitespace.
constexpr std::string_view kMarker = "# record:";

// Refuses empty text, trailing characters and values too large for an int. After "5x" value
// already holds 5, so it counts only when the result is true.
bool ParseInt(std::string_view text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseBool(std::string_view text, bool& value) {
    if (text == "1" || text == "true") value = true;
    else if (text == "0" || text == "false") value = false;
    else return false;
    return true;
}

// The parts point into text, which must outlive them. Empty text gives one empty part and "1,,2"
// gives three, the middle one empty, which both value parsers refuse.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(by, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Fills from the front and never resizes: "1,2" on an array of four sets two entries and leaves
// the others, while five values are refused. A bad value leaves the earlier ones written, which
// does no harm as RecordFromFields then drops the record.
template <class Entry, class Parse>
bool SetArray(std::vector<Entry>& array, std::string_view values, Parse parse) {
    auto parts = Split(values, ',');
    if (parts.size() > array.size()) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        // A local is parsed into because an element of std::vector<bool> is a proxy that cannot
        // bind to bool&.
        Entry entry{};
        if (!parse(parts[i], entry)) return false;
        array[i] = entry;
    }
    return true;
}

bool SetField(SaveState& record, const SaveStateMember& member, std::string_view value) {
    // The variant holds a pointer to a member of SaveState; visit compiles this lambda per member
    // type, and if constexpr keeps just the parser that fits it.
    return std::visit(
        [&](auto pointer) -> bool {
            auto& field = record.*pointer;
            using Field = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, int>) return ParseInt(value, field);
            else if constexpr (std::is_same_v<Field, bool>) return ParseBool(value, field);
            else if constexpr (std::is_same_v<Field, std::vector<bool>>)
                return SetArray(field, value, [](std::string_view t, bool& b) { return ParseBool(t, b); });
            else return SetArray(field, value, [](std::string_view t, int& i) { return ParseInt(t, i); });
        },
        member);
}

}  // namespace

std::optional<std::string> RecordLineOf(const std::string& scriptText) {
    std::string_view first(scriptText);
    first = first.substr(0, first.find('\n'));
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (first.substr(0, kMarker.size()) != kMarker) return std::nullopt;
    return std::string(first.substr(kMarker.size()));
}

std::optional<SaveState> RecordFromFields(const std::string& fields, std::string& error) {
    SaveState record;
    // Set before the fields are applied, so it holds even for a record line that names none.
    record.firstTime = false;
    std::istringstream words(fields);
    std::string word;
    while (words >> word) {
        // Splits at the first '=', so a further one stays in the value. If a plain field is given
        // twice the later wins: "playerLevel=5 playerLevel=7" gives 7.
        const size_t eq = word.find('=');
        if (eq == std::string::npos) {
            error = "record field \"" + word.substr(0, 80) + "\" is not NAME=VALUE";
            return std::nullopt;
        }
        const std::string name = word.substr(0, eq);
        const SaveStateField* found = nullptr;
        for (const SaveStateField& field : SaveStateFields())
            if (field.name == name) found = &field;
        if (!found) {
            error = "the record has no field \"" + name.substr(0, 80) + "\"";
            return std::nullopt;
        }
        if (!SetField(record, found->member, std::string_view(word).substr(eq + 1))) {
            error = "record field " + name + " cannot take \"" + word.substr(eq + 1, 80) + "\"";
            return std::nullopt;
        }
    }
    return record;
}

bool SeedRecordFromScript(const std::string& scriptPath, const std::string& saveDir, std::string& error) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        error = scriptPath + " cannot be opened";
        return false;
    }
    std::string firstLine;
    std::getline(in, firstLine);
    return SeedRecordFromText(firstLine, scriptPath, saveDir, error);
}

bool SeedRecordFromText(const std::string& scriptText, const std::string& where, const std::string& saveDir,
                        std::string& error) {
    auto fields = RecordLineOf(scriptText);
    // Returns before the folder is created or the store touched.
    if (!fields) return true;
    auto record = RecordFromFields(*fields, error);
    if (!record) {
        error = where + ":1: " + error;
        return false;
    }
    // Through the store tool, as a person seeding a record by hand would.
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    const std::string file = (std::filesystem::path(saveDir) / "seed-record.xml").string();
    {
        // The block closes the stream, and so flushes it, before the tool is given the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << SaveHelper::Serialize(*record);
        if (!out) {
            error = file + " cannot be written";
            return false;
        }
    }
    std::ostringstream out, err;
    const int code = RunStoreTool(saveDir, "set", "system", file, out, err);
    // Removed before the exit code is looked at, so a refused record leaves no seed file behind
    // either.
    std::filesystem::remove(file, ec);
    if (code != 0) {
        error = err.str();
        return false;
    }
    return true;
}

}  // namespace app
