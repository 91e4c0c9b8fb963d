// The stored form of the player record: writing it as text, and reading it back strictly.
// Game layer; pugixml reads, the writer builds the text directly (it is small and fixed in shape).
#include "game/state/SaveHelper.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <pugixml.hpp>
#include <string_view>
#include <type_traits>

namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-16"?>)";
// Both attributes declare prefixes and neither sets a default namespace, so text written here
// passes the xmlns test in Deserialize.
constexpr std::string_view kRootOpen =
    R"(<SaveState xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">)";

void AppendValue(std::string& out, int value) {
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
    // and its error code is not looked at.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Without this overload a bool would convert to int and be written as 1 or 0.
void AppendValue(std::string& out, bool value) { out.append(value ? "true" : "false"); }

// Nothing is escaped: values come out as digits, a minus sign or the boolean words, and the name
// must already be a valid element name.
void AppendElement(std::string& out, std::string_view indent, std::string_view name, auto value) {
    out.append(indent).append("<").append(name).append(">");
    AppendValue(out, value);
    out.append("</").append(name).append(">\n");
}

template <typename Entry>
void AppendArray(std::string& out, std::string_view name, const std::vector<Entry>& entries) {
    constexpr std::string_view entryName = std::is_same_v<Entry, bool> ? "boolean" : "int";
    // An empty list still gets its element, because ReadArray then clears the list, while a
    // missing element would leave the default entries in place.
    if (entries.empty()) {
        out.append("  <").append(name).append(" />\n");
        return;
    }
    out.append("  <").append(name).append(">\n");
    // The loop variable is typed because a vector of bool hands out proxies; this makes a real
    // bool before the overload is chosen.
    for (Entry entry : entries) AppendElement(out, "    ", entryName, entry);
    out.append("  </").append(name).append(">\n");
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result points into the caller's text and must not outlive it.
std::string_view TrimXmlSpace(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Keeps error messages short: text of 41 bytes shows its first 40 and then three dots.
std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string quoted = "\"";
    quoted.append(text.substr(0, kShown));
    if (text.size() > kShown) quoted.append("...");
    return quoted + "\"";
}

// The element's own text. A value element holding elements is not a value.
bool ElementText(pugi::xml_node element, std::string& text, std::string& error) {
    // The caller reuses one buffer for many elements, so the previous value has to go first.
    text.clear();
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            // Pieces are joined, so a 1 followed by a CDATA section holding 2 reads as 12. An
            // element with no text gives an empty string, which both ParseValue overloads refuse.
            text.append(child.value());
        } else if (child.type() == pugi::node_element) {
            error = std::string("holds an element <") + child.name() + "> instead of a value";
            return false;
        }
    }
    return true;
}

// Invariant decimal with an optional sign; surrounding XML whitespace is allowed, as in xsd:int.
bool ParseValue(std::string_view raw, int& value, std::string& error) {
    std::string_view text = TrimXmlSpace(raw);
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Refuses a second sign and, above all, an empty text: with no digits the end test below would
    // hold and the value would become 0.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
        error = Quoted(raw) + " is not an integer";
        return false;
    }
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // Tested before the range because from_chars moves past all the digits even when they
    // overflow. So 12a is reported as no integer, and a very long run of digits as out of range.
    if (end != digits.data() + digits.size()) {
        error = Quoted(raw) + " is not an integer";
        return false;
    }
    // The negative side reaches one further: 2147483648 is accepted with a minus sign and refused
    // without one.
    const std::uint64_t limit =
        negative ? std::uint64_t(std::numeric_limits<int>::max()) + 1 : std::uint64_t(std::numeric_limits<int>::max());
    // On 64-bit overflow the magnitude stays 0, so the error code has to be tested as well as the
    // limit.
    if (ec == std::errc::result_out_of_range || magnitude > limit) {
        error = Quoted(raw) + " is out of range for a 32-bit integer";
        return false;
    }
    // Negated in 64 bits, since 2147483648 does not fit an int before its sign is applied.
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

// The xsd:boolean words; "1" and "0" are its other spellings.
bool ParseValue(std::string_view raw, bool& value, std::string& error) {
    std::string_view text = TrimXmlSpace(raw);
    // The match is exact in case, so True is refused.
    if (text == "true" || text == "1") {
        value = true;
    } else if (text == "false" || text == "0") {
        value = false;
    } else {
        error = Quoted(raw) + " is not a boolean (true or false)";
        return false;
    }
    return true;
}

