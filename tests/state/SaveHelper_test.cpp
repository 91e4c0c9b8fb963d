// The stored form of the player record: exact document, round trip, lenient structure, and
// refusal of damaged text.
#include <gtest/gtest.h>

#include <climits>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "game/state/SaveHelper.h"
#include "game/state/SaveStateJson.h"

namespace {

// Written out in full so that a change of any default, name, order or spacing shows here.
const std::string kDefaultDocument = R"(
<?xml version="1.0" encoding="utf-16"?>
<SaveState xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <playerLevel>1</playerLevel>
  <levelUnlocked>1</levelUnlocked>
  <loadSceneIndex>0</loadSceneIndex>
  <karmaPts>0</karmaPts>
  <firstTime>true</firstTime>
  <selectedScrape>0</selectedScrape>
  <selectedBrush>0</selectedBrush>
  <selectedHose>0</selectedHose>
  <flowersFeaUnlocked>false</flowersFeaUnlocked>
  <candlesFeaUnlocked>false</candlesFeaUnlocked>
  <spItemsFeaUnlocked>false</spItemsFeaUnlocked>
  <scrapeUnlocked>
    <boolean>true</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
  </scrapeUnlocked>
  <brushUnlocked>
    <boolean>true</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
  </brushUnlocked>
  <hoseUnlocked>
    <boolean>true</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
  </hoseUnlocked>
  <flowersUnlocked>
    <boolean>true</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
  </flowersUnlocked>
  <candlesUnlocked>
    <boolean>true</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
  </candlesUnlocked>
  <isBonusLevel>false</isBonusLevel>
  <selectedBonusLev>0</selectedBonusLev>
  <bonusLevUnlocked>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
  </bonusLevUnlocked>
  <bonusAdCount>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
  </bonusAdCount>
  <musicOn>true</musicOn>
  <soundOn>true</soundOn>
  <vibrationOn>false</vibrationOn>
  <autoComplete>false</autoComplete>
  <flowersTutorialShown>false</flowersTutorialShown>
  <fromQuiz>false</fromQuiz>
</SaveState>)";

// The text is built once, on the first call. An XML declaration may stand only at the very start
// of a document, so the leading newline has to go before the text can be parsed or compared.
const std::string& DefaultDocument() {
    static const std::string text = kDefaultDocument.substr(1);  // the raw string starts with a newline
    return text;
}

// A record in which every field differs from its default, so a field the writer or the reader
// forgets cannot go unseen.
SaveState EveryFieldChanged() {
    SaveState s;
    s.playerLevel = 42;
    // INT_MAX here and INT_MIN in karmaPts take the integer writer and reader to both ends of
    // their range.
    s.levelUnlocked = INT_MAX;
    s.loadSceneIndex = 41;
    s.karmaPts = INT_MIN;
    s.firstTime = false;
    s.selectedScrape = 3;
    s.selectedBrush = 4;
    s.selectedHose = 5;
    s.flowersFeaUnlocked = true;
    s.candlesFeaUnlocked = true;
    s.spItemsFeaUnlocked = true;
    // The arrays differ in length as well as in values: three entries here and forty in
    // brushUnlocked against a default of thirty, and none in hoseUnlocked. A reader that kept the
    // default size would fail the round trip.
    s.scrapeUnlocked = {false, true, true};
    s.brushUnlocked.assign(40, true);
    s.hoseUnlocked = {};
    // Index 29 is the last of the default thirty entries, so a loop that stops one short is
    // noticed.
    s.flowersUnlocked[29] = true;
    // Entry 0 is the one that starts as true, so false is the change here.
    s.candlesUnlocked[0] = false;
    s.isBonusLevel = true;
    s.selectedBonusLev = 19;
    s.bonusLevUnlocked[7] = true;
    // Four entries in place of the default twenty, with a negative count among them: the stored
    // form carries such values as they are and does not correct them.
    s.bonusAdCount = {-1, 0, 2, 1000000};
    s.musicOn = false;
    s.soundOn = false;
    s.vibrationOn = true;
    s.autoComplete = true;
    s.flowersTutorialShown = true;
    s.fromQuiz = true;
    return s;
}

// Only the first match is changed, and callers count on that: replacing a true boolean in the
// default document hits entry 0 of scrapeUnlocked. If the text is not found the test fails, but
// the string still comes back unchanged, so a stale pattern cannot pass unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Puts the body straight between the root tags with no whitespace added, so a test controls
// exactly what stands between the elements.
std::string Document(const std::string& body) {
    return R"(<?xml version="1.0" encoding="utf-16"?>)"
           "\n<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
           body + "</SaveState>";
}

