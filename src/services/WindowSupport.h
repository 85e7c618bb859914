#pragma once
// What every window of the add-in shares when it lays out its controls: form measures in twips and
// the names by which callers and tests find the controls, simple grids and the button row at the bottom.
#include <QAnyStringView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace grenlow {

// Twips (1/1440 inch, 15 to a pixel at 96 dpi) to pixels, to the nearest pixel.
constexpr int Twips(int twips)
{
    return twips >= 0 ? (twips + 7) / 15 : -((7 - twips) / 15);
}

// Places a control at left, top, width, height given in twips inside its container.
inline void Place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

// Gives a control its name and returns it.
template <typename W>
W* Named(W* widget, QAnyStringView name)
{
    widget->setObjectName(name.toString());
    return widget;
}

// The selected entry of a single-choice list, -1 for none. The selection, not the current row: a
// mouse press makes a row current before it selects it, the keys select a row before it is current.
inline int SelectedRow(const QListWidget* list)
{
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

// Runs `handler` whenever the choice in a list changes, by a click or by the keys, once the newly
// chosen entry is selected.
inline void OnChoice(QListWidget* list, std::function<void()> handler)
{
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [handler = std::move(handler)] { handler(); });
}

// A row that holds the widgets at its right end, in order (the OK and Cancel buttons of a dialog).
inline QHBoxLayout* RightAlignedRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* w : widgets)
        row->addWidget(w);
    return row;
}

// A column that holds the widgets at its top, in order (the controls beside a list).
inline QVBoxLayout* TopAlignedColumn(std::initializer_list<QWidget*> widgets)
{
    auto* column = new QVBoxLayout;
    for (QWidget* w : widgets)
        column->addWidget(w);
    column->addStretch();
    return column;
}

// A row whose list takes the spare width, with what goes with the list at its right.
inline QHBoxLayout* ListWithSide(QWidget* list, QLayout* side)
{
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(side);
    return row;
}

// Fills a grid row by row from its first row, each widget of a row in the next column.
inline void AddGridRows(QGridLayout* grid, std::initializer_list<std::initializer_list<QWidget*>> rows)
{
    int row = 0;
    for (const auto& widgets : rows) {
        int column = 0;
        for (QWidget* w : widgets)
            grid->addWidget(w, row, column++);
        ++row;
    }
}

} // namespace grenlow
