// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/simulated_ports.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace vx {

namespace {

QString mark_of(const QString& device) {
    const QString canonical = QFileInfo(device).canonicalFilePath();
    QString name = canonical.isEmpty() ? device : canonical;
    name.replace('/', '_');
    // The user's runtime folder where the session has one; otherwise the
    // temporary folder, under the user's own name.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) folder = QDir::tempPath() + QString("/vx420-%1").arg(::getuid());
    QDir().mkpath(folder);
    return folder + "/vx420-simulated" + name;
}

}  // namespace

SimulatedPortMark::SimulatedPortMark(const QString& device) : mark_(mark_of(device)) {
    QFile f(mark_);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray::number(QCoreApplication::applicationPid()));
}

SimulatedPortMark::~SimulatedPortMark() { QFile::remove(mark_); }

bool is_simulated_port(const QString& device) {
    QFile f(mark_of(device));
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool ok = false;
    const qint64 pid = f.readAll().trimmed().toLongLong(&ok);
    if (!ok || pid <= 0) return false;
    // The serving process must still be there: a mark left by a killed one
    // counts for nothing.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace vx
