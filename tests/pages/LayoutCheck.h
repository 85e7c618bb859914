#pragma once
// Checks the geometry of a window's controls as it is rendered: every visible named control lies
// inside its container (below a frame's caption), no two visible controls of one container
// overlap, and each control is large enough for its own text. Geometry, not pixels, so the check
// holds with whatever font the machine substitutes.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/WidgetSupport.h"

namespace pagetest {

// The controls the page itself placed (named, visible), not the inner parts of composite widgets.
inline std::vector<QWidget*> PlacedControls(QWidget& container, QWidget& window)
{
    std::vector<QWidget*> out;
    for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !child->isVisibleTo(&window) ||
            child->isWindow())
            continue;
        out.push_back(child);
    }
    return out;
}

inline QString Describe(const QWidget* w)
{
    const QRect r = w->geometry();
    return QStringLiteral("%1 [%2,%3 %4x%5]").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The area of a container that its controls may use: a frame's contents below its caption.
inline QRect UsableArea(QWidget& container)
{
    auto* box = qobject_cast<QGroupBox*>(&container);
    if (!box)
        return container.rect();
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame;
    if (!box->title().isEmpty())
        opt.subControls |= QStyle::SC_GroupBoxLabel;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    QRect area = box->rect();
    area.setTop(std::max(area.top(), label.bottom() + 1));
    return area;
}

// Why a control is too small for its text, or an empty text when it is not.
inline QString Clipping(QWidget* w)
{
    const QFontMetrics fm(w->font());
    const QSize size = w->size();
    auto tooSmall = [&](QSize need) {
        if (need.width() <= size.width() && need.height() <= size.height())
            return QString();
        return QStringLiteral("%1 needs %2x%3").arg(Describe(w)).arg(need.width()).arg(need.height());
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return QString();
        const QRect inner = label->contentsRect();
        if (label->wordWrap()) {
            if (label->heightForWidth(size.width()) > size.height())
                return QStringLiteral("%1 needs height %2").arg(Describe(w)).arg(label->heightForWidth(size.width()));
            return QString();
        }
        const QSize need(fm.horizontalAdvance(testsupport::Shown(label->text())) + (size.width() - inner.width()),
                         fm.height() + (size.height() - inner.height()));
        return tooSmall(need);
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        return tooSmall(w->sizeHint());
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        // The caption and the frame around it; not the style's preferred minimum width.
        const QSize hint = button->sizeHint();
        return tooSmall(QSize(fm.horizontalAdvance(testsupport::Shown(button->text())) + 8, hint.height()));
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (QString why = tooSmall(QSize(0, combo->minimumSizeHint().height())); !why.isEmpty())
            return why;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i)
            if (fm.horizontalAdvance(combo->itemText(i)) > field.width())
                return QStringLiteral("%1 cuts entry \"%2\"").arg(Describe(w), combo->itemText(i));
        return QString();
    }
    if (qobject_cast<QLineEdit*>(w))
        return tooSmall(QSize(0, w->minimumSizeHint().height()));
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        const int width = list->viewport()->width();
        for (int i = 0; i < list->count(); ++i)
            if (list->visualItemRect(list->item(i)).left() + fm.horizontalAdvance(list->item(i)->text()) > width)
                return QStringLiteral("%1 cuts entry \"%2\"").arg(Describe(w), list->item(i)->text());
        return QString();
    }
    return QString();
}

// Walks the window from its top level: every failure is reported with the controls concerned.
inline void ExpectNoClippingOrOverlap(QWidget& window, QWidget* container = nullptr)
{
    QWidget& parent = container ? *container : window;
    const QRect area = UsableArea(parent);
    const std::vector<QWidget*> controls = PlacedControls(parent, window);
    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        EXPECT_TRUE(area.contains(w->geometry()))
            << Describe(w).toStdString() << " leaves " << parent.objectName().toStdString() << " (usable "
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height() << ")";
        const QString why = Clipping(w);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(w->geometry().intersects(controls[j]->geometry()))
                << Describe(w).toStdString() << " overlaps " << Describe(controls[j]).toStdString();
        ExpectNoClippingOrOverlap(window, w);
    }
}

} // namespace pagetest
