// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/safety_net.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTime>
#include <QUrl>

#include "core/catalogue/field_diff.h"
#include "core/files/table_file.h"
#include "ui/dialogs/changes_window.h"

namespace vx {

namespace {

// The Recent Files list holds at most this many paths; remember_file drops the oldest past it.
constexpr int recent_count = 8;
// Messages from tell() leave the status bar after this many milliseconds, or sooner when the next
// one replaces them.
constexpr int tell_ms = 8000;
const char* const recent_key = "recentFiles";
// Read fresh from QSettings on each use, with false when absent, so the menu tick and
// backup_pager_before_write always agree.
const char* const backup_pager_key = "backupPagerBeforeWrite";

// Permanent labels sit at the bar's right and are never covered by a temporary message from
// tell(); the other labels may be hidden while one shows.
QLabel* status_label(QStatusBar* bar, const char* name, bool permanent) {
    auto* l = new QLabel(bar);
    l->setObjectName(name);
    // Each part in a box of its own: side by side, "Edited" and "Modify
    // mode" must not read as one.
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMargin(1);
    if (permanent)
        bar->addPermanentWidget(l);
    else
        bar->addWidget(l);
    return l;
}

}  // namespace

SafetyNet::SafetyNet(const AppState& state, const WindowContext& context, QMainWindow& window)
    : QObject(&window),
      state_(state),
      doc_(context.document),
      messages_(context.messages),
      file_dialogs_(context.file_dialogs),
      window_(window) {
    // Without a data path there is no folder: prune, at_exit and keep_replaced_edits then do
    // nothing.
    if (!state.data_path.isEmpty()) folder_ = std::make_unique<DataFolder>(state.data_path);
    QStatusBar* bar = window.statusBar();
    bar->setObjectName("stbMain");
    bar->setSizeGripEnabled(false);
    // Port and file go on the left, where tell() may cover them; "Edited" and the mode go on the
    // permanent right side.
    lblStatusPort_ = status_label(bar, "lblStatusPort", false);
    lblStatusFile_ = status_label(bar, "lblStatusFile", false);
    lblStatusModified_ = status_label(bar, "lblStatusModified", true);
    lblStatusMode_ = status_label(bar, "lblStatusMode", true);
    lblStatusModified_->setToolTip(
        "The image differs from what was last opened, saved, read or written: View > Changes "
        "lists how.");
    // "Edited" follows the image as it changes, once there is something to
    // compare it with.
    connect(&doc_, &LiveDocument::bytes_changed, this, [this] {
        // Until the first reference is marked, nothing counts as edited, so the status is left
        // alone while the window builds its image.
        if (has_reference_) update_status();
    });
}

SafetyNet::~SafetyNet() = default;

// Each item is inserted before Exit, so the File menu ends Recent Files, Open Data Folder, Back Up
// Pager Before Write, separator, Exit.
void SafetyNet::add_menus(QMenu* file, QAction* exit, QMenu* help) {
    // Above Exit, which stays the File menu's last item.
    recent_ = new QMenu("Recent Files", file);
    recent_->setObjectName("mnuRecent");
    file->insertMenu(exit, recent_);
    // recent_ was null until now, so an earlier fill_recent returned at once; this fills the new
    // menu.
    fill_recent();
    auto* data = new QAction("Open Data Folder", file);
    data->setObjectName("mnuDataFolder");
    file->insertAction(exit, data);
    connect(data, &QAction::triggered, this, [this] {
        // The folder is made first so that opening it works even before any backup or log was
        // written there.
        QDir().mkpath(state_.data_path);
        QDesktopServices::openUrl(QUrl::fromLocalFile(state_.data_path));
    });
    // Off unless asked for: a write then keeps exactly its own exchanges.
    auto* backup_pager = new QAction("Back Up Pager Before Write", file);
    file->insertAction(exit, backup_pager);
    file->insertSeparator(exit);
    backup_pager->setObjectName("mnuBackupPager");
    backup_pager->setCheckable(true);
    backup_pager->setChecked(QSettings().value(backup_pager_key, false).toBool());
    backup_pager->setToolTip("Before each write, read what the pager holds and keep it as a "
                             "before-write backup in the data folder");
    // Each toggle is stored at once, so the choice holds between runs and for the next write.
    connect(backup_pager, &QAction::toggled, this,
            [](bool on) { QSettings().setValue(backup_pager_key, on); });

    QMenu* view = new QMenu("View", window_.menuBar());
    view->setObjectName("mnuView");
    // View goes just before Help on the menu bar.
    window_.menuBar()->insertMenu(help->menuAction(), view);
    QAction* changes = view->addAction("Changes");
    changes->setObjectName("mnuChanges");
    changes->setShortcut(QKeySequence("Ctrl+D"));
    changes->setShortcutContext(Qt::WindowShortcut);
    connect(changes, &QAction::triggered, this, [this] { show_changes(); });
    QAction* compare = view->addAction("Compare With File...");
    compare->setObjectName("mnuCompare");
    connect(compare, &QAction::triggered, this, [this] { compare_with_file(); });
}

void SafetyNet::set_reference(const ConfigImage& image, ImageFrom from) {
    // Every source gets a time stamp, though only the Pager and Written wordings show it.
    has_reference_ = true;
    reference_ = image;
    from_ = from;
    reference_time_ = QTime::currentTime().toString("HH:mm:ss");
}

void SafetyNet::mark_reference(ImageFrom from) {
    // The image shown becomes the reference, so modified() is false right after this.
    set_reference(doc_.image(), from);
    // What a write changed to fit its pager is old news once another image
    // is shown.
    if (changes_) changes_->clear_adapted();
    // An open Changes window is compared again, otherwise it would keep listing differences from
    // the old reference.
    if (changes_ && changes_->isVisible()) show_changes();
    update_status();
}

void SafetyNet::written(const ConfigImage& before, const ConfigImage& image,
                        const QString& firmware) {
    // What a pager now holds is the image as last written.
    set_reference(image, ImageFrom::Written);
    // changes() creates the window when there is none, so changes_ is non-null by the visibility
    // check below; show_adapted returns how many settings the write altered.
    const int adapted = changes().show_adapted(
        before, image, "Changed by the write to fit the pager's firmware " + firmware + ":");
    if (adapted > 0)
        tell(QString("The write changed %1 setting(s) to fit the pager's firmware: View > "
                     "Changes lists them.")
                 .arg(adapted));
    // A window that changes() just created stays hidden; only a window already shown is refreshed.
    if (changes_->isVisible()) show_changes();
    update_status();
}

// Before the first image is marked (while the window starts and opens
// default.tbl) there is nothing the user could have edited.
bool SafetyNet::modified() const { return has_reference_ && !(doc_.image() == reference_); }

void SafetyNet::prune() {
    if (folder_) folder_->prune_backups();
}

void SafetyNet::at_exit() {
    // Only real edits on top of the reference are kept, tagged "exit"; an unchanged image leaves
    // no backup.
    if (!folder_ || !modified()) return;
    folder_->save_backup(doc_.image(), "exit");
}

void SafetyNet::keep_replaced_edits() {
    if (!folder_ || !modified()) return;
    const DataFolder::Backup b = folder_->save_backup(doc_.image(), "replaced");
    // The status bar gets the backup's path on success, or the folder's error text otherwise.
    tell(b.ok() ? "Unsaved edits kept as " + b.path : b.error);
}

bool SafetyNet::backup_pager_before_write() const {
    return QSettings().value(backup_pager_key, false).toBool();
}

void SafetyNet::told(const Outcome& o) {
    // Every operation's end tells whether the box answered its link test.
    if (o.status != TransferStatus::Interrupted)
        link_tested(o.status != TransferStatus::BoardNotFound);
    // Several problems share one status-bar message, joined by "; ".
    if (!o.problems.isEmpty()) tell(o.problems.join("; "));
}

void SafetyNet::link_tested(bool answered) {
    // link_state_ is -1 only until the first test, which the status bar shows as no link wording
    // at all.
    link_state_ = answered ? 1 : 0;
    update_status();
}

// --- Recent files ---------------------------------------------------------------

QStringList SafetyNet::recent_files() const {
    return QSettings().value(recent_key).toStringList();
}

void SafetyNet::remember_file(const QString& path) {
    QStringList list = recent_files();
    // Stored as an absolute path, so one file reached two ways appears once; removeAll then
    // prepend moves an existing entry to the top. With eight entries and a new file, the new one
    // comes first and the eighth is dropped.
    const QString full = QFileInfo(path).absoluteFilePath();
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > recent_count) list.removeLast();
    QSettings().setValue(recent_key, list);
    // The menu shows the file at once: a disabled menu never asks to be
    // filled when it is opened.
    fill_recent();
    update_status();
}