template <typename Value>
bool ReadValue(pugi::xml_node element, Value& value, std::string& scratch, std::string& error) {
    return ElementText(element, scratch, error) && ParseValue(scratch, value, error);
}

// An array takes exactly the entries present; other elements inside it are skipped like
// unknown fields.
template <typename Entry>
bool ReadArray(pugi::xml_node element, std::vector<Entry>& entries, std::string& scratch, std::string& error) {
    const char* entryName = std::is_same_v<Entry, bool> ? "boolean" : "int";
    // A present element replaces the default entries rather than adding to them.
    entries.clear();
    for (pugi::xml_node child : element.children(entryName)) {
        Entry entry{};
        if (!ReadValue(child, entry, scratch, error)) {
            // The number of entries read so far is the zero-based index of the failing one: after
            // two good entries the message says entry 2.
            error = "entry " + std::to_string(entries.size()) + " " + error;
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}

// The reason is dropped when the caller passed no place for it.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

// Walks the same field table as Deserialize, so a field listed there is both written and read. The
// visit picks the writer by member type: int and bool go out as single elements, and everything
// else is treated as a vector.
std::string SaveHelper::Serialize(const SaveState& toSerialize) {
    std::string out;
    out.reserve(8192);
    out.append(kDeclaration).append("\n").append(kRootOpen).append("\n");
    for (const SaveStateField& field : SaveStateFields()) {
        std::visit(
            [&](auto member) {
                const auto& value = toSerialize.*member;
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, int> || std::is_same_v<Value, bool>) {
                    AppendElement(out, "  ", field.name, value);
                } else {
                    AppendArray(out, field.name, value);
                }
            },
            field.member);
    }
    out.append("</SaveState>");
    return out;
}

std::optional<SaveState> SaveHelper::Deserialize(const std::string& toDeserialize, std::string* error) {
    // The declaration says utf-16 because the text was built as a string; the bytes are UTF-8.
    // Parsed as a fragment so that text after the root element is seen and refused.
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(toDeserialize.data(), toDeserialize.size(),
                                                         pugi::parse_default | pugi::parse_fragment,
                                                         pugi::encoding_utf8);
    if (!parsed) {
        Fail(error, std::string("not XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset));
        return std::nullopt;
    }
    pugi::xml_node root;
    for (pugi::xml_node node : document.children()) {
        // Whitespace alone makes no text node under these parse options, so the line break after
        // the declaration is not refused.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            Fail(error, "not XML: text outside the root element");
            return std::nullopt;
        }
        if (node.type() != pugi::node_element) continue;
        if (root) {
            Fail(error, "not XML: more than one root element");
            return std::nullopt;
        }
        root = node;
    }
    // A fragment parse accepts empty text, so a missing root has to be caught here.
    if (!root) {
        Fail(error, "not XML: no root element");
        return std::nullopt;
    }
    // A missing attribute yields an empty string, so reading its first character is valid. A
    // non-empty default namespace is refused even when the element's name matches.
    if (std::string_view(root.name()) != "SaveState" || root.attribute("xmlns").value()[0] != '\0') {
        Fail(error, std::string("root element is <") + root.name() + ">, not <SaveState>");
        return std::nullopt;
    }

    // Filled locally and returned only at the end, so a bad field never hands back a half-read
    // record.
    SaveState state;
    const auto fields = SaveStateFields();
    // Only the first element of a field is read; a repeat is skipped like an unknown element.
    std::vector<bool> seen(fields.size(), false);
    std::string scratch;
    std::string why;
    for (pugi::xml_node element : root.children()) {
        if (element.type() != pugi::node_element) continue;
        std::string_view name = element.name();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name != name || seen[i]) continue;
            seen[i] = true;
            bool ok = std::visit(
                [&](auto member) {
                    // Bound by reference so that the readers write straight into the record.
                    auto& value = state.*member;
                    using Value = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<Value, int> || std::is_same_v<Value, bool>) {
                        return ReadValue(element, value, scratch, why);
                    } else {
                        return ReadArray(element, value, scratch, why);
                    }
                },
                fields[i].member);
            // One bad value refuses the whole text, and the message joins the field's name to the
            // reason, with the entry index for an array.
            if (!ok) {
                Fail(error, "field " + std::string(name) + ": " + why);
                return std::nullopt;
            }
            break;
        }
    }
    return state;
}
