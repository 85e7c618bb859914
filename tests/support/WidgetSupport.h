#pragma once
// Finding the controls of a window in widget tests.
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// Finds a control of a window by its name; fails the test when there is none.
template <typename T>
T* Control(QWidget& window, const QString& name)
{
    T* control = window.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

// Shows a window and waits until it is the active one, so that focus moves between its controls as a
// user's would; false when it never became active.
inline bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Focuses a box and types over all of its text, as a user does.
template <typename Box>
void Retype(Box* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace testsupport