// The menu is rebuilt from settings each time, so it matches what remember_file and open_recent
// stored.
void SafetyNet::fill_recent() {
    if (!recent_) return;
    recent_->clear();
    const QStringList list = recent_files();
    for (int i = 0; i < list.size(); ++i) {
        // "&1", "&2" and so on give the entries keyboard accelerators numbered from 1, while the
        // object names count from 0.
        QAction* a = recent_->addAction(QString("&%1 %2").arg(i + 1).arg(list[i]));
        a->setObjectName(QString("mnuRecent(%1)").arg(i));
        // The path is copied into the lambda, so each action opens its own file after the list is
        // rebuilt.
        const QString path = list[i];
        connect(a, &QAction::triggered, this, [this, path] { open_recent(path); });
    }
    // Both the submenu and its action are disabled when the list is empty.
    recent_->setEnabled(!list.isEmpty());
    recent_->menuAction()->setEnabled(!list.isEmpty());
}

void SafetyNet::open_recent(const QString& path) {
    // A vanished file is removed from the settings and the menu, with a warning, and
    // recent_file_chosen is not emitted.
    if (!QFile::exists(path)) {
        QStringList list = recent_files();
        list.removeAll(path);
        QSettings().setValue(recent_key, list);
        fill_recent();
        messages_.show("The file [" + path + "] no longer exists; it is taken off the recent files.",
                       MsgIcon::Warning);
        return;
    }
    emit recent_file_chosen(path);
}

