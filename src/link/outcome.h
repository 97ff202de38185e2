// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a programmer box's operation is asked to do, and how it ended: every
// thing a face shows afterwards (the window's dialogs and status bar, the
// command line's lines and exit status), so that no face looks into the
// operation itself.

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/catalogue/field_diff.h"
#include "core/document.h"
#include "core/plan/plan_store.h"
#include "link/transfers.h"

namespace vx {

/// The Pager commands of the window: what the transfer dialog does.
enum class TransferKind { Read, Write, Verify };

enum class OperationKind {
    Read, Write, Verify, Firmware, LinkTest, Connect,
    /// One pager of a plan: its row's write and verify with the store's
    /// records before and after (and a row in doubt read back first).
    PlanRow,
};

/// The operation a Pager command runs.
constexpr OperationKind operation_of(TransferKind kind) {
    switch (kind) {
        case TransferKind::Read: return OperationKind::Read;
        case TransferKind::Write: return OperationKind::Write;
        case TransferKind::Verify: break;
    }
    return OperationKind::Verify;
}

/// The log's name of an operation ("read", "write", ..., "link").
QString operation_name(OperationKind kind);

/// A read. The pager's configuration comes back as a document beside shown:
/// its file-only bytes, range, channel and mode are shown's.
struct ReadRequest {
    Document shown;
    /// Where the read goes (a table file), for the log, if anywhere.
    QString table_file;
};

/// Which pager of a plan an operation is about, for the log.
struct PlanTag {
    QString label;
    int row = 0;
    /// The plan, and the record its rows are kept in.
    QString plan, record;
};

/// A write of a document as the user typed it (prompt texts in PC
/// characters). table_file is the file it came from, for the log.
struct WriteRequest {
    Document typed;
    QString table_file;
    /// Bank 0 is read before the first erase and kept as a backup.
    bool backup_pager = false;
    PlanTag plan;
};

/// A verify: bank 0 against the expected image (PC characters).
struct VerifyRequest {
    ConfigImage expected;
    QString table_file;
    /// A table that may have gone into the pager through a write, which
    /// adapts it to the pager's firmware: the verify then also accepts the
    /// image that write sent (and reads the firmware text to know it).
    std::optional<Document> written_from;
    PlanTag plan;
};

/// One pager of a plan, as one operation on its box: the row's writing mark
/// kept in the store before the first byte goes to the pager, the write,
/// the verify, and the attempt's end recorded. A row in doubt (its claim
/// says so) is read back from the pager first, and written again only
/// when the pager holds it. The operation keeps the store open until it
/// ends: a window closed while a pager is in work still gets its record.
struct PlanRowRequest {
    std::shared_ptr<PlanStore> store;
    Claim claim;
    /// The row's document over the base, with its plan tag for the log.
    WriteRequest write;
    /// The pager is verified after its write.
    bool verify = true;
    /// The claim is renewed at least this often while the pager is read,
    /// written or verified (a store whose claims have leases); 0: only
    /// between the steps.
    int renew_ms = 0;
    /// How long the attempt's end waits for a store out of reach (a plan
    /// server restarting) before it is given up as unrecorded; 0: it is
    /// not asked again.
    int record_patience_ms = 0;
};

/// What a plan row's operation came to, beside the outcome of its last step.
struct PlanRowEnd {
    /// The row was in doubt: how reading its pager back settled it, when the
    /// pager could be read (and the settlement kept), and what was found.
    std::optional<Settlement> settled;
    QString settle_note;
    /// The writing mark was kept; without it nothing was written.
    bool marked = false;
    /// How the attempt ended, once marked.
    std::optional<AttemptEnd> end;
    /// The attempt as the record keeps it.
    AttemptRecord record;
    /// The mark, the settlement or the end could not be kept.
    std::optional<StoreError> store_error;
};

struct Outcome {
    OperationKind kind = OperationKind::Read;
    QString port;
    TransferStatus status = TransferStatus::Success;
    /// The closing message ("Read Sucess!"), or nothing.
    QString message;
    /// Every text the user was told or asked, in order (Yes/No answers noted).
    QStringList told;
    /// The result as the programming log records it (the texts on one line,
    /// "interrupted", the differences found).
    QString result;

    /// Whether the pager's identity was refused; nothing when the operation
    /// stopped before it read it.
    std::optional<bool> pager_rejected;
    QString type_text, firmware_text;
    std::optional<FirmwareVersion> version;

    /// Read: the pager's configuration as a table (PC characters). Write:
    /// the document as written, adapted to the pager's firmware once that
    /// was read (PC characters as typed).
    std::optional<Document> document;
    /// Write: the frequency did not fit the pager's synthesiser mode (its
    /// warning has been shown).
    bool frequency_refused = false;

    /// Verify: which image the pager held, or what differs (by setting,
    /// against the image it comes closest to) and the pager's bank as the
    /// program holds an image, for the Changes window.
    std::optional<VerifyResult::Held> held;
    bool against_adapted = false;
    ImageDiff differences;
    std::optional<ConfigImage> pager_image;

    /// Link test and connection: whether the box answered, and why the port
    /// would not open (the system's words), if it did not.
    bool answered = false;
    QString open_error;

    /// The safety net: the backups kept, and why something could not be kept.
    QStringList backups;
    QStringList problems;

    /// A plan row's operation: the row's end.
    std::optional<PlanRowEnd> plan;

    bool ok() const { return status == TransferStatus::Success; }
};

}  // namespace vx

Q_DECLARE_METATYPE(vx::Outcome)
Q_DECLARE_METATYPE(vx::OverallProgress)
