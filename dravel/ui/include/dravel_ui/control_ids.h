// Controls named by their resource ids: a dialog's or bar's control carries
// its id as its object name, so that the language table, context help and
// tests find it by number.
#pragma once
#include "sdk/procparams.h"

class QWidget;

// Gives the control its resource id (nothing for a null control).
QL_API void SetControlId(QWidget* control, int id);
// The first descendant of `root` with that id, or null.
QL_API QWidget* FindControl(const QWidget* root, int id);
// Hands a dialog or page to the program's language table: request
// SR_TRANSLATE_DIALOG with the branch, which replaces the caption and the
// texts of the controls with ids (nothing without a request function).
QL_API void TranslateControls(tSystemRequest request, const char* branch, QWidget* window);