// --- Changes --------------------------------------------------------------------

ChangesWindow& SafetyNet::changes() {
    // Created on first use with the main window as parent; changes_ is a QPointer, so if the
    // window is deleted it turns null and a new one is made.
    if (!changes_)
        changes_ = new ChangesWindow(&window_, doc_);
    return *changes_;
}

QString SafetyNet::reference_words() const {
    // The file name is taken from the current table path when the words are built, not when the
    // reference was set.
    const QString file = QFileInfo(state_.current_table_path).fileName();
    switch (from_) {
        case ImageFrom::StartUp: return "The start-up settings";
        case ImageFrom::File: return "The image as last opened or saved (" + file + ")";
        case ImageFrom::Pager: return "The image as read from the pager at " + reference_time_;
        case ImageFrom::Written: return "The image as written to the pager at " + reference_time_;
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

void SafetyNet::show_changes() {
    // The comparison is redone on each call, so the window lists the image as it stands now.
    changes().compare_with(reference_, reference_words());
    changes().show();
    changes().raise();
}

void SafetyNet::compare_with_file() {
    const QString path =
        file_dialogs_.open_file(state_.app_path, table_file_filter, "Compare With Table File");
    // A cancelled dialog returns an empty path and nothing happens; a file that cannot be read
    // shows its error and leaves the Changes window untouched.
    if (path.isEmpty()) return;
    const auto read = read_table_file(path);
    if (const auto* failure = std::get_if<ReadFailure>(&read)) {
        messages_.show(failure->message, MsgIcon::Error);
        return;
    }
    // The file is only compared with the image; the reference stays as it was.
    changes().compare_with(image_from_table_bytes(std::get<QByteArray>(read)),
                           "The table file " + path, "File", "Now");
    changes().show();
    changes().raise();
}

QStringList SafetyNet::show_verify_differences(const ConfigImage& pager) {
    // The pager's bank against the image, as the verify compared them.
    ChangesWindow& w = changes();
    w.compare_with(pager,
                   "The pager's bank 0 as the verify read it at " +
                       QTime::currentTime().toString("HH:mm:ss") + " (\"Verify Error\")",
                   "Pager", "Image");
    w.show();
    w.raise();
    // The rows listed are returned, so the caller can report the verify's differences without
    // reading the window.
    return w.rows();
}

// --- Status bar -----------------------------------------------------------------

void SafetyNet::update_status() {
    const QString port = state_.link.com_port;
    const char* link = link_state_ < 0 ? "" : link_state_ ? ", link OK" : ", no answer";
    // With no port chosen the link state is not shown; otherwise e.g. "Port X, link OK" or "Port
    // X, no answer".
    lblStatusPort_->setText(port.isEmpty() ? "No port chosen" : "Port " + port + link);
    lblStatusMode_->setText(write_mode_ ? "Write mode" : "Modify mode");
    // What the image is: the file, or an image that is in no file yet.
    const QString path = state_.current_table_path;
    lblStatusFile_->setText(image_words());
    // Only a file image carries its full path as a tooltip; other sources clear it.
    lblStatusFile_->setToolTip(from_ == ImageFrom::File ? path : QString());
    const bool edited = modified();
    lblStatusModified_->setText(edited ? "Edited" : "");
    // Hidden when unedited, so no empty sunken box stays on the bar.
    lblStatusModified_->setVisible(edited);
}

QString SafetyNet::image_words() const {
    switch (from_) {
        case ImageFrom::StartUp: return "Start-up settings, not saved";
        case ImageFrom::File: return "File " + QFileInfo(state_.current_table_path).fileName();
        case ImageFrom::Pager: return "Read from the pager, not saved";
        case ImageFrom::Written: return "As written to the pager, not saved";
    }
    return {};
}

void SafetyNet::show_mode(bool write) {
    // Stored here because update_status rebuilds every label from the fields each time.
    write_mode_ = write;
    update_status();
}

void SafetyNet::tell(const QString& text) { window_.statusBar()->showMessage(text, tell_ms); }

}  // namespace vx
