// SPDX-License-Identifier: GPL-3.0-or-later
// Prompt records: what a field shows, storing an edit, the alignment
// buttons, the default button's sources and the language list's copies.

#include <gtest/gtest.h>

#include "core/codings/prompt_record_edit.h"
#include "core/codings/prompt_tables.h"
#include "core/image/default_image.h"
#include "core/image/default_tables.h"

namespace vx::test {
namespace {

constexpr int at = 0x114;  // NO PAGES, an ordinary pager prompt

std::string blanks(int n) { return std::string(size_t(n), ' '); }

// Reads only the characters, as many as the length byte at address + 1 gives, leaving out the
// blanks the attribute stands for.
std::string record_text(const ConfigImage& image, int address) {
    return image.text(address + 2, image[address + 1]);
}

// Writes attribute, length byte and characters as the image holds them, and leaves every byte
// after the text as it was.
void put_record(ConfigImage& image, int address, uint8_t attribute, const std::string& text) {
    image[address] = attribute;
    image[address + 1] = uint8_t(text.size());
    for (size_t i = 0; i < text.size(); ++i) image[address + 2 + int(i)] = uint8_t(text[i]);
}

// visible_text puts first as many blanks as the attribute's low nibble (0x43 gives 3, 0xF0 gives
// 0), then the stored characters. An empty text under 0x02 still shows two blanks.
TEST(VisibleText, BlanksFromTheAttributeThenTheCharacters) {
    ConfigImage image = build_default_image_bytes();
    put_record(image, at, 0x43, "ABC");
    EXPECT_EQ(visible_text(image, at), "   ABC");
    put_record(image, at, 0xF0, "ABC");  // the display attribute shows nothing
    EXPECT_EQ(visible_text(image, at), "ABC");
    put_record(image, at, 0x02, "");
    EXPECT_EQ(visible_text(image, at), "  ");
    // National letters stay the bytes they are.
    put_record(image, at, 0x00, "\xC4\xD6\xDC");
    EXPECT_EQ(visible_text(image, at), "\xC4\xD6\xDC");
}

// The length byte is taken as it stands, so a length past 18 reads on into the next record, and
// the read stops at the image's last byte.
TEST(VisibleText, AnOverlongLengthReadsOnAndStopsAtTheEndOfTheImage) {
    ConfigImage image = build_default_image_bytes();
    image[at + 1] = 25;  // runs into the ESCAPE record at 0x128
    const std::string shown = visible_text(image, at);
    // Six blanks come from attribute 0x06. Then come 25 characters: the 18 of the field, the next
    // record's attribute and length, and five of its letters.
    EXPECT_EQ(shown.size(), 6u + 25u);
    EXPECT_EQ(shown.substr(6 + 18, 2), std::string("\x49\x06", 2));  // attribute, length
    EXPECT_EQ(shown.substr(6 + 20), "ESCAP");

    // Length 0xFF at 0x1000 starts the read at 0x1002 and stops at the image's end after 8
    // characters, with no blanks from attribute 0x00.
    image[0x1000] = 0x00;
    image[0x1001] = 0xFF;
    EXPECT_EQ(visible_text(image, 0x1000).size(), 8u);  // 0x1002..0x1009
}

// One typed edit: the attribute held before, then the attribute, stored characters and shown text
// expected after store_prompt_text.
struct StoreCase {
    const char* name;
    std::string typed;
    uint8_t old_attribute;
    uint8_t attribute;  // expected
    std::string text;   // expected record text
    std::string shown;  // what the field shows afterwards
};

class StoreTextCases : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreTextCases, NormalisesBlanksIntoTheAttribute) {
    const StoreCase& c = GetParam();
    ConfigImage image = build_default_image_bytes();
    // Only the attribute is preset, so each case shows its high nibble kept while the low nibble
    // becomes the count of leading blanks.
    image[at] = c.old_attribute;
    const ConfigImage before = image;
    // false marks an ordinary prompt; only the logo store, with true, touches 0x03B.
    ASSERT_EQ(store_prompt_text(image, at, c.typed, false), StoreResult::Stored);
    EXPECT_EQ(int(image[at]), int(c.attribute));
    EXPECT_EQ(int(image[at + 1]), int(c.text.size()));
    EXPECT_EQ(record_text(image, at), c.text);
    // The bytes behind the new text keep what they held.
    for (int a = at + 2 + int(c.text.size()); a < at + 20; ++a) EXPECT_EQ(image[a], before[a]);
    EXPECT_EQ(image[0x03B], before[0x03B]);  // only the logo switches the logo
    EXPECT_EQ(visible_text(image, at), c.shown);
}

// Leading blanks go into the low nibble up to 15, and any beyond stay in the text: seventeen
// blanks give 0x2F and "  AB". Trailing blanks are dropped and inner ones kept. An empty text
// stores one blank with a count of zero, and seven blanks store that blank under a count of 7.
// Only stored characters count towards eighteen.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreTextCases,
    ::testing::Values(
        StoreCase{"ThreeBlanks", "   ABC", 0x46, 0x43, "ABC", "   ABC"},
        StoreCase{"SeventeenBlanks", blanks(17) + "AB", 0x20, 0x2F, "  AB", blanks(17) + "AB"},
        StoreCase{"FifteenBlanks", blanks(15) + "AB", 0x20, 0x2F, "AB", blanks(15) + "AB"},
        StoreCase{"FourteenBlanks", blanks(14) + "AB", 0x4F, 0x4E, "AB", blanks(14) + "AB"},
        StoreCase{"TwentyBlanks", blanks(20) + "A", 0x00, 0x0F, blanks(5) + "A", blanks(20) + "A"},
        StoreCase{"TrailingBlanks", "ABC   ", 0x27, 0x20, "ABC", "ABC"},
        StoreCase{"InnerBlanksStay", "START    END", 0x27, 0x20, "START    END", "START    END"},
        StoreCase{"EighteenLetters", "ABCDEFGHIJKLMNOPQR", 0x44, 0x40, "ABCDEFGHIJKLMNOPQR",
                  "ABCDEFGHIJKLMNOPQR"},
        StoreCase{"BlanksDoNotCountTowardsEighteen", "   ABCDEFGHIJKLMNOPQR", 0x44, 0x43,
                  "ABCDEFGHIJKLMNOPQR", "   ABCDEFGHIJKLMNOPQR"},
        StoreCase{"Empty", "", 0x46, 0x40, " ", " "},
        // Blanks alone count as leading blanks, then the one blank of an empty text.
        StoreCase{"OnlyBlanks", blanks(7), 0x46, 0x47, " ", blanks(8)},
        StoreCase{"NationalLetters", "  Gr\xFC\xDF" "e", 0x30, 0x32, "Gr\xFC\xDF" "e",
                  "  Gr\xFC\xDF" "e"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nineteen stored characters is one too many. Forty blanks leave 25 after the attribute takes 15,
// and ABC makes 28. A refusal leaves the whole image alone, for a prompt and for the logo.
TEST(StoreText, TooLongLeavesTheRecordAsItWas) {
    const std::string refused[] = {
        "ABCDEFGHIJKLMNOPQRS",                // nineteen letters
        "   ABCDEFGHIJKLMNOPQRS",             // nineteen after three blanks
        blanks(40) + "ABC",                   // would need 28 characters in the record
    };
    for (const std::string& s : refused) {
        ConfigImage image = build_default_image_bytes();
        const ConfigImage before = image;
        EXPECT_EQ(store_prompt_text(image, at, s, false), StoreResult::TooLong) << s;
        EXPECT_EQ(image, before) << s;
        EXPECT_EQ(store_prompt_text(image, logo_record_at, s, true), StoreResult::TooLong);
        EXPECT_EQ(image, before) << s;
    }
}

TEST(StoreText, ARecordPastTheEndOfTheImageIsRefusedUntouched) {
    // The last whole record starts 20 bytes before the end; one byte later
    // the record would run past it, even for a text that would fit.
    ConfigImage image = build_default_image_bytes();
    EXPECT_EQ(store_prompt_text(image, image_size - 20, "AB", false), StoreResult::Stored);
    const ConfigImage before = image;
    // A record that would cross the image's end, or a negative address, throws std::out_of_range
    // before any byte changes.
    for (int address : {image_size - 19, image_size - 5, image_size - 1, -1}) {
        EXPECT_THROW(store_prompt_text(image, address, "AB", false), std::out_of_range) << address;
        EXPECT_EQ(image, before) << address;
    }
}

// A logo store rewrites bits 0..1 of 0x03B. An empty text clears them (0xFE to 0xFC) and stores
// one blank, so 0x101 holds 1 and 0x102 a blank. A text sets them back to 2, and its two leading
// blanks go into the attribute.
TEST(StoreText, TheLogoSwitchesItselfOnAndOff) {
    ConfigImage image = build_default_image_bytes();
    image[0x03B] = 0xFE;
    ASSERT_EQ(store_prompt_text(image, logo_record_at, "", true), StoreResult::Stored);
    EXPECT_EQ(image[0x03B], 0xFC);  // bits 0..1 = 0, the others kept
    EXPECT_EQ(image[0x101], 1);
    EXPECT_EQ(image[0x102], ' ');
    ASSERT_EQ(store_prompt_text(image, logo_record_at, "  TERN", true), StoreResult::Stored);
    EXPECT_EQ(image[0x03B], 0xFE);
    EXPECT_EQ(record_text(image, logo_record_at), "TERN");
}

struct AlignCase {
    std::string text;
    Align how;
    int limit;
    std::string expected;
};

// Left drops the outer blanks. Center puts (limit − length) / 2 blanks, rounded down, before the
// trimmed text: HARBOR gets 4 in 14 and 5 in 16, and empty text gets 10 in 21. Right puts limit −
// length blanks before it. No blanks are added after the text.
TEST(AlignText, LeftCentreAndRightInTheFieldsLimit) {
    const AlignCase cases[] = {
        {"  ABC  ", Align::Left, 21, "ABC"},
        {"ABC", Align::Center, 21, blanks(9) + "ABC"},
        {"ABC", Align::Right, 21, blanks(18) + "ABC"},
        {"HARBOR", Align::Center, 14, blanks(4) + "HARBOR"},
        {"HARBOR", Align::Center, 16, blanks(5) + "HARBOR"},
        {"  AB ", Align::Center, 14, blanks(6) + "AB"},
        {"  AB ", Align::Right, 16, blanks(14) + "AB"},
        {"", Align::Center, 21, blanks(10)},
        {blanks(30) + "X", Align::Right, 31, blanks(30) + "X"},
        // A text longer than the limit gets no blanks (and loses nothing).
        {std::string(25, 'W'), Align::Right, 21, std::string(25, 'W')},
    };
    for (const AlignCase& c : cases)
        EXPECT_EQ(align_text(c.text, c.how, c.limit), c.expected)
            << "\"" << c.text << "\" " << int(c.how) << " " << c.limit;
}

// Right alignment in 21 gives 18 blanks before ABC. The attribute takes 15 and the record keeps
// three, six characters in all.
TEST(AlignText, RightAlignedThreeLettersStoreAsFifteenBlanksAndThree) {
    ConfigImage image = build_default_image_bytes();
    ASSERT_EQ(store_prompt_text(image, at, align_text("ABC", Align::Right, 21), false),
              StoreResult::Stored);
    EXPECT_EQ(image[at] & 0x0F, 15);
    EXPECT_EQ(record_text(image, at), "   ABC");
}

// Reads a record's characters by its own length byte, without the attribute's blanks.
std::string text_of(std::span<const uint8_t, 20> r) {
    return std::string(r.begin() + 2, r.begin() + 2 + r[1]);
}

// Languages are numbered as the enum lists them. German has its own FLASH ONLY, while Spanish,
// Danish and Swedish keep the English one. Swedish takes the English prompts. default_record gives
// the factory history pair even for German.
TEST(DefaultRecord, EachAddressHasItsSource) {
    enum { english, spanish, french, german, danish, swedish };
    struct Case {
        int address;
        int language;
        uint8_t attribute;
        std::string text;
    };
    const Case cases[] = {
        {0x0A0, german, 0x43, "Nur Blinken"},
        {0x0A0, danish, 0x43, "FLASH ONLY"},
        {0x0A0, swedish, 0x43, "FLASH ONLY"},
        {0x0A0, spanish, 0x43, "FLASH ONLY"},
        {0x100, english, 0x05, "HARBOR  "},
        {0x100, french, 0x05, "HARBOR"},
        {0x114, french, 0x03, "PAS DE MESSAGE"},
        {0x128, german, 0x45, "Men\xFC/zur\xFC" "ck"},
        {0x358, spanish, 0x45, "TIMBRE OFF"},
        {0x358, swedish, 0x46, "CHIRP OFF"},
        // The history pair and CHARGING come from the factory tables in
        // every language; French and German lay their pair over it after.
        {0x3B8, german, 0x46, "SET HISTORY"},
        {0x3CC, french, 0x24, "HISTORY SET"},
        {0x428, german, 0x27, "CHARGING"},
        {0x540, german, 0x05, "NEWS 1"},
        {0x7AC, english, 0x05, "NEWS 32"},
    };
    // (0x7AC − 0x540) / 20 = 31, so 0x7AC is the 32nd source prompt, NEWS 32.
    for (const Case& c : cases) {
        const auto r = default_record(c.address, c.language);
        EXPECT_EQ(int(r[0]), int(c.attribute)) << std::hex << c.address << " " << c.language;
        EXPECT_EQ(text_of(r), c.text) << std::hex << c.address << " " << c.language;
    }
    // default_record returns all 20 bytes, and the last byte of CHARGING's record stays the erased
    // 0xFF rather than a blank.
    EXPECT_EQ(default_record(0x428, 0)[19], 0xFF);  // CHARGING's erased tail
}

// load_default_record writes the record at the address. For French (2) and German (3) it also
// writes their history pair at 0x3B8, whatever the address, so 0x3B8 ends with the German pair and
// not the factory SET HISTORY.
TEST(DefaultRecord, FrenchAndGermanAlsoRestoreTheirHistoryPair) {
    struct Case {
        int language;
        int address;
        const char* history;  // text at 0x3B8 afterwards
    };
    const Case cases[] = {
        {2, 0x114, "HISTORIQUE"},
        {3, 0x540, "Verlauf einst."},
        {3, 0x3B8, "Verlauf einst."},  // the pair wins over the factory record
        {0, 0x114, "EDITED"},          // other languages leave the pair alone
        {4, 0x0A0, "EDITED"},
    };
    for (const Case& c : cases) {
        ConfigImage image = build_default_image_bytes();
        put_record(image, 0x3B8, 0x40, "EDITED");
        image[0x7C0] = 1;  // a source prompt switched on
        load_default_record(image, c.address, c.language);
        EXPECT_EQ(record_text(image, 0x3B8), c.history) << c.language << " " << c.address;
        // At 0x3B8 the pair decides the text rather than default_record, so the comparison is
        // skipped there.
        if (c.address != 0x3B8) {
            EXPECT_EQ(text_of(image.slice(c.address, 20).first<20>()),
                      text_of(default_record(c.address, c.language)));
        }
        EXPECT_EQ(image[0x7C0], 1);  // switches are not part of a record
    }
}

// select_language keeps the high nibbles of 0x03A and 0x03E and puts the language's code in their
// low nibbles, so German turns 0xA0 into 0xA8. It sets 0x03B from 0xFC to 0xFE and copies the
// 620-byte prompt table to 0x100 and the flash record to 0x0A0. It copies a history pair only for
// French and German. Every other byte must match the image before.
TEST(SelectLanguage, LaysInTheLanguageAndShowsTheLogo) {
    struct Case {
        int language;
        int code;
        std::span<const uint8_t, 620> prompts;
        std::span<const uint8_t, 20> flash;
        std::optional<std::span<const uint8_t, 40>> history;
    };
    const Case cases[] = {
        {0, 2, default_prompts(), flash_english(), std::nullopt},
        {1, 5, prompts_spanish(), flash_spanish(), std::nullopt},
        {2, 6, prompts_french(), flash_french(), history_french()},
        {3, 8, prompts_german(), flash_german(), history_german()},
        {4, 11, default_prompts(), flash_english(), std::nullopt},
        {5, 15, default_prompts(), flash_english(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ConfigImage image = build_default_image_bytes();
        // Preset high nibbles, a logo switched off and an edited history record show which bits
        // select_language keeps and which it sets.
        image[0x03A] = 0xA0;
        image[0x03E] = 0x50;
        image[0x03B] = 0xFC;  // logo off
        put_record(image, 0x3B8, 0x40, "EDITED");
        ConfigImage expected = image;
        expected[0x03A] = uint8_t(0xA0 | c.code);
        expected[0x03E] = uint8_t(0x50 | c.code);
        expected[0x03B] = 0xFE;
        expected.copy_in(0x100, c.prompts);
        expected.copy_in(0x0A0, c.flash);
        if (c.history) expected.copy_in(0x3B8, *c.history);
        select_language(image, c.language);
        EXPECT_EQ(image, expected);
    }
}

// English has no history pair of its own, so the French one at 0x3B8 and 0x3CC stays, while the
// prompts from 0x100 and the code in 0x03A go back to English.
TEST(SelectLanguage, EnglishAfterFrenchKeepsTheFrenchHistoryPair) {
    ConfigImage image = build_default_image_bytes();
    select_language(image, 2);
    select_language(image, 0);
    EXPECT_EQ(record_text(image, 0x3B8), "HISTORIQUE");
    EXPECT_EQ(record_text(image, 0x3CC), "HISTORIQUE");
    EXPECT_EQ(record_text(image, 0x114), "NO PAGES");
    EXPECT_EQ(image[0x03A] & 0x0F, 2);
}

}  // namespace
}  // namespace vx::test
