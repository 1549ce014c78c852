// The Qt service dialogs under the offscreen platform: they open through the
// prompt service, their controls carry their ids, scripted input drives
// them, and each also closes from a real modal run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <functional>

#include "core/language/language_table.h"
#include "dravel/objectset.h"
#include "dravel/undata.h"
#include "qt_app.h"
#include "sdk/requests.h"
#include "support/scripted_prompts.h"
#include "ui/dialogs/input_dialogs.h"
#include "ui/dialogs/navigation_dialog.h"
#include "ui/dialogs/object_name_dialog.h"
#include "ui/dialogs/undata_dialog.h"

namespace {

// The dialogs' controls use their decimal id as object name, which makes them findable by number.
// The result is null if no child has both that name and the type T.
template <class T>
T* Find(QObject* dialog, int id) {
    return dialog->findChild<T*>(QString::number(id));
}
// Returns the dialog's result code after the click. A dialog that has not finished still has 0, so
// the tests read 0 as "stayed open". A missing button is reported without aborting, because the
// fatal gtest checks cannot be used in a function that returns a value.
int Click(QObject* dialog, int id) {
    QPushButton* b = Find<QPushButton>(dialog, id);
    EXPECT_NE(b, nullptr) << "button " << id;
    if (b) b->click();
    return static_cast<QDialog*>(dialog)->result();
}
// Answers the next dialog of that name by running `respond` on it.
platform::ScriptedBackend::DialogAnswer Answer(const char* name, std::function<int(QObject*)> respond) {
    platform::ScriptedBackend::DialogAnswer a;
    a.name = name;
    a.respond = std::move(respond);
    return a;
}
// Runs the dialog modally; `act` runs once the event loop is inside exec.
int ExecWith(QDialog& dialog, std::function<void()> act) {
    // exec blocks until the dialog closes, so the action is queued beforehand and runs on the
    // first turn of the loop. With the dialog as context object, the action is dropped if the
    // dialog is destroyed first.
    QTimer::singleShot(0, &dialog, std::move(act));
    return dialog.exec();
}

class QtDialogsTest : public ::testing::Test {
protected:
    // A QApplication must exist before a test body builds its first widget.
    QtDialogsTest() { uitest::EnsureApp(); }
    qltest::ScriptedPrompts prompts;
    tDialogContext context;
};

TEST_F(QtDialogsTest, ObjectNameDialogSuggestsAFreeNameThenAccepts) {
    tObjectSet set;
    tObject box("Box");
    set.AddObject(&box);
    char name[64] = "Cube";
    int steps = 4;
    prompts.answerDialog(Answer(OBJECT_NAME_DIALOG, [](QObject* d) {
        QLineEdit* edit = Find<QLineEdit>(d, IDC_OBJECT_NAME_EDIT);
        EXPECT_EQ(edit->text(), "Cube");
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_TRUE(Find<QLineEdit>(d, IDC_HORIZONTAL_STEPS)->isEnabled());
        // The caller passed a step pointer for the horizontal count and null for the vertical one,
        // so only the horizontal field can be edited.
        EXPECT_FALSE(Find<QLineEdit>(d, IDC_VERTICAL_STEPS)->isEnabled());
        // "Box" is taken by the object in the set. The first OK therefore keeps the dialog open
        // and replaces the text with the free name "Box1"; the second OK accepts it.
        edit->setText("Box");
        Find<QLineEdit>(d, IDC_HORIZONTAL_STEPS)->setText("16");
        EXPECT_EQ(Click(d, IDC_OBJECT_NAME_OK), 0);
        EXPECT_EQ(edit->text(), "Box1");
        return Click(d, IDC_OBJECT_NAME_OK);
    }));
    EXPECT_EQ(RunObjectNameDialog(context, &set, name, &steps, nullptr), IDOK);
    EXPECT_STREQ(name, "Box1");
    EXPECT_EQ(steps, 16);

    CObjectNameDlg dialog(context, &set, name, nullptr, nullptr);
    // Closing through reject has to come back as IDCANCEL, not as Qt's own rejected code 0.
    EXPECT_EQ(ExecWith(dialog, [&] { dialog.reject(); }), IDCANCEL);
}

TEST_F(QtDialogsTest, NavigationDialogActsOnTheChosenRowsObject) {
    tObjectSet set;
    for (const char* n : {"Box", "Box", "Axle"}) {
        tObject o(n);
        set.AddObject(&o);
    }
    const tNavigationSetup setup = *ObjectListRequestSetup(SR_SELECT_OBJECTS, nullptr);
    prompts.answerDialog(Answer(OBJECTS_NAVIGATION_DIALOG, [](QObject* d) {
        EXPECT_EQ(static_cast<QWidget*>(d)->windowTitle(), "Objects Navigation Dialog");
        EXPECT_EQ(Find<QPushButton>(d, IDC_NAV_BUTTON1)->text(), "OK");
        EXPECT_EQ(Find<QPushButton>(d, IDC_NAV_BUTTON2)->text(), "Cancel");
        EXPECT_EQ(Find<QPushButton>(d, IDC_NAV_BUTTON3)->text(), "All");
        QListWidget* list = Find<QListWidget>(d, IDC_NAV_LIST);
        EXPECT_EQ(list->count(), 3);
        // The rows are sorted by name, so they differ from the object order: row 0 is object 2,
        // row 1 is object 0 and row 2 is object 1. The selection must be mapped back through the
        // row's object.
        EXPECT_EQ(list->item(0)->text(), "Axle");
        EXPECT_EQ(Click(d, IDC_NAV_BUTTON3), 0);  // All: stays open
        EXPECT_EQ(list->selectedItems().size(), 3);
        // Clears the three rows that All selected, so that row 2 alone is left for the OK.
        EXPECT_EQ(Click(d, IDC_NAV_BUTTON4), 0);  // None
        list->item(2)->setSelected(true);         // the second "Box" (object 1)
        return Click(d, IDC_NAV_BUTTON1);
    }));
    EXPECT_EQ(RunObjectsNavigationDialog(context, &set, setup), IDOK);
    EXPECT_FALSE(set.objects[0].Selected());
    EXPECT_TRUE(set.objects[1].Selected());
    EXPECT_FALSE(set.objects[2].Selected());

    CObjectsNavigationDlg dialog(context, &set, setup);
    EXPECT_EQ(ExecWith(dialog, [&] { Click(&dialog, IDC_NAV_BUTTON2); }), IDCANCEL);
}

TEST_F(QtDialogsTest, EditAndValueDialogsFillTheCallersBuffers) {
    char text[64] = "old";
    prompts.answerDialog(Answer(EDIT_STRING_DIALOG, [](QObject* d) {
        QLineEdit* edit = Find<QLineEdit>(d, IDC_STRING_EDIT);
        EXPECT_EQ(edit->text(), "old");
        EXPECT_EQ(Find<QLabel>(d, IDC_INPUT_PROMPT)->text(), "Name form:");
        // The field cuts the 80 characters to 64, the size of the buffer. One place there goes to
        // the terminating zero, so 63 characters reach the caller.
        edit->setText(QString(80, QLatin1Char('w')));
        EXPECT_EQ(edit->text().size(), 64);
        return Click(d, IDOK);
    }));
    EXPECT_EQ(RunEditStringDialog(context, text, "Name form:"), IDOK);
    EXPECT_EQ(std::string(text), std::string(63, 'w'));
    // Without a buffer to fill, the call returns IDCANCEL and opens nothing; the dialog count
    // further down confirms it.
    EXPECT_EQ(RunEditStringDialog(context, nullptr, nullptr), IDCANCEL);

    int value = 90;
    prompts.answerDialog(Answer(VALUE_INPUT_DIALOG, [](QObject* d) {
        QLineEdit* edit = Find<QLineEdit>(d, IDC_VALUE_EDIT);
        EXPECT_EQ(edit->text(), "90");
        EXPECT_FALSE(Find<QCheckBox>(d, IDC_VALUE_MINUS)->isChecked());
        // The field takes the magnitude and the check box the sign, so 12 with the box checked is
        // stored as -12.
        edit->setText("12");
        Find<QCheckBox>(d, IDC_VALUE_MINUS)->setChecked(true);
        return Click(d, IDOK);
    }));
    EXPECT_EQ(RunValueInputDialog(context, &value, "Amount in degrees of rotation:"), IDOK);
    EXPECT_EQ(value, -12);
    EXPECT_EQ(RunValueInputDialog(context, nullptr, nullptr), IDCANCEL);
    EXPECT_EQ(prompts.backend().dialogs().size(), 2u);  // none without a buffer

    // Written as a subtraction because 2147483648 does not fit in an int. Its magnitude does not
    // fit either, so the field shows the number with its sign, and an OK without edits must give
    // back the same value.
    int most = -2147483647 - 1;
    CValueInputDlg keeps(context, &most, nullptr);
    EXPECT_EQ(keeps.Edit()->text(), "-2147483648");
    EXPECT_EQ(ExecWith(keeps, [&] { Click(&keeps, IDOK); }), IDOK);
    EXPECT_EQ(most, -2147483647 - 1);

    CEditStringDlg cancelled(context, text, nullptr);
    EXPECT_EQ(ExecWith(cancelled, [&] { Click(&cancelled, IDCANCEL); }), IDCANCEL);
}

TEST_F(QtDialogsTest, DataBrowserReturnsTheRecordOfTheChosenEntry) {
    tUnDataSet set;
    const BYTE bytes[8] = {};
    // The second argument is the type the filter compares, so a filter of 2 lists "two a" and "two
    // b" and leaves out "five".
    set.CreateRec("five", 5, 1, bytes, 4);
    set.CreateRec("two a", 2, 2, bytes, 8);
    set.CreateRec("two b", 2, 4, bytes, 4);
    const int filter = 2;
    prompts.answerDialog(Answer(UNSUPPORTED_DATA_DIALOG, [](QObject* d) {
        EXPECT_EQ(static_cast<QWidget*>(d)->windowTitle(), "Select source of a color information:");
        QComboBox* list = Find<QComboBox>(d, IDC_UNDATA_LIST);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(Find<QLineEdit>(d, IDC_UNDATA_TOTAL)->text(), "2");
        // The total field follows the chosen entry: 2 for "two a" and 4 for "two b", the third
        // arguments above.
        list->setCurrentIndex(1);
        EXPECT_EQ(Find<QLineEdit>(d, IDC_UNDATA_TOTAL)->text(), "4");
        EXPECT_EQ(Find<QLineEdit>(d, IDC_UNDATA_RECORDS_TYPE)->text(), "BYTE/char");
        return Click(d, IDOK);
    }));
    // The result is the record's index in the whole set, not its row in the filtered list: row 1
    // is "two b", which is record 2.
    EXPECT_EQ(RunUnsupportedDataDialog(context, &set, "Select source of a color information:", &filter), 2);
    EXPECT_EQ(RunUnsupportedDataDialog(context, &set, "x", nullptr), IDCANCEL);

    CUnsupportedDataDlg dialog(context, &set, "Browse", filter);
    // Indices start at 0, so a browser closed without a choice ends with -1.
    EXPECT_EQ(ExecWith(dialog, [&] { dialog.reject(); }), -1);

    CUnsupportedDataDlg deleting(context, &set, "Browse", filter);
    // Each click removes the chosen entry, and the two clicks use up both records of type 2. The
    // record of type 5 is outside the filter and stays, which leaves a count of 1.
    Click(&deleting, IDC_UNDATA_DELETE);
    Click(&deleting, IDC_UNDATA_DELETE);
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_FALSE(Find<QPushButton>(&deleting, IDC_UNDATA_DELETE)->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(&deleting, IDC_UNDATA_TYPE)->text(), "");
    // With the list empty even OK has no record to return, so it also ends with -1.
    EXPECT_EQ(ExecWith(deleting, [&] { Click(&deleting, IDOK); }), -1);
}

TEST_F(QtDialogsTest, DialogsTranslateThemselvesAndGiveContextHelp) {
    CLanguageTable table;
    // Each branch holds the texts of one dialog, and a line with two brace groups maps the
    // built-in text to its replacement.
    table.LoadText(
        "[branch]{Quillon\\Unsupported Data Browser}\n"
        "{Data Browser}\n"
        "{Delete}{Remove}\n"
        "{Data type:}{Kind:}\n"
        "[end]\n"
        "[branch]{Quillon\\Edit dialog:}\n"
        "{Edit string in the field:}{Type here:}\n"
        "[end]\n");
    // The context is filled before the dialogs are built, since their texts are checked straight
    // after construction.
    context.language = &table;
    context.helpFile = "/nowhere/Help/Quillon.chm";
    tUnDataSet set;
    CUnsupportedDataDlg browser(context, &set, "Caption", UNDATA_ALL_TYPES);
    EXPECT_EQ(Find<QPushButton>(&browser, IDC_UNDATA_DELETE)->text(), "Remove");
    EXPECT_EQ(browser.findChild<QLabel*>(QString::number(IDC_STATIC_TEXT))->text(), "Kind:");
    // The caption comes from the caller and is shown as given.
    EXPECT_EQ(browser.windowTitle(), "Caption");

    char text[64] = "";
    CEditStringDlg edit(context, text, nullptr);
    // A null prompt falls back to the dialog's own text, which is translated; a prompt from the
    // caller is used unchanged.
    EXPECT_EQ(Find<QLabel>(&edit, IDC_INPUT_PROMPT)->text(), "Type here:");
    CEditStringDlg prompted(context, text, "Given");
    EXPECT_EQ(Find<QLabel>(&prompted, IDC_INPUT_PROMPT)->text(), "Given");

    EXPECT_TRUE(edit.OnHelp(IDC_STRING_EDIT, POINT{5, 6}));
    // An id that is not one of the dialog's help controls is refused. The object name dialog below
    // refuses even its own edit field, so just one request is recorded in the end.
    EXPECT_FALSE(edit.OnHelp(0x7001, POINT{5, 6}));
    CObjectNameDlg name(context, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(name.OnHelp(IDC_OBJECT_NAME_EDIT, POINT{0, 0}));
    const auto& help = prompts.backend().helpRequests();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_TRUE(help[0].popup);
    EXPECT_EQ(help[0].topic, "::/popups/streditdlg.txt");
    EXPECT_EQ(help[0].helpId, IDC_STRING_EDIT);
    EXPECT_EQ(help[0].file, "/nowhere/Help/Quillon.chm");
}

}  // namespace
