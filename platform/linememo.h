#pragma once
// A read-only memo for texts of very many lines: the user selects and copies
// from it; the program replaces its whole text at once. Both scroll bars, no
// wrapping, no gutter.

#include <QAccessible>
#include <Qsci/qsciscintilla.h>

namespace platform {

class LineMemo : public QsciScintilla, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit LineMemo(QWidget *parent = nullptr);
    ~LineMemo() override;

    // Replaces the text with `utf8`, lines separated by LF. Keeps no undo.
    void setUtf8Text(const QByteArray &utf8);
    // Removes every line.
    void clear() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    void newDocument(qsizetype reserve);
    void applyFont();
};

} // namespace platform
