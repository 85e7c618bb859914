/*
 * Mirrors the host's command bars into a Qt main window. Normal bars become toolbars, the menu bar
 * becomes the window's menu bar, and named bars become context menus on request. Each change the
 * bars report schedules one Sync on the event loop. Sync rebuilds a bar only when its structure
 * signature changed; UpdateAll then pushes caption, state, list and visibility into the widgets
 * recorded in built_ under each control's Id. Clicks and choices run deferred through Trigger and
 * Choose, which show a VbError as a warning and then call afterCommand.
 */
#include "platform/window/CommandBarView.h"

#include "platform/vb/VbError.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace hostwindow {

namespace {

// A caption as a person reads it: the marks of its mnemonic left out ("&&" is one "&").
QString PlainCaption(const QString& caption)
{
    // An "&" with a character after it is dropped and that character kept: "&File" gives "File",
    // "A&&B" gives "A&B", and a trailing "&" stays.
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// A tooltip is plain text: the add-in's tooltips may be written like captions.
QString TooltipOf(const host::CommandBarControl& c, const QString& caption)
{
    // An empty tooltip falls back to the caption; both are stripped of mnemonic marks.
    return PlainCaption(c.TooltipText().isEmpty() ? caption : c.TooltipText());
}

// Every control of a list and below it, in tree order.
void Walk(const host::CommandBarControls& controls, const std::function<void(const host::CommandBarControl&)>& visit)
{
    const int count = controls.Count();
    // Host collections are 1-based. A popup's children are visited right after the popup itself.
    for (int i = 1; i <= count; ++i) {
        const host::CommandBarControl c = controls.Item(i);
        visit(c);
        if (c.Type() == host::msoControlPopup)
            Walk(c.Controls(), visit);
    }
}

} // namespace

CommandBarView::CommandBarView(host::CommandBars& bars, QMainWindow& window, std::function<QMenu*(const QString&)> hostMenus)
    : QObject(&window), bars_(bars), window_(window), hostMenus_(std::move(hostMenus)), alive_(std::make_shared<bool>(true))
{
    // The change callback holds only a weak reference, so once the destructor has reset alive_, a
    // late notification schedules nothing.
    std::weak_ptr<bool> alive = alive_;
    bars_.OnChange([this, alive] {
        if (alive.lock())
            Schedule();
    });
    Sync();
}

CommandBarView::~CommandBarView()
{
    alive_.reset();
    bars_.OnChange(nullptr);
}

void CommandBarView::Schedule()
{
    // Many changes before the event loop next turns collapse into one Sync.
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // ContextMenu may already have synced and cleared the flag; in that case this queued call
        // does nothing.
        if (scheduled_)
            Sync();
    });
}

QString CommandBarView::Signature(const host::CommandBarControls& controls) const
{
    QString s;
    const int count = controls.Count();
    for (int i = 1; i <= count; ++i) {
        const host::CommandBarControl c = controls.Item(i);
        // Only Id (in hex), type and group flag make up the signature, with popups' children
        // nested in brackets. Changes to caption, state or list leave it equal and are applied by
        // UpdateAll without a rebuild.
        s += QStringLiteral("%1:%2:%3").arg(quintptr(c.Id()), 0, 16).arg(c.Type()).arg(c.BeginGroup() ? 1 : 0);
        if (c.Type() == host::msoControlPopup)
            s += u'[' + Signature(c.Controls()) + u']';
        s += u';';
    }
    return s;
}

QIcon CommandBarView::FaceIcon(const QImage& picture, const QImage& mask)
{
    if (picture.isNull())
        return QIcon();
    QImage face = picture.convertToFormat(QImage::Format_ARGB32);
    // The mask is stretched to the picture's size. A mask pixel lighter than mid gray (gray value
    // above 127) makes that picture pixel transparent.
    const QImage m = mask.isNull() ? QImage() : mask.convertToFormat(QImage::Format_RGB32).scaled(face.size());
    for (int y = 0; y < face.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x) {
            bool transparent;
            if (!m.isNull())
                transparent = qGray(m.pixel(x, y)) > 127;
            else
                transparent = (line[x] & 0xFFFFFF) == 0xFF00FF;
            if (transparent)
                line[x] = 0;
        }
    }
    return QIcon(QPixmap::fromImage(face));
}

