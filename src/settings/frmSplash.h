#pragma once
// The splash window: the short product title, the version and the legal warning over the product's
// artwork, without a frame. Created hidden, it shows itself at the first tick of tmrHandle (50 ms)
// and hides for good at the second (2000 ms later). Nothing in the add-in shows it.
#include "settings/SettingsSupport.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace grenlow {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(const FileVersion& version = AddinFileVersion(), QWidget* parent = nullptr);
    ~frmSplash() override;

    // One tick of tmrHandle (the timer calls it; tests call it).
    void tmrHandle_Timer();
    QTimer* tmrHandle() const { return tmrHandle_; }
    // 0 before the window was shown, 1 afterwards.

private:
    int displayStep_ = 0;
    QLabel* Picture1_ = nullptr;
    QLabel* lblProduct_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblWarning_ = nullptr;
    QLabel* Image1_ = nullptr;
    QTimer* tmrHandle_ = nullptr;
};

} // namespace grenlow
