#pragma once
// Message boxes. In a desktop session a modal QMessageBox; in a headless run (no display, or the
// offscreen/minimal platform) the default button answers and the title and text go to standard
// error; under ScriptedMessageBoxes (tests) every box is recorded and answered from a queue.
#include <QString>
#include <vector>

namespace shell {

// Buttons
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
// Icons
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Default button
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
// Answers
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());

// The answer of the style's default button.
int DefaultAnswer(int style);

// True when no window can be shown to a user.
bool IsHeadless();

struct RecordedMessageBox {
    QString text;
    int style = 0;
    QString title;
};

// Records every message box while it lives and answers them from a queue, then with the default
// button. Nests: the innermost one records.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // Queues the answer of the next box.
    void Answer(int result);
    const std::vector<RecordedMessageBox>& Boxes() const { return boxes_; }
    int Count() const { return static_cast<int>(boxes_.size()); }
    const RecordedMessageBox& Last() const;

    int Show(const QString& text, int style, const QString& title);

private:
    std::vector<RecordedMessageBox> boxes_;
    std::vector<int> answers_;
    ScriptedMessageBoxes* previous_;
};

} // namespace shell
