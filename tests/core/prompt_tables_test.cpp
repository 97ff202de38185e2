// SPDX-License-Identifier: GPL-3.0-or-later
// The factory prompt texts, read byte by byte out of the tables and held
// against the factory listing: attribute, length, the text as Windows-1252
// bytes and the filler behind it.

#include <QString>
#include <array>
#include <span>
#include <string>
#include <gtest/gtest.h>

#include "core/codings/languages.h"
#include "core/codings/prompt_tables.h"
#include "core/image/default_tables.h"

namespace vx::test {
namespace {

struct Listed {
    uint8_t attribute;
    const char* text;  // UTF-8, as listed
};

// The listed text as the image holds it. Qt's Latin-1 encoder stands apart
// from the program's own tables; every listed letter lies in 0xA0..0xFF,
// where Latin-1 and Windows-1252 agree.
std::string pc_bytes(const char* utf8) {
    const QByteArray b = QString::fromUtf8(utf8).toLatin1();
    return std::string(b.constData(), size_t(b.size()));
}

// One 20-byte record at offset of a table: attribute, length byte, the
// characters, then `filler` up to the end of the record.
void expect_record(std::span<const uint8_t> table, size_t offset, const Listed& listed,
                   uint8_t filler = 0x20) {
    SCOPED_TRACE(std::string("record \"") + listed.text + "\" at offset " + std::to_string(offset));
    ASSERT_LE(offset + 20, table.size());
    const auto r = table.subspan(offset, 20);
    const std::string text = pc_bytes(listed.text);
    EXPECT_EQ(int(r[0]), int(listed.attribute));
    ASSERT_EQ(int(r[1]), int(text.size()));
    EXPECT_EQ(std::string(r.begin() + 2, r.begin() + 2 + text.size()), text);
    for (size_t i = 2 + text.size(); i < 20; ++i) EXPECT_EQ(int(r[i]), int(filler)) << "byte " << i;
}

// Entry k of each language, for 0x100 + 20 * k: English, Spanish, French, German.
// clang-format off
const std::array<Listed, 4> listing[31] = {
    {{{0x05, "HARBOR  "}, {0x05, "HARBOR"},
      {0x05, "HARBOR"}, {0x05, "HARBOR  "}}},  // 0x100
    {{{0x06, "NO PAGES"}, {0x05, "SIN MESAJES"},
      {0x03, "PAS DE MESSAGE"}, {0x03, "Keine Nachricht"}}},  // 0x114
    {{{0x49, "ESCAPE"}, {0x42, "ARRIBA PARA SALIR"},
      {0x42, "MONTER OU SORTIR"}, {0x45, "Menü/zurück"}}},  // 0x128
    {{{0x45, "MESSAGE LOCK"}, {0x42, "BLOQUEAR MENSAJE"},
      {0x44, "VERROUILLAGE"}, {0x42, "Nachricht sichern"}}},  // 0x13C
    {{{0x44, "MESSAGE UNLOCK"}, {0x42, "DESBLOQ. MENSAJE"},
      {0x43, "DEVERROUILLAGE"}, {0x42, "Nachr. freigeben"}}},  // 0x150
    {{{0x44, "MESSAGE DELETE"}, {0x47, "BORRAR"},
      {0x45, "EFFACEMENT"}, {0x42, "Nachricht löschen"}}},  // 0x164
    {{{0x46, "DELETE ALL"}, {0x44, "BORRAR TODOS"},
      {0x44, "EFFACER TOUT"}, {0x44, "Alle löschen"}}},  // 0x178
    {{{0x45, "MOVE TO MEMO"}, {0x44, "MOVER A MEMO"},
      {0x44, "DEP > MEMOIRE"}, {0x42, "Als Notiz sichern"}}},  // 0x18C
    {{{0x46, "SET SCROLL"}, {0x42, "ROLLO DE MENSAJE"},
      {0x43, "Reg.DEFILEMENT"}, {0x45, "Scrollrate"}}},  // 0x1A0
    {{{0x47, "SET TIME"}, {0x44, "AJUSTAR HORA"},
      {0x46, "Reg.HEURE"}, {0x45, "Uhr stellen"}}},  // 0x1B4
    {{{0x46, "SET ALARM"}, {0x43, "AJUSTAR ALARMA"},
      {0x45, "Reg.ALARME"}, {0x43, "Wecker stellen"}}},  // 0x1C8
    {{{0x46, "SET ALERT"}, {0x42, "ALERTA SILENCIOSA"},
      {0x45, "Reg.ALERTE"}, {0x43, "Alarmart wählen"}}},  // 0x1DC
    {{{0x46, "PAGER OFF"}, {0x47, "APAGAR"},
      {0x45, "ARRET PAGER"}, {0x46, "Pager aus"}}},  // 0x1F0
    {{{0x00, "TONE ONLY"}, {0x06, "SOLO TONO"},
      {0x05, "TON UNIQUEMENT"}, {0x00, "Nur Ton"}}},  // 0x204
    {{{0x43, "SLEEP"}, {0x44, "DORMIDA"},
      {0x44, "MISE EN VEILLE"}, {0x43, "Stiller Alarm"}}},  // 0x218
    {{{0x43, "SILENT"}, {0x44, "SILENCIOSA"},
      {0x44, "SILENCIEUX"}, {0x43, "Vibration"}}},  // 0x22C
    {{{0x45, "PAGER OFF ?"}, {0x46, "APAGAR ?"},
      {0x44, "ARRET PAGER ?"}, {0x45, "Pager aus ?"}}},  // 0x240
    {{{0x44, "MESSAGE DELETE ?"}, {0x46, "BORRAR ?"},
      {0x44, "EFFACEMENT ?"}, {0x46, "Löschen ?"}}},  // 0x254
    {{{0x46, "DELETE ALL ?"}, {0x44, "BORRAR TODOS"},
      {0x43, "EFFACER TOUT ?"}, {0x43, "Alle löschen ?"}}},  // 0x268
    {{{0x22, "TIME SET"}, {0x04, "AJUSTAR HORA"},
      {0x06, "Reg.HEURE"}, {0x25, "Uhr stellen"}}},  // 0x27C
    {{{0x22, "ALARM SET"}, {0x03, "AJUSTAR ALARMA"},
      {0x05, "Reg.ALARME"}, {0x23, "Wecker stellen"}}},  // 0x290
    {{{0x22, "SCROLL SET"}, {0x02, "ROLLO DE MENSAJE"},
      {0x03, "Reg.DEFILEMENT"}, {0x25, "Scrollrate"}}},  // 0x2A4
    {{{0x44, "AUTO SLEEP SET"}, {0x44, "AUTO DORMIDA"},
      {0x45, "REG.VEILLE"}, {0x42, "Automat. Aussch."}}},  // 0x2B8
    {{{0x27, "START    END"}, {0x04, "ON      OFF"},
      {0x04, "DEPART  FIN"}, {0x27, "Start    Ende"}}},  // 0x2CC
    {{{0x46, "MESSAGE AREA"}, {0x44, "MENSAJE AREA"},
      {0x42, "ZONE DE MESSAGES"}, {0x43, "Private Nachr."}}},  // 0x2E0
    {{{0x45, "MAIL DROP AREA"}, {0x43, "MAIL DROP AREA"},
      {0x41, "ZONE BOITE LETTRES"}, {0x43, "Öffentl. Nachr."}}},  // 0x2F4
    {{{0x43, "SILENT THEN BEEP"}, {0x44, "SILEN.-TONO"},
      {0x43, "SILENCIEUX ET BEEP"}, {0x43, "Vibr., dann Ton"}}},  // 0x308
    {{{0x48, "ZOOM IN"}, {0x47, "ZOOM IN"},
      {0x46, "LOUPE+"}, {0x45, "Vergrößern"}}},  // 0x31C
    {{{0x47, "ZOOM OUT"}, {0x46, "ZOOM OUT"},
      {0x46, "LOUPE-"}, {0x45, "Verkleinern"}}},  // 0x330
    {{{0x47, "CHIRP ON"}, {0x46, "TIMBRE ON"},
      {0x42, "AVEC MODE DISCRET"}, {0x44, "Kurz-Piep ein"}}},  // 0x344
    {{{0x46, "CHIRP OFF"}, {0x45, "TIMBRE OFF"},
      {0x42, "SANS MODE DISCRET"}, {0x44, "Kurz-Piep aus"}}},  // 0x358
};
// clang-format on

TEST(PromptTables, EachLanguageHoldsTheListedRecords) {
    const std::span<const uint8_t, 620> tables[] = {default_prompts(), prompts_spanish(),
                                                    prompts_french(), prompts_german()};
    for (size_t lang = 0; lang < 4; ++lang)
        for (size_t k = 0; k < 31; ++k) expect_record(tables[lang], 20 * k, listing[k][lang]);
}

TEST(PromptTables, TheLogoEntriesDifferInLengthBetweenLanguages) {
    // "HARBOR" and two blanks in English and German, six letters otherwise.
    EXPECT_EQ(default_prompts()[1], 8);
    EXPECT_EQ(prompts_spanish()[1], 6);
    EXPECT_EQ(prompts_french()[1], 6);
    EXPECT_EQ(prompts_german()[1], 8);
    // Spanish entry 18 has no question mark.
    EXPECT_EQ(prompts_spanish()[20 * 18 + 1], 12);
}

TEST(PromptTables, NationalLettersAreWindows1252Bytes) {
    // "Menü/zurück", "Öffentl. Nachr.", "Vergrößern"
    EXPECT_EQ(prompts_german()[20 * 2 + 2 + 3], 0xFC);
    EXPECT_EQ(prompts_german()[20 * 25 + 2], 0xD6);
    EXPECT_EQ(prompts_german()[20 * 27 + 2 + 5], 0xF6);
    EXPECT_EQ(prompts_german()[20 * 27 + 2 + 6], 0xDF);
    EXPECT_EQ(prompts_german()[20 * 11 + 2 + 10], 0xE4);  // "Alarmart wählen"
}

TEST(PromptTables, FlashOnlyRecords) {
    const Listed english{0x43, "FLASH ONLY"};
    expect_record(flash_english(), 0, english);
    expect_record(flash_spanish(), 0, english);
    expect_record(flash_french(), 0, english);
    expect_record(flash_german(), 0, {0x43, "Nur Blinken"});
    // The factory settings carry the English record at 0x0A0.
    expect_record(default_settings(), 0x0A0, english);
}

TEST(PromptTables, HistoryPairs) {
    const size_t at = 0x3B8 - default_misc_at;
    expect_record(default_misc(), at, {0x46, "SET HISTORY"});
    expect_record(default_misc(), at + 20, {0x24, "HISTORY SET"});
    expect_record(history_french(), 0, {0x45, "HISTORIQUE"});
    expect_record(history_french(), 20, {0x25, "HISTORIQUE"});
    expect_record(history_german(), 0, {0x43, "Verlauf einst."});
    expect_record(history_german(), 20, {0x25, "Verlauf einst."});
}

TEST(PromptTables, ChargingKeepsItsTailErased) {
    expect_record(default_ext(), 0x428 - default_ext_at, {0x27, "CHARGING"}, 0xFF);
}

TEST(PromptTables, SourcePromptsTheirSwitchesAndTheMenuKeyBytes) {
    const auto t = default_source_prompts();
    for (int k = 0; k < 32; ++k) {
        const std::string text = "NEWS " + std::to_string(k + 1);
        expect_record(t, size_t(20 * k), {0x05, text.c_str()});
    }
    const size_t switches = 0x7C0 - default_source_prompts_at;
    for (size_t k = 0; k < 32; ++k) EXPECT_EQ(t[switches + k], 0x00) << "switch " << k;
    const uint8_t tail[32] = {0x01, 0x01, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0x01, 0x01, 0x01, 0x01,
                              0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                              0x01, 0x01, 0x08, 0x14, 0x0E, 0x0D, 0xCC, 0xFF, 0xFF, 0xFF};
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(int(t[switches + 32 + i]), int(tail[i])) << "at 0x" << std::hex << 0x7E0 + i;
}

TEST(PromptTables, EachLanguageItemNamesItsTables) {
    struct Item {
        int code;
        const char* no_pages;  // entry 1, to tell the prompt tables apart
        const char* flash;
        const char* history;   // nullptr: the history pair is left alone
    };
    const Item items[] = {
        {2, "NO PAGES", "FLASH ONLY", nullptr},
        {5, "SIN MESAJES", "FLASH ONLY", nullptr},
        {6, "PAS DE MESSAGE", "FLASH ONLY", "HISTORIQUE"},
        {8, "Keine Nachricht", "Nur Blinken", "Verlauf einst."},
        {11, "NO PAGES", "FLASH ONLY", nullptr},
        {15, "NO PAGES", "FLASH ONLY", nullptr},
    };
    auto text_of = [](std::span<const uint8_t> r) {
        return std::string(r.begin() + 2, r.begin() + 2 + r[1]);
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const LanguageTables t = language_tables(i);
        EXPECT_EQ(t.code, items[i].code);
        EXPECT_EQ(t.code, language_codes[size_t(i)]);
        EXPECT_EQ(text_of(t.prompts.subspan(20, 20)), pc_bytes(items[i].no_pages));
        EXPECT_EQ(text_of(t.flash), items[i].flash);
        ASSERT_EQ(t.history.has_value(), items[i].history != nullptr);
        if (t.history) {
            EXPECT_EQ(text_of(t.history->first(20)), items[i].history);
        }
    }
    EXPECT_THROW(language_tables(6), std::out_of_range);
    EXPECT_THROW(language_tables(-1), std::out_of_range);
}

}  // namespace
}  // namespace vx::test
