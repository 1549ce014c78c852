#include "filtercommon/message.h"

#include <QWidget>
#include <cstdio>

#include "platform/prompt.h"

namespace {

constexpr const char* kPrefix = "Error importing/exporting file: ";
constexpr const char* kReason = "\nPossible caused by: ";

int ShowBox(QWidget* parent, const std::string& text, unsigned style) {
    return platform::messageBox(parent, text.c_str(), FILTER_MESSAGE_CAPTION, style);
}

}  // namespace

std::string ComposeFilterMessage(const char* what, const char* why) {
    std::string text = kPrefix;
    text += what ? what : "";
    text += kReason;
    text += why ? why : "";
    if (text.size() > FILTER_MESSAGE_SIZE - 1) text.resize(FILTER_MESSAGE_SIZE - 1);
    return text;
}

int ShowFilterError(QWidget* parent, const char* what, const char* why, unsigned style) {
    ShowBox(parent, ComposeFilterMessage(what, why), style);
    return 0;
}

int AskFilterError(QWidget* parent, const char* what, const char* why, unsigned style) {
    return ShowBox(parent, ComposeFilterMessage(what, why), style);
}

int PromptFilterError(QWidget* parent, const char* what, const char* why, unsigned style) {
    // The wait cursor is an application override cursor here: it stays in
    // force over the box, so there is nothing to restore before showing it.
    int id = ShowBox(parent, ComposeFilterMessage(what, why), style);
    return id == IDOK ? 0 : id;
}

int ReportFilterError(QWidget* parent, const char* what, const char* why, unsigned style) {
    char buffer[FILTER_MESSAGE_SIZE];
    std::snprintf(buffer, sizeof buffer, "%s%s%s%s", kPrefix, what ? what : "", kReason, why ? why : "");
    ShowBox(parent, buffer, style);
    return 0;
}
