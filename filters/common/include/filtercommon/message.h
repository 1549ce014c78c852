// The filter message box: one text, "Error importing/exporting file: " + what
// + "\nPossible caused by: " + why, shown with the caption "Filter message:"
// and the caller's message-box style bits.  A NULL parent gives a box
// without owner; NULL texts count as empty.  The text is cut to
// FILTER_MESSAGE_SIZE - 1 characters.  The style bits (MB_ICONERROR, MB_OK,
// ...) come with this header.
#pragma once
#include <string>
#include <vector>
#include "platform/message_style.h"

class QWidget;

constexpr const char* FILTER_MESSAGE_CAPTION = "Filter message:";
constexpr unsigned FILTER_MESSAGE_SIZE = 512;

// The composed text, cut as the box shows it.
std::string ComposeFilterMessage(const char* what, const char* why);

namespace filterkit {

// What a box answers for the button pressed.  Each filter keeps the rule it
// has: it is the word its entry points return after a box.
enum class BoxAnswer {
    zero,       // always 0
    pressed,    // the button's id
    zeroForOk,  // 0 for OK (1), else the button's id
};

// The answer `rule` gives for the button `pressed`.
int AnswerFor(BoxAnswer rule, int pressed);

// Names as a message lists them: each in double quotes, joined by ", ".
std::string QuotedNames(const std::vector<std::string>& names);

// Shows the filter message box; answers as `answer` says.
int ShowFilterMessage(QWidget* parent, const char* what, const char* why, unsigned style,
                      BoxAnswer answer = BoxAnswer::zero);

}  // namespace filterkit