// For text that must be readable. A refusal is recorded as a failure with its reason, and a
// default record is returned so that the caller's remaining checks can still run.
SaveState Read(const std::string& text) {
    std::string error;
    auto state = SaveHelper::Deserialize(text, &error);
    EXPECT_TRUE(state.has_value()) << error;
    return state.value_or(SaveState{});
}

}  // namespace

// Compares the whole text, including the missing line break after the closing root tag.
TEST(SaveHelper, DefaultRecordIsWrittenExactly) {
    EXPECT_EQ(SaveHelper::Serialize(SaveState{}), DefaultDocument());
}

TEST(SaveHelper, EmptyArrayIsAnEmptyElement) {
    SaveState s;
    s.hoseUnlocked.clear();
    s.bonusAdCount.clear();
    const std::string text = SaveHelper::Serialize(s);
    // The searched text takes in the line break, the indentation and the start of the next field,
    // so it pins the short form of the element as well as its place in the document.
    EXPECT_NE(text.find("\n  <hoseUnlocked />\n  <flowersUnlocked>\n"), std::string::npos);
    EXPECT_NE(text.find("\n  <bonusAdCount />\n  <musicOn>"), std::string::npos);
}

TEST(SaveHelper, RoundTripKeepsEveryField) {
    for (const SaveState& original : {SaveState{}, EveryFieldChanged()}) {
        EXPECT_EQ(Read(SaveHelper::Serialize(original)), original);
    }
    // Guards the helper itself: the changed record really differs in each field.
    const SaveState changed = EveryFieldChanged();
    const SaveState defaults;
    // A new field listed in SaveStateFields but not changed in EveryFieldChanged fails here.
    // Without this check the round trip could pass although that field was never stored, because
    // both sides would hold the default.
    for (const SaveStateField& field : SaveStateFields()) {
        // The variant holds member pointers of different types, for numbers, flags and arrays. The
        // generic lambda is compiled for each of them, so one line compares all kinds of field.
        std::visit([&](auto member) { EXPECT_NE(changed.*member, defaults.*member) << field.name; }, field.member);
    }
}

TEST(SaveHelper, WhitespaceBetweenElementsAndAroundValuesMeansNothing) {
    const SaveState original = EveryFieldChanged();
    std::string compact;  // no line breaks, no indentation
    // True from a line break until the first character that is not a space, that is, while the
    // loop is inside the indentation.
    bool lineStart = false;
    for (char c : SaveHelper::Serialize(original)) {
        if (c == '\n') lineStart = true;
        // Only indentation is dropped. Spaces inside a tag must stay: without the one between
        // SaveState and its first attribute, the root element would have another name.
        if (c == '\n' || (c == ' ' && lineStart)) continue;
        lineStart = false;
        compact += c;
    }
    std::string crlf;
    for (char c : SaveHelper::Serialize(original)) {
        // Each line break becomes a carriage return, a line feed, a tab and a space, and the
        // original indentation follows, so the reader meets all four XML whitespace characters
        // between elements.
        if (c == '\n') crlf += "\r\n\t ";
        else crlf += c;
    }
    EXPECT_EQ(Read(compact), original);
    EXPECT_EQ(Read(crlf), original);
    // Here the whitespace is inside the values. Only playerLevel is compared, but Read also fails
    // the test if the padded musicOn is refused.
    EXPECT_EQ(Read(Document("<playerLevel>\n  7 </playerLevel><musicOn> false\t</musicOn>")).playerLevel, 7);
}

TEST(SaveHelper, MissingElementsKeepDefaults) {
    SaveState stored;
    // autoComplete and musicOn are stored as the opposite of their defaults. Once their elements
    // are cut out, reading the default again can only mean that the absent field was left alone.
    stored.autoComplete = true;
    stored.musicOn = false;
    stored.karmaPts = 900;
    std::string text = SaveHelper::Serialize(stored);
    // The pattern includes the indentation and the line break, so the whole line goes and the rest
    // keeps the writer's layout.
    text = Replace(text, "  <autoComplete>true</autoComplete>\n", "");
    text = Replace(text, "  <musicOn>false</musicOn>\n", "");

    const SaveState read = Read(text);
    EXPECT_FALSE(read.autoComplete);
    EXPECT_TRUE(read.musicOn);
    // Shows that the fields still present are read and that a gap does not turn the whole record
    // into defaults.
    EXPECT_EQ(read.karmaPts, 900);

    EXPECT_EQ(Read(Document("")), SaveState{});
    EXPECT_EQ(Read("<SaveState/>"), SaveState{});  // no declaration, no namespaces
}

