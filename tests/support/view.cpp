// SPDX-License-Identifier: GPL-3.0-or-later
#include "view.h"

#include "ui/shell/engine.h"
#include "ui/shell/theme.h"

#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

// Loads a piece of QML into a real window, searches the tree of items under it and turns what it
// finds into mouse and key events. The import links in the app's statically built QML plugin,
// without which the module's types would not be found. Searches read the items' properties by
// name, and clicks go to an item's centre in scene coordinates, so the window must be exposed
// first, which the constructor waits for.
Q_IMPORT_QML_PLUGIN(MirsaPlugin)

View::View(const QByteArray& qml, QSize size)
    : _view(std::make_unique<QQuickView>())
{
    // The static's initialiser runs once per process, so later views reuse the style set for the
    // first.
    static const bool styled = [] {
        useStyle();
        return true;
    }();
    Q_UNUSED(styled);
    prepareEngine(*_view->engine());
    QQmlComponent component(_view->engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Mirsa\n" + qml,
                      QUrl(QStringLiteral("qrc:/Mirsa/test_view.qml")));
    std::unique_ptr<QObject> made(component.create());
    if (!made) qFatal("view did not load: %s", qPrintable(component.errorString()));
    _root = qobject_cast<QQuickItem*>(made.release());
    // The QObject parent makes the window own the root and delete it; the item parent on the next
    // line is what gets it drawn. Both are needed.
    _root->setParent(_view.get());
    _root->setParentItem(_view->contentItem());
    resize(size);
    _view->show();
    if (!QTest::qWaitForWindowExposed(_view.get())) qFatal("view not exposed");
}

void View::resize(QSize size)
{
    _view->resize(size);
    // The root was not loaded by QQuickView itself, so the view does not size it and it is kept
    // equal to the window here.
    _root->setSize(size);
}

QList<QQuickItem*> allItems(QQuickItem* item)
{
    QList<QQuickItem*> out{item};
    for (auto* child : item->childItems())
        out << allItems(child);
    return out;
}

QPoint centreOf(const QQuickItem* item)
{
    return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
}

QQuickItem* findShown(QQuickItem* root, const char* name, const QString& value)
{
    QList<QQuickItem*> items{root};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        // isVisible() is already false for the children of a hidden item, so dropping the whole
        // branch loses nothing.
        if (!item->isVisible()) continue;
        // Values are compared as text, so a number 3 matches "3". An item without the property
        // reads as an empty string.
        if (item->property(name).toString() == value) return item;
        items << item->childItems();
    }
    return nullptr;
}

bool clickShown(QQuickWindow* window, const char* name, const QString& value, QQuickItem* root)
{
    QQuickItem* item = findShown(root ? root : window->contentItem(), name, value);
    if (!item) return false;
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
    return true;
}

QColor dimmingOf(QQuickWindow& window)
{
    // The dimming is the overlay's one child that is not a popup.
    for (auto* layer : window.contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay") || !layer->isVisible()) continue;
        for (auto* child : layer->childItems())
            if (child->isVisible() && !child->inherits("QQuickPopupItem"))
                return child->property("color").value<QColor>();
    }
    return {};
}

bool reallyVisible(const QQuickItem* item)
{
    // A see-through parent leaves its children's own visible and opacity values unchanged, hence
    // the walk up to the top.
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() == 0) return false;
    return true;
}

QQuickItem* View::find(const QString& objectName) const
{
    // The root is searched first, so an item of the page wins over one of the same name in a
    // popup.
    for (auto* item : allItems(root()))
        if (item->objectName() == objectName) return item;
    // Popups and their contents live on the window's overlay.
    for (auto* item : allItems(_view->contentItem()))
        if (item->objectName() == objectName) return item;
    return nullptr;
}

QList<QQuickItem*> View::withText(const QString& text) const
{
    QList<QQuickItem*> out;
    for (auto* item : allItems(_view->contentItem())) {
        const auto value = item->property("text");
        // The validity check keeps items that have no text property from matching an empty `text`.
        if (value.isValid() && value.toString() == text) out << item;
    }
    return out;
}

bool View::shows(const QString& text) const
{
    const auto items = withText(text);
    return std::any_of(items.begin(), items.end(), reallyVisible);
}

void View::click(const QString& text)
{
    for (auto* item : withText(text)) {
        if (!reallyVisible(item)) continue;
        QTest::mouseClick(_view.get(), Qt::LeftButton, {}, centreOf(item));
        return;
    }
    QFAIL(qPrintable(QStringLiteral("nothing visible shows \"%1\"").arg(text)));
}

void View::type(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(_view.get(), c.toLatin1());
}
