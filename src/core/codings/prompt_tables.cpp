// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/prompt_tables.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/codings/languages.h"
#include "core/image/default_tables.h"
#include "core/image/prompt_record.h"

namespace vx {

namespace {

// The texts are written here in UTF-8; the image holds one Windows-1252 byte
// per character. Every national letter of these tables lies in 0xA0..0xFF,
// where Windows-1252 and Unicode agree, so a two-byte UTF-8 sequence is that
// byte; anything else is a mistake in a table.
std::string pc_bytes(std::u8string_view utf8) {
    std::string out;
    // Copies ASCII bytes through unchanged and decodes each two-byte sequence led by 0xC2 or 0xC3.
    // Only U+0000..U+00FF can therefore be written.
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<uint8_t>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        // At the end of the text next is 0, which fails the continuation test and throws.
        const auto next = i + 1 < utf8.size() ? static_cast<uint8_t>(utf8[i + 1]) : 0;
        if ((b != 0xC2 && b != 0xC3) || (next & 0xC0) != 0x80)
            throw std::logic_error("prompt table text outside 0xA0..0xFF");
        // Takes five low bits of the lead byte and six of the continuation byte. Example: ü is C3
        // BC, giving (3 << 6) | 0x3C = 0xFC.
        out += static_cast<char>(((b & 0x1F) << 6) | (next & 0x3F));
        // Skips the continuation byte just consumed.
        ++i;
    }
    return out;
}

// One table row: the record's attribute byte, whose low nibble store_prompt_text and visible_text
// treat as the leading blanks, and its text in UTF-8.
struct Row {
    uint8_t attribute;
    const char8_t* text;
};

template <size_t N>
std::vector<uint8_t> table(const Row (&rows)[N]) {
    // Concatenates each row's prompt_record in row order. The total size is checked only
    // afterwards, by fixed.
    std::vector<uint8_t> t;
    for (const Row& r : rows) {
        const PromptRecord rec = prompt_record(r.attribute, pc_bytes(r.text));
        t.insert(t.end(), rec.begin(), rec.end());
    }
    return t;
}

template <size_t N>
std::span<const uint8_t, N> fixed(const std::vector<uint8_t>& v) {
    // A table whose rows do not add up to N bytes throws. The span views the vector's storage, so
    // the vector must outlive it, as the static locals below do.
    if (v.size() != N) throw std::logic_error("prompt table of the wrong size");
    return std::span<const uint8_t, N>(v.data(), N);
}

// Entry k is the record for 0x100 + 20 * k; entry 0 is the power-up logo.
constexpr Row spanish[] = {
    {0x05, u8"HARBOR"},
    {0x05, u8"SIN MESAJES"},
    {0x42, u8"ARRIBA PARA SALIR"},
    {0x42, u8"BLOQUEAR MENSAJE"},
    {0x42, u8"DESBLOQ. MENSAJE"},
    {0x47, u8"BORRAR"},
    {0x44, u8"BORRAR TODOS"},
    {0x44, u8"MOVER A MEMO"},
    {0x42, u8"ROLLO DE MENSAJE"},
    {0x44, u8"AJUSTAR HORA"},
    {0x43, u8"AJUSTAR ALARMA"},
    {0x42, u8"ALERTA SILENCIOSA"},
    {0x47, u8"APAGAR"},
    {0x06, u8"SOLO TONO"},
    {0x44, u8"DORMIDA"},
    {0x44, u8"SILENCIOSA"},
    {0x46, u8"APAGAR ?"},
    {0x46, u8"BORRAR ?"},
    {0x44, u8"BORRAR TODOS"},
    {0x04, u8"AJUSTAR HORA"},
    {0x03, u8"AJUSTAR ALARMA"},
    {0x02, u8"ROLLO DE MENSAJE"},
    {0x44, u8"AUTO DORMIDA"},
    {0x04, u8"ON      OFF"},
    {0x44, u8"MENSAJE AREA"},
    {0x43, u8"MAIL DROP AREA"},
    {0x44, u8"SILEN.-TONO"},
    {0x47, u8"ZOOM IN"},
    {0x46, u8"ZOOM OUT"},
    {0x46, u8"TIMBRE ON"},
    {0x45, u8"TIMBRE OFF"},
};
// Attributes 0x41..0x46 put 1..6 leading blanks before the text, and 0x03..0x06 do the same with a
// different high nibble.
constexpr Row french[] = {
    {0x05, u8"HARBOR"},
    {0x03, u8"PAS DE MESSAGE"},
    {0x42, u8"MONTER OU SORTIR"},
    {0x44, u8"VERROUILLAGE"},
    {0x43, u8"DEVERROUILLAGE"},
    {0x45, u8"EFFACEMENT"},
    {0x44, u8"EFFACER TOUT"},
    {0x44, u8"DEP > MEMOIRE"},
    {0x43, u8"Reg.DEFILEMENT"},
    {0x46, u8"Reg.HEURE"},
    {0x45, u8"Reg.ALARME"},
    {0x45, u8"Reg.ALERTE"},
    {0x45, u8"ARRET PAGER"},
    {0x05, u8"TON UNIQUEMENT"},
    {0x44, u8"MISE EN VEILLE"},
    {0x44, u8"SILENCIEUX"},
    {0x44, u8"ARRET PAGER ?"},
    {0x44, u8"EFFACEMENT ?"},
    {0x43, u8"EFFACER TOUT ?"},
    {0x06, u8"Reg.HEURE"},
    {0x05, u8"Reg.ALARME"},
    {0x03, u8"Reg.DEFILEMENT"},
    {0x45, u8"REG.VEILLE"},
    {0x04, u8"DEPART  FIN"},
    {0x42, u8"ZONE DE MESSAGES"},
    {0x41, u8"ZONE BOITE LETTRES"},
    {0x43, u8"SILENCIEUX ET BEEP"},
    {0x46, u8"LOUPE+"},
    {0x46, u8"LOUPE-"},
    {0x42, u8"AVEC MODE DISCRET"},
    {0x42, u8"SANS MODE DISCRET"},
};
// The umlauts are written as two-byte UTF-8 and pc_bytes turns each into one PC byte, so ö becomes
// 0xF6 and ü 0xFC.
constexpr Row german[] = {
    {0x05, u8"HARBOR  "},
    {0x03, u8"Keine Nachricht"},
    {0x45, u8"Menü/zurück"},
    {0x42, u8"Nachricht sichern"},
    {0x42, u8"Nachr. freigeben"},
    {0x42, u8"Nachricht löschen"},
    {0x44, u8"Alle löschen"},
    {0x42, u8"Als Notiz sichern"},
    {0x45, u8"Scrollrate"},
    {0x45, u8"Uhr stellen"},
    {0x43, u8"Wecker stellen"},
    {0x43, u8"Alarmart wählen"},
    {0x46, u8"Pager aus"},
    {0x00, u8"Nur Ton"},
    {0x43, u8"Stiller Alarm"},
    {0x43, u8"Vibration"},
    {0x45, u8"Pager aus ?"},
    {0x46, u8"Löschen ?"},
    {0x43, u8"Alle löschen ?"},
    {0x25, u8"Uhr stellen"},
    {0x23, u8"Wecker stellen"},
    {0x25, u8"Scrollrate"},
    {0x42, u8"Automat. Aussch."},
    {0x27, u8"Start    Ende"},
    {0x43, u8"Private Nachr."},
    {0x43, u8"Öffentl. Nachr."},
    {0x43, u8"Vibr., dann Ton"},
    {0x45, u8"Vergrößern"},
    {0x45, u8"Verkleinern"},
    {0x44, u8"Kurz-Piep ein"},
    {0x44, u8"Kurz-Piep aus"},
};

// A single row gives one 20-byte record; the two-row history tables below give 40 bytes.
constexpr Row flash_en[] = {{0x43, u8"FLASH ONLY"}};
constexpr Row flash_de[] = {{0x43, u8"Nur Blinken"}};
// Both rows show 5 leading blanks; they differ only in the attribute's high nibble, 0x4 against
// 0x2.
constexpr Row history_fr[] = {{0x45, u8"HISTORIQUE"}, {0x25, u8"HISTORIQUE"}};
constexpr Row history_de[] = {{0x43, u8"Verlauf einst."}, {0x25, u8"Verlauf einst."}};

}  // namespace

