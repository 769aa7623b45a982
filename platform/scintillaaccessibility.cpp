#include "scintillaaccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

namespace platform {

namespace {

// As the activation observers last heard it.
bool g_accessibilityActive = false;

bool isScintilla(const QObject *object)
{
    return object && object->isWidgetType() && object->inherits("QsciScintillaBase");
}

QAccessibleInterface *quietFactory(const QString &className, QObject *object)
{
    // Asked first for the most derived class, before QScintilla's factory sees its base.
    if (g_accessibilityActive || !isScintilla(object) || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
}

// Drops a control's accessible object of the wrong kind; the next query makes the right one.
void refreshAccessible(QWidget *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    if (iface && (iface->textInterface() != nullptr) != g_accessibilityActive)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

class AccessibilitySwitch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        g_accessibilityActive = active;
        for (QWidget *w : QApplication::allWidgets())
            if (isScintilla(w))
                refreshAccessible(w);
    }
};

} // namespace

void useQuietScintillaAccessibility(QWidget *control)
{
    static AccessibilitySwitch *installed = nullptr;
    if (!installed) {
        installed = new AccessibilitySwitch;
        g_accessibilityActive = QAccessible::isActive();
        QAccessible::installFactory(quietFactory);
        QAccessible::installActivationObserver(installed);
    }
    // Qt may have made QScintilla's while the control's base was being built.
    refreshAccessible(control);
}

} // namespace platform