void CommandBarView::Trigger(host::CommandBarControl control)
{
    // After the menu or the button has finished with its event: the handler may open a modal window
    // or rebuild the bars.
    QTimer::singleShot(0, this, [this, control]() mutable {
        // Only a VbError is caught here; afterCommand runs after a click that succeeded or raised
        // one.
        try {
            control.Click();
        } catch (const vb::VbError& e) {
            QMessageBox::warning(&window_, window_.windowTitle(), e.Description());
        }
        if (afterCommand)
            afterCommand();
    });
}

void CommandBarView::Choose(host::CommandBarControl control, int index)
{
    QTimer::singleShot(0, this, [this, control, index]() mutable {
        try {
            // The combo's index is 0-based and the host's list is 1-based, so entry 0 is chosen as
            // 1. The menu form passes k - 1, so list entry k stays k.
            control.Choose(index + 1);
        } catch (const vb::VbError& e) {
            QMessageBox::warning(&window_, window_.windowTitle(), e.Description());
        }
        if (afterCommand)
            afterCommand();
    });
}

void CommandBarView::Update(const host::CommandBarControl& c, const Built& b, bool inToolbar)
{
    const bool visible = c.Visible();
    // A separator shows only while its control is visible and starts a group.
    if (b.separator)
        b.separator->setVisible(visible && c.BeginGroup());
    const QString caption = c.Caption();
    if (b.menu) {
        b.menu->setTitle(caption);
        b.menu->menuAction()->setText(caption);
        b.menu->menuAction()->setEnabled(c.Enabled());
        b.menu->menuAction()->setVisible(visible);
        return;
    }
    if (b.combo) {
        QComboBox* combo = b.combo;
        QStringList items;
        for (int i = 1; i <= c.ListCount(); ++i)
            items << c.List(i);
        // The combo's signals are blocked while its entries and index are set from the control.
        // The list is replaced only when its texts differ.
        const QSignalBlocker block(combo);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        // A ListIndex of 0 gives -1, which leaves no entry selected.
        combo->setCurrentIndex(c.ListIndex() - 1);
        combo->setEnabled(c.Enabled());
        combo->setToolTip(TooltipOf(c, caption));
        if (c.Width() > 0)
            combo->setMinimumWidth(c.Width());
        if (b.action)
            b.action->setVisible(visible);
        return;
    }
    if (!b.action)
        return;
    QAction* a = b.action;
    a->setText(caption);
    // A built-in control that reaches this point is shown disabled.
    a->setEnabled(c.Enabled() && !c.BuiltIn());
    a->setVisible(visible);
    a->setToolTip(TooltipOf(c, caption));
    a->setProperty("helpContextId", c.HelpContextId());
    if (c.Type() == host::msoControlButton) {
        const int state = c.State();
        // A button in the up state is plain; any other state makes it checkable, and it is checked
        // only when down.
        a->setCheckable(state != host::msoButtonUp);
        a->setChecked(state == host::msoButtonDown);
        const QIcon icon = FaceIcon(c.Picture(), c.Mask());
        a->setIcon(icon);
        if (inToolbar) {
            const int style = c.Style();
            // Text only when there is no icon or the style asks for the caption alone; text beside
            // the icon when both are asked for and an icon exists; otherwise icon only.
            Qt::ToolButtonStyle qt = icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly;
            if (style == host::msoButtonCaption)
                qt = Qt::ToolButtonTextOnly;
            else if (style == host::msoButtonIconAndCaption && !icon.isNull())
                qt = Qt::ToolButtonTextBesideIcon;
            for (QObject* w : a->associatedObjects())
                if (auto* button = qobject_cast<QToolButton*>(w))
                    button->setToolButtonStyle(qt);
        }
    }
}

void CommandBarView::AddToolControl(QToolBar* toolbar, const host::CommandBarControl& c)
{
    Built b;
    if (c.BeginGroup())
        b.separator = toolbar->addSeparator();
    // The object name is the Tag, or the plain caption when there is none.
    const QString tag = c.Tag().isEmpty() ? PlainCaption(c.Caption()) : c.Tag();
    switch (c.Type()) {
    case host::msoControlComboBox: {
        auto* combo = new QComboBox(toolbar);
        combo->setObjectName(tag);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        connect(combo, &QComboBox::activated, this, [this, c](int index) { Choose(c, index); });
        b.combo = combo;
        b.action = toolbar->addWidget(combo);
        break;
    }
    case host::msoControlPopup: {
        auto* menu = new QMenu(c.Caption(), toolbar);
        menu->setObjectName(tag);
        FillMenu(menu, c.Controls(), &built_);
        b.menu = menu;
        toolbar->addAction(menu->menuAction());
        // InstantPopup opens the menu on a click on the button itself.
        if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(menu->menuAction())))
            button->setPopupMode(QToolButton::InstantPopup);
        break;
    }
    default: {
        QAction* a = toolbar->addAction(c.Caption());
        a->setObjectName(tag);
        connect(a, &QAction::triggered, this, [this, c] { Trigger(c); });
        b.action = a;
        if (QWidget* w = toolbar->widgetForAction(a))
            w->setObjectName(tag);
        break;
    }
    }
    // A rebuilt control replaces its earlier entry under the same Id.
    built_[c.Id()] = b;
}

