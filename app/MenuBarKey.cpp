#include "app/MenuBarKey.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace wtd {

namespace {

// F10 gives the menu bar the keyboard focus while its menus are open. A screen reader follows
// the focus: while the window's focus widget stayed a slider, Qt gave the slider the focus again
// each time Left or Right moved to the next menu, and the reader said the slider instead of the
// menu. The focus goes back where it was once the menus are closed and nothing is highlighted.
class MenuBarFocus : public QObject
{
public:
    explicit MenuBarFocus(QMenuBar *bar)
        : QObject(bar)
        , m_bar(bar)
    {
        bar->installEventFilter(this);
    }

    void open()
    {
        QAction *first = nullptr;
        for (QAction *a : m_bar->actions()) {
            if (a->menu() && a->isVisible() && a->isEnabled()) {
                first = a;
                break;
            }
        }
        if (!first)
            return;
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus != m_bar)
            m_returnTo = focus;
        m_bar->setFocus(Qt::MenuBarFocusReason);
        m_bar->setActiveAction(first);
        // With its first item highlighted, as Alt and a menu's letter open it.
        for (QAction *item : first->menu()->actions()) {
            if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                first->menu()->setActiveAction(item);
                break;
            }
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The menus closed (the bar has the focus back), the window active again after a
        // command's dialog, Escape on the bar: checked once the event is through.
        if (watched == m_bar && m_returnTo
            && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress)) {
            QTimer::singleShot(0, this, &MenuBarFocus::giveBack);
        }
        return false;
    }

private:
    void giveBack()
    {
        if (!m_returnTo || QApplication::activePopupWidget() || m_bar->activeAction()
            || QApplication::focusWidget() != m_bar) {
            return;
        }
        m_returnTo->setFocus(Qt::MenuBarFocusReason);
        m_returnTo = nullptr;
    }

    QMenuBar *m_bar;
    QPointer<QWidget> m_returnTo;
};

} // namespace

void addMenuBarKey(QMainWindow *window)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F10), window);
    key->setObjectName(QStringLiteral("menuBarKey"));
    auto *focus = new MenuBarFocus(window->menuBar());
    QObject::connect(key, &QShortcut::activated, focus, &MenuBarFocus::open);
}

} // namespace wtd
