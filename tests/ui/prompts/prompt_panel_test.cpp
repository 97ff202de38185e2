// SPDX-License-Identifier: GPL-3.0-or-later
// The prompt pages driven through the window: typing, Enter, the
// alignment and default buttons, the language, logo font and source lists.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QTest>
#include <gtest/gtest.h>

#include "core/codings/languages.h"
#include "ui/pages/prompt_field_ui.h"
#include "ui/pages/prompt_panel.h"
#include "core/codings/prompt_tables.h"
#include "core/catalogue/prompt_fields.h"
#include "support/started_window.h"

namespace vx::test {
namespace {

// The exact refusal text that the message checks compare against, both for a typed text over the
// limit and for an overlong record loaded from the image.
const QString too_long = "Can not exceed 18 characters exclude left space!";

QString blanks(int n) { return QString(n, ' '); }
// Builds the object name of prompt field i, such as "txtPrompt(5)", which the window's lookups
// take.
QString prompt(int i) { return QString("txtPrompt(%1)").arg(i); }

// One prompt record as the image holds it: an attribute byte and the text whose length the
// following byte gives.
struct Record {
    int attribute;
    std::string text;
};
Record record_at(const ConfigImage& image, int a) {
    // Reads the attribute at a, the length at a + 1 and that many text bytes from a + 2; for field
    // 1, record_at(image, 0x114) reads 0x114, then 0x115, then text from 0x116.
    return {image[a], image.text(a + 2, image[a + 1])};
}

// The attribute's low nibble, which the alignment checks read as the count of leading blanks moved
// out of the text: 9 for centred "ABC", 0 after left.
int low_bits(const ConfigImage& image, int a) { return image[a] & 0x0F; }

void click(StartedWindow& w, const QString& button) {
    // A real click: the button takes the focus first, so the field the user
    // was in loses it and stores itself.
    QTest::mouseClick(w.ctl<QPushButton>(button), Qt::LeftButton);
}

// Focuses the field and replaces its text by typing, staying in it. Letters
// beyond ASCII come as keys that carry only their text, as from a national
// keyboard layout.
void type(StartedWindow& w, const QString& field, const QString& text) {
    QLineEdit* e = w.edit(field);
    w.focus(field);
    // Selecting everything and pressing Delete empties the field, so the keys replace the old
    // text; with an empty text the field is left empty, which is how the logo is cleared.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // Each character is sent as its own key, so the field sees the same events as from a keyboard
    // and its length limit applies while typing.
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(e, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void type_into(StartedWindow& w, const QString& field, const QString& text) {
    // The text is only stored when the field loses the focus, so leaving is what makes the image
    // checks below see it.
    type(w, field, text);
    w.leave();
}

// The widget holding the keyboard focus, compared against fields and against picTabBack after
// Enter.
QWidget* focused() { return QApplication::focusWidget(); }

// The width a field gives n characters of its font: its own width less
// what QLineEdit itself adds around 17 'x' (its size hint).
bool fits_exactly(QLineEdit* f, int n) {
    const QFontMetrics fm(f->font());
    // Example: the large logo's limit of 16 fits 17 blanks and the other fields' limit of 21 fits
    // 22, so n is the limit plus one.
    const int around = f->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    return f->width() == fm.horizontalAdvance(QString(n, ' ')) + around;
}

TEST(PromptPages, StartInEnglishWithTheLargeLogoShownAndSourcePromptsOff) {
    StartedWindow w;
    const ConfigImage& image = w.image();
    EXPECT_EQ(w.list("cboLng")->currentText(), "English");
    EXPECT_EQ(w.list("cboLogo")->currentText(), "English(Large)");
    // Low nibbles of 0x03A and 0x03E follow the language list (8 for German below), 0x03F holds
    // the logo font code, bits 0-1 of 0x03B switch the logo on and bit 6 of 0x03B switches the
    // source prompts on.
    EXPECT_EQ(image.get_bits(0x03A, 0, 4), 2);
    EXPECT_EQ(image.get_bits(0x03E, 0, 4), 2);
    EXPECT_EQ(image.get_bits(0x03F, 0, 4), 0);
    EXPECT_EQ(image.get_bits(0x03B, 0, 2), 2);
    EXPECT_EQ(image.get_bits(0x03B, 6, 1), 0);
    EXPECT_EQ(w.list("cboSource")->currentText(), "Disable");

    QLineEdit* logo = w.edit(prompt(0));
    EXPECT_EQ(logo->text(), blanks(4) + "HARBOR");
    EXPECT_TRUE(logo->font().bold());
    // The large logo font limits the logo to 16 characters, against 21 for the other fields and
    // the smaller logo fonts.
    EXPECT_EQ(logo->maxLength(), 16);
    EXPECT_EQ(w.edit(prompt(1))->text(), blanks(6) + "NO PAGES");
    EXPECT_EQ(w.edit(prompt(65))->text(), blanks(3) + "FLASH ONLY");
    EXPECT_EQ(w.edit(prompt(68))->text(), blanks(7) + "CHARGING");
    EXPECT_EQ(w.edit(prompt(33))->text(), blanks(5) + "NEWS 1");
    // With the source list on Disable, every source prompt field 33-64 and its check box start
    // disabled.
    for (int i = 33; i <= 64; ++i) {
        EXPECT_FALSE(w.edit(prompt(i))->isEnabled()) << i;
        EXPECT_FALSE(w.check(QString("chkSource(%1)").arg(i))->isEnabled()) << i;
    }
    // Field 0, the logo, is the current prompt at start-up.
    EXPECT_EQ(w.editor<PromptPanel>().current_prompt(), 0);
}

TEST(PromptPages, EachFieldIsNamedBesideIt) {
    StartedWindow w;
    const std::pair<int, QString> labels[] = {
        {0, "Power Up Logo"},           {1, "NO PAGES ------->"},
        {6, "DELETE ALL ----->"},       {17, "MESSAGE DELETE ? ->"},
        {23, "START    END --->"},      {32, "HISTORY SET ---->"},
        {65, "FLASH ONLY ----->"},      {68, "CHARGING ------->"},
        {33, "Cap#1 Fun.Bit A"},        {64, "Cap#8 Fun.Bit D"},
    };
    // Label names are "lblPrompt(i)", matching the field index i, so each label sits with its
    // field.
    for (const auto& [i, text] : labels)
        EXPECT_EQ(w.ctl<QLabel>(QString("lblPrompt(%1)").arg(i))->text(), text) << i;
}

// One typing case: the field, the text typed, the attribute and the record text expected in the
// image, and what the field shows after leaving it.
struct Typed {
    int field;
    QString text;
    int attribute;     // expected
    std::string bytes;  // expected record text
    QString shown;
};

TEST(PromptFields, TypingStoresTheNormalisedRecordAndShowsIt) {
    // The attribute's low nibble counts leading blanks up to 15: 17 blanks before "AB" store 15 in
    // the nibble and keep 2 in the text, giving 0x4F and "  AB". Trailing blanks are dropped, as
    // in "ANFANG  ENDE".
    const Typed cases[] = {
        {1, "   ABC", 0x03, "ABC", "   ABC"},
        {3, blanks(17) + "AB", 0x4F, "  AB", blanks(17) + "AB"},
        {23, "ANFANG  ENDE  ", 0x20, "ANFANG  ENDE", "ANFANG  ENDE"},
        {31, "  VERLAUF", 0x42, "VERLAUF", "  VERLAUF"},
        {68, "LADEN", 0x20, "LADEN", "LADEN"},
        // The image keeps Windows-1252 bytes; what it cannot hold becomes "?".
        {65, QString::fromUtf8("Grüße 5€"), 0x40, "Gr\xFC\xDF" "e 5\x80",
         QString::fromUtf8("Grüße 5€")},
        {5, QString::fromUtf8("Łódź"), 0x40, "?\xF3" "d?", QString::fromUtf8("?ód?")},
    };
    for (const Typed& c : cases) {
        StartedWindow w;
        // Maps a field index to its record's first byte in the image, the attribute.
        const int a = prompt_record_address(c.field);
        type_into(w, prompt(c.field), c.text);
        const Record r = record_at(w.image(), a);
        EXPECT_EQ(r.attribute, c.attribute) << c.field;
        EXPECT_EQ(r.text, c.bytes) << c.field;
        EXPECT_EQ(w.edit(prompt(c.field))->text(), c.shown) << c.field;
        // A valid text raises no message.
        EXPECT_TRUE(w.messages.shown.empty());
    }
}

TEST(PromptFields, EnterStoresTheFieldAndParksTheFocus) {
    StartedWindow w;
    type(w, prompt(5), "XY");
    QTest::keyClick(w.edit(prompt(5)), Qt::Key_Return);
    // 0x164 is field 5's record, 0x100 + 5 × 20, with the same 20-byte spacing that puts field 1
    // at 0x114 and field 17 at 0x254.
    EXPECT_EQ(record_at(w.image(), 0x164).text, "XY");
    // Enter both stores the field and moves the focus off it, onto the page frame.
    EXPECT_EQ(focused(), w.form().picTabBack());
    EXPECT_EQ(w.edit(prompt(5))->text(), "XY");  // Enter is not typed into the field
}

// The field accepts up to 21 characters while typing, but any text over 18 is refused when
// leaving, with one plain message and nothing written.
TEST(PromptFields, NineteenLettersCanBeTypedButAreRefused) {
    StartedWindow w;
    const ConfigImage before = w.image();
    w.type_into(prompt(1), "ABCDEFGHIJKLMNOPQRS");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, too_long);
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::None);
    EXPECT_FALSE(w.messages.shown[0].question);
    EXPECT_EQ(w.image(), before);
    // After the refusal the focus goes back into the field and the typed text stays, so the user
    // can shorten it.
    EXPECT_EQ(focused(), w.edit(prompt(1)));  // back in the field to shorten it
    EXPECT_EQ(w.edit(prompt(1))->text(), "ABCDEFGHIJKLMNOPQRS");

    // Shortened, it stores; the field takes no more than 21 characters.
    w.type_into(prompt(1), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Of 26 letters only 21 get in; leaving with them is refused again, which is why the count
    // below is two.
    EXPECT_EQ(w.edit(prompt(1))->text().size(), 21);
    w.type_into(prompt(1), "ABCDEFGHIJKLMNOPQR");
    // Eighteen letters are within the limit, so they store without a third message.
    EXPECT_EQ(record_at(w.image(), 0x114).text, "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(w.messages.shown.size(), 2u);
}

TEST(PromptFields, ClearingTheLogoSwitchesItOffAndTypingOneSwitchesItOn) {
    StartedWindow w;
    w.type_into(prompt(0), "");
    // An empty logo is stored as attribute low nibble 0, length 1 and a single blank, and bits 0-1
    // of 0x03B fall to 0.
    EXPECT_EQ(w.image()[0x100] & 0x0F, 0);
    EXPECT_EQ(w.image()[0x101], 1);
    EXPECT_EQ(w.image()[0x102], ' ');
    EXPECT_EQ(w.image().get_bits(0x03B, 0, 2), 0);
    w.type_into(prompt(0), "  TERN");
    EXPECT_EQ(record_at(w.image(), 0x100).text, "TERN");
    // A non-empty logo sets the switch back to 2.
    EXPECT_EQ(w.image().get_bits(0x03B, 0, 2), 2);
    // An ordinary prompt leaves the logo switch alone.
    w.type_into(prompt(0), "");
    w.type_into(prompt(1), "NEW");
    // With the logo cleared again, storing field 1 does not switch the logo back on.
    EXPECT_EQ(w.image().get_bits(0x03B, 0, 2), 0);
}

TEST(PromptFields, TheLampCharacterOfChirpOffSurvivesAVisit) {
    StartedWindow w;
    // Field 30's text holds the lamp byte 0x10 at 0x35A; focusing and leaving without typing must
    // write the image back byte for byte.
    ASSERT_EQ(w.image()[0x35A], 0x10);  // "Push Key Lamp ON" is ticked
    const ConfigImage before = w.image();
    w.focus(prompt(30));
    w.leave();
    EXPECT_EQ(w.image(), before);
}

// The font that draws one character of a field, as the field lays it out.
QRawFont drawn_by(QLineEdit* f, qsizetype at, quint32& glyph) {
    // The whole field text is laid out on one line so that font fallback for each character
    // happens as it does in the field.
    QTextLayout layout(f->text(), f->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns(int(at), 1);
    // With no glyph run for the character an invalid QRawFont is returned and glyph is left as it
    // was.
    if (runs.isEmpty() || runs[0].glyphIndexes().isEmpty()) return {};
    glyph = runs[0].glyphIndexes()[0];
    return runs[0].rawFont();
}

TEST(PromptFields, TheLampMarkerShowsItsPictureAndNamesItsByte) {
    StartedWindow w;
    // The check is repeated at the design size, shrunk and enlarged, since the field fonts change
    // with the window size.
    for (double scale : {1.0, 0.64, 2.0}) {
        w.form().resize(int(design_width * scale), int(design_height * scale));
        QApplication::processEvents();
        QLineEdit* f = w.edit(prompt(30));
        const qsizetype at = f->text().indexOf(QChar(0x2410));
        // The marker comes after field 30's six leading blanks, so it sits at index 6.
        ASSERT_EQ(at, 6) << f->text().toStdString();
        // The picture comes from a font that has it, not as a missing-glyph
        // box from a font that lacks it.
        quint32 glyph = 0;
        const QRawFont font = drawn_by(f, at, glyph);
        ASSERT_TRUE(font.isValid());
        EXPECT_EQ(font.familyName(), control_pictures_family);
        EXPECT_TRUE(font.supportsCharacter(QChar(0x2410)));
        // Glyph index 0 is a font's missing-glyph box, so a non-zero index with a non-empty
        // outline shows the font draws the marker itself.
        EXPECT_NE(glyph, 0u);
        EXPECT_FALSE(font.pathForGlyph(glyph).isEmpty());
        // The rest of the field keeps its fixed-pitch font.
        quint32 letter = 0;
        EXPECT_NE(drawn_by(f, at + 1, letter).familyName(), control_pictures_family);
    }
    // Only a field that holds the marker carries the tooltip naming the byte; field 31 has none.
    EXPECT_EQ(w.edit(prompt(30))->toolTip(), "0x10 lamp marker");
    EXPECT_EQ(w.edit(prompt(31))->toolTip(), "");
}

TEST(PromptFields, EveryFieldShowsItsWholeTextInEveryLanguageAndSize) {
    StartedWindow w;
    // CHIRP OFF begins with the push-key lamp marker, which shows.
    EXPECT_EQ(w.edit(prompt(30))->text(), blanks(6) + QChar(0x2410) + "HIRP OFF");
    QWidget& form = w.form();
    const QSize design = form.size();
    // The six entries of the language list, each at three window sizes; every field's text must
    // fit its text area without scrolling and every character must have a visible width.
    for (int language = 0; language < 6; ++language) {
        w.list("cboLng")->setCurrentIndex(language);
        for (double scale : {1.0, 0.6, 1.7}) {
            form.resize(int(design.width() * scale), int(design.height() * scale));
            QApplication::processEvents();
            for (int i : prompt_field_indices()) {
                QLineEdit* f = w.edit(prompt(i));
                const QFontMetrics fm(f->font());
                const QString text = f->text();
                SCOPED_TRACE(text.toStdString());
                EXPECT_LE(fm.horizontalAdvance(text), prompt_text_area_width(f))
                    << "field " << i << " language " << language << " scale " << scale;
                for (QChar c : text) EXPECT_GT(fm.horizontalAdvance(c), 0) << i;
            }
        }
        // Back to the design size before the next language, so each language starts from the same
        // layout.
        form.resize(design);
    }
}

TEST(AlignButtons, CentreAndRightUseTheFieldsLimitLeftTrims) {
    StartedWindow w;
    type(w, prompt(1), "ABC");
    // Centring uses field 1's limit of 21, not its width: (21 - 3) / 2 = 9 blanks before "ABC".
    click(w, "optCenter(0)");
    EXPECT_EQ(w.edit(prompt(1))->text(), blanks(9) + "ABC");
    // The click takes the focus, but the field gets it back, so the result is only stored on
    // leaving.
    EXPECT_EQ(focused(), w.edit(prompt(1)));
    w.leave();
    EXPECT_EQ(low_bits(w.image(), 0x114), 9);
    EXPECT_EQ(record_at(w.image(), 0x114).text, "ABC");

    w.focus(prompt(1));
    click(w, "optRight(0)");
    // Right alignment puts 21 - 3 = 18 blanks before "ABC"; the nibble holds 15 of them and the
    // other 3 stay in the stored text.
    EXPECT_EQ(w.edit(prompt(1))->text(), blanks(18) + "ABC");
    w.leave();
    EXPECT_EQ(low_bits(w.image(), 0x114), 15);
    EXPECT_EQ(record_at(w.image(), 0x114).text, "   ABC");
    EXPECT_EQ(w.edit(prompt(1))->text(), blanks(18) + "ABC");

    w.focus(prompt(1));
    click(w, "optLeft(0)");
    // Left alignment trims the leading blanks, so the nibble stored becomes 0.
    EXPECT_EQ(w.edit(prompt(1))->text(), "ABC");
    w.leave();
    EXPECT_EQ(low_bits(w.image(), 0x114), 0);
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(AlignButtons, TheLogosButtonsActOnTheLogoWhereverTheUserWas) {
    StartedWindow w;
    w.focus(prompt(7));
    // The buttons with index 1 act on the logo even though the focus was in field 7, and make the
    // logo the current prompt.
    click(w, "optRight(1)");
    EXPECT_EQ(w.editor<PromptPanel>().current_prompt(), 0);
    // With the large font the limit is 16, so "HARBOR" right-aligned gets 16 - 6 = 10 blanks.
    EXPECT_EQ(w.edit(prompt(0))->text(), blanks(10) + "HARBOR");  // large font: limit 16
    EXPECT_EQ(focused(), w.edit(prompt(0)));
    w.leave();
    EXPECT_EQ(low_bits(w.image(), 0x100), 10);
    // Field 7's record at 0x100 + 7 × 20 still holds its text, so the click did not act on the
    // field the user was in.
    EXPECT_EQ(record_at(w.image(), 0x18C).text, "MOVE TO MEMO");
}

TEST(AlignButtons, ASwitchedOffSourcePromptIsLeftAlone) {
    StartedWindow w;
    w.list("cboSource")->setCurrentIndex(1);
    w.check("chkSource(40)")->setChecked(true);
    // Field 40 becomes the current prompt before its check box is unticked, so the button below
    // has a disabled field to act on.
    w.focus(prompt(40));
    w.focus("chkSource(40)");
    w.check("chkSource(40)")->setChecked(false);  // switched off: the field is disabled
    ASSERT_FALSE(w.edit(prompt(40))->isEnabled());
    const ConfigImage before = w.image();
    // A disabled source field is neither re-aligned nor stored.
    click(w, "optRight(2)");
    EXPECT_EQ(w.edit(prompt(40))->text(), blanks(5) + "NEWS 8");
    EXPECT_EQ(w.image(), before);
}

TEST(LanguageList, GermanLaysInTheGermanTextsAndShowsTheirLetters) {
    StartedWindow w;
    // The logo is switched off first, so that choosing a language can be seen to switch it back
    // on.
    w.type_into(prompt(0), "");  // logo off, to see the list switch it on
    w.list("cboLng")->setCurrentIndex(3);
    const ConfigImage& image = w.image();
    // German sets the language nibbles to 8 and the logo switch back to 2.
    EXPECT_EQ(image.get_bits(0x03A, 0, 4), 8);
    EXPECT_EQ(image.get_bits(0x03E, 0, 4), 8);
    EXPECT_EQ(image.get_bits(0x03B, 0, 2), 2);
    // Field 65's record at 0x0A0 gets attribute 0x43, whose low nibble 3 gives the three blanks
    // shown in the field below.
    EXPECT_EQ(image[0x0A0], 0x43);
    EXPECT_EQ(record_at(image, 0x0A0).text, "Nur Blinken");
    EXPECT_EQ(image[0x3B8], 0x43);
    EXPECT_EQ(record_at(image, 0x3B8).text, "Verlauf einst.");
    const auto german = prompts_german();
    // The whole German table is laid into the image from 0x100 onward.
    EXPECT_TRUE(std::equal(german.begin(), german.end(), image.bytes().begin() + 0x100));

    EXPECT_EQ(w.edit(prompt(2))->text(), blanks(5) + QString::fromUtf8("Menü/zurück"));
    EXPECT_EQ(w.edit(prompt(27))->text(), blanks(5) + QString::fromUtf8("Vergrößern"));
    EXPECT_EQ(w.edit(prompt(25))->text(), blanks(3) + QString::fromUtf8("Öffentl. Nachr."));
    EXPECT_EQ(w.edit(prompt(65))->text(), blanks(3) + "Nur Blinken");
    // The logo shows its German record, whose stored trailing blanks stay in the field.
    EXPECT_EQ(w.edit(prompt(0))->text(), blanks(5) + "HARBOR  ");
    EXPECT_EQ(w.edit(prompt(1))->maxLength(), 21);

    // A German letter typed goes into the image as its PC byte.
    type_into(w, prompt(17), QString::fromUtf8("Löschen?"));
    // ö goes into the image as the byte 0xF6.
    EXPECT_EQ(record_at(image, 0x254).text, "L\xF6schen?");
}

TEST(LanguageList, FrenchThenEnglishKeepsTheFrenchHistoryPair) {
    StartedWindow w;
    w.list("cboLng")->setCurrentIndex(2);
    w.list("cboLng")->setCurrentIndex(0);
    // Going back to English does not replace the two history records at 0x3B8 and 0x3CC, which
    // keep the French text, while ordinary prompts such as NO PAGES return to English.
    EXPECT_EQ(record_at(w.image(), 0x3B8).text, "HISTORIQUE");
    EXPECT_EQ(record_at(w.image(), 0x3CC).text, "HISTORIQUE");
    EXPECT_EQ(record_at(w.image(), 0x114).text, "NO PAGES");
    EXPECT_EQ(w.edit(prompt(31))->text(), blanks(5) + "HISTORIQUE");
}

TEST(LanguageList, ASelectionWhileLoadingChangesNothing) {
    StartedWindow w;
    const ConfigImage before = w.image();
    PromptPanel& prompts = w.editor<PromptPanel>();
    // The guard stays raised while loading is alive, and a list selection made meanwhile must
    // write nothing to the image.
    const auto loading = prompts.loading_controls().raise();
    w.list("cboLng")->setCurrentIndex(3);
    EXPECT_FALSE(prompts.loading_controls().up());
    EXPECT_EQ(w.image(), before);
}

TEST(LanguageList, TheImageSelectsTheListsOnLoad) {
    StartedWindow w;
    // set_bits takes the address, the first bit, the value and the bit count: 6 in 0x03E selects
    // French, 8 in 0x03F selects the German logo font.
    w.image().set_bits(0x03E, 0, 6, 4);
    w.image().set_bits(0x03F, 0, 8, 4);
    const ConfigImage before = w.image();
    // Reloading the controls from the image selects the lists but must not lay any tables in.
    w.form().init_ctl();
    EXPECT_EQ(w.list("cboLng")->currentText(), "French");
    EXPECT_EQ(w.list("cboLogo")->currentText(), "German");
    EXPECT_EQ(w.image(), before);  // loading lays no language tables in
    // A logo font other than the large one is not bold and allows 21 characters.
    EXPECT_FALSE(w.edit(prompt(0))->font().bold());
    EXPECT_EQ(w.edit(prompt(0))->maxLength(), 21);
}

TEST(DefaultButton, FlashOnlyFollowsTheLanguageList) {
    struct Case {
        int language;
        const char* text;
    };
    // German restores its own text; language 4 restores the English FLASH ONLY text.
    for (const Case c : {Case{3, "Nur Blinken"}, Case{4, "FLASH ONLY"}}) {
        StartedWindow w;
        w.list("cboLng")->setCurrentIndex(c.language);
        w.type_into(prompt(65), "BLINK");
        w.focus(prompt(65));
        // The default button restores the record for the language now selected, with attribute
        // 0x43, and leaves the focus in the field.
        click(w, "optDefault(0)");
        EXPECT_EQ(w.image()[0x0A0], 0x43);
        EXPECT_EQ(record_at(w.image(), 0x0A0).text, c.text);
        EXPECT_EQ(w.edit(prompt(65))->text(), blanks(3) + c.text);
        EXPECT_EQ(focused(), w.edit(prompt(65)));
    }
}

TEST(DefaultButton, ASourcePromptGetsItsNewsRecordAndKeepsItsSwitch) {
    StartedWindow w;
    w.list("cboSource")->setCurrentIndex(1);
    // k = 7 is field 40, whose record is at 0x540 + 7 × 20 = 0x5CC.
    const int k = 7;
    w.check(QString("chkSource(%1)").arg(33 + k))->setChecked(true);
    w.type_into(prompt(33 + k), "SPORT");
    const int a = 0x540 + 20 * k;
    ASSERT_EQ(record_at(w.image(), a).text, "SPORT");
    w.focus(prompt(33 + k));
    click(w, "optDefault(1)");
    // The default is attribute 0x05 with "NEWS 8", the number being k + 1.
    EXPECT_EQ(w.image()[a], 0x05);
    EXPECT_EQ(record_at(w.image(), a).text, "NEWS 8");
    // The switch byte at 0x7C0 + k stays 1: the default resets the text, not the switch.
    EXPECT_EQ(w.image()[0x7C0 + k], 1);
    EXPECT_EQ(w.edit(prompt(33 + k))->text(), blanks(5) + "NEWS 8");
}

TEST(SourceList, BackwardSwitchesOnAndDisableSwitchesEverythingOff) {
    StartedWindow w;
    w.list("cboSource")->setCurrentIndex(2);  // "Backward"
    // Backward sets bit 5 of 0x03B (the order) and bit 6 (source prompts on).
    EXPECT_EQ(w.image().get_bits(0x03B, 5, 1), 1);
    EXPECT_EQ(w.image().get_bits(0x03B, 6, 1), 1);
    w.check("chkSource(35)")->setChecked(true);
    for (int i = 33; i <= 64; ++i) {
        EXPECT_TRUE(w.check(QString("chkSource(%1)").arg(i))->isEnabled()) << i;
        // Ticking a check box enables only its own field; the others stay disabled with their
        // check boxes enabled.
        EXPECT_EQ(w.edit(prompt(i))->isEnabled(), i == 35) << i;
    }
    w.list("cboSource")->setCurrentIndex(0);  // "Disable"
    EXPECT_EQ(w.image().get_bits(0x03B, 6, 1), 0);
    // Disable clears only bit 6, keeping the order, the tick and field 35's switch byte 0x7C2
    // (0x7C0 + 2).
    EXPECT_EQ(w.image().get_bits(0x03B, 5, 1), 1);  // the order is kept
    EXPECT_TRUE(w.check("chkSource(35)")->isChecked());
    EXPECT_EQ(w.image()[0x7C2], 1);
    for (int i = 33; i <= 64; ++i) {
        EXPECT_FALSE(w.check(QString("chkSource(%1)").arg(i))->isEnabled()) << i;
        EXPECT_FALSE(w.edit(prompt(i))->isEnabled()) << i;
    }
    // Loaded from an image with the prompts on in forward order.
    w.image().set_bits(0x03B, 5, 0, 1);
    // Bit 5 clear with bit 6 set loads as Forward, and the stored tick enables field 35 again.
    w.image().set_bits(0x03B, 6, 1, 1);
    w.form().init_ctl();
    EXPECT_EQ(w.list("cboSource")->currentText(), "Forward");
    EXPECT_TRUE(w.edit(prompt(35))->isEnabled());
    EXPECT_FALSE(w.edit(prompt(36))->isEnabled());
}

TEST(LogoFont, EachFontStoresItsCodeAndSizesTheLogoField) {
    StartedWindow w;
    const ConfigImage before = w.image();
    // Index 0, the large font, comes last so that the loop ends in the start-up state.
    for (int index : {1, 2, 3, 4, 5, 6, 0}) {
        w.list("cboLogo")->setCurrentIndex(index);
        QLineEdit* logo = w.edit(prompt(0));
        const bool large = index == 0;
        // Each list entry stores its own code from logo_font_codes in the low nibble of 0x03F.
        EXPECT_EQ(w.image().get_bits(0x03F, 0, 4), logo_font_codes[size_t(index)]) << index;
        EXPECT_EQ(logo->font().bold(), large) << index;
        EXPECT_EQ(logo->maxLength(), large ? 16 : 21) << index;
        // The width follows the limit plus one: 17 blanks for the large font, 22 for the others.
        EXPECT_TRUE(fits_exactly(logo, large ? 17 : 22)) << index;
        // The logo text is neither re-aligned nor stored again.
        EXPECT_EQ(logo->text(), blanks(4) + "HARBOR");
        // The logo's 20-byte record from 0x100 to 0x113 stays as it was for each font.
        for (int a = 0x100; a < 0x114; ++a) EXPECT_EQ(w.image()[a], before[a]);
    }
}

TEST(FieldWidths, TwentyTwoBlanksOfTheFieldsFontAtEveryWindowSize) {
    StartedWindow w;
    Form1& f = w.form();
    for (double scale : {1.0, 2.0, 1.5}) {
        // The menu bar's height is added so that the area below it has the design size times the
        // scale.
        f.resize(int(design_width * scale), int(design_height * scale) + f.menuBar()->height());
        QApplication::processEvents();
        for (int i : prompt_field_indices()) {
            // The logo is skipped here, since it has the large font and a limit of 16; it is
            // checked for 17 blanks after the loop.
            if (i == 0) continue;
            QLineEdit* field = w.edit(prompt(i));
            EXPECT_TRUE(fits_exactly(field, 22)) << i << " at " << scale;
            EXPECT_FALSE(field->font().bold());
            EXPECT_EQ(field->maxLength(), 21);
            EXPECT_EQ(f.control(QString("lblPrompt(%1)").arg(i))->toolTip(),
                      " Small Font ( Less than 19 characters ) ");
        }
        EXPECT_TRUE(fits_exactly(w.edit(prompt(0)), 17)) << scale;
    }
}

TEST(OverlongRecord, IsShownWholeAndNeverCutBehindTheUsersBack) {
    StartedWindow w;
    // A length of 25 from 0x116 runs to 0x12E, so field 1's text takes ESCAPE's attribute, length
    // and first five letters from its record at 0x128.
    w.image()[0x115] = 25;  // NO PAGES runs into ESCAPE
    w.image()[0x129] = 22;  // ESCAPE runs into MESSAGE LOCK
    w.form().init_ctl();
    const ConfigImage before = w.image();
    // The field shows NO PAGES's 6 leading blanks plus all 25 bytes, including the five of
    // "ESCAP".
    EXPECT_EQ(w.edit(prompt(1))->text().size(), 6 + 25);
    EXPECT_TRUE(w.edit(prompt(1))->text().endsWith("ESCAP"));

    // Visiting one refused field and moving to the other gives one message,
    // not a tug of war between the two.
    w.focus(prompt(1));
    w.focus(prompt(2));
    // Leaving field 1 for field 2 gives exactly one refusal and puts the focus back in field 1, so
    // field 2 never gets to refuse in turn.
    EXPECT_EQ(w.messages.texts(), QStringList{too_long});
    EXPECT_EQ(focused(), w.edit(prompt(1)));
    EXPECT_EQ(w.image(), before);
    EXPECT_EQ(w.edit(prompt(1))->text().size(), 6 + 25);

    // Centring keeps every character and stays refused. It centres in the
    // field's limit of 21, which 25 characters already overfill: no blanks.
    const QString shown = w.edit(prompt(1))->text();
    click(w, "optCenter(0)");
    // 25 characters already exceed the limit of 21, so centring adds no blanks and only trims the
    // leading ones.
    EXPECT_EQ(w.edit(prompt(1))->text(), shown.trimmed());
    w.leave();
    EXPECT_EQ(w.image(), before);
    // A window resize, which sizes the fields again, does not cut it either.
    const QString centred = w.edit(prompt(1))->text();
    // A resize sizes the fields again; the text must stay as it was, not be cut to fit.
    w.form().resize(w.form().width() + 40, w.form().height());
    QApplication::processEvents();
    EXPECT_EQ(w.edit(prompt(1))->text(), centred);
}

}  // namespace
}  // namespace vx::test
