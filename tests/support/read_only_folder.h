// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder in which no file can be created while this object lives. The
// permission bits are cleared; where they do not bind (tests run by the
// superuser) the folder is also marked immutable. Everything is undone on
// destruction, so the temporary folder can be removed.

#include <QString>

namespace vx::test {

class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    /// False when the system let neither way stop file creation.
    bool ok() const { return ok_; }

  private:
    QString path_;
    bool immutable_ = false;
    bool ok_ = false;
};

}  // namespace vx::test
