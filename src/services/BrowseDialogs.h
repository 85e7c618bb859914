#pragma once
// The browse dialogs: a file-system folder, and a computer of the network (typed or picked, the
// local host offered). Both block until the user closes them.
#include <QString>

class QWidget;

namespace grenlow {

// The chosen folder's path, or "" when the user cancels. Owner may be null.
QString BrowseForFolder(QWidget* owner, const QString& title);

// The chosen computer's name, or "" on cancel; every failure gives "".
QString BrowseForComputer(QWidget* owner, const QString& title);

} // namespace grenlow