QAction* CommandBarView::ButtonAction(QAction* action, const host::CommandBarControl& control, const QString& tag)
{
    action->setObjectName(tag);
    connect(action, &QAction::triggered, this, [this, control] { Trigger(control); });
    return action;
}

void CommandBarView::FillMenu(QMenu* menu, const host::CommandBarControls& controls, std::map<const void*, Built>* built)
{
    const int count = controls.Count();
    for (int i = 1; i <= count; ++i) {
        const host::CommandBarControl c = controls.Item(i);
        if (c.BuiltIn() && c.Type() == host::msoControlButton) {
            // The host's own command, whose state is the window's; one the host lacks is left out.
            QAction* command = hostCommands ? hostCommands(PlainCaption(c.Caption())) : nullptr;
            if (command && c.Visible()) {
                // i > 1 keeps a menu from starting with a separator.
                if (c.BeginGroup() && i > 1)
                    menu->addSeparator();
                menu->addAction(command);
            }
            continue;
        }
        Built b;
        if (c.BeginGroup() && i > 1)
            b.separator = menu->addSeparator();
        const QString tag = c.Tag().isEmpty() ? PlainCaption(c.Caption()) : c.Tag();
        if (c.Type() == host::msoControlPopup) {
            QMenu* sub = menu->addMenu(c.Caption());
            sub->setObjectName(tag);
            FillMenu(sub, c.Controls(), built);
            b.menu = sub;
        } else if (c.Type() == host::msoControlComboBox) {
            // A combo box in a menu: its entries as a list to choose from.
            QMenu* sub = menu->addMenu(c.Caption().isEmpty() ? c.Text() : c.Caption());
            sub->setObjectName(tag);
            for (int k = 1; k <= c.ListCount(); ++k) {
                QAction* entry = sub->addAction(c.List(k));
                entry->setCheckable(true);
                entry->setChecked(k == c.ListIndex());
                connect(entry, &QAction::triggered, this, [this, c, k] { Choose(c, k - 1); });
            }
            b.menu = sub;
        } else {
            b.action = ButtonAction(menu->addAction(c.Caption()), c, tag);
        }
        (*built)[c.Id()] = b;
    }
}

void CommandBarView::BuildToolBar(host::CommandBar bar)
{
    const QString name = bar.Name();
    // operator[] inserts an empty entry for a new name. deleteLater frees the old bar only once
    // control returns to the event loop.
    if (QToolBar* old = toolbars_[name]) {
        window_.removeToolBar(old);
        old->deleteLater();
    }
    auto* toolbar = new QToolBar(name, &window_);
    toolbar->setObjectName(name);
    toolbar->setIconSize(QSize(16, 16));
    // Any position other than left, right or bottom docks the bar at the top.
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    switch (bar.Position()) {
    case host::msoBarLeft: area = Qt::LeftToolBarArea; break;
    case host::msoBarRight: area = Qt::RightToolBarArea; break;
    case host::msoBarBottom: area = Qt::BottomToolBarArea; break;
    default: break;
    }
    window_.addToolBar(area, toolbar);
    const host::CommandBarControls controls = bar.Controls();
    for (int i = 1; i <= controls.Count(); ++i)
        AddToolControl(toolbar, controls.Item(i));
    toolbars_[name] = toolbar;
}