TEST(SaveHelper, ArraysTakeExactlyTheEntriesPresent) {
    std::string ten, forty;
    // True at 0, 3, 6 and 9. Ten entries are fewer than the default thirty, and the forty numbers
    // below are more than the default twenty, so both a shorter and a longer array are covered.
    for (int i = 0; i < 10; ++i) ten += i % 3 == 0 ? "<boolean>true</boolean>" : "<boolean>false</boolean>";
    for (int i = 0; i < 40; ++i) forty += "<int>" + std::to_string(i) + "</int>";
    // brushUnlocked and hoseUnlocked are the two spellings of an empty element. Both must give an
    // empty array, unlike flowersUnlocked, which is left out and keeps its default.
    const SaveState read = Read(Document("<scrapeUnlocked>" + ten + "</scrapeUnlocked><brushUnlocked />"
                                         "<hoseUnlocked></hoseUnlocked><bonusAdCount>" + forty + "</bonusAdCount>"));
    EXPECT_EQ(read.scrapeUnlocked,
              (std::vector<bool>{true, false, false, true, false, false, true, false, false, true}));
    EXPECT_TRUE(read.brushUnlocked.empty());
    EXPECT_TRUE(read.hoseUnlocked.empty());
    // Stops the test on a wrong size, because the next line reads index 39.
    ASSERT_EQ(read.bonusAdCount.size(), 40u);
    EXPECT_EQ(read.bonusAdCount[39], 39);
    EXPECT_EQ(read.flowersUnlocked, SaveState{}.flowersUnlocked);  // absent: default size and values
}

TEST(SaveHelper, UnknownElementsAreIgnored) {
    // The unknown parts stand before, between and after the known ones, at the top level and
    // inside an array. The nested SaveState holds a second karmaPts to show that only direct
    // children of the root count as fields.
    const SaveState read = Read(Document(
        "<coins>5</coins><karmaPts>12</karmaPts><extra><deep>x</deep></extra>"
        "<scrapeUnlocked><boolean>false</boolean><int>1</int><note>n</note><boolean>true</boolean></scrapeUnlocked>"
        "<SaveState><karmaPts>99</karmaPts></SaveState>"));
    // 12 comes from the root's own element; 99 would mean that the reader had gone down into the
    // nested one.
    EXPECT_EQ(read.karmaPts, 12);
    // The int and note entries are skipped without leaving a gap, so the second boolean becomes
    // entry 1.
    EXPECT_EQ(read.scrapeUnlocked, (std::vector<bool>{false, true}));
}

TEST(SaveHelper, AcceptsEveryStandardValueSpelling) {
    struct Case {
        const char* body;
        int playerLevel;
        bool firstTime;
    };
    // The spellings XML Schema allows for int and boolean: both limits, a plus sign, leading
    // zeros, and 0 or 1 for a flag. The CDATA case has no firstTime, so its expected true is the
    // default.
    const Case cases[] = {
        {"<playerLevel>-2147483648</playerLevel><firstTime>false</firstTime>", INT_MIN, false},
        {"<playerLevel>2147483647</playerLevel><firstTime>true</firstTime>", INT_MAX, true},
        {"<playerLevel>+5</playerLevel><firstTime>0</firstTime>", 5, false},
        {"<playerLevel>007</playerLevel><firstTime>1</firstTime>", 7, true},
        {"<playerLevel><![CDATA[8]]></playerLevel>", 8, true},
    };
    for (const Case& c : cases) {
        const SaveState read = Read(Document(c.body));
        EXPECT_EQ(read.playerLevel, c.playerLevel) << c.body;
        EXPECT_EQ(read.firstTime, c.firstTime) << c.body;
    }
}

