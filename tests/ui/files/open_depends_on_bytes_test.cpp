// SPDX-License-Identifier: GPL-3.0-or-later
// What Open makes of a table file depends on the file's bytes alone: not on
// what the controls showed before (every check box and list put in every
// state other than its start-up one), not on the files opened before, not
// on a default.tbl loaded at start. Each open is saved and compared with
// what a freshly started window saves of the same file.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/odd_images.h"
#include "support/started_window.h"

namespace vx::test {
namespace {

/// The bytes a window saves after opening path.
QByteArray open_and_save(StartedWindow& w, const QString& path) {
    w.dialogs.paths.push_back(path);
    w.form().action("mnuLBFF")->trigger();
    const QString saved = w.dir.filePath("saved.tbl");
    QFile::remove(saved);
    w.dialogs.paths.push_back(saved);
    w.form().action("mnuSA")->trigger();
    return file_content(saved);
}

/// The files of the sweep: a rechargeable-battery byte and baud-rate bytes
/// that no control shows, in bandwidth mode; a pager in channel mode on the
/// lowest range; and every other odd image once at the end.
std::vector<ConfigImage> sweep_files() {
    ConfigImage odd_baud = start_document().image;
    odd_baud[0x520] = 0x01;
    odd_baud[0x061] = (odd_baud[0x061] & 0xFC) | 0x02;  // 1200 bps
    odd_baud[0x062] = 0x13;
    odd_baud[0x063] = (odd_baud[0x063] & 0x3F) | 0x40;
    odd_baud[0x00D] = 0x04;
    return {odd_baud, odd_images()[3]};
}

struct Files {
    QTemporaryDir dir;
    QStringList paths;
    std::vector<QByteArray> fresh;  // what a fresh window saves of each

    explicit Files(const std::vector<ConfigImage>& images) {
        for (size_t i = 0; i < images.size(); ++i) {
            paths << dir.filePath(QString("odd-%1.tbl").arg(i));
            put_file(paths.last(), bytes_of(images[i]));
            StartedWindow fresh_window;
            fresh.push_back(open_and_save(fresh_window, paths.last()));
        }
    }
};

/// Puts the control into every state other than the one it shows now and
/// opens every file after each, comparing with a fresh window.
void sweep(StartedWindow& w, QWidget* control, const Files& files, const char* start) {
    const QString name = control->objectName();
    std::vector<std::function<void()>> states;
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        states.push_back([box] { box->setChecked(!box->isChecked()); });
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        for (int i = 0; i < list->count(); ++i)
            states.push_back([list, i] { list->setCurrentIndex(i); });
    }
    for (size_t s = 0; s < states.size(); ++s) {
        states[s]();
        for (int f = 0; f < files.paths.size(); ++f)
            ASSERT_EQ(open_and_save(w, files.paths[f]), files.fresh[size_t(f)])
                << start << ": " << name.toStdString() << " state " << s << ", file " << f;
    }
}

TEST(OpenDependsOnTheBytesAlone, WhateverTheControlsAndDefaultTblShowedBefore) {
    const Files files(sweep_files());
    ConfigImage default_image = odd_images()[2];
    for (const bool with_default : {false, true}) {
        const char* start = with_default ? "with default.tbl" : "without default.tbl";
        StartedWindow w([&](const QString& app_path) {
            if (with_default) put_file(app_path + "/default.tbl", bytes_of(default_image));
        });
        for (QWidget* control : w.form().controls())
            if (qobject_cast<QCheckBox*>(control) || qobject_cast<QComboBox*>(control)) {
                sweep(w, control, files, start);
                if (testing::Test::HasFatalFailure()) return;
            }
    }
}

TEST(OpenDependsOnTheBytesAlone, OneAfterAnother) {
    const std::vector<ConfigImage> images = odd_images();
    const Files files({images.begin(), images.begin() + 12});
    StartedWindow w;
    for (int round = 0; round < 2; ++round)
        for (int f = 0; f < files.paths.size(); ++f)
            ASSERT_EQ(open_and_save(w, files.paths[f]), files.fresh[size_t(f)])
                << "round " << round << ", file " << f;
}

// The focus may move at any moment around an Open: a mouse move over the
// page background arriving late, in the middle of the load, on a busy
// machine. Whichever field had it, the load stores nothing of what the
// field showed before.
TEST(OpenDependsOnTheBytesAlone, AFocusChangeInTheMiddleOfTheLoad) {
    const std::vector<ConfigImage> images = odd_images();
    const Files files({images[2], images[5]});  // the lamp marker, an erased frequency
    for (int f = 0; f < files.paths.size(); ++f) {
        StartedWindow w;
        QWidget* back = w.form().picTabBack();
        for (QWidget* control : w.form().controls()) {
            auto* field = qobject_cast<QLineEdit*>(control);
            if (!field || !field->isEnabled()) continue;
            w.focus(field->objectName());
            QCoreApplication::postEvent(
                back, new QMouseEvent(QEvent::MouseMove, QPointF(5, 5), back->mapToGlobal(QPointF(5, 5)),
                                      Qt::NoButton, Qt::NoButton, Qt::NoModifier));
            ASSERT_EQ(open_and_save(w, files.paths[f]), files.fresh[size_t(f)])
                << field->objectName().toStdString() << ", file " << f;
        }
    }
}

}  // namespace
}  // namespace vx::test