void CommandBarView::BuildMenuBar(host::CommandBar bar)
{
    QMenuBar* menuBar = window_.menuBar();
    menuBar->clear();
    // The menus made for the previous menu bar are freed here. Host menus are never in ownMenus_,
    // so they are kept.
    for (auto& m : ownMenus_)
        if (m)
            m->deleteLater();
    ownMenus_.clear();
    const host::CommandBarControls controls = bar.Controls();
    for (int i = 1; i <= controls.Count(); ++i) {
        const host::CommandBarControl c = controls.Item(i);
        Built b;
        const QString tag = c.Tag().isEmpty() ? PlainCaption(c.Caption()) : c.Tag();
        if (c.Type() == host::msoControlPopup) {
            // A built-in popup with nothing added shows the host's menu itself. One with added
            // controls gets a new menu holding the host's actions, a separator, then the added
            // controls. A built-in popup with no host menu and nothing added is dropped.
            QMenu* host = c.BuiltIn() && hostMenus_ ? hostMenus_(PlainCaption(c.Caption())) : nullptr;
            const bool added = c.Controls().Count() > 0;
            if (host && !added) {
                menuBar->addMenu(host);
                continue; // the host's own menu: its state is the window's
            }
            if (c.BuiltIn() && !host && !added)
                continue; // a built-in menu the host has no commands for
            auto* menu = new QMenu(c.Caption(), menuBar);
            menu->setObjectName(tag);
            if (host) {
                menu->addActions(host->actions());
                menu->addSeparator();
            }
            FillMenu(menu, c.Controls(), &built_);
            menuBar->addMenu(menu);
            ownMenus_.push_back(menu);
            b.menu = menu;
        } else {
            b.action = ButtonAction(menuBar->addAction(c.Caption()), c, tag);
        }
        built_[c.Id()] = b;
    }
}

void CommandBarView::UpdateAll()
{
    for (int i = 1; i <= bars_.Count(); ++i) {
        const host::CommandBar bar = bars_.Item(i);
        // Only normal bars are toolbars, so tool-button styles apply only to their controls.
        const bool toolbar = bar.Type() == host::msoBarTypeNormal;
        Walk(bar.Controls(), [&](const host::CommandBarControl& c) {
            auto it = built_.find(c.Id());
            if (it != built_.end())
                Update(c, it->second, toolbar);
        });
    }
}

void CommandBarView::Sync()
{
    scheduled_ = false;
    seen_ = bars_.ChangeCount();
    // Entries of widgets that are gone (a closed context menu, a rebuilt bar) are dropped.
    for (auto it = built_.begin(); it != built_.end();) {
        if (!it->second.action && !it->second.combo && !it->second.menu)
            it = built_.erase(it);
        else
            ++it;
    }
    // Holds the names of the normal bars that still exist; toolbars not listed here are removed
    // below.
    std::map<QString, bool> present;
    for (int i = 1; i <= bars_.Count(); ++i) {
        const host::CommandBar bar = bars_.Item(i);
        if (bar.Type() == host::msoBarTypeNormal) {
            const QString name = bar.Name();
            present[name] = true;
            // The position is part of the signature, so moving a bar rebuilds it in its new dock
            // area. toolbars_[name] inserts null for a new name, which forces a build.
            const QString signature = Signature(bar.Controls()) + QString::number(bar.Position());
            if (!toolbars_[name] || toolbarSignatures_[name] != signature) {
                BuildToolBar(bar);
                toolbarSignatures_[name] = signature;
            }
            toolbars_[name]->setVisible(bar.Visible());
        } else if (bar.Type() == host::msoBarTypeMenuBar) {
            const QString signature = Signature(bar.Controls());
            if (signature != menuSignature_) {
                BuildMenuBar(bar);
                menuSignature_ = signature;
            }
        }
    }
    for (auto it = toolbars_.begin(); it != toolbars_.end();) {
        if (!present.count(it->first)) {
            if (it->second) {
                window_.removeToolBar(it->second);
                it->second->deleteLater();
            }
            toolbarSignatures_.erase(it->first);
            it = toolbars_.erase(it);
        } else {
            ++it;
        }
    }
    UpdateAll();
}

QMenu* CommandBarView::ContextMenu(const QString& barName, QWidget* parent)
{
    if (!bars_.Contains(barName))
        return nullptr;
    // A pending sync runs first, so the toolbars, the menu bar and built_ are current before this
    // menu's entries are added.
    if (scheduled_)
        Sync();
    auto* menu = new QMenu(parent);
    menu->setObjectName(barName);
    // The menu frees itself when closed. Its entries in built_ then have no action, combo or menu,
    // and the next Sync drops them.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    FillMenu(menu, bars_.Item(barName).Controls(), &built_);
    UpdateAll();
    return menu;
}

QToolBar* CommandBarView::ToolBar(const QString& barName) const
{
    auto it = toolbars_.find(barName);
    // Null for a name that has no toolbar.
    return it == toolbars_.end() ? nullptr : it->second.data();
}

} // namespace hostwindow