TEST(SaveHelper, RefusesUnreadableText) {
    const std::string good = DefaultDocument();
    struct Case {
        // Owns its text, because many of the cases are temporary strings returned by Replace,
        // which a plain pointer would outlive.
        std::string text;
        std::string reason;  // expected part of the error
    };
    // Most cases spoil one place in an otherwise good document, so the refusal can only come from
    // that place. The numbers 2147483648 and -2147483649 are one step outside the int range, and
    // the long row of digits does not fit in 64 bits either. In the last case the pattern first
    // matches the opening two entries of bonusAdCount; entries count from 0, so the spoiled second
    // one is reported as entry 1.
    const Case cases[] = {
        {"", "not XML"},
        {"karmaPts=5", "not XML"},
        {good.substr(0, good.size() / 2), "not XML"},
        {"\x01\xff\xfe<<<>", "not XML"},
        {good + "trailing", "not XML: text outside"},
        {good + "<SaveState/>", "not XML: more than one root"},
        {"<SaveStateX/>", "root element is <SaveStateX>"},
        {"<ns:SaveState xmlns:ns=\"urn:x\"/>", "root element is <ns:SaveState>"},
        {"<SaveState xmlns=\"urn:other\"/>", "not <SaveState>"},
        {Replace(good, "<firstTime>true<", "<firstTime>yes<"), "field firstTime: \"yes\" is not a boolean"},
        {Replace(good, "<firstTime>true<", "<firstTime>True<"), "field firstTime"},
        {Replace(good, "<musicOn>true<", "<musicOn><"), "field musicOn"},
        {Replace(good, "<karmaPts>0<", "<karmaPts>12x<"), "field karmaPts: \"12x\" is not an integer"},
        {Replace(good, "<karmaPts>0<", "<karmaPts>1.5<"), "field karmaPts"},
        {Replace(good, "<karmaPts>0<", "<karmaPts>0x10<"), "field karmaPts"},
        {Replace(good, "<karmaPts>0<", "<karmaPts>- 1<"), "field karmaPts"},
        {Replace(good, "<karmaPts>0<", "<karmaPts><"), "field karmaPts"},
        {Replace(good, "<karmaPts>0<", "<karmaPts>2147483648<"), "field karmaPts: \"2147483648\" is out of range"},
        {Replace(good, "<karmaPts>0<", "<karmaPts>-2147483649<"), "out of range"},
        {Replace(good, "<karmaPts>0<", "<karmaPts>99999999999999999999999<"), "out of range"},
        {Replace(good, "<karmaPts>0<", "<karmaPts><int>1</int><"), "field karmaPts: holds an element"},
        {Replace(good, "<boolean>true</boolean>", "<boolean>maybe</boolean>"), "field scrapeUnlocked: entry 0"},
        {Replace(good, "<int>0</int>\n    <int>0</int>", "<int>0</int>\n    <int>zero</int>"),
         "field bonusAdCount: entry 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto state = SaveHelper::Deserialize(c.text, &error);
        // A whole document runs to hundreds of lines, so the message shows only its first 80
        // characters.
        EXPECT_FALSE(state.has_value()) << c.text.substr(0, 80);
        // Looks for a part of the message, so a case can pin just the field name or the full
        // wording. An empty result with the wrong reason still fails.
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error: " << error << "\nwanted: " << c.reason;
    }
    EXPECT_FALSE(SaveHelper::Deserialize("junk").has_value());  // the reason is optional
}

TEST(SaveStateJson, ListsEveryFieldInDocumentOrder) {
    const SaveState s = EveryFieldChanged();
    // The JSON object keeps its keys in the order they were added, which the order check below
    // relies on; a plain nlohmann::json would sort them by name.
    const auto json = SaveStateToJson(s);

    pugi::xml_document document;
    // load_string takes the characters as they are in memory, so the utf-16 named in the
    // declaration does not matter. The assertion stops the test if parsing fails, since there
    // would be no names to compare.
    ASSERT_TRUE(document.load_string(DefaultDocument().c_str()));
    std::vector<std::string> documentOrder;
    // By default pugixml drops text nodes made only of whitespace, so the indentation adds no
    // nameless entries to this list.
    for (pugi::xml_node e : document.child("SaveState").children()) documentOrder.push_back(e.name());
    std::vector<std::string> jsonOrder;
    for (auto& [key, value] : json.items()) jsonOrder.push_back(key);
    // The names come from the default document and the keys from a changed record. That works
    // because the order of the fields does not depend on their values, and even an empty array
    // keeps its key.
    EXPECT_EQ(jsonOrder, documentOrder);

    EXPECT_EQ(json["karmaPts"], INT_MIN);
    EXPECT_EQ(json["firstTime"], false);
    // Comparing with parsed JSON checks the types too: the entries must be real booleans, not
    // numbers or strings, and the array must have the record's three entries and not the default
    // thirty.
    EXPECT_EQ(json["scrapeUnlocked"], nlohmann::ordered_json::parse("[false, true, true]"));
    EXPECT_EQ(json["bonusAdCount"], nlohmann::ordered_json::parse("[-1, 0, 2, 1000000]"));
}
