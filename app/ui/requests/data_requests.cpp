// The requests on data the program holds: unrecognized records, the plug-in
// list and the language table.
#include <QComboBox>
#include <QListWidget>
#include <string>

#include "core/document/document.h"
#include "core/language/language_table.h"
#include "core/language/translatable.h"
#include "core/plugins/plugin_manager.h"
#include "sdk/requests.h"
#include "ui/dialogs/qt_translation.h"
#include "ui/requests/request_handlers.h"
#include "ui/requests/system_request.h"

namespace {

// The items of a combo box or a list box, for the language table.
class CComboBoxItems : public ITranslatableItems {
public:
    explicit CComboBoxItems(QComboBox& combo) : combo_(combo) {}
    int ItemCount() const override { return combo_.count(); }
    std::string ItemText(int index) const override { return combo_.itemText(index).toStdString(); }
    void SetItemText(int index, const std::string& text) override {
        combo_.setItemText(index, QString::fromStdString(text));
    }

private:
    // Held by reference for the length of one table call: TranslateItems builds the adapter on its
    // stack, so nothing may keep it afterwards.
    QComboBox& combo_;
};

class CListBoxItems : public ITranslatableItems {
public:
    explicit CListBoxItems(QListWidget& list) : list_(list) {}
    int ItemCount() const override { return list_.count(); }
    // `index` must lie in 0 to ItemCount() - 1. QListWidget::item returns NULL outside that range,
    // and the result is used directly here and in SetItemText.
    std::string ItemText(int index) const override { return list_.item(index)->text().toStdString(); }
    void SetItemText(int index, const std::string& text) override {
        list_.item(index)->setText(QString::fromStdString(text));
    }

private:
    QListWidget& list_;
};

// A window that is not a combo box (213) or a list box (214) is left alone.
uintptr_t TranslateItems(const tRequestHost& host, const tRequestArgs& r) {
    const char* branch = Arg<const char>(r.a3);
    auto* window = Arg<QWidget>(r.a4);
    if (!host.language || !branch || !window) return 0;
    // Two codes arrive here, so whatever is not the combo code is the list code. The cast then
    // checks the real widget class, and a mismatch changes nothing.
    if (r.code == SR_TRANSLATE_COMBO) {
        if (auto* combo = qobject_cast<QComboBox*>(window)) {
            CComboBoxItems items(*combo);
            host.language->TranslateCombo(items, branch);
        }
    } else if (auto* list = qobject_cast<QListWidget*>(window)) {
        CListBoxItems items(*list);
        host.language->TranslateList(items, branch);
    }
    // The answer is 0 whether or not anything was translated, so a caller cannot tell the cases
    // apart.
    return 0;
}

// Writes the array to *a4 and the count to *a5, both or neither: if one pointer is NULL the other
// target stays untouched. With no manager or no plug-ins the caller gets NULL and 0. The answer is
// 1 in every case.
uintptr_t GetPlugins(const tRequestHost& host, const tRequestArgs& r) {
    sPlugin** array = Arg<sPlugin*>(r.a4);
    int* count = Arg<int>(r.a5);
    if (array && count) {
        *array = host.plugins && host.plugins->Count() ? host.plugins->Plugins() : nullptr;
        *count = host.plugins ? host.plugins->Count() : 0;
    }
    return 1;
}

// Texts travel as std::string: a menu path (210), or a branch and a text (211).
uintptr_t Translate(const tRequestHost& host, const tRequestArgs& r) {
    if (!host.language) return 0;
    if (r.code == SR_TRANSLATE_MENU_PATH) {
        // The caller's own string is both the input and the place of the result, so it must be a
        // std::string and not a char buffer.
        if (std::string* path = Arg<std::string>(r.a4)) *path = host.language->TranslateMenuPath(*path, *path);
    } else if (r.code == SR_TRANSLATE_TEXT) {
        const std::string* branch = Arg<const std::string>(r.a4);
        std::string* text = Arg<std::string>(r.a5);
        if (branch && text) *text = host.language->Translate(*branch, *text, *text);
    } else if (const char* branch = Arg<const char>(r.a3); branch && r.a4) {
        TranslateWidget(host.language, Arg<QWidget>(r.a4), branch);
    }
    return 0;
}

}  // namespace

// `served` is only ever cleared here, never set, so the caller must pass it in as true. A code
// added to the switch must be one that the dialog and frame groups, which are asked earlier, do
// not take.
uintptr_t ServeDataRequest(const tRequestHost& host, const tRequestArgs& r, bool& served) {
    switch (r.code) {
        case SR_GET_UNSUPPORTED_DATA:
            // Without a document the caller's pointer is set to NULL rather than left with its old
            // value.
            if (tUnDataSet** set = Arg<tUnDataSet*>(r.a4))
                *set = host.document ? host.document->Scene().Unrecognized() : nullptr;
            return 0;
        // Counts as served, so it does not fall into the unknown codes below.
        case SR_NONE: return 0;
        case SR_GET_PLUGINS: return GetPlugins(host, r);
        case SR_TRANSLATE_MENU_PATH:
        case SR_TRANSLATE_TEXT:
        case SR_TRANSLATE_DIALOG: return Translate(host, r);
        case SR_TRANSLATE_COMBO:
        case SR_TRANSLATE_LIST: return TranslateItems(host, r);
        default: served = false; return 0;
    }
}
