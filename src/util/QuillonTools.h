#pragma once
// Message dialogs, wave-out device lookup and opening documents.

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace QuillonTools {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons btn(TMsgDlgBtn b) { return 1u << b; }
constexpr TMsgDlgButtons mbYesNo = (1u << mbYes) | (1u << mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | (1u << mbCancel);
constexpr TMsgDlgButtons mbOKCancel = (1u << mbOK) | (1u << mbCancel);

// Dialog results.
enum TModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11, mrHelp = 12
};

struct MessageRequest {
    QString text;
    QString caption;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = 0;
    QObject *owner = nullptr; // the window to centre on; null = the main window
    // Optional: captions replacing the buttons' own (in button order), the
    // result of the default button, and a check box with its state.
    QStringList buttonCaptions;
    int defaultResult = 0; // 0: the usual default button
    QString checkBox;
    bool *checkBoxValue = nullptr;
};

// Shows a message request and returns the button chosen (a TModalResult).
using MessagePresenter = std::function<int(const MessageRequest &)>;

// Installs the presenter that shows dialogs (the GUI's, or a test's); returns
// the previous one. An empty presenter means no windows.
MessagePresenter SetMessagePresenter(MessagePresenter presenter);

// The result of the button a dialog would take when just confirmed: OK, else
// Yes, else Retry, else the first button offered.
int DefaultResult(TMsgDlgButtons buttons);
int ResultOfButton(TMsgDlgBtn b);

// Shows a message. Without a presenter the message goes to the log and to
// standard error, and the default button's result is returned.
int MessageDialog(const QString &text, const QString &caption, TMsgDlgType type, TMsgDlgButtons buttons,
                  QObject *owner = nullptr);
// The same for a fully described request.
int MessageDialog(const MessageRequest &request);

// The name that stands for the default output.
QString WaveMapperName();
// Index of the wave-out device with that name; -1 for the default name or
// when none matches.
int WavDeviceNameToDeviceID(const QString &name);
// Name of the device with that index; the default name when there is none.
QString WavDeviceIDToDeviceName(int id);
// 0 usable, 1 busy, -1 other failure.
int TestWaveDevice(const QString &name);

// Opens a file with the desktop's default program, or an http, https or
// mailto address in the browser. False where that is not possible.
bool OpenDocument(const QString &pathOrUrl);

} // namespace QuillonTools
