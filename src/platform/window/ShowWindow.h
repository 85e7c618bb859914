#pragma once
// The slide show on screen: the shown slide of a running show, drawn on black to fit the window
// (full screen, or a plain window). A click, Space, Enter, Right, Down, Page Down or N go to the next
// slide (the host skips hidden slides, and after the last starts again when the show loops or ends
// it); Left, Up, Page Up, Backspace or P go back to the previous slide that is not hidden; Home and
// End to the first and last; Escape ends the show. A kiosk show moves on by its timings alone: only
// Escape is taken. Slide timings are the host's. The window redraws whenever the presentation
// changes, so values, scrolling, hiding and clocks that the runtime writes are seen as they come.
// A show that ran past its last slide leaves an end screen that a click or a key closes; a show
// ended otherwise closes the window at once.
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window/SlideDrawing.h"

namespace host {
class SlideShowWindow;
} // namespace host

namespace hostwindow {

class ShowWindow : public QWidget {
    Q_OBJECT
public:
    explicit ShowWindow(std::shared_ptr<host::SlideShowWindow> show, QWidget* parent = nullptr);
    ~ShowWindow() override;

    // The shapes drawn by the last paint, with their texts.
    const std::vector<DrawnShape>& LastDrawn() const { return drawn_; }
    // The slide shown by the last paint (0 before the first).
    int LastSlide() const { return lastSlide_; }
    // Checks the show now: redraws on a change, closes when the show is over (what the poll timer does).
    void Poll();
    bool Ended() const { return ended_; }
    // The show ran past its last slide and the end screen is shown.
    bool OnEndScreen() const { return endScreen_; }
    inline static const QString EndText = QStringLiteral("End of slide show, click to exit.");

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Next();
    void Previous();
    void Go(int index);
    // Goes to the first slide not hidden, counted from the start or (`fromEnd`) from the end.
    void GoToFirstShown(bool fromEnd);
    void End();
    // Leaves the end screen.
    void Leave();
    std::uint64_t ChangeCount() const;

    std::shared_ptr<host::SlideShowWindow> show_;
    std::vector<DrawnShape> drawn_;
    int lastSlide_ = 0;
    std::uint64_t lastChange_ = 0;
    bool ended_ = false;
    bool endScreen_ = false;
    bool kiosk_ = false;
    QTimer poll_;
};

} // namespace hostwindow
