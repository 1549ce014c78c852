// Context help of the sheet pages: F1 on a control whose id is below 0x7001
// shows that id's text of the page's pop-up file in the help file.
#pragma once
#include <string>

#include "sdk/types.h"

class QKeyEvent;
class QWidget;

// Shows the pop-up for `controlId`; false for ids that get none.
bool ShowPageHelp(QWidget* page, const std::string& helpFile, const char* popupTopic, int controlId, POINT at);
// F1 on the page: the focus control's pop-up.  False for other keys.
bool PageHelpKey(QWidget* page, QKeyEvent* event, const std::string& helpFile, const char* popupTopic);
