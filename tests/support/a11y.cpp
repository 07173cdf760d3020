// SPDX-License-Identifier: GPL-3.0-or-later
#include "a11y.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

// Looks at a Quick window as assistive technology would and turns the result into plain values
// that a test can compare. The accessible tree is flattened into a list of nodes, the item tree is
// searched on its own for what can be operated, and a11yProblems matches the two by object
// pointer. The focus helpers start from the window's active focus item instead, and the contrast
// helpers need only colours or images.
void activateAccessibility()
{
    QAccessible::setActive(true);
}

namespace {

void walk(QAccessibleInterface* iface, QList<A11yNode>& out)
{
    // An invisible node ends the walk here, so its whole subtree is left out, not just the node
    // itself.
    if (!iface || !iface->isValid() || iface->state().invisible) return;
    // Role, name and state are copied, but the object and interface are bare pointers: use a node
    // only while its item lives.
    out << A11yNode{iface->role(), iface->text(QAccessible::Name), iface->state(), iface->object(),
                    iface};
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), out);
}

bool shown(const QQuickItem* item)
{
    // An item's opacity does not include its parents', so a child of a fully transparent parent is
    // found only by climbing to the root.
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() == 0) return false;
    return true;
}

// Whether the item reacts to a tap: it has a tap handler of its own, or is a control's button.
bool tappable(const QQuickItem* item)
{
    if (item->inherits("QQuickAbstractButton")) return true;
    for (auto* child : item->children())
        if (child->inherits("QQuickTapHandler")) {
            // A handler for the secondary button alone is a shortcut to what a menu offers.
            const auto buttons = child->property("acceptedButtons").toInt();
            // The buttons are a bit mask: a handler for left and right together passes, one for
            // right alone does not.
            if (buttons & Qt::LeftButton) return true;
        }
    return false;
}

} // namespace

QList<A11yNode> accessibleTree(QQuickWindow& window)
{
    QList<A11yNode> out;
    walk(QAccessible::queryAccessibleInterface(&window), out);
    return out;
}

A11yNode nodeOf(QQuickWindow& window, const QObject* item)
{
    // The tree is walked afresh on each call, so the node shows the state at this moment.
    for (const auto& node : accessibleTree(window))
        if (node.object == item) return node;
    return {QAccessible::NoRole, {}, {}, nullptr, nullptr};
}

QList<QQuickItem*> operableItems(QQuickItem* root)
{
    QList<QQuickItem*> out;
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        auto* item = todo.takeFirst();
        // Skipped before its children are queued, so nothing below a hidden item is looked at.
        if (!shown(item)) continue;
        if (item->activeFocusOnTab() || tappable(item)) out << item;
        todo << item->childItems();
    }
    return out;
}

QStringList a11yProblems(QQuickWindow& window, QQuickItem* root)
{
    static const QList<QAccessible::Role> allowed{
        QAccessible::Button,   QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::PageTab,  QAccessible::List,     QAccessible::EditableText,
        QAccessible::ListItem, QAccessible::ComboBox, QAccessible::Slider,
    };
    const auto tree = accessibleTree(window);
    QStringList problems;
    for (auto* item : operableItems(root)) {
        // An item passes only if its own object is in the tree; a named parent or child does not
        // stand in for it.
        const auto found = std::find_if(tree.begin(), tree.end(),
                                        [item](const A11yNode& n) { return n.object == item; });
        const QString what =
            QStringLiteral("%1 \"%2\"")
                .arg(QString::fromLatin1(item->metaObject()->className()), item->objectName());
        // The missing case comes first because the later ones read through the iterator. An item
        // reports one problem at most.
        if (found == tree.end())
            problems << what + QStringLiteral(" is not in the tree");
        else if (!allowed.contains(found->role))
            problems << what + QStringLiteral(" has role %1").arg(int(found->role));
        else if (found->name.trimmed().isEmpty())
            problems << what + QStringLiteral(" has no name");
    }
    return problems;
}

QString focusedName(QQuickWindow& window)
{
    auto* item = window.activeFocusItem();
    if (!item) return {};
    auto* iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString tabTo(QQuickWindow& window, bool back)
{
    QTest::keyClick(&window, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    return focusedName(window);
}

double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB curve to get linear light: 0.5 becomes about 0.21.
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of arguments does not matter. Black and white
    // give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double changedContrast(const QImage& before, const QImage& after)
{
    // One common format makes the pixel values comparable whatever the images were stored as.
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    std::vector<double> ratios;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ratios.push_back(contrast(QColor(a.pixel(x, y)), QColor(b.pixel(x, y))));
    if (ratios.empty()) return 0;
    // The median: edge pixels that the ring covers only in part count as little as they show.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    // With an even count this is the upper of the two middle values: index 2 of 4.
    return ratios[ratios.size() / 2];
}