// Built once on the first call and kept in a static vector for the span to view. 31 rows of 20
// bytes make the 620 that fixed checks, covering 0x100..0x36B.
std::span<const uint8_t, 620> prompts_spanish() {
    static const auto t = table(spanish);
    return fixed<620>(t);
}
// Same as the Spanish table: 31 rows give 620 bytes.
std::span<const uint8_t, 620> prompts_french() {
    static const auto t = table(french);
    return fixed<620>(t);
}
// Same as the Spanish table: 31 rows give 620 bytes.
std::span<const uint8_t, 620> prompts_german() {
    static const auto t = table(german);
    return fixed<620>(t);
}

// One row gives the single 20-byte FLASH ONLY record.
std::span<const uint8_t, 20> flash_english() {
    static const auto t = table(flash_en);
    return fixed<20>(t);
}
// Spanish and French pagers say FLASH ONLY in English too.
std::span<const uint8_t, 20> flash_spanish() { return flash_english(); }
std::span<const uint8_t, 20> flash_french() { return flash_english(); }
// The German table is the only one with its own FLASH ONLY text.
std::span<const uint8_t, 20> flash_german() {
    static const auto t = table(flash_de);
    return fixed<20>(t);
}

// Two rows give the 40 bytes of the history pair that is laid at 0x3B8.
std::span<const uint8_t, 40> history_french() {
    static const auto t = table(history_fr);
    return fixed<40>(t);
}
std::span<const uint8_t, 40> history_german() {
    static const auto t = table(history_de);
    return fixed<40>(t);
}

// Rejects indices outside 0..5 before language_codes is read.
LanguageTables language_tables(int list_index) {
    if (list_index < 0 || list_index >= int(language_codes.size()))
        throw std::out_of_range("no prompt language " + std::to_string(list_index));
    // The code is taken from the list index, so Danish and Swedish keep codes 11 and 15 even
    // though they take the default tables below.
    const int code = language_codes[size_t(list_index)];
    // Index 1 is Spanish (code 5), 2 is French (6) and 3 is German (8). Only French and German
    // carry a history pair.
    switch (list_index) {
        case 1: return {code, prompts_spanish(), flash_spanish(), std::nullopt};
        case 2: return {code, prompts_french(), flash_french(), history_french()};
        case 3: return {code, prompts_german(), flash_german(), history_german()};
        // English, and Danish and Swedish, whose pagers take the English texts.
        default: return {code, default_prompts(), flash_english(), std::nullopt};
    }
}

}  // namespace vx
