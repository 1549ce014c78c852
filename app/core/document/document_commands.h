// Command ids the document answers (main menu and accelerators).
#pragma once

constexpr int ID_DOC_FILE_NEW = 57600;
constexpr int ID_DOC_FILE_OPEN = 57601;
constexpr int ID_DOC_FILE_SAVE = 57603;
constexpr int ID_DOC_FILE_SAVE_AS = 57604;
constexpr int ID_DOC_FILE_MERGE = 4510;
constexpr int ID_DOC_EDIT_UNDO = 4430;
constexpr int ID_DOC_EDIT_REDO = 4431;
constexpr int ID_DOC_SELECT_DEVICE = 4416;
// The boxes of Select Device: the device in use, or none could be set up.
constexpr const char* kOneDeviceText =
    "The views are drawn with OpenGL on the one device this display offers; there is no other device to select.";
constexpr const char* kNoDeviceText = "No OpenGL device could be set up: the views stay empty.";
constexpr int ID_DOC_FORCE_SOFTWARE = 4425;
constexpr int ID_DOC_BUILD_WHILE_ACTION = 4417;
constexpr int ID_DOC_BUILD_AFTER_ACTION = 4418;
constexpr int ID_DOC_NORMALS_AUTO = 4401;
constexpr int ID_DOC_NORMALS_EXTENDED = 4403;
constexpr int ID_DOC_SELF_TEST = 4349;

// The file type of scene files in the open, save and merge dialogs.
constexpr const char* kSceneFileFilter = "Varnholt Modeler files (*.qlm)|*.qlm|";
constexpr const char* kSceneFileExtension = "qlm";
constexpr const char* kMergeDialogTitle = "Select a file to merge with";
constexpr const char* kMergeListText = "Select objects in the list to merge.\nOnly selected objects will be added.";
// The autosave copy in the program folder.
constexpr const char* kAutoSaveFileName = "autosave.qlm";
// The name of a document that has no file yet.
constexpr const char* kUntitledTitle = "Untitled";
