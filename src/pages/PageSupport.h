#pragma once
// Small pieces shared by the shape property pages: the row up-down,
// lists changed from code with their handler run once, and the number conversions of the row box.
#include "connections/dialogs/DialogSupport.h"
#include "connections/dialogs/UpDownControl.h"
#include "services/WindowSupport.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace grenlow::pages {

// The "focus left" notification and centring a window work as in the connection dialogs.
using grenlow::CentreOnScreen;
using grenlow::OnChoice;
using grenlow::OnFocusLeft;
using grenlow::SelectedRow;

// Adds an entry without changing the selection and without notification.
void AddEntry(QComboBox* combo, const QString& text);
// Empties the list without notification.
void ClearEntries(QComboBox* combo);
// Selects an entry (-1: none) from code and runs the handler once, as a change by the user would.
void SelectEntry(QComboBox* combo, int index, const std::function<void()>& handler);
void SelectEntry(QListWidget* list, int index, const std::function<void()>& handler);

// The "Date and Time" frame of the clock page and the combined text page: the frame, its label
// (the list's buddy) and the single-choice list of formats, laid out inside the frame so that the
// list grows with it; the caller places the frame.
struct DateTimeFrame {
    QGroupBox* frame = nullptr;
    QLabel* label = nullptr;
    QListWidget* list = nullptr;
    QStringList formats; // the format names behind the entries, in list order
};
DateTimeFrame CreateDateTimeFrame(QWidget* parent);
// Lists a sample of each named date and time format, all made from one reading of the clock (they
// are not renewed while the page is open); from then on `click` runs on every change of the choice,
// and once at once as the first format is chosen.
void FillDateTimeFrame(DateTimeFrame& frame, const QStringList& formats, const std::function<void()>& click);

// The row box's text as a number by the regional settings; nothing when it is no number.
std::optional<double> RowNumber(const QString& text);
// A row as the row box shows it (regional number format).
QString RowText(double row);

// The up-down of the row box: its arrows step the number in the buddy within the range, write the
// new number into the buddy (its Change runs) and then notify Changed.
class RowUpDown : public UpDownBase {
    Q_OBJECT
public:
    explicit RowUpDown(QWidget* parent = nullptr);

signals:
    void Changed();

private:
    void Step(int direction) override;
};

} // namespace grenlow::pages
