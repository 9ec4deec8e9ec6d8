#include "ui/file_dialog.h"

#include <XPLMUtilities.h>
#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>

#include "base/host_boundary.h"
#include "data/data_file_name.h"
#include "data/data_file_store.h"
#include "data/file_system.h"
#include "host/folder_listing.h"
#include "host/host_facts.h"
#include "playback/playback_controller.h"
#include "ui/message_dialog.h"
#include "ui/window_places.h"
#include "widgets/deferred_close_dialog.h"
#include "widgets/list_box.h"
#include "widgets/widget_builders.h"
#include "widgets/widget_text.h"

namespace tarnwick {

namespace {

enum class DialogMode { Load, Save };

struct FileDialogWidgets {
    DeferredCloseDialog Dialog;
    XPWidgetID ListBox = nullptr;
    XPWidgetID NameField = nullptr;
    XPWidgetID OKButton = nullptr;
    XPWidgetID CancelButton = nullptr;
    // Kept after the dialog is gone, as the last opener set it.
    DialogMode Mode = DialogMode::Load;
};
FileDialogWidgets FileWidgets;

constexpr int NameBufferSize = 256;
constexpr int PathBufferSize = 256;
constexpr int ListItemBufferSize = 4096;

// Where the dialog opens: x 650 to 890, y 600 down to 300.
constexpr WindowRect DialogPlace = {650, 600, 890, 300};

const char *const SegmentFileExtension = ".xtd";

// What the control window does once the load dialog's OK was pressed.
FileLoadReaction LoadReaction = nullptr;

// The name the user was told already exists in this dialog: a second OK
// with it unchanged replaces the file. Empty when nothing waits for that.
char ReplaceAskedFor[NameBufferSize] = "";

void WithdrawReplaceQuestion() { ReplaceAskedFor[0] = '\0'; }

void ForgetFileDialog() {
    FileWidgets.ListBox = FileWidgets.NameField = FileWidgets.OKButton = FileWidgets.CancelButton = nullptr;
    WithdrawReplaceQuestion();
}

void CreateFileDialog(const char *title, int left, int top, int width, int height);

void OpenFileDialog(DialogMode mode, const char *title) {
    FileWidgets.Mode = mode;
    DestroyFileDialog();
    const WindowRect place = OpeningPlace(PluginWindow::FileDialog, DialogPlace);
    CreateFileDialog(title, place.Left, place.Top, place.Width(), place.Height());
    AdoptWindow(PluginWindow::FileDialog, FileWidgets.Dialog.Window());
}

// --- The typed name ---------------------------------------------------------

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// "..", and the names Windows reads as "..": it drops a component's trailing
// dots and spaces, so "...", ".. " and ". ." count too.
bool IsParentComponent(const char *component, std::size_t length) {
    std::size_t dots = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (component[i] == '.')
            ++dots;
        else if (component[i] != ' ')
            return false;
    }
    return dots >= 2;
}

// A name that would leave the plug-in folder: absolute, on a drive, or
// holding a ".." path component.
bool LeavesPluginFolder(const char *name) {
    if (IsSeparator(name[0])) return true;
    if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return true;
    const char *component = name;
    while (true) {
        std::size_t length = 0;
        while (component[length] != '\0' && !IsSeparator(component[length])) ++length;
        if (IsParentComponent(component, length)) return true;
        if (component[length] == '\0') return false;
        component += length + 1;
    }
}

// Length of a path's last component.
int LastComponentLength(const char *path, int length) {
    int start = length;
    while (start > 0 && !IsSeparator(path[start - 1])) --start;
    return length - start;
}

// Builds the name (the typed text, plus the extension when it holds no '.')
// and its path inside the plug-in folder. Refuses, with a message and before
// any file is touched, a name that does not fit the buffers whole, that
// would leave the folder, or whose path leaves less than roomAfter
// characters within the platform's limits (a save's temporary name).
bool BuildPathFromName(const char *typed, int typedLength, const char *extension, int roomAfter, char *name,
                       char *path) {
    if (!IsPluginDirectoryUsable()) {
        ShowMessage(Message::FolderPathTooLong);
        return false;
    }
    if (typedLength >= NameBufferSize) {
        ShowMessage(Message::NameTooLong);
        return false;
    }
    if (LeavesPluginFolder(typed)) {
        ShowMessage(Message::InvalidName);
        return false;
    }
    // A '.' anywhere, even in a folder's name, keeps the name as typed, and an
    // empty name becomes the bare extension: users' names have always been
    // taken so (FileDialogFlowTest.OKLoadsTheTypedNameWithTheDataExtensionOnlyWhenItHasNoDot
    // and SavingWritesTheTypedNameWithTheSegmentExtensionOnlyWhenItHasNoDot pin it).
    const char *suffix = std::strchr(typed, '.') == nullptr ? extension : "";
    const int nameLength = std::snprintf(name, NameBufferSize, "%s%s", typed, suffix);
    const int pathLength = std::snprintf(path, PathBufferSize, "%s%s", PluginDirectory(), name);
    if (nameLength < 0 || nameLength >= NameBufferSize || pathLength < 0 || pathLength >= PathBufferSize ||
        pathLength + roomAfter > MaxPlatformPathLength ||
        LastComponentLength(path, pathLength) + roomAfter > MaxPlatformNameLength) {
        ShowMessage(Message::NameTooLong);
        return false;
    }
    return true;
}

void ReactToLoad(const char *loadedName) {
    if (LoadReaction != nullptr) LoadReaction(loadedName);
}

// The failures the load itself explains; a file that did not open is
// explained after the buttons are disabled.
void ReportLoadFailure(LoadResult result) {
    if (result == LoadResult::NoMemory)
        ShowMessage(Message::NoMemory);
    else if (result == LoadResult::ReadFailed)
        ShowMessage(Message::ReadFailed);
}

void LoadChosenFile() {
    char typed[NameBufferSize];
    const int typedLength = ReadWidgetText(FileWidgets.NameField, typed, sizeof typed);
    if (typed[0] == '\0') {
        ShowMessage(Message::NoFileName);
        return;
    }
    char name[NameBufferSize];
    char path[PathBufferSize];
    // A refused name attempts nothing: the loaded file and the buttons stay as they were.
    if (!BuildPathFromName(typed, typedLength, DataFileExtension, 0, name, path)) return;
    const LoadResult result = OpenDataFile(path);
    if (IsLoaded(result)) {
        if (result == LoadResult::LoadedFirstPart) ShowMessage(Message::FileTooLong);
        ReactToLoad(name);
        return;
    }
    ReportLoadFailure(result);
    ReactToLoad(nullptr);
    if (result == LoadResult::NotOpened) ShowMessage(Message::CannotOpenDataFile);
}

void ReportSaveResult(SaveResult result) {
    switch (result) {
    // A file that cannot be created says "No Data File Loaded", the words
    // users know for it (DataFileTest.SaveThatCannotCreateItsFileSaysSo pins it).
    case SaveResult::NotCreated: ShowMessage(Message::NoDataFile); break;
    case SaveResult::NotWritten: ShowMessage(Message::SegmentNotWritten); break;
    case SaveResult::NoRecords: ShowMessage(Message::EmptySegment); break;
    case SaveResult::Saved:
    case SaveResult::Started:
    case SaveResult::NoFileLoaded: break;
    }
}

// An existing file is replaced only on a second OK with the same name: the
// first asks, and the dialog stays open.
bool AskBeforeReplacing(const char *typed, const char *path) {
    if (!PathExists(path)) return false;
    if (ReplaceAskedFor[0] != '\0' && std::strcmp(ReplaceAskedFor, typed) == 0) return false;
    std::snprintf(ReplaceAskedFor, sizeof ReplaceAskedFor, "%s", typed);
    ShowMessage(Message::FileExists);
    return true;
}

// Returns true when the dialog stays open to ask before replacing a file.
bool SaveChosenSegment() {
    char typed[NameBufferSize];
    const int typedLength = ReadWidgetText(FileWidgets.NameField, typed, sizeof typed);
    char name[NameBufferSize];
    char path[PathBufferSize];
    // An empty name is saved as the bare extension.
    if (!BuildPathFromName(typed, typedLength, SegmentFileExtension, TemporaryNameExtra, name, path)) return false;
    // Loads may follow links out of the folder; a save writes only inside it.
    if (LeavesFolderThroughLinks(path, PluginDirectory())) {
        ShowMessage(Message::InvalidName);
        return false;
    }
    if (IsReadOnlyFile(path)) {
        ShowMessage(Message::ReadOnlyFile);
        return false;
    }
    if (AskBeforeReplacing(typed, path)) return true;
    // Answered: the question goes from the screen.
    WithdrawReplaceQuestion();
    WithdrawMessage(Message::FileExists);
    ReportSaveResult(SaveMarkedSegment(path));
    return false;
}

// Whatever OK does, the dialog closes, unless a save asks before replacing a
// file (a dialog closing already stays closing).
int PressOK() {
    if (FileWidgets.Mode == DialogMode::Load) {
        FileWidgets.Dialog.MarkClosing();
        LoadChosenFile();
    } else if (!SaveChosenSegment()) {
        FileWidgets.Dialog.MarkClosing();
    }
    return 1;
}

// Any edit of the name withdraws a pending replace question.
int NameEdited() {
    WithdrawReplaceQuestion();
    return 0;
}

// The list box's selection (its descriptor) becomes the typed name.
int CopySelectionToName() {
    char selected[NameBufferSize];
    ReadWidgetText(FileWidgets.ListBox, selected, sizeof selected);
    WithdrawReplaceQuestion();
    XPSetWidgetDescriptor(FileWidgets.NameField, selected);
    return 1;
}

// --- The list of data files ---------------------------------------------------

void AddFileToList(const char *name) {
    char item[ListItemBufferSize];
    std::snprintf(item, sizeof item, "%s", name);
    XPSetWidgetDescriptor(FileWidgets.ListBox, item);
    XPSetWidgetProperty(FileWidgets.ListBox, ListBoxAddItem, 1);
}

// Lists a data file; the first of the whole listing (first still true)
// also fills the name field.
void ListIfDataFile(const char *name, void *context) {
    bool &first = *static_cast<bool *>(context);
    if (!IsDataFileName(name)) return;
    if (first) XPSetWidgetDescriptor(FileWidgets.NameField, name);
    first = false;
    AddFileToList(name);
}

void ListFiles(const char *directory) {
    bool first = true;
    ForEachFolderName(directory, ListIfDataFile, &first);
}

int FileDialogHandler(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);

void CreateFileDialog(const char *title, int left, int top, int width, int height) {
    const int right = left + width;
    const int bottom = top - height;
    XPWidgetID window = CreateMainWindow(left, top, right, bottom, title);
    FileWidgets.Dialog.Adopt(window);
    FileWidgets.ListBox = CreateListBox(left + 10, top - 30, right - 10, bottom + 70, true, "", window);
    FileWidgets.NameField = CreateEntryField(window, left + 10, bottom + 62, left + 210, bottom + 40, "");
    SetWidgetEnabled(FileWidgets.NameField, true);
    FileWidgets.OKButton = CreatePushButton(window, left + 10, bottom + 32, left + 100, bottom + 10, " OK");
    FileWidgets.CancelButton = CreatePushButton(window, left + 110, bottom + 32, left + 210, bottom + 10, " Cancel");
    XPAddWidgetCallback(window, FileDialogHandler);
    // An unusable folder is not listed: an empty path would list the host's working folder.
    if (IsPluginDirectoryUsable()) ListFiles(PluginDirectory());
}

int HandleFileDialog(XPWidgetMessage message, intptr_t param1) {
    if (message == xpMsg_PushButtonPressed) {
        const XPWidgetID button = reinterpret_cast<XPWidgetID>(param1);
        if (button == nullptr) return 0;
        if (button == FileWidgets.OKButton) return PressOK();
        if (button == FileWidgets.CancelButton) {
            FileWidgets.Dialog.MarkClosing();
            WithdrawReplaceQuestion();
            return 1;
        }
        return 0;
    }
    if (message == xpMsg_TextFieldChanged && reinterpret_cast<XPWidgetID>(param1) == FileWidgets.NameField)
        return NameEdited();
    if (message == ListBoxItemSelected) return CopySelectionToName();
    return 0;
}

int FileDialogHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t) {
    return GuardHostCall(0, [&] { return HandleFileDialog(message, param1); });
}

}  // namespace

void OpenLoadDialog(FileLoadReaction react) {
    LoadReaction = react;
    OpenFileDialog(DialogMode::Load, "Load Flight Data File");
}

void OpenSaveDialog() { OpenFileDialog(DialogMode::Save, "Save Flight Data Segment File"); }

void ReportFinishedSaves() {
    SaveResult result = SaveResult::Saved;
    while (TakeFinishedSave(&result)) ReportSaveResult(result);
}

void DestroyClosingFileDialog() {
    if (FileWidgets.Dialog.IsClosing()) DestroyFileDialog();
}

void DestroyFileDialog() {
    FileWidgets.Dialog.Destroy();
    ForgetFileDialog();
}

}  // namespace tarnwick
