// SPDX-License-Identifier: GPL-3.0-or-later
// The edge between the image's Windows-1252 bytes and the fields' text.

#include <gtest/gtest.h>

#include "core/codings/prompt_text_codec.h"

namespace vx::test {
namespace {

TEST(PromptTextCodec, EveryByteComesBackUnchanged) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    const QString text = pc_bytes_to_text(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text_to_pc_bytes(text), all);
}

TEST(PromptTextCodec, ShowsWindows1252Characters) {
    struct Case {
        uint8_t byte;
        char16_t shown;
    };
    const Case cases[] = {
        {'A', u'A'},       {0xFC, u'ü'},      {0xDF, u'ß'},      {0xD6, u'Ö'},
        {0xE4, u'ä'},      {0xA7, u'§'},      {0xAF, u'¯'},      {0x80, u'€'},
        {0x8A, u'Š'},      {0x9F, u'Ÿ'},      {0x81, u'\u0081'},
        // Control codes take no room when drawn: they show as their pictures.
        {0x10, u'\u2410'},  {0x00, u'\u2400'},  {0x1F, u'\u241F'},  {0x7F, u'\u2421'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc_bytes_to_text(std::string(1, char(c.byte))), QString(QChar(c.shown)))
            << int(c.byte);
        EXPECT_EQ(text_to_pc_bytes(QString(QChar(c.shown))), std::string(1, char(c.byte)))
            << int(c.byte);
    }
}

TEST(PromptTextCodec, ACharacterThePcSetLacksBecomesAQuestionMark) {
    EXPECT_EQ(text_to_pc_bytes(QString::fromUtf8("Łódź")), "?\xF3" "d?");
    EXPECT_EQ(text_to_pc_bytes(QString::fromUtf8("A\U0001F600B")), "A?B");
}

}  // namespace
}  // namespace vx::test
