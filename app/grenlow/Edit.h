#pragma once
// `grenlow edit [DECK] [--windowed] [--host-version V] [--screenshot FILE]`: the host's main window
// with the registered add-ins loaded. With --screenshot the window is drawn into a PNG file once the
// deck is open, and the program ends.
#include <QStringList>
#include <QTextStream>

namespace frontend {

int Edit(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace frontend
