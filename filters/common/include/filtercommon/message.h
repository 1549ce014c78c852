// The filter message box: one text, "Error importing/exporting file: " + what
// + "\nPossible caused by: " + why, shown with the caption "Filter message:"
// and the caller's message-box style bits.  The four variants are one box
// and differ only in what they return.  A NULL parent gives a box without owner; NULL texts count as
// empty.  The text is cut to FILTER_MESSAGE_SIZE - 1 characters.  The style
// bits (MB_ICONERROR, MB_OK, ...) come with this header.
#pragma once
#include <string>
#include "platform/message_style.h"

class QWidget;

constexpr const char* FILTER_MESSAGE_CAPTION = "Filter message:";
constexpr unsigned FILTER_MESSAGE_SIZE = 512;

// The composed text, cut as the box shows it.
std::string ComposeFilterMessage(const char* what, const char* why);

// A: always 0.
int ShowFilterError(QWidget* parent, const char* what, const char* why, unsigned style);
// B: the id of the button pressed.
int AskFilterError(QWidget* parent, const char* what, const char* why, unsigned style);
// C: 0 when OK (1) was pressed, else the id of the button pressed.
int PromptFilterError(QWidget* parent, const char* what, const char* why, unsigned style);
// D: always 0.
int ReportFilterError(QWidget* parent, const char* what, const char* why, unsigned style);
