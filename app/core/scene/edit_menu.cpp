/*
 * Builds the Undo and Redo texts in one helper: "Undo" and "Move" give "Undo Move\tCtrl-Z",
 * enabled, while a null name leaves the space and greys the item.
 */
#include "core/scene/edit_menu.h"

namespace {

tEditMenuItem Item(const std::string& label, const char* name, const char* accelerator) {
    tEditMenuItem item;
    item.text = label + " " + (name ? name : "") + accelerator;
    item.enabled = name != nullptr;
    return item;
}

}  // namespace

tEditMenuItem UndoMenuItem(const std::string& label, const char* undoName) { return Item(label, undoName, "\tCtrl-Z"); }

tEditMenuItem RedoMenuItem(const std::string& label, const char* redoName) {
    return Item(label, redoName, "\tCtrl-Y|X");
}
