/*
 * Stores settings in an INI file through QSettings, behind calls that take a section and an entry
 * as C strings. keyOf and groupOf turn a backslash path into an escaped QSettings key, and Entries
 * and Sections turn names back. Readers fall back to the default, or to false, when a value is
 * missing or has an unsuitable type. Writes go to QSettings; Flush pushes them to the file and
 * reports whether that worked.
 */
#include "platform/profile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace platform {
namespace {

// QSettings separates groups with '/' and keeps '%' literal on its own, so a
// name is escaped ('%' -> "%25", '/' -> "%2F") to keep every character. The
// unnamed value of a section is stored as "%", which no escaped name can be.
QString escapeName(const QString& name) {
    QString out = name;
    // '%' has to go first, or the '%' of a fresh "%2F" would be escaped again. "a/b%" becomes
    // "a%2Fb%25".
    out.replace(QLatin1Char('%'), QLatin1String("%25"));
    out.replace(QLatin1Char('/'), QLatin1String("%2F"));
    return out;
}

std::string unescapeName(const QString& name) {
    if (name == QLatin1String("%")) return {};
    QString out = name;
    // The reverse order of escapeName. A name that was literally "%2F" is stored as "%252F";
    // undoing "%25" first would turn it into "%2F" and then wrongly into "/".
    out.replace(QLatin1String("%2F"), QLatin1String("/"));
    out.replace(QLatin1String("%25"), QLatin1String("%"));
    return out.toStdString();
}

QString utf8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// "Settings\\Modes\\" -> "Settings/Modes".
QString groupOf(const char* section) {
    // Empty parts are skipped, so doubled or trailing backslashes do not matter. A null or empty
    // section gives an empty group, the top level.
    QStringList parts;
    for (const QString& part : utf8(section).split(QLatin1Char('\\'), Qt::SkipEmptyParts)) parts << escapeName(part);
    return parts.join(QLatin1Char('/'));
}

QString keyOf(const char* section, const char* entry) {
    const QString group = groupOf(section);
    const QString name = entry && *entry ? escapeName(utf8(entry)) : QStringLiteral("%");
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

// Whether a stored value is an integer; text counts when it reads as one
// (a profile written by an earlier run holds numbers as text).
bool toInt(const QVariant& v, int& out) {
    bool ok = false;
    qlonglong n = 0;
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: n = v.toLongLong(&ok); break;
        case QMetaType::QString: n = v.toString().trimmed().toLongLong(&ok, 10); break;
        default: return false;
    }
    // Takes the signed and the unsigned 32-bit range together. 4294967295 passes and becomes -1 in
    // the cast below, so a value written as unsigned keeps its bits.
    if (!ok || n < INT32_MIN || n > static_cast<qlonglong>(UINT32_MAX)) return false;
    out = static_cast<int>(static_cast<uint32_t>(n));
    return true;
}

}  // namespace

Profile::Profile() : Profile(defaultPath()) {}

Profile::Profile(const std::string& iniPath)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat)) {}

Profile::~Profile() = default;

std::string Profile::defaultPath() {
    // The generic location has no program name in it, so the directory and file are added here.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (config + QStringLiteral("/Varnholt Productions/Quillon.ini")).toStdString();
}

std::string Profile::path() const { return settings_->fileName().toStdString(); }

int Profile::GetProfileInt(const char* section, const char* entry, int defaultValue) const {
    int value = defaultValue;
    // A missing entry gives an invalid QVariant, which toInt turns down like any other type that
    // is not a number.
    if (!entry || !toInt(settings_->value(keyOf(section, entry)), value)) return defaultValue;
    return value;
}

// Integers come back as their decimal text; other types, such as binary data, give the default. A
// null default counts as an empty string.
std::string Profile::GetProfileString(const char* section, const char* entry, const char* defaultValue) const {
    const QVariant v = entry ? settings_->value(keyOf(section, entry)) : QVariant();
    switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return v.toString().toStdString();
        default: return defaultValue ? std::string(defaultValue) : std::string();
    }
}

bool Profile::GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data) const {
    // Cleared first, so data is empty whenever the result is false.
    data.clear();
    if (!entry) return false;
    const QVariant v = settings_->value(keyOf(section, entry));
    if (v.typeId() != QMetaType::QByteArray) return false;
    const QByteArray bytes = v.toByteArray();
    data.assign(bytes.begin(), bytes.end());
    return true;
}

bool Profile::WriteProfileInt(const char* section, const char* entry, int value) {
    if (!entry) return false;
    settings_->setValue(keyOf(section, entry), value);
    return true;
}

bool Profile::WriteProfileString(const char* section, const char* entry, const char* value) {
    // A null entry deletes the whole section, and a null value deletes the entry. An empty string
    // is a value and is stored.
    if (!entry) {
        DeleteSection(section);
        return true;
    }
    if (!value) {
        DeleteEntry(section, entry);
        return true;
    }
    settings_->setValue(keyOf(section, entry), QString::fromUtf8(value));
    return true;
}

bool Profile::WriteProfileBinary(const char* section, const char* entry, const void* data, size_t size) {
    // Null data is accepted only with size 0, which stores an empty array.
    if (!entry || (!data && size != 0) || size > static_cast<size_t>(INT32_MAX)) return false;
    const QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    settings_->setValue(keyOf(section, entry), bytes);
    return true;
}

bool Profile::HasSection(const char* section) const {
    const QString group = groupOf(section);
    if (group.isEmpty()) return !settings_->allKeys().isEmpty();
    // The group is state of settings_ and prefixes every key used after it, so each beginGroup
    // needs its endGroup before any other call.
    settings_->beginGroup(group);
    const bool has = !settings_->allKeys().isEmpty();
    settings_->endGroup();
    return has;
}

bool Profile::HasEntry(const char* section, const char* entry) const {
    return entry && settings_->contains(keyOf(section, entry));
}

// Also removes the sections below this one. An empty section stands for the top level, so it wipes
// the entire profile.
void Profile::DeleteSection(const char* section) {
    const QString group = groupOf(section);
    if (group.isEmpty())
        Clear();
    else
        settings_->remove(group);
}

void Profile::DeleteEntry(const char* section, const char* entry) {
    if (entry) settings_->remove(keyOf(section, entry));
}

void Profile::Clear() { settings_->clear(); }

// Lists only the entries directly in the section: with "A/x" and "A/B/y" stored, section "A" gives
// "x". The unnamed value appears as an empty string.
std::vector<std::string> Profile::Entries(const char* section) const {
    settings_->beginGroup(groupOf(section));
    const QStringList keys = settings_->childKeys();
    settings_->endGroup();
    std::vector<std::string> out;
    for (const QString& k : keys) out.push_back(unescapeName(k));
    return out;
}

// Lists only the next level down; in the same example section "A" gives "B".
std::vector<std::string> Profile::Sections(const char* section) const {
    settings_->beginGroup(groupOf(section));
    const QStringList groups = settings_->childGroups();
    settings_->endGroup();
    std::vector<std::string> out;
    for (const QString& g : groups) out.push_back(unescapeName(g));
    return out;
}

bool Profile::Flush() {
    // QSettings may hold changes in memory until sync, so a write error may show only in the
    // status after it.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace platform
