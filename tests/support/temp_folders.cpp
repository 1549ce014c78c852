/*
 * Makes throwaway folders and temporary environment settings for tests, with Qt doing the file
 * work and paths handed out as std::string. In TempStateHome and TempProfile the folder is
 * declared before the ScopedEnv, so it exists when the variable is pointed at it. Destruction runs
 * the other way round: the variable is restored before the folder is removed.
 */
#include "support/temp_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qltest {

std::string builtProgramFolder() { return std::string(QUILLON_BIN_DIR) + "/"; }

TempProgramFolder::TempProgramFolder() {
    QDir root(dir_.path());
    for (const char* sub : {"DedErovu", "Filters", "Plugins"}) root.mkpath(QString::fromLatin1(sub));
}

std::string TempProgramFolder::path() const { return dir_.path().toStdString() + "/"; }

std::string TempProgramFolder::file(const std::string& relative) const { return path() + relative; }

std::string TempProgramFolder::copyPlugin(const std::string& folder, const std::string& fileName) const {
    const QString from = QString::fromStdString(builtProgramFolder() + folder + "/" + fileName);
    const QString to = QString::fromStdString(file(folder + "/" + fileName));
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy does not overwrite, so an earlier copy has to go first or a second call for the
    // same plug-in would fail.
    QFile::remove(to);
    return QFile::copy(from, to) ? to.toStdString() : std::string();
}

bool TempProgramFolder::writeFile(const std::string& relative, const QByteArray& bytes) const {
    const QString to = QString::fromStdString(file(relative));
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile f(to);
    // A short write counts as a failure too, because write() returns the number of bytes taken, or
    // -1 on an error.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The old value is read in the initialisers, before the body changes it. qgetenv gives an empty
// array both for an unset variable and for an empty one, so wasSet_ keeps the two apart for the
// destructor.
ScopedEnv::ScopedEnv(const char* name, const char* value)
    : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
    if (value)
        qputenv(name, QByteArray(value));
    else
        qunsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (wasSet_)
        qputenv(name_.constData(), saved_);
    else
        qunsetenv(name_.constData());
}

TempStateHome::TempStateHome() : env_("XDG_STATE_HOME", dir_.path().toLocal8Bit().constData()) {}

std::string TempStateHome::path() const { return dir_.path().toStdString() + "/"; }

TempProfile::TempProfile() : env_("XDG_CONFIG_HOME", dir_.path().toLocal8Bit().constData()) {}

// The profile goes before the variable is restored.
TempProfile::~TempProfile() { profile_.reset(); }

std::string TempProfile::path() const { return dir_.path().toStdString() + "/Varnholt Productions/Quillon.ini"; }

platform::Profile& TempProfile::profile() {
    if (!profile_) profile_ = std::make_unique<platform::Profile>(path());
    return *profile_;
}

QByteArray TempProfile::contents() {
    if (profile_) profile_->Flush();
    QFile f(QString::fromStdString(path()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace qltest
