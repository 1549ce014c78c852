/*
 * Finds and reads numbered Qt resources that are filed under the name of the module they belong
 * to.
 */
#include "platform/resource.h"

#include <QFile>
#include <QString>

#include "platform/module.h"

namespace platform {

namespace {

// Larger resources are refused rather than read into memory.
constexpr qint64 kLargestResource = qint64(1) << 28;

}  // namespace

std::string moduleResourcePath(QLModule module, int id) {
    const std::string file = modulePath(module);
    const size_t slash = file.find_last_of('/');
    std::string stem = slash == std::string::npos ? file : file.substr(slash + 1);
    // Cuts at the first dot, not the last: /opt/app/ambience.qlp with id 7 gives :/ambience/7, and
    // a file called name.so.1 gives the stem name.
    const size_t dot = stem.find('.');
    if (dot != std::string::npos) stem.resize(dot);
    if (stem.empty()) return {};
    return ":/" + stem + "/" + std::to_string(id);
}

bool readModuleResource(QLModule module, int id, std::vector<uint8_t>& bytes) {
    // Cleared first so that a failed call leaves no old data. An empty resource also ends with no
    // bytes but returns true, so callers must test the result and not the size.
    bytes.clear();
    const std::string path = moduleResourcePath(module, id);
    if (path.empty()) return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestResource) return false;
    const QByteArray data = file.readAll();
    bytes.assign(data.begin(), data.end());
    return true;
}

}  // namespace platform
