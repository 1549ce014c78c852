/*
 * Builds help requests and hands them to the backend for display. A topic request carries a file
 * and a topic; a context request adds a position, an id and the pop-up text, which is looked up
 * here in a text file beside the help file.
 */
#include "platform/help.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include "platform/prompt.h"

namespace platform {

void splitHelpPath(const std::string& fileAndTopic, std::string& file, std::string& topic) {
    const size_t at = fileAndTopic.find("::");
    if (at == std::string::npos) {
        file = fileAndTopic;
        topic.clear();
        return;
    }
    file = fileAndTopic.substr(0, at);
    // The topic keeps its leading "::", so "a.chm::/b.htm" splits into "a.chm" and "::/b.htm".
    topic = fileAndTopic.substr(at);
}

std::string helpFileSystemPath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// An empty result means that the file exists and help can be shown.
std::string helpUnavailableText(const std::string& helpFile) {
    const std::string path = helpFileSystemPath(helpFile);
    if (path.empty()) return "No help file is set up.";
    if (QFileInfo(QString::fromStdString(path)).isFile()) return {};
    return "Cannot open the help file \"" + path + "\": it was not found.";
}

void showHelpTopic(QObject* owner, const std::string& helpFile, const std::string& topic) {
    HelpRequest r;
    r.owner = owner;
    r.file = helpFile;
    r.topic = topic;
    backend().showHelp(r);
}

void showHelpPath(QObject* owner, const std::string& fileAndTopic) {
    std::string file, topic;
    splitHelpPath(fileAndTopic, file, topic);
    showHelpTopic(owner, file, topic);
}

void showContextHelp(QObject* owner, const std::string& helpFile, const std::string& popupTopic, int helpId, POINT at) {
    HelpRequest r;
    r.owner = owner;
    r.popup = true;
    r.file = helpFile;
    r.topic = popupTopic;
    r.helpId = helpId;
    r.text = helpPopupText(helpFile, popupTopic, helpId);
    r.at = at;
    backend().showHelp(r);
}

// Returns the lines under the first ".topic" line whose number is helpId, with blank lines trimmed
// at both ends. Any failure, such as a missing file or an unknown id, gives an empty string.
std::string helpPopupText(const std::string& helpFile, const std::string& popupTopic, int helpId) {
    std::string topic = helpFileSystemPath(popupTopic);
    // The "::" has to go before the slashes, which it hides: "::/popup.txt" becomes "popup.txt",
    // relative to the help file's directory.
    if (topic.rfind("::", 0) == 0) topic.erase(0, 2);
    while (!topic.empty() && topic.front() == '/') topic.erase(0, 1);
    // Two dots anywhere refuse the topic, even inside a name such as "a..b.txt".
    if (topic.empty() || topic.find("..") != std::string::npos) return {};
    const QFileInfo help(QString::fromStdString(helpFileSystemPath(helpFile)));
    QFile file(help.absolutePath() + QLatin1Char('/') + QString::fromStdString(topic));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Pop-up files are small; a huge one is not a pop-up file.
    if (file.size() > (1 << 20)) return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QStringList text;
    bool inTopic = false;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(QLatin1String(".topic"))) {
            // The next header ends the section found, so a later section with the same id is not
            // added.
            if (inTopic) break;
            bool ok = false;
            // Skips the six characters of ".topic", so ".topic 12" gives 12. A header without a
            // valid number starts a section that is passed over.
            const int id = line.mid(6).trimmed().toInt(&ok);
            inTopic = ok && id == helpId;
            continue;
        }
        if (inTopic) text << line;
    }
    while (!text.isEmpty() && text.back().trimmed().isEmpty()) text.removeLast();
    while (!text.isEmpty() && text.front().trimmed().isEmpty()) text.removeFirst();
    return text.join(QLatin1Char('\n')).toStdString();
}

}  // namespace platform
