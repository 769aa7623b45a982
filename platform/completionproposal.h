#pragma once
// The completion popup attached to the editor control: a list of entries drawn
// with their pretty-text commands (ctCode) or a one-entry parameter hint whose
// current item shows in bold (ctParams). It opens on its shortcut or after a
// pause behind one of its trigger characters, and keeps the keyboard in the editor.

#include "platform/core/prettytext.h"

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TSynEdit;
class CompletionKeyHub;
class CompletionListWindow;
class ParamHintWindow;

enum SynCompletionType { ctCode, ctHint, ctParams };

enum SynCompletionOption : int {
    scoLimitToMatchedText = 0x01,
    scoUseInsertList = 0x02,
    scoUsePrettyText = 0x04,
    scoUseBuiltInTimer = 0x08,
    scoEndCharCompletion = 0x10,
    scoCompleteWithTab = 0x20,
    scoCompleteWithEnter = 0x40,
};

// Entries that a popup over very many of them makes when it shows or matches them,
// instead of holding every text in ItemList and InsertList.
class CompletionItems {
public:
    virtual ~CompletionItems() = default;
    virtual int count() const = 0;
    virtual QString item(int index) const = 0;     // the text shown, as an ItemList entry
    virtual QString insert(int index) const = 0;   // the text chosen, as an InsertList entry
};

class TSynCompletionProposal : public QObject {
    Q_OBJECT

public:
    // Kind, Sender, CurrentInput, x, y, CanExecute.
    using ExecuteHandler = std::function<void(SynCompletionType, QObject *, QString &, int &, int &, bool &)>;

    explicit TSynCompletionProposal(TSynEdit *editor, QObject *parent = nullptr);
    ~TSynCompletionProposal() override;

    TSynEdit *editor() const { return m_editor; }

    QStringList &ItemList() { return m_itemList; }
    QStringList &InsertList() { return m_insertList; }
    // Entries taken from `items` in place of ItemList and InsertList.
    void setItems(std::shared_ptr<const CompletionItems> items) { m_items = std::move(items); }
    // The entries the popup offers, from whichever of the two holds them.
    int itemCount() const;
    QString itemText(int index) const;

    void setDefaultType(SynCompletionType type) { m_defaultType = type; }
    SynCompletionType defaultType() const { return m_defaultType; }
    void setShortCut(const QKeySequence &key) { m_shortCut = key; }
    void setTriggerChars(const QString &chars) { m_triggerChars = chars; }
    void setTimerInterval(int ms) { m_timer.setInterval(ms); }
    int timerInterval() const { return m_timer.interval(); }
    void setEndOfTokenChr(const QString &chars) { m_endOfTokenChr = chars; }
    QString EndOfTokenChr() const { return m_endOfTokenChr; }
    void setOptions(int options) { m_options = options; }
    int options() const { return m_options; }
    void setWidth(int width) { m_width = width; }
    void setNbLinesInWindow(int lines) { m_linesInWindow = lines; }
    void setBackground(const QColor &color) { m_background = color; }
    void setFont(const QFont &font) { m_font = font; }
    // One column per word; each is as wide as its biggest word.
    void setColumns(const QStringList &biggestWords) { m_columns = biggestWords; }
    void setOnExecute(ExecuteHandler handler) { m_onExecute = std::move(handler); }

    // The proposal window's current item: the bold parameter of a ctParams hint.
    int CurrentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index) { m_currentIndex = index; }

    // The characters before the caret back to the nearest end-of-token character,
    // tab or blank, after passing over one end-of-token character right before the caret.
    QString previousToken() const;

    // Opens the popup of the default kind, as the shortcut and the timer do.
    void activate();
    void cancel();
    bool isActive() const;
    bool timerActive() const { return m_timer.isActive(); }

    // The popup's window while it shows, for drawing and inspection.
    QWidget *popupWindow() const;
    // ctCode: the entries shown (indexes into ItemList) and the selected row.
    const std::vector<int> &shownItems() const { return m_rows; }
    int selectedRow() const { return m_selected; }
    // ctParams: the items the hint shows.
    QStringList hintItems() const;

private:
    friend class CompletionKeyHub;
    friend class CompletionListWindow;
    friend class ParamHintWindow;

    void keyTimer(int key, const QString &text);
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);   // true: consumed
    void refresh();
    void execute(bool reopen);
    void filter(const QString &matched);
    QString matchKey(int item) const;
    QString insertText(int item) const;
    void select(int row);
    void complete();
    QPoint caretPoint(int column) const;
    QString caretLine() const;
    bool isTokenEnd(QChar c) const;

    TSynEdit *m_editor;
    QStringList m_itemList;
    QStringList m_insertList;
    std::shared_ptr<const CompletionItems> m_items;
    SynCompletionType m_defaultType = ctCode;
    QKeySequence m_shortCut;
    QString m_triggerChars;
    QString m_endOfTokenChr = QStringLiteral("()[].");
    int m_options = 0;
    int m_width = 262;
    int m_linesInWindow = 8;
    QColor m_background;
    QFont m_font;
    QStringList m_columns;
    ExecuteHandler m_onExecute;
    int m_currentIndex = 0;
    QTimer m_timer;

    // The open popup.
    SynCompletionType m_shownKind = ctCode;
    bool m_active = false;
    bool m_busy = false;
    int m_line = -1;          // the caret's line when it opened, from 0
    int m_tokenStart = 0;     // where the matched text begins in that line, from 0
    QString m_matched;
    std::vector<int> m_rows;
    int m_selected = -1;
    QPointer<CompletionKeyHub> m_hub;
    QPointer<CompletionListWindow> m_list;
    QPointer<ParamHintWindow> m_hint;
};

} // namespace platform
