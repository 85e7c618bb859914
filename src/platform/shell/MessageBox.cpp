/*
 * Shows a message box by the first route that applies: an installed ScriptedMessageBoxes; a line
 * on standard error answered with the default button when headless; otherwise a modal QMessageBox.
 * The style is read by masks: bits 0-2 give the buttons, bits 4-6 the icon and bits 8-9 the
 * default button. Scripted objects form a stack through a static pointer and each one's previous_,
 * so they must end in reverse order of creation.
 */
#include "platform/shell/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace shell {

namespace {
ScriptedMessageBoxes*& Scripted()
{
    static ScriptedMessageBoxes* current = nullptr;
    return current;
}

std::vector<int> ButtonsOf(int style)
{
    // vbYesNo + vbQuestion + vbDefaultButton2 = 292, and 292 & 7 = 4 gives Yes and No; the values
    // 6 and 7 fall back to OK.
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

QMessageBox::StandardButton StandardOf(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    default: return QMessageBox::No;
    }
}

int ShowWidget(const QString& text, int style, const QString& title)
{
    QMessageBox box;
    box.setWindowTitle(title);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    // 292 & 0x70 = 32 picks the question icon; sums outside the four icons, such as 80, show none.
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const std::vector<int> answers = ButtonsOf(style);
    for (int a : answers)
        box.addButton(StandardOf(a));
    box.setDefaultButton(StandardOf(DefaultAnswer(style)));
    if (std::find(answers.begin(), answers.end(), vbCancel) != answers.end())
        box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // clickedButton is null when the box was closed without a button, which leads to the fallback
    // below.
    for (int a : answers)
        if (clicked && clicked == box.button(StandardOf(a)))
            return a;
    // Closed without a choice: Cancel when offered, otherwise the only button.
    return answers.size() == 1 ? answers.front() : vbCancel;
}
} // namespace

int DefaultAnswer(int style)
{
    const std::vector<int> answers = ButtonsOf(style);
    // (292 >> 8) & 3 = 1 picks No; an index past the buttons, such as vbDefaultButton3 on Yes/No,
    // falls back to the first button.
    const size_t index = static_cast<size_t>((style >> 8) & 3);
    return index < answers.size() ? answers[index] : answers.front();
}

bool IsHeadless()
{
    // A QCoreApplication alone cannot show widgets, so it counts as headless.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

int MsgBox(const QString& text, int style, const QString& title)
{
    if (ScriptedMessageBoxes* s = Scripted())
        return s->Show(text, style, title);
    if (IsHeadless()) {
        std::fprintf(stderr, "[%s] %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return DefaultAnswer(style);
    }
    return ShowWidget(text, style, title);
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : previous_(Scripted()) { Scripted() = this; }

ScriptedMessageBoxes::~ScriptedMessageBoxes() { Scripted() = previous_; }

void ScriptedMessageBoxes::Answer(int result) { answers_.push_back(result); }

const RecordedMessageBox& ScriptedMessageBoxes::Last() const
{
    if (boxes_.empty())
        throw std::logic_error("no message box was shown");
    return boxes_.back();
}

// Every box is recorded; queued answers are used first in, first out, and are not checked against
// the buttons offered.
int ScriptedMessageBoxes::Show(const QString& text, int style, const QString& title)
{
    boxes_.push_back({text, style, title});
    if (!answers_.empty()) {
        const int a = answers_.front();
        answers_.erase(answers_.begin());
        return a;
    }
    return DefaultAnswer(style);
}

} // namespace shell
