// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/batch_plan.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>

#include "core/catalogue/field_values.h"
#include "core/codings/capcode.h"
#include "core/files/csv.h"
#include "core/files/strict_json.h"

namespace vx {

namespace {

/// Unknown columns told by name with the setting nearest to it; past these,
/// only counted (a header of a hundred thousand stray columns says so in a
/// line).
constexpr int unknown_columns_told = 20;
/// Pagers named for one capcode before the rest are only counted.
constexpr int pagers_told = 5;

// The only reason read_plan gives when the bytes fail is_utf8, so no later check ever runs on text
// that would decode wrongly.
const char* const utf8_advice =
    "the plan is not UTF-8 text: save it from the spreadsheet as CSV in UTF-8 (\"CSV UTF-8\" in Excel; "
    "\"Text CSV\" with the character set \"Unicode (UTF-8)\" in LibreOffice)";

// Names a row in refusals and notes, such as "row 7 (Ward 4 nurse)", or just "row 7" when the
// label is empty or there is no label column.
QString row_name(const PlanRow& row) {
    return QString("row %1").arg(row.number) + (row.label.isEmpty() ? QString() : " (" + row.label + ")");
}

// Names one cell by its row and its setting, such as "row 7 (Ward 4 nurse), capcode.1.address".
QString cell_name(const PlanRow& row, const Field& f) {
    return row_name(row) + ", " + QString::fromStdString(f.name);
}

/// The capcode slot (0..7) whose address a field is, or -1.
int address_slot(const Field& f) {
    // A field counts as a slot's address only when its address is one past that slot's capcode
    // record and its name also matches. Slot 0 needs "capcode.1.address", so a field that matches
    // on only one of the two gives -1.
    for (int slot = 0; slot < capcode_slots; ++slot)
        if (f.address == capcode_record(slot) + 1 && f.name == "capcode." + std::to_string(slot + 1) + ".address")
            return slot;
    return -1;
}

// Slots are counted from 0 in code and from 1 in names: slot 2 is "capcode.3.address".
QString address_name(int slot) { return QString("capcode.%1.address").arg(slot + 1); }

// A slot counts as switched on when get_bits reads nonzero at offset 0, width 1, of its capcode
// record. Both the capcode checks and the holders in read_plan go by this.
bool slot_on(const ConfigImage& image, int slot) { return image.get_bits(capcode_record(slot), 0, 1) != 0; }

/// How far apart two names are (edits of one character), for "did you mean".
int distance(const QString& a, const QString& b) {
    // Edit distance, kept in one row: row[j] is the distance from a's first i characters to b's
    // first j, and letter case is ignored. For example, "capcod.1.address" against
    // "capcode.1.address" gives 1.
    std::vector<int> row(size_t(b.size()) + 1);
    for (int j = 0; j <= b.size(); ++j) row[size_t(j)] = j;
    for (int i = 1; i <= a.size(); ++i) {
        // diagonal carries the previous row's value at j-1 before row[j-1] is overwritten; up
        // keeps row[j] for the next column's diagonal.
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int up = row[size_t(j)];
            row[size_t(j)] = std::min({up + 1, row[size_t(j - 1)] + 1,
                                       diagonal + (a[i - 1].toLower() == b[j - 1].toLower() ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[size_t(b.size())];
}

// Compares the name with every catalogue field and keeps the first one at the smallest distance,
// because the comparison is strict. It gives an empty name when the catalogue is empty.
// read_header calls it only for the first unknown_columns_told unknown columns.
QString nearest_setting(const QString& name) {
    QString best;
    int best_distance = 1 << 30;
    for (const Field& f : field_catalogue()) {
        const int d = distance(name, QString::fromStdString(f.name));
        if (d < best_distance) {
            best_distance = d;
            best = QString::fromStdString(f.name);
        }
    }
    return best;
}

/// Why a cell's text cannot be a value as show prints it, before it is
/// tried: a control character (text after a NUL would be dropped), or a
/// decimal comma in a number.
QString loose_text(const Field& f, const QString& text) {
    // Every character below 0x20 counts, so tab and a line break inside a quoted cell are refused
    // as well as NUL, and so is 0x7F.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return "it holds a control character";
    // Anchored at the start of the text, so only a leading digits-comma-digits is caught. "12,5"
    // is refused with the hint "12.5". The text codings (PromptText, MenuItems) are skipped
    // because a comma is ordinary there.
    static const QRegularExpression decimal_comma(R"(^(\d+),(\d+))");
    if (f.coding != Coding::PromptText && f.coding != Coding::MenuItems && decimal_comma.match(text).hasMatch())
        return "a decimal comma: write it with a decimal point, as show prints it (" +
               QString(text).replace(decimal_comma, "\\1.\\2") + ")";
    return {};
}

/// Stores the row's cells into doc; the reason for each cell that does not fit.
QStringList apply_cells(Document& doc, const PlanRow& row) {
    // Stores the cells in column order and gives each cell at most one reason. A cell refused as
    // loose text never reaches store_shown_value. The list is empty when every cell fits, and
    // read_plan runs its frequency and capcode checks only then.
    QStringList bad;
    for (const auto& [field, text] : row.cells) {
        if (const QString loose = loose_text(*field, text); !loose.isEmpty()) {
            // NUL is shown as \0 so that the reason stays readable and whole when printed.
            bad << cell_name(row, *field) + ": \"" + QString(text).replace(QChar(0), "\\0") + "\": " + loose;
            continue;
        }
        if (const auto why = store_shown_value(*field, text, doc.image))
            bad << cell_name(row, *field) + ": \"" + text + "\": " + QString::fromStdString(*why);
    }
    return bad;
}

// What read_header makes of the header line; read_plan uses it to cut each row into label, setting
// cells and kept cells.
struct Header {
    std::vector<const Field*> columns;  // per column: its setting, or null
    // Index of the label column, or -1 when the header has none.
    int label = -1;
    std::vector<int> kept;              // columns kept, in order
    int width = 0;                      // columns that count (trailing nameless ones left out)
};

// Collects every problem in the header instead of stopping at the first. Any problem refuses the
// whole header, so a plan with a bad header gets no row checks.
std::variant<Header, QStringList> read_header(const QStringList& names, const PlanCheck& check) {
    Header h;
    h.width = int(names.size());
    // A spreadsheet writes the empty columns after the last named one too.
    while (h.width > 0 && names[h.width - 1].trimmed().isEmpty()) --h.width;
    QStringList bad;
    QSet<QString> seen;
    int unknown = 0;
    for (int c = 0; c < h.width; ++c) {
        const QString name = names[c].trimmed();
        // One entry per counted column, left null for the label, kept, unknown and nameless
        // columns.
        h.columns.push_back(nullptr);
        if (name.isEmpty()) {
            bad << QString("column %1 has no name").arg(c + 1);
            continue;
        }
        // Compared in lower case, so "Label" and "label" clash. The second column is still sorted
        // below, so its own problems are reported too.
        if (seen.contains(name.toLower())) bad << "column " + name + " is given twice";
        seen.insert(name.toLower());
        if (name.compare("label", Qt::CaseInsensitive) == 0) {
            h.label = c;
        } else if (const Field* f = find_field(name.toStdString())) {
            // A computed setting is refused but still recorded in columns; it never matters,
            // because the refused header is returned before the columns are used.
            if (const QString by = set_by_write(*f); !by.isEmpty())
                bad << "column " + name + " is set by the write from " + by + ", whatever the plan says: give " + by +
                           " instead, or leave the column out";
            h.columns.back() = f;
        } else if (check.keep_columns.contains(name)) {
            h.kept.push_back(c);
        } else if (++unknown <= unknown_columns_told) {
            bad << "unknown column \"" + name + "\" (did you mean " + nearest_setting(name) + "? " +
                       check.unknown_hint.arg(name) + ")";
        }
    }
    if (unknown > unknown_columns_told)
        bad << QString("and %1 more unknown columns").arg(unknown - unknown_columns_told);
    if (!bad.isEmpty()) return bad;
    return h;
}

/// One pager's capcode in one slot.
struct Holder {
    /// Index into the plan's rows.
    size_t row;
    // A 0-based slot, named through address_name.
    int slot;
    // Whether the row's own cell gave the address; when false, the capcode came from the base.
    bool from_cell;
};

QString holder_text(const Plan& plan, const Holder& h) {
    return row_name(plan.rows[h.row]) + " " + address_name(h.slot) +
           (h.from_cell ? QString() : " (its cell is empty: the base's)");
}

/// A capcode that switched-on slots of two pagers or more would hold.
QString clash_text(const Plan& plan, uint32_t capcode, const std::vector<Holder>& holders, const PlanCheck& check) {
    // Names at most pagers_told holders: 8 holders give 5 names and "and 3 more". The hints cover
    // the slot of every holder, named or not, each hint given once.
    QStringList named, settings;
    for (size_t i = 0; i < holders.size() && int(i) < pagers_told; ++i) named << holder_text(plan, holders[i]);
    if (int(holders.size()) > pagers_told) named << QString("and %1 more").arg(holders.size() - size_t(pagers_told));
    for (const Holder& h : holders)
        if (!settings.contains(check.share_hint.arg(address_name(h.slot))))
            settings << check.share_hint.arg(address_name(h.slot));
    return QString("capcode %1 would be in %2 pagers: %3 (%4 for a capcode meant for every pager)")
        .arg(QString::fromStdString(capcode_text(capcode)))
        .arg(holders.size())
        .arg(named.join(", "), settings.join(", "));
}

}  // namespace

// Looked up by exact catalogue name. A miss gives the empty string, which read_header takes to
// mean that a plan may set the field.
QString set_by_write(const Field& f) {
    static const std::map<std::string, QString> computed = {
        {"synthesiser.pll_n", "the frequency (frequency.receive)"},
        {"synthesiser.pll_r", "the frequency (frequency.receive)"},
        {"synthesiser.n_increment", "the frequency (frequency.receive)"},
        {"channel.spacing_khz", "the frequency (frequency.receive)"},
        {"channel.spacing_10hz", "the frequency (frequency.receive)"},
        {"synthesiser.channel_mode_written", "the pager's firmware"},
        {"synthesiser.channel_mode_marker", "the pager's firmware"},
        {"manual_write.bandwidth_modification", "the pager's firmware"},
        {"firmware.block", "the pager's firmware"},
        {"firmware.block_end", "the pager's firmware"},
        {"bank.write_mark", "the write itself"},
    };
    const auto at = computed.find(f.name);
    return at == computed.end() ? QString() : at->second;
}

std::variant<Plan, QStringList> read_plan(const QByteArray& bytes, const Document& base, const PlanCheck& check) {
    if (!is_utf8(bytes)) return QStringList{utf8_advice};
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // as spreadsheets save it
    // The delimiter is chosen from the header line alone and used for every row.
    const QChar delimiter = delimiter_of(text.section('\n', 0, 0));
    const auto read = read_csv_rows(text, delimiter);
    if (const auto* why = std::get_if<QString>(&read)) return QStringList{"the plan is not CSV: " + *why};
    const auto& lines = std::get<std::vector<CsvRow>>(read);
    if (lines.empty()) return QStringList{"the plan is empty"};

    auto header = read_header(lines[0].cells, check);
    if (auto* bad = std::get_if<QStringList>(&header)) return *bad;
    const Header& h = std::get<Header>(header);
    Plan plan;
    // plan.columns holds only the setting columns; label, kept, unknown and nameless columns are
    // left out.
    for (int c = 0; c < h.width; ++c)
        if (h.columns[size_t(c)]) plan.columns.push_back(h.columns[size_t(c)]);
    for (int c : h.kept) plan.kept_columns << lines[0].cells[c].trimmed();

    // The rows: every cell fits its setting, every row's frequency is taken.
    QStringList bad;
    // Each capcode maps to the pagers holding it in a switched-on, unshared slot. Only rows whose
    // cells all fit are counted. std::map reports clashes in ascending capcode order.
    std::map<uint32_t, std::vector<Holder>> holders;
    for (size_t r = 1; r < lines.size(); ++r) {
        const QStringList& line = lines[r].cells;
        // Recorded before any check, so short, overlong and empty lines all keep their place in
        // data_lines.
        plan.data_lines.push_back(lines[r].line);
        PlanRow row;
        row.number = lines[r].line;
        // The search starts at the header width, or at the end of a shorter line. Blank cells past
        // the width are allowed; a non-blank one is refused. With width 3, "a,b" is short, and
        // "a,b,c,,x" has a value in column 5.
        const auto beyond = std::find_if(line.begin() + std::min<qsizetype>(h.width, line.size()), line.end(),
                                         [](const QString& cell) { return !cell.trimmed().isEmpty(); });
        if (line.size() < h.width || beyond != line.end()) {
            bad << (line.size() < h.width ? QString("row %1 has %2 cells where the header names %3")
                                                .arg(row.number)
                                                .arg(line.size())
                                                .arg(h.width)
                                          : QString("row %1 has a value in column %2, which has no name")
                                                .arg(row.number)
                                                .arg(beyond - line.begin() + 1));
            continue;
        }
        // Only the counted columns decide whether a row is empty; blank cells beyond them were
        // already allowed above.
        const bool empty = std::all_of(line.begin(), line.begin() + h.width,
                                       [](const QString& cell) { return cell.trimmed().isEmpty(); });
        if (empty) {
            plan.notes << QString("row %1 is empty and is left out").arg(row.number);
            continue;
        }
        if (h.label >= 0) row.label = line[h.label].trimmed();
        for (int c : h.kept) row.kept << line[c].trimmed();
        // Only non-empty setting cells are recorded, so an empty cell leaves the base's value in
        // place.
        for (int c = 0; c < h.width; ++c)
            if (h.columns[size_t(c)] && !line[c].trimmed().isEmpty())
                row.cells.emplace_back(h.columns[size_t(c)], line[c].trimmed());
        // Each row starts from its own copy of the base, so one row's values never carry into the
        // next.
        Document doc = base;
        const QStringList cells = apply_cells(doc, row);
        bad << cells;
        if (cells.isEmpty()) {
            // The frequency is tried on a further copy, so whatever reapply_frequency changes does
            // not reach doc, which the capcode checks below read.
            Document checked = doc;
            const EntryResult f = reapply_frequency(checked);
            if (!f.message.empty())
                bad << QString("row %1, frequency.receive: the window refuses the frequency: %2")
                           .arg(row.number)
                           .arg(QString::fromStdString(f.message).replace("\r\n", " "));
        }
        // A refused row is still added: plan.rows.size() - 1 must be this row's index for the
        // holders below, and any refusal refuses the whole plan anyway.
        plan.rows.push_back(std::move(row));
        if (!cells.isEmpty()) continue;
        const PlanRow& kept = plan.rows.back();
        // A capcode given to a slot that is switched off never rings.
        for (const auto& [field, value] : kept.cells) {
            // Only address cells are checked. The row's own capcode.N.enabled cell was already
            // stored into doc, so a row can switch its slot on itself.
            const int slot = address_slot(*field);
            if (slot < 0 || slot_on(doc.image, slot)) continue;
            // The first arg fills %1 and %2 with the cell and value; the second fills both %3 with
            // the 1-based slot number.
            bad << QString("%1 %2: capcode %3 is switched off, so the pager would not ring for it: add a column "
                           "capcode.%3.enabled with on")
                       .arg(cell_name(kept, *field), value)
                       .arg(slot + 1);
        }
        // The capcodes this pager will hold.
        for (int slot = 0; slot < capcode_slots; ++slot) {
            // Addresses that come from the base count too. If the base has slot 1 switched on and
            // the plan has no column for it, every row holds the same capcode and clashes, unless
            // that slot is listed in check.shared.
            if (!slot_on(doc.image, slot) || check.shared.contains(address_name(slot))) continue;
            const bool from_cell = std::any_of(kept.cells.begin(), kept.cells.end(),
                                               [&](const auto& c) { return address_slot(*c.first) == slot; });
            std::vector<Holder>& who = holders[capcode_in_slot(doc.image, slot)];
            // One pager holding a capcode twice rings once.
            const size_t index = plan.rows.size() - 1;
            // Rows are handled in order, so one row's entries are always last in the list. A row
            // holding one capcode in slots 1 and 2 counts as a single holder.
            if (who.empty() || who.back().row != index) who.push_back({index, slot, from_cell});
        }
    }
    // Reported only when nothing else was wrong, for example a header with no lines under it, or
    // only empty lines.
    if (plan.rows.empty() && bad.isEmpty()) bad << "the plan has no rows";
    // Holders are still gathered under allow_repeats; only their clash reports are skipped.
    if (!check.allow_repeats) {
        for (const auto& [capcode, who] : holders)
            if (who.size() > 1) bad << clash_text(plan, capcode, who, check);
    }
    if (!bad.isEmpty()) return bad;
    return plan;
}

// The reasons apply_cells returns are dropped, so a cell that did not fit is simply left at the
// base's value in the returned document.
Document row_document(const Document& base, const PlanRow& row) {
    Document doc = base;
    apply_cells(doc, row);
    return doc;
}

QStringList row_settings(const PlanRow& row) {
    QStringList settings;
    for (const auto& [field, text] : row.cells) settings << QString::fromStdString(field->name) + " " + text;
    return settings;
}

// A row with no cells reads "the base table", and a label, when there is one, goes in front: "Ward
// 4 nurse: capcode.1.address 1200301".
QString row_summary(const PlanRow& row) {
    const QStringList settings = row_settings(row);
    const QString what = settings.isEmpty() ? QString("the base table") : settings.join(", ");
    return row.label.isEmpty() ? what : row.label + ": " + what;
}

}  // namespace vx
