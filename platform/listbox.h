#pragma once
// The list box: one column of text rows of one height, held as a string list
// and filled in one go, so that a list of many rows costs little more than its texts.

#include <QListView>
#include <QStringList>

class QStringListModel;

namespace platform {

class TListBox : public QListView {
    Q_OBJECT

public:
    explicit TListBox(QWidget *parent = nullptr);

    int count() const;
    QString itemText(int row) const;
    void addItem(const QString &text);
    // Appends all rows at once; the texts are shared, not copied.
    void addItems(const QStringList &texts);

    // The selected row, -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    QStringListModel *m_model;
};

} // namespace platform
