// SPDX-License-Identifier: GPL-3.0-or-later
// Alert lengths, battery levels, lockout, out-of-service, menu list, relay
// time and password as bytes of the image.

#include <gtest/gtest.h>

#include "support/entry_cases.h"

#include "core/codings/alerts.h"
#include "core/codings/pager_options.h"
#include "core/codings/pager_password.h"
#include "core/codings/relay_time.h"

namespace vx {
namespace {

// Each case checks both ways: the byte finds its list position and status text, and the entry at
// that position holds the byte back. Byte 0 is the last entry and shows "CT" rather than two
// digits.
TEST(AlertLengths, PersonalEntriesAndStatusTexts) {
    const struct {
        uint8_t byte;
        int index;
        const char* status;
    } cases[] = {{2, 0, "02"}, {8, 1, "08"}, {16, 2, "16"}, {32, 3, "32"}, {0, 4, "CT"}};
    for (const auto& c : cases) {
        EXPECT_EQ(personal_alert_index(c.byte), c.index);
        EXPECT_EQ(personal_alert_status(c.byte), c.status);
        EXPECT_EQ(personal_alerts[c.index].byte, c.byte);
    }
    EXPECT_EQ(personal_alert_index(1), std::nullopt);
    EXPECT_EQ(personal_alert_status(0xFF), std::nullopt);
}

// The cases fit one switch bit per mail drop: m 1 to 8 use 0x037 bits 0 to 7, and m 9 to 15 use
// 0x038 from bit 0. Entry 0 clears the bit and leaves the length byte alone. Entries 1, 2 and 3
// set the bit and write 0, 1 and 16, shown as "BP", "01" and "16".
TEST(AlertLengths, MailDropSwitchAndLengthBytes) {
    const struct {
        int m, index;
        int switch_address, bit;
        uint8_t length;  // 0x090 + m afterwards (0x77 untouched)
        const char* status;
    } cases[] = {
        {9, 0, 0x038, 0, 0x77, "--"},  {15, 3, 0x038, 6, 16, "16"}, {1, 1, 0x037, 0, 0, "BP"},
        {8, 2, 0x037, 7, 1, "01"},     {14, 0, 0x038, 5, 0x77, "--"},
    };
    for (const auto& c : cases) {
        ConfigImage image;
        // The switch bytes start opposite to what the entry sets, so the check shows that only
        // this mail drop's bit changes. 0x77 is no entry's length, so if it survives, the length
        // byte was left alone.
        image[0x037] = c.index == 0 ? 0xFF : 0x00;
        image[0x038] = c.index == 0 ? 0xFF : 0x00;
        image[mail_alert_address(c.m)] = 0x77;
        apply_mail_alert(image, c.m, c.index);
        const uint8_t switched = uint8_t(1 << c.bit);
        EXPECT_EQ(image[c.switch_address], c.index == 0 ? 0xFF & ~switched : switched) << c.m;
        EXPECT_EQ(image[mail_alert_address(c.m)], c.length) << c.m;
        EXPECT_EQ(mail_alert_index(image, c.m), c.index) << c.m;
        EXPECT_EQ(mail_alert_status(image, c.m), c.status) << c.m;
    }
    // Switched on with a length no entry carries: no entry, no status.
    ConfigImage image;
    // Bit 0 of 0x037 switches mail drop 1 on, but its length byte 0x091 holds 8, which no entry
    // writes.
    image[0x037] = 0x01;
    image[0x091] = 8;
    EXPECT_EQ(mail_alert_index(image, 1), std::nullopt);
    EXPECT_EQ(mail_alert_status(image, 1), std::nullopt);
}

// The byte counts quarter kilobytes and is shown rounded in two digits. 90 / 4 = 22.5 gives "23"
// and 2 / 4 = 0.5 gives "01", so halves go up, while 1 / 4 gives "00".
TEST(AlertLengths, MemoryInKilobytes) {
    const struct {
        uint8_t quarter_kb;
        const char* text;
    } cases[] = {{120, "30"}, {60, "15"}, {0, "00"}, {4, "01"}, {2, "01"},
                 {1, "00"},   {90, "23"}, {255, "64"}};
    for (const auto& c : cases)
        EXPECT_EQ(memory_kb_text(c.quarter_kb), c.text) << int(c.quarter_kb);
}

// The index follows list order, not the code: code 4 is index 3 and code 17 is index 4, so a code
// between them, such as 5, has no index.
TEST(AlertTone, CodesInListOrder) {
    EXPECT_EQ(tone_index(1), 0);
    EXPECT_EQ(tone_index(4), 3);
    EXPECT_EQ(tone_index(17), 4);
    EXPECT_EQ(tone_index(24), 11);
    EXPECT_EQ(tone_index(49), 12);
    EXPECT_EQ(tone_index(5), std::nullopt);
}

// Codes fall as the index rises. The bytes at 0x08D, 0x08E and 0x08F are in order only when each
// is strictly below the next, so equal neighbours such as 206, 206 fail.
TEST(BatteryGauge, CodesAndOrder) {
    EXPECT_EQ(battery_level_index(222), 0);
    EXPECT_EQ(battery_level_index(194), 9);
    EXPECT_EQ(battery_level_index(189), 11);
    EXPECT_EQ(battery_level_index(195), std::nullopt);
    const struct {
        uint8_t low, medium, high;
        bool in_order;
    } cases[] = {{194, 206, 218, true},  {222, 206, 218, false}, {206, 206, 218, false},
                 {194, 218, 218, false}, {194, 222, 218, false}, {189, 191, 222, true}};
    for (const auto& c : cases) {
        ConfigImage image;
        image[0x08D] = c.low;
        image[0x08E] = c.medium;
        image[0x08F] = c.high;
        EXPECT_EQ(battery_levels_in_order(image), c.in_order)
            << int(c.low) << " " << int(c.medium) << " " << int(c.high);
    }
}

// Bit 3 of 0x03C switches the lockout on. Entries 1 to 4 store 0 to 3 in bits 0..1, entry 5 sets
// bit 2 instead, and bit 6 is kept: entry 3 turns 0x41 into 0x4A.
TEST(LockoutAndOutOfService, BitsOfEachEntry) {
    // Starting from 0x03C = 0x41 (bits 0..1 = 1, bit 6 set).
    const uint8_t lockout[] = {0x41, 0x48, 0x49, 0x4A, 0x4B, 0x4D};
    for (int i = 0; i < 6; ++i) {
        ConfigImage image;
        image[0x03C] = 0x41;
        apply_sequential_lockout(image, i);
        EXPECT_EQ(image[0x03C], lockout[i]) << i;
        EXPECT_EQ(sequential_lockout_index(image), i);  // a load shows the entry stored
    }
    // "240 seconds" after "60 seconds" keeps bits 0..1 at 1.
    ConfigImage image;
    image[0x03C] = 0x00;
    apply_sequential_lockout(image, 2);
    apply_sequential_lockout(image, 5);
    EXPECT_EQ(image[0x03C], 0x0D);
    apply_sequential_lockout(image, 0);
    EXPECT_EQ(image[0x03C], 0x01);

    // Starting from 0x03D = 0xF5 (bits 1..2 = 2, bit 3 clear).
    const uint8_t service[] = {0xF5, 0xF9, 0xFB, 0xFD, 0xFF};
    // On 0x03D, entry 0 clears bit 3. Entries 1 to 4 set bit 3 and store 0 to 3 in bits 1..2,
    // keeping bit 0 and the high nibble, so from 0xF5 entry 1 gives 0xF9.
    for (int i = 0; i < 5; ++i) {
        ConfigImage image;
        image[0x03D] = 0xF5;
        apply_out_of_service(image, i);
        EXPECT_EQ(image[0x03D], service[i]) << i;
        EXPECT_EQ(out_of_service_index(image), i);
    }
    // Bit 2 ("240 seconds") wins over bits 0..1; without bit 3 the lockout is off.
    image[0x03C] = 0x06;
    EXPECT_EQ(sequential_lockout_index(image), 5);
    image[0x03C] = 0x03;
    EXPECT_EQ(sequential_lockout_index(image), 0);
}

// Codes 7 to 13 name items 0 to 6. Items left on keep item order and end at 0x07E, with 32 filling
// the front, so with item 1 off 0x078 holds 32. Bit 5 of 0x03D marks any item off, and 0x07F ends
// at 0xFF in every case.
TEST(PagerMenu, ItemsOnArePackedAgainstTheEnd) {
    const struct {
        std::array<bool, 7> off;
        std::array<uint8_t, 7> list;
        int bit5;
    } cases[] = {
        {{}, {7, 8, 9, 10, 11, 12, 13}, 0},
        {{false, true}, {32, 7, 9, 10, 11, 12, 13}, 1},
        {{true, true, true, true, true, true, true}, {32, 32, 32, 32, 32, 32, 32}, 1},
        {{true, false, true, false, true, false, true}, {32, 32, 32, 32, 8, 10, 12}, 1},
        {{false, false, false, false, false, false, true}, {32, 7, 8, 9, 10, 11, 12}, 1},
    };
    for (const auto& c : cases) {
        ConfigImage image;
        image[0x03D] = 0x00;
        pack_menu_items(image, c.off);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(image[0x078 + i], c.list[i]) << i;
        EXPECT_EQ(image[0x03D], c.bit5 << 5);
        EXPECT_EQ(image[0x07F], 0xFF);
        EXPECT_EQ(menu_items_switched_off(image), c.off);
    }
    // Codes that name no item offer nothing: erased memory switches all off.
    ConfigImage erased;
    EXPECT_EQ(menu_items_switched_off(erased), (std::array<bool, 7>{true, true, true, true, true, true, true}));
}

// A byte of 150 or above reads as rechargeable, and storing writes 150 or 0. Contrast is
// multiplied by 5 on load and capped: 4 gives 20, and 52 would give 260, so it stops at 255.
TEST(BatteryGauge, RechargeableByteAndContrastGreyOnLoad) {
    ConfigImage image;
    for (const auto& [byte, rechargeable] : {std::pair{150, true}, {255, true}, {149, false}, {0, false}}) {
        image[0x520] = static_cast<uint8_t>(byte);
        EXPECT_EQ(is_rechargeable(image), rechargeable) << byte;
    }
    store_rechargeable(image, true);
    EXPECT_EQ(image[0x520], 150);
    store_rechargeable(image, false);
    EXPECT_EQ(image[0x520], 0);
    EXPECT_EQ(contrast_grey_on_load(4), 20);
    EXPECT_EQ(contrast_grey_on_load(51), 255);
    EXPECT_EQ(contrast_grey_on_load(52), 255);
}

// The cases fit count = seconds × 10 / 7 and shown = count × 0.7, each rounded to nearest. 8 s
// gives 11.43, stored as 11 and shown as 7.7 → 8; 8.4 s gives 12, shown as 8.
TEST(RelayTime, SecondsAndSteps) {
    const struct {
        double seconds;
        uint16_t count;
        int shown;
    } cases[] = {{8, 11, 8}, {9999, 0x37CC, 9999}, {1, 1, 1}, {2, 3, 2}, {8.4, 12, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(relay_count_for_seconds(c.seconds), c.count) << c.seconds;
        EXPECT_EQ(relay_seconds_for_count(c.count), c.shown) << c.seconds;
    }
    EXPECT_EQ(relay_seconds_for_count(12), 8);  // the factory count
    ConfigImage image;
    // The high byte goes first, at 0xD81; the text pads the shown seconds to four digits.
    store_relay_count(image, 0x37CC);
    EXPECT_EQ(image[0xD81], 0x37);
    EXPECT_EQ(image[0xD82], 0xCC);
    EXPECT_EQ(relay_time_text(image), "9999");
    store_relay_count(image, 11);
    EXPECT_EQ(relay_time_text(image), "0008");
}

using test::check_entries;
using test::Empty;
using test::Accepted;
using test::Refused;

// An exponent is read, so "1e3" is 1000 s and stores 1429. Values below 1 or above 9999 get the
// range message, and so does the five-character "00001", though its value is 1.
TEST(RelayTime, EntryCheck) {
    const char* range = "Please insert a number between 0001 to 9999";
    const char* numeric = "Please insert a decimal numeric!";
    check_entries(check_relay_time_entry, {
                                              {"", Empty, 0, nullptr},
                                              {"8", Accepted, 11, nullptr},
                                              {"0008", Accepted, 11, nullptr},
                                              {"9999", Accepted, 0x37CC, nullptr},
                                              {"1", Accepted, 1, nullptr},
                                              {"1e3", Accepted, 1429, nullptr},
                                              {"0", Refused, 0, range},
                                              {"0.5", Refused, 0, range},
                                              {"-5", Refused, 0, range},
                                              {"10000", Refused, 0, range},
                                              {"00001", Refused, 0, range},
                                              {"12a", Refused, 0, numeric},
                                              {"e", Refused, 0, numeric},
                                          });
}

// "+12", "1.5", "1e3" and "1." are refused as not numbers here, while "-1" is read and then
// refused by range. Leading zeros are accepted.
TEST(PagerPassword, EntryCheck) {
    const char* range = "Please insert a number between 0000 to 9999";
    const char* numeric = "Please insert a decimal numeric!";
    check_entries(check_password_entry, {
                                            {"", Empty, 0, nullptr},
                                            {"12", Accepted, 12, nullptr},
                                            {"0000", Accepted, 0, nullptr},
                                            {"9999", Accepted, 9999, nullptr},
                                            {"0042", Accepted, 42, nullptr},
                                            {"-1", Refused, 0, range},
                                            {"12345", Refused, 0, range},
                                            {"+12", Refused, 0, numeric},
                                            {"1.5", Refused, 0, numeric},
                                            {"1e3", Refused, 0, numeric},
                                            {"1.", Refused, 0, numeric},
                                            {"x", Refused, 0, numeric},
                                        });
}

// One digit goes in each byte, thousands at 0x3B3 down to units at 0x3B0. The bytes on either side
// keep 0xFF, so only these four are written.
TEST(PagerPassword, DigitsFirstAtTheTop) {
    ConfigImage image;
    store_password(image, 12);
    EXPECT_EQ(image[0x3B3], 0);
    EXPECT_EQ(image[0x3B2], 0);
    EXPECT_EQ(image[0x3B1], 1);
    EXPECT_EQ(image[0x3B0], 2);
    EXPECT_EQ(password_text(image), "0012");
    store_password(image, 5839);
    EXPECT_EQ(image[0x3B3], 5);
    EXPECT_EQ(image[0x3B0], 9);
    EXPECT_EQ(password_text(image), "5839");
    EXPECT_EQ(image[0x3B4], 0xFF);
    EXPECT_EQ(image[0x3AF], 0xFF);
}

}  // namespace
}  // namespace vx
