#include "ui/file_dialog.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>

#include "XPLMUtilities.h"
#include "XPStandardWidgets.h"
#include "XPWidgets.h"
#include "base/host_boundary.h"
#include "data/data_file_name.h"
#include "data/data_file_store.h"
#include "data/file_system.h"
#include "host/host_facts.h"
#include "playback/playback_controller.h"
#include "tarnwick/version.h"
#include "ui/message_dialog.h"
#include "widgets/list_box.h"
#include "widgets/widget_builders.h"
#include "widgets/widget_text.h"

namespace tarnwick {

XPWidgetID FileDialog = nullptr;
XPWidgetID FileListBox = nullptr;
XPWidgetID FileNameField = nullptr;
XPWidgetID FileDialogOKButton = nullptr;
XPWidgetID FileDialogCancelButton = nullptr;
int FileDialogMode = 0;
int FileDialogClosing = 0;

namespace {

constexpr int LoadMode = 1;
constexpr int SaveMode = 2;
constexpr int ClosingAfterCancel = 1;
constexpr int ClosingAfterOK = 2;

constexpr int NameBufferSize = 256;
constexpr int PathBufferSize = 256;
constexpr int ListingBufferSize = 4096;
constexpr int ListingEntryCount = 4096;
constexpr int ListItemBufferSize = 4096;

constexpr int DialogLeft = 650;
constexpr int DialogTop = 600;
constexpr int DialogWidth = 240;
constexpr int DialogHeight = 300;

const char *const SegmentFileExtension = ".xtd";

// What the control window does once the load dialog's OK was pressed.
FileLoadReaction LoadReaction = nullptr;

// The name the user was told already exists in this dialog: a second OK
// with it unchanged replaces the file. Empty when nothing waits for that.
char ReplaceAskedFor[NameBufferSize] = "";

void WithdrawReplaceQuestion() { ReplaceAskedFor[0] = '\0'; }

void ForgetFileDialog() {
    FileDialog = FileListBox = FileNameField = FileDialogOKButton = FileDialogCancelButton = nullptr;
    FileDialogClosing = 0;
    WithdrawReplaceQuestion();
}

void OpenFileDialog(int mode, const char *title) {
    FileDialogMode = mode;
    DestroyFileDialog();
    CreateFileDialog(title, 1, DialogLeft, DialogTop, DialogWidth, DialogHeight);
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

void ReportNameTooLong() { ShowMessageDialog(ErrorTitle, "File name too long.", "Please Type A Shorter Name"); }

void ReportInvalidName() {
    ShowMessageDialog(ErrorTitle, "Invalid File Name.", "Use a name inside the " TARNWICK_PRODUCT_NAME " folder");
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
        ShowMessageDialog(ErrorTitle, "Plugin folder path too long.", "Move X-Plane to a shorter path");
        return false;
    }
    if (typedLength >= NameBufferSize) {
        ReportNameTooLong();
        return false;
    }
    if (LeavesPluginFolder(typed)) {
        ReportInvalidName();
        return false;
    }
    const char *suffix = std::strchr(typed, '.') == nullptr ? extension : "";
    const int nameLength = std::snprintf(name, NameBufferSize, "%s%s", typed, suffix);
    const int pathLength = std::snprintf(path, PathBufferSize, "%s%s", PluginDirectory(), name);
    if (nameLength < 0 || nameLength >= NameBufferSize || pathLength < 0 || pathLength >= PathBufferSize ||
        pathLength + roomAfter > MaxPlatformPathLength ||
        LastComponentLength(path, pathLength) + roomAfter > MaxPlatformNameLength) {
        ReportNameTooLong();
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
        ShowMessageDialog(ErrorTitle, "Not enough memory for Data Files.", "Restart X-Plane and try again");
    else if (result == LoadResult::ReadFailed)
        ShowMessageDialog(ErrorTitle, "Unable to read the whole Data File.", "Check the file and try again");
}

void LoadChosenFile() {
    char typed[NameBufferSize];
    const int typedLength = ReadWidgetText(FileNameField, typed, sizeof typed);
    if (typed[0] == '\0') {
        ShowMessageDialog(ErrorTitle, "Unable to create Data File.", "Please Type In A File Name");
        return;
    }
    char name[NameBufferSize];
    char path[PathBufferSize];
    // A refused name attempts nothing: the loaded file and the buttons stay as they were.
    if (!BuildPathFromName(typed, typedLength, DataFileExtension, 0, name, path)) return;
    const LoadResult result = OpenDataFile(path);
    if (IsLoaded(result)) {
        if (result == LoadResult::LoadedFirstPart)
            ShowMessageDialog(ErrorTitle, "Data File too long: only the first", "250000 data points were loaded");
        ReactToLoad(name);
        return;
    }
    ReportLoadFailure(result);
    ReactToLoad(nullptr);
    if (result == LoadResult::NotOpened)
        ShowMessageDialog(ErrorTitle, "Unable to create Data File.",
                          "Check that " TARNWICK_PRODUCT_NAME " directory exists");
}

// An existing file is replaced only on a second OK with the same name: the
// first asks, and the dialog stays open.
bool AskBeforeReplacing(const char *typed, const char *path) {
    if (!PathExists(path)) return false;
    if (ReplaceAskedFor[0] != '\0' && std::strcmp(ReplaceAskedFor, typed) == 0) return false;
    std::snprintf(ReplaceAskedFor, sizeof ReplaceAskedFor, "%s", typed);
    ShowMessageDialog(ErrorTitle, "That file already exists.", "Press OK again to replace it");
    return true;
}

// Returns true when the dialog stays open to ask before replacing a file.
bool SaveChosenSegment() {
    char typed[NameBufferSize];
    const int typedLength = ReadWidgetText(FileNameField, typed, sizeof typed);
    char name[NameBufferSize];
    char path[PathBufferSize];
    // An empty name is saved as the bare extension.
    if (!BuildPathFromName(typed, typedLength, SegmentFileExtension, TemporaryNameExtra, name, path)) return false;
    // Loads may follow links out of the folder; a save writes only inside it.
    if (LeavesFolderThroughLinks(path, PluginDirectory())) {
        ReportInvalidName();
        return false;
    }
    if (IsReadOnlyFile(path)) {
        ShowMessageDialog(ErrorTitle, "That file is read-only.", "It was not replaced");
        return false;
    }
    if (AskBeforeReplacing(typed, path)) return true;
    WithdrawReplaceQuestion();
    switch (SaveMarkedSegment(path)) {
        case SaveResult::NotCreated: ShowNoDataFileMessage(); break;
        case SaveResult::NotWritten:
            ShowMessageDialog(ErrorTitle, "Unable to write the Segment File.", "Check the disk and try again");
            break;
        case SaveResult::Saved:
        case SaveResult::NoFileLoaded: break;
    }
    return false;
}

int PressOK() {
    const int closingBefore = FileDialogClosing;
    FileDialogClosing = ClosingAfterOK;
    if (FileDialogMode == LoadMode)
        LoadChosenFile();
    else if (FileDialogMode == SaveMode && SaveChosenSegment())
        FileDialogClosing = closingBefore;  // open for the answer, unless it was closing already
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
    ReadWidgetText(FileListBox, selected, sizeof selected);
    WithdrawReplaceQuestion();
    XPSetWidgetDescriptor(FileNameField, selected);
    return 1;
}

}  // namespace

void OpenLoadDialog(FileLoadReaction react) {
    LoadReaction = react;
    OpenFileDialog(LoadMode, "Load Flight Data File");
}

void OpenSaveDialog() { OpenFileDialog(SaveMode, "Save Flight Data Segment File"); }

void CreateFileDialog(const char *title, int nameFieldEnabled, int left, int top, int width, int height) {
    const int right = left + width;
    const int bottom = top - height;
    FileDialog = CreateMainWindow(left, top, right, bottom, title);
    FileListBox = CreateListBox(left + 10, top - 30, right - 10, bottom + 70, 1, "", FileDialog);
    FileNameField = CreateEntryField(FileDialog, left + 10, bottom + 62, left + 210, bottom + 40, "");
    SetWidgetEnabled(FileNameField, nameFieldEnabled);
    FileDialogOKButton = CreatePushButton(FileDialog, left + 10, bottom + 32, left + 100, bottom + 10, " OK");
    FileDialogCancelButton =
        CreatePushButton(FileDialog, left + 110, bottom + 32, left + 210, bottom + 10, " Cancel");
    XPAddWidgetCallback(FileDialog, FileDialogHandler);
    // An unusable folder is not listed: an empty path would list the host's working folder.
    if (IsPluginDirectoryUsable()) ListFiles(PluginDirectory());
}

void ListFiles(const char *directory) {
    if (directory == nullptr || directory[0] == '\0') return;
    char names[ListingBufferSize];
    char *entries[ListingEntryCount] = {};
    names[0] = '\0';
    int total = 0;
    int returned = 0;
    // One call: names beyond what fits the buffers are not listed.
    XPLMGetDirectoryContents(directory, 0, names, sizeof names, entries, ListingEntryCount, &total, &returned);
    if (returned > ListingEntryCount) returned = ListingEntryCount;
    bool first = true;
    for (int i = 0; i < returned; ++i) {
        const char *name = entries[i];
        // Only names that lie whole inside the buffer are looked at.
        const std::less<const char *> before;
        if (before(name, names) || !before(name, names + sizeof names)) continue;
        if (std::memchr(name, '\0', static_cast<std::size_t>(names + sizeof names - name)) == nullptr) continue;
        if (!IsDataFileName(name)) continue;
        if (first) XPSetWidgetDescriptor(FileNameField, name);
        first = false;
        AddFileToList(name);
    }
}

void AddFileToList(const char *name) {
    char item[ListItemBufferSize];
    std::snprintf(item, sizeof item, "%s", name != nullptr ? name : "");
    XPSetWidgetDescriptor(FileListBox, item);
    XPSetWidgetProperty(FileListBox, ListBoxAddItem, 1);
}

namespace {

int HandleFileDialog(XPWidgetMessage message, intptr_t param1) {
    if (message == xpMsg_PushButtonPressed) {
        const XPWidgetID button = reinterpret_cast<XPWidgetID>(param1);
        if (button == nullptr) return 0;
        if (button == FileDialogOKButton) return PressOK();
        if (button == FileDialogCancelButton) {
            FileDialogClosing = ClosingAfterCancel;
            WithdrawReplaceQuestion();
            return 1;
        }
        return 0;
    }
    if (message == xpMsg_TextFieldChanged && reinterpret_cast<XPWidgetID>(param1) == FileNameField)
        return NameEdited();
    if (message == ListBoxItemSelected) return CopySelectionToName();
    return 0;
}

}  // namespace

int FileDialogHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t) {
    return GuardHostCall(0, [&] { return HandleFileDialog(message, param1); });
}

void DestroyClosingFileDialog() {
    if (FileDialogClosing > 0) DestroyFileDialog();
}

void DestroyFileDialog() {
    if (FileDialog != nullptr) XPDestroyWidget(FileDialog, 1);
    ForgetFileDialog();
}

}  // namespace tarnwick
