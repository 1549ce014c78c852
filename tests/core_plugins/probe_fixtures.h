// The probing fixtures (tests/fixtures/probe) and copying them into a
// temporary program folder under the names a test needs.
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "support/temp_folders.h"

namespace qltest {

// <build>/fixtures/probe/<file>, e.g. "caps_none.qlp".
inline std::string ProbeFixture(const std::string& file) {
    return std::string(QUILLON_BIN_DIR) + "/../fixtures/probe/" + file;
}

// Copies fixture `file` to <program folder>/<relative>; returns the copy's
// absolute path, empty on failure.
inline std::string InstallFixture(const TempProgramFolder& folder, const std::string& file,
                                  const std::string& relative) {
    const QString to = QString::fromStdString(folder.file(relative));
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (!QFile::copy(QString::fromStdString(ProbeFixture(file)), to)) return {};
    return QFileInfo(to).absoluteFilePath().toStdString();
}

}  // namespace qltest
