// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/context/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace vx {

namespace {

// The filter is given in the "description|pattern" form; Qt wants
// "description".
QString qt_filter(const QString& filter) { return filter.section('|', 0, 0); }

}  // namespace

QString QtFileDialogs::open_file(const QString& folder, const QString& filter,
                                const QString& title) {
    // Parented to whichever window is active at the call; the chosen path comes back, empty when
    // cancelled.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder,
                                        qt_filter(filter));
}

QString QtFileDialogs::save_file(const QString& folder, const QString& filter) {
    // The title is fixed to "Save As"; with DontConfirmOverwrite the path of an existing file
    // comes back without a question, so the caller must ask before writing.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), "Save As", folder,
                                        qt_filter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

}  // namespace vx
