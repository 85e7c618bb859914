#pragma once
// `grenlow edit [DECK] [--show] [--windowed] [--host-version V] [--screenshot FILE]`: the host's main
// window with the registered add-ins loaded; --show starts the deck's show at once (a slide-show file,
// .ppsx, always does). With --screenshot the window, or the show when one started, is drawn into a
// PNG file once the deck is open, and the program ends.
#include <QStringList>
#include <QTextStream>

namespace frontend {

int Edit(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace frontend
