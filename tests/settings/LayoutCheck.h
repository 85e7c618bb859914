#pragma once
// Geometry checks of a shown window: every visible named control lies wholly inside the window and
// inside each of its parents, is at least as large as its content needs (text not cut off), and
// overlaps no other visible control that is not its parent or child. Positions and sizes only, no
// pixels, so the checks hold on any platform style and font.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <vector>

namespace settingstest {

// The controls checked: visible named widgets of the window (Qt's own inner widgets, whose names
// begin with "qt_", and unnamed ones are parts of a control, not controls).
inline std::vector<QWidget*> LaidOutControls(QWidget& window)
{
    std::vector<QWidget*> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !w->isVisibleTo(&window) || w->isWindow())
            continue;
        out.push_back(w);
    }
    return out;
}

inline QRect RectInWindow(QWidget* w, QWidget& window)
{
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

// The size the control's content needs; an empty size when any size will do.
inline QSize NeededSize(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() && !label->text().isEmpty())
            return QSize(1, label->heightForWidth(label->width() - 2 * label->margin()) + 2 * label->margin());
        return label->sizeHint();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // A button without a caption (an arrow of an up-down) may be as small as its owner makes it.
        return button->text().isEmpty() ? QSize(1, 1) : button->sizeHint();
    }
    if (qobject_cast<QTabBar*>(w))
        return w->sizeHint();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QGroupBox*>(w)
        || qobject_cast<QAbstractItemView*>(w))
        return w->minimumSizeHint();
    return w->minimumSizeHint().isValid() ? w->minimumSizeHint() : QSize(1, 1);
}

// Every fault found, one line each; empty when the layout is sound.
inline QStringList LayoutProblems(QWidget& window)
{
    window.ensurePolished();
    QApplication::processEvents();
    QStringList problems;
    const auto controls = LaidOutControls(window);
    const QRect whole = window.rect();
    for (QWidget* w : controls) {
        const QString name = w->objectName();
        const QRect r = RectInWindow(w, window);
        if (r.isEmpty()) {
            problems << name + QLatin1String(" has no size");
            continue;
        }
        if (!whole.contains(r))
            problems << name + QLatin1String(" reaches outside the window");
        for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            if (!RectInWindow(p, window).contains(r))
                problems << name + QLatin1String(" is clipped by ") + p->objectName();
        const QSize need = NeededSize(w);
        if (need.width() > w->width() || need.height() > w->height())
            problems << QStringLiteral("%1 is %2x%3 but needs %4x%5")
                            .arg(name)
                            .arg(w->width())
                            .arg(w->height())
                            .arg(need.width())
                            .arg(need.height());
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            if (RectInWindow(a, window).intersects(RectInWindow(b, window)))
                problems << a->objectName() + QLatin1String(" overlaps ") + b->objectName();
        }
    return problems;
}

} // namespace settingstest
