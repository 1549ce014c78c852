#include "filtercommon/message.h"

#include <QWidget>

#include "platform/prompt.h"

namespace {

constexpr const char* kPrefix = "Error importing/exporting file: ";
constexpr const char* kReason = "\nPossible caused by: ";

// What a variant answers for the button pressed.
enum class Answer {
    zero,       // always 0
    pressed,    // the button's id
    zeroForOk,  // 0 for OK, else the button's id
};

// The one box behind the four variants.  The wait cursor is an application
// override cursor here: it stays in force over the box, so there is nothing
// to restore before showing it.
int ShowFilterMessage(QWidget* parent, const char* what, const char* why, unsigned style, Answer answer) {
    const std::string text = ComposeFilterMessage(what, why);
    const int id = platform::messageBox(parent, text.c_str(), FILTER_MESSAGE_CAPTION, style);
    switch (answer) {
        case Answer::zero: return 0;
        case Answer::pressed: return id;
        case Answer::zeroForOk: return id == IDOK ? 0 : id;
    }
    return 0;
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
    return ShowFilterMessage(parent, what, why, style, Answer::zero);
}

int AskFilterError(QWidget* parent, const char* what, const char* why, unsigned style) {
    return ShowFilterMessage(parent, what, why, style, Answer::pressed);
}

int PromptFilterError(QWidget* parent, const char* what, const char* why, unsigned style) {
    return ShowFilterMessage(parent, what, why, style, Answer::zeroForOk);
}

int ReportFilterError(QWidget* parent, const char* what, const char* why, unsigned style) {
    return ShowFilterMessage(parent, what, why, style, Answer::zero);
}
