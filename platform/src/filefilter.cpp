/*
 * Splits a '|'-separated filter string into pairs of description and pattern, and turns each pair
 * into a Qt name filter of the form "description (patterns)".
 */
#include "platform/filefilter.h"

namespace platform {
namespace {

// Spells out both cases of each letter, so that "*.txt" becomes "*.[tT][xX][tT]". "*.*" becomes
// "*" because Qt would otherwise demand a dot in the name.
QString caseless(const QString& pattern) {
    if (pattern == QLatin1String("*.*")) return QStringLiteral("*");
    QString out;
    for (QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            out += QLatin1Char('[');
            out += c.toLower();
            out += c.toUpper();
            out += QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<FileFilter> parseFileFilter(const std::string& filter) {
    std::vector<FileFilter> out;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filter.size()) {
        const size_t bar = filter.find('|', start);
        if (bar == std::string::npos) {
            parts.push_back(filter.substr(start));
            break;
        }
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    // "Text|*.txt|All|*.*" gives two pairs. A last part without a partner is dropped, and an empty
    // description ends the list.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;
        out.push_back({parts[i], parts[i + 1]});
    }
    return out;
}

QString qtNameFilter(const FileFilter& filter) {
    QStringList patterns;
    // Patterns come in separated by ';' and go out separated by spaces, as Qt expects.
    const QStringList given = QString::fromStdString(filter.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& p : given) {
        const QString trimmed = p.trimmed();
        if (!trimmed.isEmpty()) patterns << caseless(trimmed);
    }
    // Without a usable pattern the filter matches everything.
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    return QString::fromStdString(filter.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

QStringList qtNameFilters(const std::vector<FileFilter>& filters) {
    QStringList out;
    for (const FileFilter& f : filters) out << qtNameFilter(f);
    return out;
}

}  // namespace platform
