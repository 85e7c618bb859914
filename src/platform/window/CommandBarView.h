#pragma once
// The host's command bars on screen: every shown toolbar of the in-memory tree as a QToolBar, the
// "Menu Bar" as the window's menu bar (its built-in menus carry the host's own commands), and the
// context menus ("Shapes", "Pictures Context Menu", "OLE Object") built when asked for. Captions,
// faces, tooltips, groups, enabled, visible and pressed states follow the tree: every change of the
// tree schedules a sync, which updates the widgets in place or rebuilds a bar whose controls changed.
//
// A click on a widget clicks the control through the tree (`CommandBarControl::Click`, `Choose`),
// after the menu or button has finished with the event, so the add-in's handler may open modal
// windows or change the bars freely.
#include "platform/host/CommandBars.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QToolBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace hostwindow {

class CommandBarView : public QObject {
    Q_OBJECT
public:
    // `hostMenus` gives the host's own menu for a built-in menu of "Menu Bar" by its caption without
    // "&" ("File", "Slide Show", ...), or nullptr when the host has none; those menus are the
    // window's and are not deleted here.
    CommandBarView(host::CommandBars& bars, QMainWindow& window, std::function<QMenu*(const QString&)> hostMenus);
    ~CommandBarView() override;

    // Brings the widgets in step with the tree now (normally done on the next pass of the event loop
    // after a change).
    void Sync();

    // A context menu built from a bar of the tree, or nullptr when there is no such bar. The menu is
    // deleted when it closes.
    QMenu* ContextMenu(const QString& barName, QWidget* parent);

    // The toolbar shown for a bar of the tree, by the bar's name; nullptr when it is not shown.
    QToolBar* ToolBar(const QString& barName) const;

    // A face and its mask as an icon: white in the mask is transparent; without a mask, magenta is.
    static QIcon FaceIcon(const QImage& picture, const QImage& mask);

    // The host's own command for a built-in button of a context menu, by its caption without "&"
    // ("Copy"), or nullptr when the host has none: such a button is left out of the menu.
    std::function<QAction*(const QString& caption)> hostCommands;

    // Runs after each click that reached the tree (the window redraws and updates itself).
    std::function<void()> afterCommand;

private:
    struct Built {
        QPointer<QAction> action;
        QPointer<QComboBox> combo;
        QPointer<QMenu> menu;
        QPointer<QAction> separator; // the group line before the control
    };
    void Schedule();
    QString Signature(const host::CommandBarControls& controls) const;
    void BuildToolBar(host::CommandBar bar);
    void BuildMenuBar(host::CommandBar bar);
    // Names a button's action and clicks the control when it is triggered.
    QAction* ButtonAction(QAction* action, const host::CommandBarControl& control, const QString& tag);
    void FillMenu(QMenu* menu, const host::CommandBarControls& controls, std::map<const void*, Built>* built);
    void AddToolControl(QToolBar* toolbar, const host::CommandBarControl& control);
    void Update(const host::CommandBarControl& control, const Built& built, bool inToolbar);
    void UpdateAll();
    void Trigger(host::CommandBarControl control);
    void Choose(host::CommandBarControl control, int index);

    host::CommandBars& bars_;
    QMainWindow& window_;
    std::function<QMenu*(const QString&)> hostMenus_;
    std::shared_ptr<bool> alive_;
    bool scheduled_ = false;
    std::uint64_t seen_ = ~0ull;
    std::map<QString, QPointer<QToolBar>> toolbars_;
    std::map<QString, QString> toolbarSignatures_;
    QString menuSignature_;
    std::map<const void*, Built> built_; // controls of toolbars and of the menu bar
    std::vector<QPointer<QMenu>> ownMenus_;
};

} // namespace hostwindow
