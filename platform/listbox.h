#pragma once
// The list box: one column of text rows of one height. Rows can come from a
// source that makes each text when it is drawn, so that a list of very many rows
// holds none of their texts; rows added one by one follow the source's.

#include <QListView>
#include <QStringList>

#include <memory>

namespace platform {

class ListBoxModel;

class ListBoxRows {
public:
    virtual ~ListBoxRows() = default;
    virtual int count() const = 0;
    virtual QString text(int row) const = 0;
};

class TListBox : public QListView {
    Q_OBJECT

public:
    explicit TListBox(QWidget *parent = nullptr);

    int count() const;
    QString itemText(int row) const;
    void addItem(const QString &text);
    // Takes all rows of `rows` in one go, before any added one by one.
    void setRows(std::shared_ptr<const ListBoxRows> rows);

    // The selected row, -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    ListBoxModel *m_model;
};

} // namespace platform
