// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's safety net, beside its read, write and verify: the image as
// last opened, saved, read or written (the reference), with "modified" on
// the status bar while the image differs from it and the Changes window
// listing how; automatic backups and the programming log in the user's
// data folder; a backup of unsaved edits at exit; and the recent files.

#include <QObject>
#include <QPointer>
#include <memory>

#include "core/files/data_folder.h"
#include "link/outcome.h"
#include "ui/context/app_state.h"
#include "ui/context/window_context.h"
#include "ui/dialogs/changes_window.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;

namespace vx {

class SafetyNet : public QObject {
    Q_OBJECT
public:
    /// window is the main window: its status bar, its menu bar, and the
    /// owner of the Changes window.
    SafetyNet(const AppState& state, const WindowContext& context, QMainWindow& window);
    ~SafetyNet() override;

    /// The File menu's "Recent Files", "Open Data Folder" and "Back Up Pager
    /// Before Write" above its Exit, and the menu "View" with "Changes" and
    /// "Compare With File..." before help.
    void add_menus(QMenu* file, QAction* exit, QMenu* help);

    /// Where the image the window shows came from.
    enum class ImageFrom {
        /// The start-up settings (no default.tbl was loaded).
        StartUp,
        /// The current table file, opened or saved.
        File,
        /// Read from the pager.
        Pager,
        /// Written to a pager.
        Written,
    };
    /// The image is now what was opened, saved, read or written.
    void mark_reference(ImageFrom from);
    /// A write succeeded: the image as written is the reference. before is
    /// the image as it stood before the write; the settings that the write
    /// changed to fit the pager's firmware are told in the Changes window.
    void written(const ConfigImage& before, const ConfigImage& image, const QString& firmware);
    bool modified() const;
    /// Old backups go at start.
    void prune();
    /// Unsaved edits are kept as a backup when the program ends.
    void at_exit();
    /// Unsaved edits are kept as a backup before a Read or an Open replaces
    /// them, and the status bar says where.
    void keep_replaced_edits();
    /// File > "Back Up Pager Before Write" is ticked (kept between runs).
    bool backup_pager_before_write() const;

    /// An operation with the programmer ended (its box kept the backup and
    /// the log row): a problem keeping them shows on the status bar, and the
    /// link state follows it.
    void told(const Outcome& outcome);
    /// Whether the last link test on the port answered.
    void link_tested(bool answered);

    /// A table file opened or saved joins the recent files.
    void remember_file(const QString& path);
    QStringList recent_files() const;

    /// The Changes window, against the reference, a table file, or the
    /// pager's bank after a "Verify Error" (whose differences it returns).
    void show_changes();
    void compare_with_file();
    QStringList show_verify_differences(const ConfigImage& pager);
    ChangesWindow* changes_window() const { return changes_; }

    /// Brings the status bar up to date.
    void update_status();
    /// What the image is, as the status bar says it: "File ward4.tbl",
    /// "Read from the pager, not saved".
    QString image_words() const;
    /// The mode the window is in, for the status bar.
    void show_mode(bool write);
    /// Tells something on the status bar for a while.
    void tell(const QString& text);

signals:
    /// A file of Recent Files that still exists was chosen: it is to be
    /// opened as Open opens a file.
    void recent_file_chosen(const QString& path);

private:
    /// The image that now counts as unmodified, where it came from and when.
    void set_reference(const ConfigImage& image, ImageFrom from);
    void open_recent(const QString& path);
    void fill_recent();
    ChangesWindow& changes();
    /// What the reference is, in words ("The image as read from the pager").
    QString reference_words() const;

    const AppState& state_;
    const LiveDocument& doc_;
    Messages& messages_;
    FileDialogs& file_dialogs_;
    QMainWindow& window_;
    std::unique_ptr<DataFolder> folder_;
    ConfigImage reference_;
    /// The window has marked its first reference (at the end of its load):
    /// until then the image is being built and nothing is "Edited".
    bool has_reference_ = false;
    ImageFrom from_ = ImageFrom::StartUp;
    QString reference_time_;  // when the pager was read or written
    QPointer<ChangesWindow> changes_;
    QMenu* recent_ = nullptr;
    QLabel* lblStatusPort_;
    QLabel* lblStatusMode_;
    QLabel* lblStatusFile_;
    QLabel* lblStatusModified_;
    int link_state_ = -1;  // -1 not tested, 0 failed, 1 answered
    bool write_mode_ = false;
};

}  // namespace vx
