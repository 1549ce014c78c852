#include "filtercommon/message.h"

#include <QWidget>

#include "platform/prompt.h"

namespace {

constexpr const char* kPrefix = "Error importing/exporting file: ";
constexpr const char* kReason = "\nPossible caused by: ";

}  // namespace

std::string ComposeFilterMessage(const char* what, const char* why) {
    std::string text = kPrefix;
    text += what ? what : "";
    text += kReason;
    text += why ? why : "";
    if (text.size() > FILTER_MESSAGE_SIZE - 1) text.resize(FILTER_MESSAGE_SIZE - 1);
    return text;
}

namespace filterkit {

int AnswerFor(BoxAnswer rule, int pressed) {
    switch (rule) {
        case BoxAnswer::zero: return 0;
        case BoxAnswer::pressed: return pressed;
        case BoxAnswer::zeroForOk: return pressed == IDOK ? 0 : pressed;
    }
    return 0;
}

// The wait cursor is an application override cursor here: it stays in force
// over the box, so there is nothing to restore before showing it.
int ShowFilterMessage(QWidget* parent, const char* what, const char* why, unsigned style, BoxAnswer answer) {
    const std::string text = ComposeFilterMessage(what, why);
    return AnswerFor(answer, platform::messageBox(parent, text.c_str(), FILTER_MESSAGE_CAPTION, style));
}

std::string QuotedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "\"" : ", \"") + n + "\"";
    return text;
}

}  // namespace filterkit
