#pragma once
// Finding the controls of a window in widget tests.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QListWidget>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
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

// A caption as it is shown: the "&" that marks its mnemonic left out ("&&" shows one "&").
inline QString Shown(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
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

// Clicks a control with the mouse where a person clicks it: a button in its middle, a check box or
// an option on its box or caption (the widget may be wider than that).
inline void ClickControl(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    QPoint at = control->rect().center();
    const bool check = qobject_cast<QCheckBox*>(control) != nullptr;
    if (check || qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(control);
        at = control->style()->subElementRect(check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect,
                                              &option, control).center();
    }
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

// Clicks an entry of a list with the mouse, where the list shows it.
inline void ClickEntry(QListWidget* list, int row)
{
    ASSERT_NE(list, nullptr);
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr) << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Opens a drop-down list with a click and clicks the entry that reads `text`.
inline void ClickChoice(QComboBox* combo, const QString& text)
{
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000)) << "the list did not open";
    const QModelIndex entry = combo->model()->index(index, combo->modelColumn());
    view->scrollTo(entry);
    const QPoint at = view->visualRect(entry).center();
    // A release too soon after the list opened is taken as the end of the opening click.
    QTest::mouseMove(view->viewport(), at, 300);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000)) << "the list did not close";
}

// Acts on a top-level window named `name` as soon as it is shown: from inside the modal loop that
// shows it (a dialog's exec), as a person acts on what appears.
inline void WhenShown(const QString& name, std::function<void(QWidget&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*w);
                return;
            }
        }
    });
    timer->start();
}

// The controls the Tab key visits, in order, from the one that has the focus now until it comes
// round again (at most `limit` presses): each by its name, or its parent's when it has none (the
// inner box of a composite control).
inline QStringList TabOrder(QWidget& window, int limit = 40)
{
    auto name = [](QWidget* w) {
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    QStringList order;
    QWidget* first = QApplication::focusWidget();
    if (!first)
        return order;
    order << name(first);
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        order << name(now);
    }
    return order;
}

} // namespace testsupport
